#pragma once

#include <string>
#include <vector>

class TCommandManager;

// The favourites folder's tree and the shortcuts in it, for the favourites commands and
// dialogs. Shortcuts are link files (foundation/Links.h) made by value command 200600.

// Folders the list takes at most: the favourites folder is the user's, but it may hold
// anything, a link that leads back up included.
inline constexpr size_t MaxFavoritesFolders = 1000;

// The favourites folder ("") followed by each of its subfolders as a path relative to it,
// without a trailing "/", depth first: a folder is followed by its own subfolders before its
// next sibling, in the order the file system lists them. Links to folders are not entered.
std::vector<std::string> ListFavoritesFolders();

// Sorts the folders name by name, so that every folder stays right above its subfolders.
void SortFavoritesFolders(std::vector<std::string>& folders);

// Adds a favourite for each file, in order, through value command 200600: into the
// favourites folder itself when it has no subfolders, else into the folder the user chooses
// (ChooseFavoritesFolder). False when the user cancelled.
bool AddFilesToFavorites(TCommandManager& manager, const std::vector<std::string>& files);

// Deletes the shortcuts of the favourites folder tree whose targets no longer exist, the
// last listed first, and marks the Favorites menus for rebuilding. Returns how many went.
size_t RemoveObsoleteFavorites(TCommandManager& manager);
