#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Folder operations for the backup, safe-copy, template, clip-library and e-book code: tests,
// creation, listing, measuring, copying, moving and deleting of folder trees. Paths are UTF-8.
//
// The tree operations never follow a symbolic link: a link is copied, moved or deleted as a
// link, and neither listed into nor measured. Failures are not reported: what cannot be
// copied, deleted or removed is skipped.

// Appends "/" to a non-empty path that does not end with one.
void IncludeTrailingBackslash(std::string& path);
// The path with the "/" that IncludeTrailingBackslash appends.
std::string WithTrailingBackslash(std::string path);

// True when the path names a folder (or a link to one).
bool DirectoryExists(const std::string& path);

// Creates the folder and its missing parents; true when it exists afterwards.
bool ForceDirectories(const std::string& path);

// True when the folder can be read and holds no entry; false for a missing folder.
bool IsFolderEmpty(const std::string& path);

// The names of a folder path ending with "/", outermost first: "/a/b/" gives "", "a", "b" (the
// empty name is the root's).
std::vector<std::string> SplitPathIntoNames(std::string_view path);

// The sizes of the files in the folder tree, each rounded up to whole allocation units of its
// file system.
int64_t GetFolderSizeOnDisk(const std::string& folder);

enum class WithEmptyFolders
{
    No,
    Yes,
};

// Appends to the list the full paths of the files in the folder tree whose names match the mask
// ("*" and "?" wildcards, letters in either case; "*.*" matches every name): those of every
// subfolder first, then the folder's own. With empty folders, a subfolder in which nothing was
// found (no subfolder, no matching file) is appended as its path with a trailing "/".
void ListFilesRecursive(const std::string& folder, std::string_view mask,
                        std::vector<std::string>& list,
                        WithEmptyFolders withEmptyFolders = WithEmptyFolders::No);

// True when the name matches the mask as ListFilesRecursive matches it.
bool MatchesFileMask(std::string_view name, std::string_view mask);

// Removes each direct subfolder that is empty.
void RemoveEmptySubfolders(const std::string& folder);

// Deletes the folder with everything in it. A folder that is a symbolic link loses only the link.
void DeleteDirectoryTree(const std::string& folder);

enum class Overwrite
{
    No,
    Yes,
};

enum class CopyMode
{
    Copy,
    Move,
};

// Copies the source tree into the destination folder (created when missing). Only entries that
// existed when the copy began are copied, so a destination inside the source is safe. An
// existing destination file is replaced only with Overwrite::Yes (modification times are kept).
// Moving deletes each copied file and each emptied subfolder from the source; a file whose copy
// was refused stays unless the destination already holds the same bytes.
void CopyDirectoryTree(const std::string& source, const std::string& destination,
                       Overwrite overwrite, CopyMode mode);
