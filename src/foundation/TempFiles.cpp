#include "foundation/TempFiles.h"

#include "foundation/Folders.h"
#include "foundation/OtherInstance.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramPaths.h"
#include "platform/FileSystem.h"

#include <array>
#include <filesystem>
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

// A name from the run's counter whose file this call created; after a failure other than a
// taken name, the name is returned all the same and the caller's use of it reports the error.
std::string MakeUniqueName(std::string_view prefix, std::string_view extension)
{
    const std::string folder = GetTempFolder();
    std::string path;
    for (int32_t attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        path = folder + std::string(prefix) + std::to_string(State().Counter++) +
               std::string(extension);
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
    State().Folder.clear();
}

std::string MakeUniqueTempFileName(std::string_view extension)
{
    return MakeUniqueName(TempPrefix, extension);
}

std::string MakeUniqueTempName(std::string_view extension)
{
    return MakeUniqueName(TempPrefix.substr(1), extension);
}

std::string MakeTempFileNameForType(uint8_t kind)
{
    static constexpr std::array<std::string_view, 4> extensions { ".tmp", ".qsc", ".rtf", ".bmp" };
    return MakeUniqueTempFileName(kind < extensions.size() ? extensions[kind] : extensions[0]);
}

std::string CreateTempSubfolder()
{
    const std::string folder = GetTempFolder();
    std::string path;
    for (int32_t n = 0; n < MaxNameAttempts; ++n) {
        path = folder + std::string(TempPrefix) + std::to_string(n);
        if (CreateNewFolder(path) != TCreateResult::Exists)
            break;
    }
    return path;
}

void CleanUpTempFolder()
{
    if (FindOtherInstance(0))
        return;
    const std::string folder = GetTempFolder();
    std::vector<std::string> ours;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().starts_with(TempPrefix))
            ours.push_back(it->path().string());
    std::error_code ignored;
    for (const std::string& entry : ours) {
        if (IsRealFolder(entry))
            DeleteDirectoryTree(entry);
        else
            fs::remove(entry, ignored);
    }
    fs::remove(folder + std::string(DownloadedInstallerName), ignored);
}
