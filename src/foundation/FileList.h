#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TSettingsStorage;

// What the paths of a TFileList name.
enum class TFileListKind : uint8_t
{
    Files = 0,
    Folders = 1,
};

// A most-recently-used list of file or folder paths, the most recent first. Paths are
// compared exactly, as the file system does. The options' "DocsToKeep" is the length of every list.
class TFileList
{
public:
    explicit TFileList(TFileListKind kind) : Kind(kind) {}

    // Reads the list from the store's current section: "Count" and one value per entry
    // named "A", "B", ... ("[", "\\", "]" and "^" after "Z"); empty entries are skipped
    // and the rest close up.
    void Load(const TSettingsStorage& store);
    // Writes the list to the store's current section in the same form.
    void Save(TSettingsStorage& store) const;
    // Puts the path at the front, taking it out of its old place; a new path first makes
    // room by dropping the oldest entries. A locked list stays as it is.
    void Add(const std::string& path);
    // Keeps at most n entries (none for n below 0); a locked list stays as it is.
    void Trim(int32_t n);
    // Drops files that no longer exist, or folders that are gone, except folders on
    // removable drives, whose medium may just be out. Ignores the lock.
    void RemoveMissing();

    const TFileListKind Kind;
    std::vector<std::string> Paths;
    // Only folder lists can be locked by the user, which freezes them.
    bool Locked { false };
};
