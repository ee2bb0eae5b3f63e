#include "foundation/Resources.h"

#include "foundation/ProgramPaths.h"
#include "platform/Files.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

std::span<const TResourceEntry> g_replacedTable;

std::span<const TResourceEntry> CurrentTable()
{
    if (!g_replacedTable.empty())
        return g_replacedTable;
    return { ResourceTable, ResourceTableCount };
}

bool SameName(const char* stored, std::string_view wanted)
{
    if (!stored)
        return false;
    const std::string_view name(stored);
    if (name.size() != wanted.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        if (upper(name[i]) != upper(wanted[i]))
            return false;
    }
    return true;
}

// Language data whose licence keeps it out of the program lies beside it as
// "Language/<name>.txt" (installed: "share/pelorind/Language/<name>.txt"). A file read once is kept for the rest of the run, like the
// resources built in; a larger file than any such list is taken for no list at all.
constexpr int64_t MaxLanguageFileSize = 16 << 20;

bool IsPlainResourceName(std::string_view name)
{
    if (name.empty())
        return false;
    for (const char c : name) {
        const bool plain =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain)
            return false;
    }
    return true;
}

// The file "<name>.txt" of the folder, its name compared ignoring case like every
// resource name; empty when there is none.
std::string FindLanguageFile(const std::string& folder, std::string_view name)
{
    const std::string wanted = std::string(name) + ".txt";
    std::error_code error;
    if (std::filesystem::is_regular_file(folder + wanted, error))
        return folder + wanted;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        if (SameName(file.c_str(), wanted) && entry.is_regular_file(error))
            return entry.path().string();
    }
    return {};
}

std::optional<std::span<const uint8_t>> LoadLanguageFile(std::string_view name)
{
    // The name becomes part of a path: nothing but a plain name may leave the folder.
    if (!IsPlainResourceName(name))
        return std::nullopt;
    const std::string& programFolder = GetProgramPaths().Folder;
    std::string key = programFolder;
    for (const char c : name)
        key += c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<const std::vector<uint8_t>>> files;
    const std::lock_guard lock(mutex);
    if (const auto found = files.find(key); found != files.end())
        return std::span<const uint8_t>(*found->second);
    std::string path;
    for (const std::string& folder : ShippedFolderCandidates(programFolder, "Language"))
        if (path = FindLanguageFile(folder, name); !path.empty())
            break;
    if (path.empty())
        return std::nullopt;
    std::vector<uint8_t> bytes = ReadFileRange(path, 0, MaxLanguageFileSize + 1);
    if (static_cast<int64_t>(bytes.size()) > MaxLanguageFileSize)
        return std::nullopt;
    const auto& kept = files[key] = std::make_unique<const std::vector<uint8_t>>(std::move(bytes));
    return std::span<const uint8_t>(*kept);
}

} // namespace

std::optional<std::span<const uint8_t>> LoadResourceData(std::string_view name,
                                                         std::string_view type)
{
    for (const TResourceEntry& entry : CurrentTable()) {
        if (SameName(entry.Type, type) && SameName(entry.Name, name))
            return std::span<const uint8_t>(entry.Data, entry.Data ? entry.Size : 0);
    }
    if (SameName("TXT", type))
        return LoadLanguageFile(name);
    return std::nullopt;
}

bool SaveResourceToFile(std::string_view name, std::string_view type, const std::string& fileName)
{
    // A missing resource must not leave an empty file behind that looks like a good one.
    const auto data = LoadResourceData(name, type);
    if (!data)
        return false;
    try {
        WriteFileAtomically(
            fileName, std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void ReplaceResourceTable(std::span<const TResourceEntry> table)
{
    g_replacedTable = table;
}
