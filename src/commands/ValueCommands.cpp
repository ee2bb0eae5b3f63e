#include "commands/CommandManager.h"
#include "commands/EnablingRules.h"

void TCommandManager::ExecuteVarCommand(int32_t /*commandId*/, const TVarCommand_Param& /*param*/)
{
}

bool ValueCommandRule(TEnableTest& /*test*/)
{
    return true;
}
