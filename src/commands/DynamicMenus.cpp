#include "commands/CommandManager.h"
#include "foundation/MenuNode.h"

void TCommandManager::RebuildFavoritesMenus(TMenuNode& /*mainMenu*/) {}
void TCommandManager::RebuildRecentDocumentsMenus(TMenuNode& /*mainMenu*/) {}
void TCommandManager::RebuildWindowListMenus(TMenuNode& /*mainMenu*/) {}
void TCommandManager::BuildFavoritesMenu(TMenuNode& /*item*/, size_t /*index*/) {}
void TCommandManager::BuildRecentDocumentsMenu(TMenuNode& /*item*/, size_t /*index*/) {}
void TCommandManager::BuildWindowListMenu(TMenuNode& /*item*/, size_t /*index*/) {}
void TCommandManager::FavoriteClick(const TMenuNode& /*item*/) {}
void TCommandManager::RecentDocumentClick(const TMenuNode& /*item*/) {}
void TCommandManager::GoToBookmarkByIndex(int32_t /*index*/) {}
void TCommandManager::RefreshToolbars() {}
void TCommandManager::ValidateCopiedFormats() {}
