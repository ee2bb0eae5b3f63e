/*
 * Works out, on first request, where the running program lives and whether it runs in portable
 * mode, and supplies the path helpers that go with it. One function-local state object holds three
 * things for the whole run: the computed program paths, the stack of saved current folders and a
 * removability answer per mount point. GetProgramPaths fills the paths lazily through
 * ComputeProgramPaths, which calls IsRemovableDrive, so the drive cache starts filling then too.
 * SetProgramPaths replaces the paths outright, and nothing here guards the state with a lock.
 */
#include "foundation/ProgramPaths.h"

#include "foundation/Folders.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "platform/Drives.h"
#include "platform/FileSystem.h"

#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace {

struct TProgramPathState
{
    // Empty until GetProgramPaths first computes it or SetProgramPaths sets it.
    std::optional<TProgramPaths> Paths;
    std::vector<std::string> FolderStack;
    std::map<std::string, bool> DriveCache; // drive -> removable
};

TProgramPathState& State()
{
    static TProgramPathState state;
    return state;
}

// When the executable's path cannot be found, every field stays empty and Portable false;
// GetProgramPaths still stores that result, so it is not retried.
TProgramPaths ComputeProgramPaths()
{
    TProgramPaths paths;
    const std::string executable = GetExecutablePath();
    if (executable.empty())
        return paths;
    paths.File = NormalizePathByShell(executable);
    paths.Folder = ExtractFilePath(paths.File);
    paths.Drive = ExtractFileDrive(paths.File);
    // Portable mode follows from whether the mount point holding the program file is removable, an
    // answer cached per mount point.
    paths.Portable = IsRemovableDrive(paths.File);
    return paths;
}

// A fixed disk counts as removable only when IsExternalDrive says so; any other type than
// removable or fixed gives false.
bool QueryRemovable(const std::string& drive)
{
    const int32_t type = GetPathDriveType(drive);
    if (type == dtRemovable)
        return true;
    if (type != dtFixed)
        return false;
    return IsExternalDrive(drive);
}

} // namespace

const TProgramPaths& GetProgramPaths()
{
    TProgramPathState& state = State();
    if (!state.Paths)
        state.Paths = ComputeProgramPaths();
    return *state.Paths;
}

void SetProgramPaths(TProgramPaths paths)
{
    State().Paths = std::move(paths);
}

std::vector<std::string> ShippedFolderCandidates(const std::string& programFolder,
                                                 std::string_view name)
{
    if (programFolder.empty())
        return {};
    // With its separator at the end, the folder's parent path is the folder itself.
    const std::filesystem::path folder = std::filesystem::path(programFolder) / "";
    const std::string subfolder = std::string(name) + "/";
    // With programFolder "/usr/bin/" (or "/usr/bin") and name "Language": "/usr/bin/Language/",
    // then the grandparent "/usr" gives "/usr/share/pelorind/Language/".
    return { (folder / subfolder).lexically_normal().string(),
             (folder.parent_path().parent_path() / "share/pelorind" / subfolder)
                 .lexically_normal()
                 .string() };
}

std::string ExtractFileDrive(const std::string& path)
{
    const std::string mountPoint = GetPathMountPoint(path);
    // The root mount point maps to an empty drive.
    return mountPoint == "/" ? std::string() : mountPoint;
}

std::string ExtractFilePath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& path)
{
    // With no "/", rfind gives npos and npos + 1 wraps to 0, so the whole path is the name.
    return path.substr(path.rfind('/') + 1);
}

namespace {

// Where the extension of the path's file name starts (its "."), or the path's length.
size_t ExtensionStart(const std::string& path)
{
    const size_t nameStart = path.rfind('/') + 1;
    const size_t dot = path.rfind('.');
    // A dot before the name starts lies in a folder name: "/a.b/c" has no extension. A leading dot
    // counts, so "/a/.rc" has the extension ".rc".
    return dot == std::string::npos || dot < nameStart ? path.size() : dot;
}

} // namespace

std::string ExtractFileExt(const std::string& path)
{
    return path.substr(ExtensionStart(path));
}

std::string ChangeFileExt(const std::string& path, std::string_view extension)
{
    // "/a/b.txt" with ".rtf" gives "/a/b.rtf"; "/a/b" with ".rtf" gives "/a/b.rtf" too.
    return path.substr(0, ExtensionStart(path)) + std::string(extension);
}

std::string GetCurrentFolder()
{
    std::error_code error;
    // On failure the error is swallowed and current_path yields an empty path.
    std::string folder = std::filesystem::current_path(error).string();
    IncludeTrailingBackslash(folder);
    return folder;
}

void PushCurrentDirectory()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    // Nothing is pushed when the current folder cannot be read.
    if (!error)
        State().FolderStack.push_back(folder.string());
}

void PopCurrentDirectory()
{
    std::vector<std::string>& stack = State().FolderStack;
    if (stack.empty())
        return;
    std::error_code ignored;
    // A failure to change folder is ignored; the entry is popped either way.
    std::filesystem::current_path(stack.back(), ignored);
    stack.pop_back();
}

std::string GetDocumentsFolder()
{
    const TLoadSaveOptions& options = GetOptions().LoadSave;
    // Both the flag and a non-empty folder are needed to use the documents folder.
    if (!(options.Flags & TLoadSaveOptions::lsUseDocFolder) || options.DocFolder.empty())
        return GetCurrentFolder();
    std::string folder = options.DocFolder;
    IncludeTrailingBackslash(folder);
    if (!DirectoryExists(folder))
        ForceDirectories(folder);
    return folder;
}

std::string GetDefaultTablePath()
{
    return GetProgramFolder(4) + "Default Table.rtf";
}

std::string NormalizePathByShell(const std::string& path)
{
    // Embedded NULs and "://" addresses skip absolute() entirely.
    if (path.empty() || path.find('\0') != std::string::npos ||
        path.find("://") != std::string::npos)
        return path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return path;
    // Normalising works on the text only: "/a/b/../c" becomes "/a/c" without following links.
    return absolute.lexically_normal().string();
}

bool IsPathInFolder(const std::string& path, const std::string& folder)
{
    if (path.empty() || folder.empty())
        return false;
    std::string root = NormalizePathByShell(folder);
    // The trailing "/" makes the prefix test stop at a component boundary, so "/a/bc/x" does not
    // match "/a/b/".
    if (root.back() != '/')
        root += '/';
    const std::string normal = NormalizePathByShell(path);
    // The strict "greater than" keeps the folder itself, "/a/b/", out.
    return normal.size() > root.size() && normal.compare(0, root.size(), root) == 0;
}

bool IsRemovableDrive(const std::string& path)
{
    // This is the raw mount point, "/" included, unlike ExtractFileDrive; an empty one is answered
    // false and not cached.
    const std::string drive = GetPathMountPoint(path);
    if (drive.empty())
        return false;
    std::map<std::string, bool>& cache = State().DriveCache;
    const auto cached = cache.find(drive);
    if (cached != cache.end())
        return cached->second;
    const bool removable = QueryRemovable(drive);
    // Each mount point is queried once per run.
    cache.emplace(drive, removable);
    return removable;
}
