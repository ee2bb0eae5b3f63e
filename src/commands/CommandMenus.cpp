#include "commands/CommandMenus.h"

#include "commands/CommandManager.h"
#include "foundation/MenuNode.h"

void TCommandManager::PrepareMenu(TMenuNode& /*menu*/)
{
}

void TCommandManager::UpdateMenu(TMenuNode& /*menu*/, TMenuKind /*kind*/)
{
}

void HideRedundantMenuSeparators(TMenuNode& /*item*/)
{
}
