#include "foundation/TempFiles.h"

#include "foundation/Folders.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramPaths.h"
#include "platform/FileSync.h"
#include "platform/FileSystem.h"
#include "platform/Files.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <set>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view TempPrefix = "~Kyv";
// Gives up on a folder that is full of our names rather than searching it for ever.
constexpr int32_t MaxNameAttempts = 100'000;

struct TTempState
{
    std::string Folder;
    uint32_t Counter { 0 };
    int RecordFd { -1 }; // holds the lock of this run's record
    std::string RecordPath;
};

TTempState& State()
{
    static TTempState state;
    return state;
}

bool IsRealFolder(const std::string& path)
{
    std::string name = path;
    while (name.size() > 1 && name.back() == '/')
        name.pop_back();
    std::error_code error;
    return fs::is_directory(fs::symlink_status(name, error));
}

std::string PortableTempFolder()
{
    const std::string folder = GetProgramFolder(3) + "Temp";
    return ForceDirectories(folder) && IsRealFolder(folder) ? folder : std::string();
}

std::string SystemTempFolder()
{
    std::error_code error;
    const fs::path system = fs::temp_directory_path(error);
    if (error || system.empty())
        return {};
    std::string folder = NormalizePathByShell(system.string());
    IncludeTrailingBackslash(folder);
    folder += PrivateTempFolderName();
    return EnsurePrivateFolder(folder) ? folder : std::string();
}

std::string ComputeTempFolder()
{
    std::string folder = PortableMode() ? PortableTempFolder() : SystemTempFolder();
    if (folder.empty()) {
        folder = GetProgramFolder(4) + "Temp";
        EnsurePrivateFolder(folder);
    }
    IncludeTrailingBackslash(folder);
    return folder;
}

void ReleaseRecord()
{
    TTempState& state = State();
    if (state.RecordFd >= 0)
        ::close(state.RecordFd);
    state.RecordFd = -1;
    state.RecordPath.clear();
}

// A run that ends normally takes its record along, also when it never cleans up (tools,
// tests): what the record names beside documents exists only while a save runs, and what
// it names in the temporary folder the next clean-up finds by its name.
void RemoveRecordAtExit()
{
    TTempState& state = State();
    if (state.RecordFd >= 0)
        ::unlink(state.RecordPath.c_str());
    ReleaseRecord();
}

// This run's record, made on first use; -1 when it cannot be made.
int RecordFd()
{
    TTempState& state = State();
    if (state.RecordFd < 0) {
        state.RecordFd =
            CreateHeldFile(GetTempFolder() + std::string(RunRecordPrefix), state.RecordPath);
        static const bool removedAtExit = std::atexit(RemoveRecordAtExit) == 0;
        (void)removedAtExit;
    }
    return state.RecordFd;
}

// Entered before the entry is made, so that a clean-up that sees the entry also sees it
// recorded. A relative name is entered with the folder it was made in: the clean-up runs
// in another process, in another current folder.
void Record(const std::string& path)
{
    const int fd = RecordFd();
    if (fd < 0)
        return;
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error)
        return;
    const std::string line = absolute.lexically_normal().string() + "\n";
    WriteWholeFile(fd, reinterpret_cast<const uint8_t*>(line.data()), line.size());
}

std::vector<std::string> RecordedPaths(const std::string& record)
{
    std::string text;
    try {
        text = ReadWholeFile(record);
    } catch (const std::exception&) {
        return {};
    }
    std::vector<std::string> paths;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        paths.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

// Whether the recorded path names one file wherever the clean-up runs: a relative one
// would be resolved in the clean-up's own current folder and hit a stranger's file of the
// same name; ".." makes a path mean other than it shows.
bool IsAbsoluteAndPlain(const std::string& path)
{
    const fs::path named(path);
    if (!named.is_absolute())
        return false;
    return std::none_of(named.begin(), named.end(),
                        [](const fs::path& part) { return part == ".."; });
}

// A crashed run's temporary file beside a saved document: only a plain file whose name
// carries the mark of such files, named by an absolute path, is removed, whatever else the
// record says.
void RemoveLeftOverBeside(const std::string& path)
{
    if (!IsAbsoluteAndPlain(path))
        return;
    std::error_code error;
    const std::string name = fs::path(path).filename().string();
    const size_t mark = name.rfind(TempBesideMark);
    if (mark == std::string::npos || mark == 0 || name.size() != mark + TempBesideMark.size() + 6)
        return;
    if (fs::is_regular_file(fs::symlink_status(path, error)))
        fs::remove(path, error);
}

bool IsRunRecord(const std::string& path)
{
    return fs::path(path).filename().string().starts_with(RunRecordPrefix);
}

void RemoveEntry(const std::string& entry)
{
    std::error_code ignored;
    if (IsRealFolder(entry))
        DeleteDirectoryTree(entry);
    else
        fs::remove(entry, ignored);
}

// A name in the folder (given with its trailing "/") from the run's counter whose file this
// call created; after a failure other than a taken name, the name is returned all the same
// and the caller's use of it reports the error.
std::string MakeUniqueName(const std::string& folder, std::string_view prefix,
                           std::string_view extension)
{
    std::string path;
    for (int32_t attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        path = folder + std::string(prefix) + std::to_string(State().Counter++) +
               std::string(extension);
        Record(path);
        if (CreateNewFile(path) != TCreateResult::Exists)
            break;
    }
    return path;
}

} // namespace

std::string GetTempFolder()
{
    std::string& folder = State().Folder;
    if (folder.empty())
        folder = ComputeTempFolder();
    return folder;
}

void ClearTempFolderCache()
{
    ReleaseRecord(); // the record lives in the folder that is forgotten
    State().Folder.clear();
}

std::string GetSafeCopyFolder()
{
    std::string folder;
    if (!PortableMode()) {
        // Only an absolute path counts; otherwise the default under the home folder.
        const char* state = std::getenv("XDG_STATE_HOME");
        const char* home = std::getenv("HOME");
        if (state && state[0] == '/')
            folder = state;
        else if (home && home[0] == '/')
            folder = std::string(home) + "/.local/state";
    }
    if (folder.empty())
        return GetTempFolder();
    IncludeTrailingBackslash(folder);
    folder += std::string(SafeCopySubfolder);
    if (!EnsurePrivateFolder(folder))
        return GetTempFolder();
    IncludeTrailingBackslash(folder);
    return folder;
}

std::string MakeUniqueTempFileName(std::string_view extension)
{
    return MakeUniqueName(GetTempFolder(), TempPrefix, extension);
}

std::string MakeUniqueTempName(std::string_view extension)
{
    return MakeUniqueName(GetTempFolder(), TempPrefix.substr(1), extension);
}

std::string MakeTempFileNameForType(uint8_t kind)
{
    if (kind == tfSafeCopy)
        return MakeUniqueName(GetSafeCopyFolder(), TempPrefix, SafeCopyExtension);
    static constexpr std::array<std::string_view, 4> extensions { ".tmp", SafeCopyExtension, ".rtf",
                                                                  ".bmp" };
    return MakeUniqueTempFileName(kind < extensions.size() ? extensions[kind] : extensions[0]);
}

std::string CreateTempSubfolder()
{
    const std::string folder = GetTempFolder();
    std::string path;
    for (int32_t n = 0; n < MaxNameAttempts; ++n) {
        path = folder + std::string(TempPrefix) + std::to_string(n);
        Record(path);
        if (CreateNewFolder(path) != TCreateResult::Exists)
            break;
    }
    return path;
}

void NoteTempFile(const std::string& path)
{
    Record(path);
}

namespace {

bool IsSafeCopy(const std::string& path)
{
    return path.ends_with(SafeCopyExtension) && !IsRealFolder(path);
}

// The records of other running instances, and every name they hold.
std::set<std::string> HeldEntries(const std::vector<std::string>& entries)
{
    std::set<std::string> held;
    for (const std::string& entry : entries) {
        if (!IsRunRecord(entry))
            continue;
        bool running = false;
        const int fd = LockFileIfFree(entry, running);
        if (fd >= 0) {
            ::close(fd);
            continue;
        }
        held.insert(entry);
        if (running)
            for (const std::string& path : RecordedPaths(entry))
                held.insert(path);
    }
    return held;
}

std::vector<std::string> ListOwnEntries(const std::string& folder)
{
    std::vector<std::string> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().starts_with(TempPrefix))
            entries.push_back(it->path().string());
    return entries;
}

} // namespace

std::vector<std::string> ListOrphanedSafeCopies()
{
    // The records of the running instances are in the temporary folder, and so are the
    // Safe Copies of runs from before they had a folder of their own.
    const std::string tempFolder = GetTempFolder();
    std::vector<std::string> entries = ListOwnEntries(tempFolder);
    const std::set<std::string> held = HeldEntries(entries);
    const std::string safeCopyFolder = GetSafeCopyFolder();
    if (safeCopyFolder != tempFolder)
        for (std::string& entry : ListOwnEntries(safeCopyFolder))
            entries.push_back(std::move(entry));
    std::vector<std::string> orphaned;
    for (const std::string& entry : entries)
        if (IsSafeCopy(entry) && !held.contains(entry))
            orphaned.push_back(entry);
    std::sort(orphaned.begin(), orphaned.end());
    return orphaned;
}

void CleanUpTempFolder()
{
    // This run's entries go with the rest: its record is let go and counts as a dead run's.
    ReleaseRecord();
    const std::string folder = GetTempFolder();
    // The entries are listed before the records are read: a running instance records a
    // name before it makes the entry, so every entry listed here is in a record read below.
    const std::vector<std::string> ours = ListOwnEntries(folder);

    std::set<std::string> held;
    for (const std::string& entry : ours) {
        if (!IsRunRecord(entry))
            continue;
        bool running = false;
        const int fd = LockFileIfFree(entry, running);
        if (fd < 0) {
            // A record another instance holds keeps what it names; one that cannot be read
            // is left alone.
            held.insert(entry);
            if (running)
                for (const std::string& path : RecordedPaths(entry))
                    held.insert(path);
            continue;
        }
        for (const std::string& path : RecordedPaths(entry))
            if (!path.starts_with(folder))
                RemoveLeftOverBeside(path);
        std::error_code ignored;
        fs::remove(entry, ignored); // while locked, so no one takes it for a live record
        ::close(fd);
    }
    // Safe Copies outlive a crashed run: the next start offers them.
    for (const std::string& entry : ours)
        if (!held.contains(entry) && !IsRunRecord(entry) && !IsSafeCopy(entry))
            RemoveEntry(entry);
    const bool othersRun = std::any_of(held.begin(), held.end(), IsRunRecord);
    if (!othersRun) {
        std::error_code ignored;
        fs::remove(folder + std::string(DownloadedInstallerName), ignored);
    }
}
