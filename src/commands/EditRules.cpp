#include "commands/EnablingRules.h"

bool EditAndInsertRule(TEnableTest& /*test*/)
{
    return true;
}

#include "commands/CommandManager.h"

int32_t TCommandManager::GetPasteVariant()
{
    return cmEditPaste;
}
