/*
 * Works out six program folders by kind number, caches each one, creates it on first request and
 * remembers whether this run made it. Kinds 1, 2 and 5 lie below kinds 0 and 4. The others come
 * from the shell folders, or all from the program's own folder in portable mode. Stored paths
 * shorten to "%" (user data folder) or "%%" (program drive, portable mode only), and
 * ExpandStoredPath undoes this. All of this shares one process-wide state that
 * ClearProgramFolderCache resets.
 */
#include "foundation/ProgramFolders.h"

#include "foundation/Folders.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProgramPaths.h"
#include "platform/ShellFolders.h"

#include <array>
#include <filesystem>
#include <utility>

namespace {

constexpr uint8_t FolderKindCount = 6;
constexpr std::string_view ProductFolderName = "Pelorind";

struct TProgramFolderState
{
    std::array<std::string, FolderKindCount> Folders;
    // The folders that this run made because they did not exist, until taken.
    std::array<bool, FolderKindCount> New {};
    // While set, EncodeStoredPath keeps paths on the program drive absolute, even in portable
    // mode.
    bool WritingSettingsForInstallation { false };
};

TProgramFolderState& State()
{
    static TProgramFolderState state;
    return state;
}

// Falls back to Personal when the shell has no path for the folder.
std::string ShellFolderOrDocuments(TShellFolder folder)
{
    std::string path = GetShellFolderPath(folder);
    return path.empty() ? GetShellFolderPath(TShellFolder::Personal) : path;
}

// Empty when the base kind has none, so a missing base never yields a bare relative name.
std::string Below(uint8_t kind, std::string_view name)
{
    const std::string base = GetProgramFolder(kind);
    return base.empty() ? std::string() : base + std::string(name);
}

std::string ComputeProgramFolder(uint8_t kind)
{
    switch (kind) {
    case 1:
        return Below(0, "Hidden");
    case 2:
        return Below(0, "Public");
    case 5:
        return Below(4, "Spellcheck");
    default:
        break;
    }
    // Kinds 0, 3 and 4 all share the program's folder here, with no product name added.
    if (PortableMode())
        return GetProgramPaths().Folder;
    // Only kinds 0 and 3 fall back to Personal; kind 4 and any other kind use Personal directly.
    std::string folder = kind == 0   ? ShellFolderOrDocuments(TShellFolder::CommonAppData)
                         : kind == 3 ? ShellFolderOrDocuments(TShellFolder::AppData)
                                     : GetShellFolderPath(TShellFolder::Personal);
    if (folder.empty())
        return {};
    IncludeTrailingBackslash(folder);
    return folder + std::string(ProductFolderName);
}

// Counts the names after the root: "/media/usb" gives 2.
size_t CountNames(std::string_view path)
{
    size_t count = 0;
    for (const auto& part : std::filesystem::path(path).relative_path())
        if (!part.empty())
            ++count;
    return count;
}

// The first depth names of the path, with its leading "/", without a trailing one.
std::string LeadingNames(const std::string& path, size_t depth)
{
    // The search starts past index 0 to skip the leading "/": for "/media/usb/docs/a" with depth 2
    // it finds 6, then 10, giving "/media/usb". Too few separators return the whole path.
    size_t end = 0;
    for (size_t i = 0; i < depth; ++i) {
        end = path.find('/', end + 1);
        if (end == std::string::npos)
            return path;
    }
    return path.substr(0, end);
}

bool PathExists(const std::string& path)
{
    std::error_code error;
    // symlink_status counts a dangling link as present; the error_code overload reports failure as
    // absent instead of throwing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

} // namespace

std::string GetProgramFolder(uint8_t kind)
{
    if (kind >= FolderKindCount)
        return {};
    std::string& cached = State().Folders[kind];
    // A cached folder is returned as it was, without checking that it still exists.
    if (!cached.empty())
        return cached;
    std::string folder = ComputeProgramFolder(kind);
    // An empty result is not cached, so the next call tries again.
    if (folder.empty())
        return {};
    IncludeTrailingBackslash(folder);
    cached = folder;
    // Checking before and after ForceDirectories marks only folders this call made. A failed
    // creation leaves New unset, yet the path is still returned.
    const bool existed = PathExists(folder);
    ForceDirectories(folder);
    if (!existed && PathExists(folder))
        State().New[kind] = true;
    return folder;
}

bool TakeNewProgramFolder(uint8_t kind)
{
    if (kind >= FolderKindCount)
        return false;
    // Only the first caller after creation gets true; exchange clears the flag.
    return std::exchange(State().New[kind], false);
}

void ClearProgramFolderCache()
{
    State().Folders = {};
    State().New = {};
}

std::string EncodeStoredPath(const std::string& path)
{
    // The user data prefix wins over the drive. With userData "/home/u/Pelorind/",
    // "/home/u/Pelorind/x" becomes "%x"; with drive "/media/usb", "/media/usb/d/a" becomes
    // "%%/d/a".
    const std::string userData = GetProgramFolder(4);
    if (!userData.empty() && path.starts_with(userData))
        return "%" + path.substr(userData.size());
    if (!PortableMode() || State().WritingSettingsForInstallation)
        return path;
    const std::string& drive = GetProgramPaths().Drive;
    if (path.starts_with(drive + "/"))
        return "%%" + path.substr(drive.size());
    return path;
}

std::string ExpandStoredPath(const std::string& stored)
{
    // "%%" must be tested before "%", which also matches it.
    if (stored.starts_with("%%"))
        return GetProgramPaths().Drive + stored.substr(2);
    if (stored.starts_with("%"))
        return GetProgramFolder(4) + stored.substr(1);
    return stored;
}

// Each path gets a leading ";" and its own ";" doubled: {"a", "b;c"} gives ";a;b;;c".
std::string JoinStoredPaths(const std::vector<std::string>& storedPaths)
{
    std::string list;
    for (const std::string& path : storedPaths) {
        list += ';';
        for (const char c : path) {
            if (c == ';')
                list += ';';
            list += c;
        }
    }
    return list;
}

std::vector<std::string> SplitStoredPaths(std::string_view list)
{
    std::vector<std::string> paths;
    // One leading ";" is skipped. Empty paths are dropped, so ";;" yields one path ";", not two
    // empty ones.
    size_t i = list.starts_with(';') ? 1 : 0;
    while (i < list.size()) {
        std::string path;
        for (; i < list.size(); ++i) {
            if (list[i] != ';') {
                path += list[i];
            } else if (i + 1 < list.size() && list[i + 1] == ';') {
                path += ';';
                ++i;
            } else {
                ++i; // the next path's ";"
                break;
            }
        }
        if (!path.empty())
            paths.push_back(std::move(path));
    }
    return paths;
}

void SetWritingSettingsForInstallation(bool writing)
{
    State().WritingSettingsForInstallation = writing;
}

std::string MoveToDrive(const std::string& path, const std::string& drive)
{
    // Swaps as many leading names as the drive has: drive "/media/new" turns "/media/old/x" into
    // "/media/new/x". A nameless drive, a relative path or a path no deeper than the drive stays
    // as it is.
    const size_t depth = CountNames(drive);
    if (depth == 0 || !path.starts_with('/'))
        return path;
    const std::string oldDrive = LeadingNames(path, depth);
    if (oldDrive.size() == path.size())
        return path;
    return drive + path.substr(oldDrive.size());
}

void FixPortableDriveLetter(std::string& path)
{
    // Acts only on a missing path in portable mode, and adopts the moved path only if it exists.
    if (!PortableMode() || PathExists(path))
        return;
    const std::string moved = MoveToDrive(path, GetProgramPaths().Drive);
    if (moved != path && PathExists(moved))
        path = moved;
}

std::string GetBackupFolder()
{
    // The holder's loaded field, not a computed folder; empty until set.
    return GetOptionsHolder().BackupFolder;
}

std::string GetFavoritesFolder()
{
    const std::string userData = GetProgramFolder(4);
    // Empty without a user data folder; otherwise ends with "/".
    return userData.empty() ? std::string() : userData + "Favorites/";
}
