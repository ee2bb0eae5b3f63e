/*
 * Reads the clip library from disk into a tree of TClipLibFolder objects and answers lookups on
 * that tree. Scan names the root, and ScanEntries walks the directories depth first, skips link
 * cycles and folders past MaxFolderDepth, then sorts each list with NameBefore.
 * TClipLibrary::Rescan always scans a fresh tree and compares it with the kept one. It then drops
 * the fresh tree, moves only its file lists into the old folders, or replaces the whole tree.
 * After either change it has the thumbnail cache drop entries of rewritten files.
 */
#include "documents/ClipLibFolder.h"

#include "documents/ClipLibPreviewCache.h"
#include "documents/ClipLibrary.h"
#include "documents/DocDispatcher.h"
#include "foundation/CodePages.h"
#include "foundation/FileUtils.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TextHelpers.h"
#include "model/Pictures.h"
#include "platform/TextCollation.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr uint8_t NoPictureType = 255;
constexpr const char* ImagesFolderName = "Images";
constexpr const char* SymbolsFolderName = "Symbols";
constexpr const char* TablesFolderName = "Tables";
// Folders nest at most this deep below the library; deeper ones are not read.
constexpr int32_t MaxFolderDepth = 32;

// Created by the first GetClipLibrary call and destroyed by FreeClipLibrary; a later call makes a
// new, empty one.
std::unique_ptr<TClipLibrary> g_clipLibrary;

// The order of the folder and file lists: the user's locale without regard to case, and
// names that differ only in case (distinct files here) by their bytes, so that two scans
// of the same folder always list it in the same order.
bool NameBefore(const std::string& a, const std::string& b)
{
    const int32_t order = CompareTextLocale(Utf8ToWide(a), Utf8ToWide(b), TLetterCase::Ignore);
    // A tie under the locale falls back to bytes: "Notes" and "notes" compare equal ignoring case,
    // and 'N' (0x4E) sorts before 'n' (0x6E), so "Notes" comes first.
    return order != 0 ? order < 0 : a < b;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    return AsciiLower(a) == AsciiLower(b);
}

bool IsHiddenName(const std::string& name)
{
    return !name.empty() && name.front() == '.';
}

std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The root lists its folders by name, except that "Images" and then "Symbols" come last.
void MoveSpecialFoldersLast(std::vector<std::unique_ptr<TClipLibFolder>>& folders)
{
    // Images is rotated to the end first and Symbols after it: [A, Images, Symbols, Z] becomes [A,
    // Symbols, Z, Images], then [A, Z, Images, Symbols]. Only the first folder matching each name
    // moves.
    for (const char* name : { ImagesFolderName, SymbolsFolderName }) {
        const auto special = std::find_if(folders.begin(), folders.end(), [name](const auto& f) {
            return SameNameIgnoringCase(f->Name, name);
        });
        if (special != folders.end())
            std::rotate(special, special + 1, folders.end());
    }
}

// The result is the largest found in the subtrees, which relies on rrUnchanged < rrFilesChanged <
// rrStructureChanged, and a structure change stops the walk at once. Subfolders are checked before
// files, so a folder with both a new file and a new subfolder reports the structure change. Files
// are paired by index, so an added, renamed or rewritten file each counts as a files change.
TClipLibrary::TRescanResult CompareFolders(const TClipLibFolder& fresh, const TClipLibFolder& old)
{
    // Names are compared exactly: a folder renamed only in case has a new path here.
    if (fresh.Name != old.Name || fresh.Subfolders.size() != old.Subfolders.size())
        return TClipLibrary::rrStructureChanged;
    auto result = TClipLibrary::rrUnchanged;
    for (size_t i = fresh.Subfolders.size(); i-- > 0;) {
        const auto sub = CompareFolders(*fresh.Subfolders[i], *old.Subfolders[i]);
        if (sub == TClipLibrary::rrStructureChanged)
            return sub;
        result = std::max(result, sub);
    }
    if (fresh.Files.size() != old.Files.size())
        return TClipLibrary::rrFilesChanged;
    for (size_t i = fresh.Files.size(); i-- > 0;) {
        const TClipLibFolder::TClipFile& a = fresh.Files[i];
        const TClipLibFolder::TClipFile& b = old.Files[i];
        if (a.Name != b.Name || a.Stamp != b.Stamp)
            return TClipLibrary::rrFilesChanged;
    }
    return result;
}

// The old folders take the file lists of the new ones; the structures are the same.
void MergeFileLists(TClipLibFolder& fresh, TClipLibFolder& old)
{
    // Only called after CompareFolders found equal structures, so index i pairs the same folder in
    // both trees; the old folder objects, and pointers to them, survive.
    old.Files = std::move(fresh.Files);
    fresh.Files.clear();
    for (size_t i = 0; i < old.Subfolders.size(); ++i)
        MergeFileLists(*fresh.Subfolders[i], *old.Subfolders[i]);
}

bool IsUnderTopLevelFolder(const TClipLibFolder* folder, const char* name)
{
    if (!folder || folder->IsRoot())
        return false;
    // Climbs until the parent is the root, leaving the top-level ancestor: for Images/Icons/Small
    // it stops at Images.
    while (folder->Parent && !folder->Parent->IsRoot())
        folder = folder->Parent;
    return SameNameIgnoringCase(folder->Name, name);
}

bool BeginsWith(const std::string& name, const std::u16string& prefix)
{
    // An empty prefix matches every name; otherwise only the name's first prefix.size() UTF-16
    // units are compared.
    const std::u16string wide = Utf8ToWide(name);
    return wide.size() >= prefix.size() &&
           SameTextLocale(std::u16string_view(wide).substr(0, prefix.size()), prefix);
}

void CollectFrom(const TClipLibFolder& folder, const std::u16string& prefix, uint8_t mode,
                 const std::string& currentFolder, std::vector<TClipMatch>& list)
{
    // Folder modes add the folder itself when its name matches, the starting folder included.
    // cfCurrentFolderClip adds only the files of the folder whose Path equals currentFolder. Every
    // mode still walks all subfolders.
    const bool clips = mode == cfAnyClip || mode == cfCurrentFolderClip;
    if (!clips) {
        if (BeginsWith(folder.Name, prefix))
            list.push_back({ folder.Path, &folder });
    } else if (mode == cfAnyClip || folder.Path == currentFolder) {
        for (auto file = folder.Files.rbegin(); file != folder.Files.rend(); ++file)
            if (BeginsWith(RemoveFileExt(file->Name), prefix))
                list.push_back({ folder.FilePath(*file), &folder });
    }
    for (const auto& sub : folder.Subfolders)
        CollectFrom(*sub, prefix, mode, currentFolder, list);
}

} // namespace

void TClipLibFolder::Scan(const std::string& path)
{
    // For "/home/u/Clips/" bare is "/home/u/Clips", so Name is "Clips" and Path is
    // "/home/u/Clips/". A path without a slash is taken whole as the name.
    const std::string bare = WithoutTrailingSlash(path);
    if (IsRoot()) {
        // create_directories also makes a missing library folder; a failure is ignored and shows
        // up as an empty tree.
        std::error_code ignored;
        fs::create_directories(fs::path(bare) / ImagesFolderName, ignored);
    }
    Name = bare.substr(bare.find_last_of('/') + 1);
    Path = bare + "/";
    std::vector<std::string> ancestors;
    ScanEntries(ancestors, 0);
}

void TClipLibFolder::ScanEntries(std::vector<std::string>& ancestors, int32_t depth)
{
    // Cleared first, so a folder that cannot be read ends up empty rather than keeping its old
    // entries.
    Subfolders.clear();
    Files.clear();
    std::error_code error;
    // A folder reached again through a link would be read without end.
    const std::string self = fs::weakly_canonical(Path, error).string();
    // ancestors holds the canonical paths of the current chain only. A folder reached from inside
    // itself through a link is left empty, while one reached from two sibling branches is read
    // under both.
    if (error || std::find(ancestors.begin(), ancestors.end(), self) != ancestors.end())
        return;
    fs::directory_iterator entries(Path, error);
    if (error)
        return;
    ancestors.push_back(self);
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        const std::string name = entry.path().filename().string();
        std::error_code kindError;
        if (IsHiddenName(name))
            continue;
        // An entry whose kind cannot be read counts as neither folder nor file and is skipped.
        if (entry.is_directory(kindError)) {
            // A folder at depth MaxFolderDepth keeps its files but lists no subfolders.
            if (depth >= MaxFolderDepth)
                continue;
            auto sub = std::make_unique<TClipLibFolder>(this);
            sub->Name = name;
            sub->Path = Path + name + "/";
            sub->ScanEntries(ancestors, depth + 1);
            Subfolders.push_back(std::move(sub));
        } else if (entry.is_regular_file(kindError)) {
            Files.push_back({ name, ReadFileStamp(Path + name) });
        }
    }
    ancestors.pop_back();
    // Sorted after the loop because directory_iterator yields entries in no set order.
    std::sort(Subfolders.begin(), Subfolders.end(),
              [](const auto& a, const auto& b) { return NameBefore(a->Name, b->Name); });
    if (IsRoot())
        MoveSpecialFoldersLast(Subfolders);
    std::sort(Files.begin(), Files.end(),
              [](const TClipFile& a, const TClipFile& b) { return NameBefore(a.Name, b.Name); });
}

TClipLibrary::TRescanResult TClipLibrary::Rescan()
{
    auto fresh = std::make_unique<TClipLibFolder>();
    fresh->Scan(GetClipLibraryFolder());
    // With no tree yet, the result stays rrStructureChanged and the fresh tree becomes Root.
    TRescanResult result = rrStructureChanged;
    if (Root) {
        result = CompareFolders(*fresh, *Root);
        // Nothing changed: the fresh tree is dropped and the preview cache is not touched.
        if (result == rrUnchanged)
            return result;
        if (result == rrFilesChanged)
            MergeFileLists(*fresh, *Root);
    }
    if (result == rrStructureChanged)
        Root = std::move(fresh);
    GetInlinePreviewCache().Refresh(*Root);
    return result;
}

TClipLibrary& GetClipLibrary()
{
    if (!g_clipLibrary)
        g_clipLibrary = std::make_unique<TClipLibrary>();
    return *g_clipLibrary;
}

void FreeClipLibrary()
{
    g_clipLibrary.reset();
}

TClipLibFolder* FindClipFolder(TClipLibFolder* folder, const std::string& path)
{
    if (!folder)
        return nullptr;
    if (folder->Path == path)
        return folder;
    // Subfolders are searched from last to first, and the first match is returned.
    for (auto sub = folder->Subfolders.rbegin(); sub != folder->Subfolders.rend(); ++sub)
        if (TClipLibFolder* found = FindClipFolder(sub->get(), path))
            return found;
    return nullptr;
}

bool IsImagesClipFolder(const TClipLibFolder* folder)
{
    return IsUnderTopLevelFolder(folder, ImagesFolderName);
}

bool IsSymbolsClipFolder(const TClipLibFolder* folder)
{
    return IsUnderTopLevelFolder(folder, SymbolsFolderName);
}

bool IsTablesClipFolder(const TClipLibFolder* folder)
{
    return IsUnderTopLevelFolder(folder, TablesFolderName);
}

bool IsPictureClip(const std::string& path)
{
    return PictureTypeOfFile(path) != NoPictureType;
}

void CollectClipFiles(const TClipLibFolder& folder, const std::string& prefix, uint8_t mode,
                      const std::string& currentFolder, std::vector<TClipMatch>& list)
{
    CollectFrom(folder, Utf8ToWide(prefix), mode, currentFolder, list);
}
