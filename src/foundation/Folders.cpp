/*
 * Recursive folder work on std::filesystem: listing by mask, sizing, deleting, and copying or
 * moving trees. Entries are looked at with symlink_status, so links are handled as entries of
 * their own and never descended into. Each pass over a folder works on a snapshot of its entries
 * taken first. A copy or move records the whole source tree before the destination is created.
 * CopyEntries, CopyEntry and CopyFolder then recurse through the tree, all sharing one TTreeCopy.
 * Only recorded entries are copied, so a destination inside the source is never copied into
 * itself.
 */
#include "foundation/Folders.h"

#include "foundation/FileUtils.h"
#include "platform/Drives.h"

#include <filesystem>
#include <unordered_set>

namespace fs = std::filesystem;

namespace {

struct TTreeCopy
{
    // Full path strings, as RecordTree stores them and CopyEntries looks them up.
    std::unordered_set<std::string> Existing; // every entry of the source tree at the start
    Overwrite Overwriting { Overwrite::No };
    CopyMode Mode { CopyMode::Copy };
};

// The path without trailing "/": with one, the system would resolve a symbolic link of that name.
fs::path FolderPath(const std::string& folder)
{
    std::string text = folder;
    // The size > 1 test keeps "/" itself. "a//" becomes "a".
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return fs::path(text);
}

// The entry itself, never what a link points to.
fs::file_status EntryStatus(const fs::path& path)
{
    std::error_code ignored;
    return fs::symlink_status(path, ignored);
}

bool IsRealFolder(const fs::path& path)
{
    return fs::is_directory(EntryStatus(path));
}

// The entries of the folder as they are now, so that changes made while going through them
// neither hide nor add any.
std::vector<fs::path> FolderEntries(const fs::path& folder)
{
    std::vector<fs::path> entries;
    std::error_code error;
    // An error while listing ends the list quietly, leaving the entries read so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    return entries;
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

int64_t RoundUpToClusters(int64_t size, int64_t clusterSize)
{
    return clusterSize > 0 ? (size + clusterSize - 1) / clusterSize * clusterSize : size;
}

// Returns how many entries were found in the folder (text ends with "/").
int32_t ListFolder(const std::string& folder, std::string_view mask, std::vector<std::string>& list,
                   WithEmptyFolders withEmptyFolders, int32_t depth)
{
    const std::vector<fs::path> entries = FolderEntries(folder);
    int32_t found = 0;
    // Subfolders are listed before this folder's files, each with a trailing "/".
    for (const fs::path& entry : entries)
        if (IsRealFolder(entry)) {
            ++found;
            ListFolder(folder + entry.filename().string() + "/", mask, list, withEmptyFolders,
                       depth + 1);
        }
    for (const fs::path& entry : entries) {
        std::error_code error;
        const std::string name = entry.filename().string();
        // fs::status follows links, so a link to a file is listed when its name matches, while
        // links to folders are never entered.
        if (fs::is_regular_file(fs::status(entry, error)) && MatchesFileMask(name, mask)) {
            list.push_back(folder + name);
            ++found;
        }
    }
    // found counts subfolders and matching files. A folder holding only non-matching files
    // therefore counts as empty. depth > 0 keeps the starting folder itself out of the list.
    if (withEmptyFolders == WithEmptyFolders::Yes && depth > 0 && found == 0)
        list.push_back(folder);
    return found;
}

int64_t FolderSizeOnDisk(const fs::path& folder)
{
    // The cluster size is asked anew for each folder, since a subfolder may lie on another file
    // system.
    const int64_t clusterSize = GetClusterSize(folder.string());
    int64_t total = 0;
    for (const fs::path& entry : FolderEntries(folder)) {
        const fs::file_status status = EntryStatus(entry);
        std::error_code error;
        if (fs::is_directory(status)) {
            total += FolderSizeOnDisk(entry);
        } else if (fs::is_regular_file(status)) {
            const uintmax_t size = fs::file_size(entry, error);
            if (!error)
                total += RoundUpToClusters(static_cast<int64_t>(size), clusterSize);
        }
    }
    return total;
}

void DeleteTree(const fs::path& folder)
{
    std::error_code ignored;
    for (const fs::path& entry : FolderEntries(folder)) {
        if (IsRealFolder(entry))
            DeleteTree(entry);
        else
            fs::remove(entry, ignored);
    }
    // Failures are ignored, so the folder stays when anything inside it could not be removed.
    fs::remove(folder, ignored);
}

void RecordTree(const fs::path& folder, std::unordered_set<std::string>& existing)
{
    for (const fs::path& entry : FolderEntries(folder)) {
        existing.insert(entry.string());
        if (IsRealFolder(entry))
            RecordTree(entry, existing);
    }
}

// Makes room for a copy at the target; false when the copy is refused.
bool ClearTarget(const fs::path& target, Overwrite overwrite)
{
    const fs::file_status status = EntryStatus(target);
    if (!fs::exists(status))
        return true;
    // An existing folder is refused even when overwriting.
    if (overwrite == Overwrite::No || fs::is_directory(status))
        return false;
    // Replacing a link means replacing the link, never writing into what it points to.
    std::error_code error;
    if (fs::is_symlink(status) || !fs::is_regular_file(status))
        return fs::remove(target, error);
    // A regular file is left in place for copy_file's overwrite_existing to replace.
    return true;
}

bool CopyRegularFile(const fs::path& source, const fs::path& target, Overwrite overwrite)
{
    if (!ClearTarget(target, overwrite))
        return false;
    std::error_code error;
    fs::copy_file(source, target,
                  overwrite == Overwrite::Yes ? fs::copy_options::overwrite_existing
                                              : fs::copy_options::none,
                  error);
    if (error)
        return false;
    const fs::file_time_type modified = fs::last_write_time(source, error);
    // A failure to carry over the modification time does not fail the copy.
    if (!error)
        fs::last_write_time(target, modified, error);
    return true;
}

bool CopyLink(const fs::path& source, const fs::path& target, Overwrite overwrite)
{
    if (!ClearTarget(target, overwrite))
        return false;
    std::error_code error;
    fs::copy_symlink(source, target, error);
    return !error;
}

// Whether the target already holds what the source holds, so that the source may go.
bool HoldsSameData(const fs::path& source, const fs::path& target)
{
    const fs::file_status sourceStatus = EntryStatus(source);
    const fs::file_status targetStatus = EntryStatus(target);
    if (fs::is_symlink(sourceStatus)) {
        std::error_code sourceError;
        std::error_code targetError;
        const fs::path sourceLink = fs::read_symlink(source, sourceError);
        const fs::path targetLink = fs::read_symlink(target, targetError);
        return !sourceError && !targetError && sourceLink == targetLink;
    }
    // A regular-file source matches only a regular-file target with the same bytes.
    return fs::is_regular_file(targetStatus) && SameFileContents(source.string(), target.string());
}

void CopyEntries(const fs::path& source, const fs::path& destination, const TTreeCopy& copy);

void CopyFolder(const fs::path& source, const fs::path& target, const TTreeCopy& copy)
{
    std::error_code error;
    // An existing folder is reused; the error is ignored because the next check decides.
    fs::create_directory(target, error);
    if (!IsRealFolder(target))
        return; // a file or a link of that name: never copy through it
    CopyEntries(source, target, copy);
    if (copy.Mode == CopyMode::Move)
        fs::remove(source, error); // only when nothing stayed behind
}

void CopyEntry(const fs::path& source, const fs::path& target, const TTreeCopy& copy)
{
    const fs::file_status status = EntryStatus(source);
    std::error_code error;
    if (fs::is_directory(status)) {
        CopyFolder(source, target, copy);
        return;
    }
    if (!fs::is_symlink(status) && !fs::is_regular_file(status))
        return; // pipes, sockets and devices hold no data to copy
    // The same file under two names (a hard link, or a link to it at the target): copying it
    // onto itself would lose it.
    if (fs::is_regular_file(status) && fs::equivalent(source, target, error))
        return;
    const bool copied = fs::is_symlink(status) ? CopyLink(source, target, copy.Overwriting)
                                               : CopyRegularFile(source, target, copy.Overwriting);
    if (copy.Mode != CopyMode::Move)
        return;
    // With Overwrite::No, a refused copy still lets a move drop the source when the target already
    // holds the same data. Otherwise the source stays.
    if (copied || (copy.Overwriting == Overwrite::No && HoldsSameData(source, target)))
        fs::remove(source, error);
}

void CopyEntries(const fs::path& source, const fs::path& destination, const TTreeCopy& copy)
{
    for (const fs::path& entry : FolderEntries(source))
        if (copy.Existing.contains(entry.string()))
            CopyEntry(entry, destination / entry.filename(), copy);
}

} // namespace

void IncludeTrailingBackslash(std::string& path)
{
    if (!path.empty() && path.back() != '/')
        path += '/';
}

std::string WithTrailingBackslash(std::string path)
{
    IncludeTrailingBackslash(path);
    return path;
}

bool DirectoryExists(const std::string& path)
{
    std::error_code error;
    // An empty path is false at once rather than handed to the file system.
    return !path.empty() && fs::is_directory(path, error);
}

bool ForceDirectories(const std::string& path)
{
    const fs::path folder = FolderPath(path);
    if (folder.empty())
        return false;
    std::error_code error;
    fs::create_directories(folder, error);
    // The result comes from checking the folder afterwards, so a folder that already exists gives
    // true.
    return fs::is_directory(folder, error);
}

bool IsFolderEmpty(const std::string& path)
{
    std::error_code error;
    const fs::directory_iterator it(FolderPath(path), error);
    // A missing or unreadable folder counts as not empty.
    return !error && it == fs::directory_iterator();
}

std::vector<std::string> SplitPathIntoNames(std::string_view path)
{
    std::vector<std::string> names;
    std::string rest(path);
    // Each round first drops the trailing "/", so the path is taken to end with one. "/a/b/" gives
    // "", "a" and "b".
    while (!rest.empty()) {
        rest.pop_back();
        const size_t slash = rest.rfind('/');
        const size_t start = slash == std::string::npos ? 0 : slash + 1;
        names.insert(names.begin(), rest.substr(start));
        rest.resize(start);
    }
    return names;
}

int64_t GetFolderSizeOnDisk(const std::string& folder)
{
    return FolderSizeOnDisk(FolderPath(folder));
}

void ListFilesRecursive(const std::string& folder, std::string_view mask,
                        std::vector<std::string>& list, WithEmptyFolders withEmptyFolders)
{
    std::string start = folder;
    IncludeTrailingBackslash(start);
    ListFolder(start, mask, list, withEmptyFolders, 0);
}

bool MatchesFileMask(std::string_view name, std::string_view mask)
{
    // Without this shortcut the "." in the mask would require a dot, and names without an
    // extension would not match.
    if (mask == "*.*")
        return true;
    // Greedy matching that backtracks to the last "*" on a mismatch.
    size_t n = 0;
    size_t m = 0;
    size_t starMask = std::string_view::npos;
    size_t starName = 0;
    while (n < name.size()) {
        // Letters are compared ignoring ASCII case only. Matching "Report.TXT" against "*.t?t"
        // moves the "*" forward until ".TXT" lines up.
        if (m < mask.size() && (mask[m] == '?' || LowerAscii(mask[m]) == LowerAscii(name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            // The last "*" takes one more name character, and matching restarts after it.
            n = ++starName;
        } else {
            return false;
        }
    }
    // Trailing "*"s match an empty rest, so "abc" matches "abc*".
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

void RemoveEmptySubfolders(const std::string& folder)
{
    std::error_code ignored;
    // Only direct subfolders are checked: a subfolder holding just empty folders is not itself
    // empty and stays.
    for (const fs::path& entry : FolderEntries(FolderPath(folder)))
        if (IsRealFolder(entry) && IsFolderEmpty(entry.string()))
            fs::remove(entry, ignored);
}

void DeleteDirectoryTree(const std::string& folder)
{
    const fs::path path = FolderPath(folder);
    // An empty path and the root are never deleted.
    if (path.empty() || path == "/")
        return;
    const fs::file_status status = EntryStatus(path);
    std::error_code ignored;
    // A link to a folder is removed itself, leaving its target alone. A plain file is not touched.
    if (fs::is_symlink(status))
        fs::remove(path, ignored);
    else if (fs::is_directory(status))
        DeleteTree(path);
}

void CopyDirectoryTree(const std::string& source, const std::string& destination,
                       Overwrite overwrite, CopyMode mode)
{
    const fs::path from = FolderPath(source);
    const fs::path to = FolderPath(destination);
    std::error_code error;
    // When the destination does not exist yet, equivalent reports an error and returns false.
    if (!fs::is_directory(from, error) || fs::equivalent(from, to, error))
        return;
    TTreeCopy copy;
    copy.Overwriting = overwrite;
    copy.Mode = mode;
    // Recording comes before ForceDirectories, so a destination created inside the source is not
    // in the set and is never copied into itself.
    RecordTree(from, copy.Existing);
    if (!ForceDirectories(to.string()))
        return;
    CopyEntries(from, to, copy);
}
