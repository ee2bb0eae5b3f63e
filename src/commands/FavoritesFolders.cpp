/*
 * Lists the favourites folder tree, adds favourites into a chosen folder and deletes favourites
 * whose targets are gone. AddFilesToFavorites builds the list, sorts it, asks the dialog service
 * for a folder and reads the choice back from the options before running the add command once per
 * file. RemoveObsoleteFavorites resolves each link file and marks the Favorites menus for
 * rebuilding.
 */
#include "commands/FavoritesFolders.h"

#include "commands/CommandManager.h"
#include "commands/FavoritesDialogServices.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Folders.h"
#include "foundation/Links.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "model/MainFormServices.h"
#include "model/VarCommandParam.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

void AddSubfolders(const fs::path& root, const fs::path& folder, std::vector<std::string>& list)
{
    std::error_code error;
    // The error_code overloads stop an iteration quietly, so an unreadable folder simply leaves
    // out its own subfolders.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        // The cap is checked before each entry at every depth of recursion and counts the leading
        // "" entry.
        if (list.size() >= MaxFavoritesFolders)
            return;
        std::error_code statusError;
        // symlink_status does not follow links, so a link to a folder is not taken as a directory
        // and no cycle can be walked.
        if (!fs::is_directory(entry->symlink_status(statusError)))
            continue;
        list.push_back(entry->path().lexically_relative(root).generic_string());
        AddSubfolders(root, entry->path(), list);
    }
}

} // namespace

std::vector<std::string> ListFavoritesFolders()
{
    // The leading "" stands for the folder itself, so the list is never empty and a size above 1
    // means subfolders exist.
    std::vector<std::string> list { std::string() };
    const std::string folder = GetFavoritesFolder();
    if (!folder.empty())
        AddSubfolders(fs::path(folder), fs::path(folder), list);
    return list;
}

void SortFavoritesFolders(std::vector<std::string>& folders)
{
    std::ranges::sort(folders, [](const std::string& a, const std::string& b) {
        const fs::path left(a);
        const fs::path right(b);
        // Comparing component by component keeps parents above children. As plain strings, "a b"
        // would sort between "a" and "a/b" because a space precedes "/"; by components, "a/b"
        // follows "a" directly.
        return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
    });
}

bool AddFilesToFavorites(TCommandManager& manager, const std::vector<std::string>& files)
{
    std::vector<std::string> folders = ListFavoritesFolders();
    std::string subfolder;
    if (folders.size() > 1) {
        SortFavoritesFolders(folders);
        if (!GetFavoritesDialogServices().ChooseFavoritesFolder(folders))
            return false;
        // The choice is read back from the option where the dialog stored it.
        subfolder = GetOptions().Internal.LastFavoritesSubfolder;
    }
    for (const std::string& file : files) {
        TVarCommand_Param param;
        param.Text = file;
        param.FavoritesSubfolder = subfolder;
        manager.ExecuteVarCommand(vcAddToFavorites, param);
    }
    return true;
}

size_t RemoveObsoleteFavorites(TCommandManager& manager)
{
    std::vector<std::string> shortcuts;
    const std::string folder = GetFavoritesFolder();
    if (!folder.empty())
        ListFilesRecursive(folder, "*.lnk", shortcuts);
    size_t removed = 0;
    for (auto shortcut = shortcuts.rbegin(); shortcut != shortcuts.rend(); ++shortcut) {
        const std::string target = ResolveShellLink(*shortcut);
        // A shortcut that cannot be read names itself: it is not known to be obsolete.
        if (target == *shortcut)
            continue;
        std::error_code error;
        // A target that exists, or one whose existence cannot be checked, keeps its shortcut.
        if (fs::exists(target, error) || error)
            continue;
        if (fs::remove(*shortcut, error))
            ++removed;
    }
    // The flag and the update request are made even when nothing was removed.
    manager.Flags |= TCommandManager::cfFavoritesChanged;
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
    return removed;
}
