#pragma once

#include <string>
#include <string_view>
#include <vector>

// Where the running copy of the program lives, whether it runs in portable mode, and the
// current-folder and path routines that go with it. Paths are UTF-8; folders end with "/".

struct TProgramPaths
{
    std::string File;   // the program's full path
    std::string Folder; // its folder
    // Its drive: the mount point of the file system that holds it, without a trailing "/", so
    // empty for the root file system.
    std::string Drive;
    // The program lies on a removable drive and keeps its data folders, settings file and
    // temporary folder beside itself.
    bool Portable { false };
};

// The program's values, worked out from the running program on first use.
const TProgramPaths& GetProgramPaths();
// Replaces the program's values: for tests, which must not depend on where they run.
void SetProgramPaths(TProgramPaths paths);

inline bool PortableMode()
{
    return GetProgramPaths().Portable;
}
inline const std::string& ProgramFilePath()
{
    return GetProgramPaths().File;
}

// Where a folder the program ships may lie, in the order to look, each with its trailing "/":
// "<name>/" in the program's folder (a build, or a copy run from its folder), then
// "share/pelorind/<name>/" beside the folder it is installed in. None without a folder.
std::vector<std::string> ShippedFolderCandidates(const std::string& programFolder,
                                                 std::string_view name);

// The drive of a path: the mount point of the file system that holds it, without a trailing
// "/" (empty for the root file system).
std::string ExtractFileDrive(const std::string& path);
// The folder part of a path, up to and including its last "/"; empty when it has none.
std::string ExtractFilePath(const std::string& path);
// The file name of a path: what follows its last "/".
std::string ExtractFileName(const std::string& path);
// The extension of the path's file name with its "."; empty when the name has none.
std::string ExtractFileExt(const std::string& path);
// The path with the extension (given with its ".", or empty) in place of its own, or added
// when the file name has none.
std::string ChangeFileExt(const std::string& path, std::string_view extension);

// The current folder with a trailing "/".
std::string GetCurrentFolder();
// Saves the current folder on a stack, so that a later pop can return to it.
void PushCurrentDirectory();
// Makes the last saved folder current again and forgets it; nothing when none is saved.
void PopCurrentDirectory();

// With the load/save option "use documents folder": that folder, created when missing;
// otherwise (or when that option names none) the current folder.
std::string GetDocumentsFolder();

// The file of the default table, in the user data folder.
std::string GetDefaultTablePath();

// An absolute, lexically normal path ("." and ".." resolved, relative paths taken from the
// current folder); symbolic links are kept. Text that cannot be a path (empty, or an address
// such as "http://...") comes back unchanged.
std::string NormalizePathByShell(const std::string& path);
// Whether the path names something inside the folder or its subfolders, compared by
// whole path components after both are normalised: "/a/bc/x" is not inside "/a/b", and
// "/a/b/../c/x" is not inside "/a/b" either. The folder itself is not inside it.
bool IsPathInFolder(const std::string& path, const std::string& folder);

// Whether the file system holding the path lies on removable storage: a disk with removable
// media or one attached through USB or IEEE 1394. Network, RAM and virtual file systems never
// do. The answer is kept per drive for the rest of the run.
bool IsRemovableDrive(const std::string& path);
