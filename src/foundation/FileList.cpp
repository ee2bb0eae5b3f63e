#include "foundation/FileList.h"

#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramPaths.h"
#include "foundation/RegistryEx.h"
#include "foundation/SettingsStorage.h"

#include <algorithm>
#include <filesystem>

namespace {

// Entries are stored under one-letter names from "A" on; a list never holds more.
constexpr int32_t MostEntries = 30;

// A stored entry longer than the longest path the system takes is no path.
constexpr size_t LongestPath = 4096;

std::string EntryName(int32_t index)
{
    return std::string(1, static_cast<char>('A' + index));
}

bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

void TFileList::Load(const TSettingsStorage& store)
{
    Paths.clear();
    const int32_t count = store.ReadInteger("Count", 0, MostEntries, 0);
    for (int32_t i = 0; i < count; ++i) {
        const std::string stored = store.ReadString(EntryName(i), "");
        if (stored.size() > LongestPath)
            continue;
        const std::string path = ExpandStoredPath(stored);
        if (!path.empty())
            Paths.push_back(path);
    }
    if (Kind == TFileListKind::Folders)
        Locked = store.ReadBool("Locked", false);
}

void TFileList::Save(TSettingsStorage& store) const
{
    // The registry keeps values that a save leaves out: a longer earlier list would
    // otherwise come back behind this one.
    if (auto* registry = dynamic_cast<TRegistryEx*>(&store)) {
        for (int32_t i = 0; i < MostEntries; ++i)
            registry->DeleteValue(EntryName(i));
    }
    const int32_t count = std::min(static_cast<int32_t>(Paths.size()), MostEntries);
    store.WriteInteger("Count", count);
    for (int32_t i = 0; i < count; ++i)
        store.WriteString(EntryName(i), EncodeStoredPath(Paths[static_cast<size_t>(i)]));
    if (Kind == TFileListKind::Folders)
        store.WriteBool("Locked", Locked);
}

void TFileList::Add(const std::string& path)
{
    if (Locked)
        return;
    const int32_t docsToKeep = GetOptions().General.DocsToKeep;
    if (docsToKeep <= 0) {
        Paths.clear(); // a list of no entries, whatever it held
        return;
    }
    const auto same = std::find_if(Paths.begin(), Paths.end(),
                                   [&](const std::string& entry) { return SamePath(entry, path); });
    if (same != Paths.end())
        Paths.erase(same);
    else
        Trim(docsToKeep - 1);
    Paths.insert(Paths.begin(), path);
    // Documents also open without a command (dropped, handed over by another start).
    NoteSettingsChanged();
}

void TFileList::Trim(int32_t n)
{
    if (Locked)
        return;
    if (static_cast<int32_t>(Paths.size()) > std::max(n, 0))
        Paths.resize(static_cast<size_t>(std::max(n, 0)));
}

void TFileList::RemoveMissing()
{
    const auto missing = [this](const std::string& path) {
        if (Kind == TFileListKind::Files)
            return !FileExists(path);
        return !DirectoryExists(path) && !IsRemovableDrive(path);
    };
    Paths.erase(std::remove_if(Paths.begin(), Paths.end(), missing), Paths.end());
}
