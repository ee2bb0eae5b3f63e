#pragma once

#include "documents/DocPreviews.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One folder of the clip library as the last scan found it: its clip files and its
// subfolders. The program keeps no catalogue of its own; the tree is read from disk and
// read again when something may have changed.
class TClipLibFolder
{
public:
    // One clip file: its name (no folder) and the stamp that tells a rewrite of it.
    struct TClipFile
    {
        std::string Name;
        TFileStamp Stamp;
    };

    explicit TClipLibFolder(TClipLibFolder* parent = nullptr) : Parent(parent) {}
    TClipLibFolder(const TClipLibFolder&) = delete;
    TClipLibFolder& operator=(const TClipLibFolder&) = delete;

    // Fills the folder from disk, its subfolders included. Hidden entries (names that
    // start with ".") and entries that are neither files nor folders are left out. The
    // root creates the library folder and its "Images" folder when they are missing.
    void Scan(const std::string& path);

    bool IsRoot() const { return Parent == nullptr; }
    // The folder's full path followed by the file's name.
    std::string FilePath(const TClipFile& file) const { return Path + file.Name; }

    std::string Name; // the last component of Path
    std::string Path; // with a trailing "/"
    TClipLibFolder* Parent { nullptr };
    // Sorted by name without regard to case; at the root "Images" and "Symbols" come last.
    std::vector<std::unique_ptr<TClipLibFolder>> Subfolders;
    std::vector<TClipFile> Files; // sorted by name

private:
    void ScanEntries(std::vector<std::string>& ancestors, int32_t depth);
};

// The clip library's folder tree. Its users make it on first need (GetClipLibrary) and
// call Rescan whenever the files may have changed.
class TClipLibrary
{
public:
    // What a rescan found.
    enum TRescanResult : uint8_t
    {
        rrUnchanged = 0,       // the tree and its folder objects stay as they were
        rrFilesChanged = 1,    // the folder objects stay; their file lists are new
        rrStructureChanged = 2 // the tree is new: every folder object was replaced
    };

    // Reads the clip library folder into a new tree and keeps the old folder objects
    // whenever the folder structure did not change, so that what points at them stays
    // valid. After any change the thumbnail cache drops the clips that were rewritten.
    TRescanResult Rescan();

    std::unique_ptr<TClipLibFolder> Root;
};

// The process's clip library, made empty on first use; Rescan fills it.
TClipLibrary& GetClipLibrary();
// Frees the library at shut-down.
void FreeClipLibrary();

// The folder of the tree whose Path is path (exactly: file names on this system are
// case-sensitive); a folder is tested before its subfolders. nullptr when none.
TClipLibFolder* FindClipFolder(TClipLibFolder* folder, const std::string& path);

// Whether the folder is, or lies under, the top-level folder "Images", "Symbols" or
// "Tables" (names compared without regard to case); never for the root.
bool IsImagesClipFolder(const TClipLibFolder* folder);
bool IsSymbolsClipFolder(const TClipLibFolder* folder);
bool IsTablesClipFolder(const TClipLibFolder* folder);

// Whether the clip is a picture (by its file type); every other clip is a document.
bool IsPictureClip(const std::string& path);

// What CollectClipFiles looks for; any other mode (0) collects folders as well.
enum TClipCollectMode : uint8_t
{
    cfAnyClip = 1,           // clip files of every folder
    cfFolder = 2,            // folders
    cfCurrentFolderClip = 3, // clip files of the current folder alone
};

// One match of CollectClipFiles: a clip file's or a folder's full path, and its folder.
struct TClipMatch
{
    std::string Path;
    const TClipLibFolder* Folder { nullptr };
};

// Adds the matches of the prefix from the folder and its descendants: in the clip modes
// the files whose names without extension begin with the prefix (under the user's locale,
// without regard to case), the last file of a folder first; in the other modes the folders
// whose names begin with it. currentFolder (a path ending in "/") is the folder whose files
// cfCurrentFolderClip collects; the other modes ignore it.
void CollectClipFiles(const TClipLibFolder& folder, const std::string& prefix, uint8_t mode,
                      const std::string& currentFolder, std::vector<TClipMatch>& list);
