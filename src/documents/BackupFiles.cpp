/*
 * Maps the backup option indexes to minutes and file counts, and names, lists, groups and deletes
 * time-stamped backup files. A backup's name is the document's name with a stamp of the form "
 * YY-MM-DD HHMM", taken from the source file's last-write time, placed before the extension.
 * ListBackupFiles scans the backup folder recursively and keeps only names that carry such a
 * stamp. It sorts them by group (the file's folder plus its name without the stamp) and then by
 * stamp, the order the trimming relies on. Every deletion ends by removing the subfolders it left
 * empty.
 */
#include "documents/BackupFiles.h"

#include "foundation/DateTime.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/ProgramPaths.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <tuple>

namespace fs = std::filesystem;

namespace {

constexpr std::array<int32_t, BackupIntervalChoices> IntervalMinutes { 1,   2,   5,   10,  15,  20,
                                                                       30,  45,  60,  120, 180, 240,
                                                                       300, 360, 540, 720, 1440 };
// The last choice, "Max", has no entry: no limit.
constexpr std::array<int32_t, BackupCountChoices - 1> CountLimits { 1, 2, 3, 4, 6, 10, 20, 30, 50 };

template <size_t N>
size_t ClampedIndex(int32_t index)
{
    // This keeps an index within 0..N-1, e.g. -3 becomes 0 and, with N of 17, 40 becomes 16.
    return static_cast<size_t>(std::clamp<int32_t>(index, 0, static_cast<int32_t>(N) - 1));
}

// Where the extension of the name starts (its "."), or its length when it has none.
size_t ExtensionStart(const std::string& name)
{
    // For "notes.txt" the extension ".txt" has length 4, which gives 9 - 4 = 5, the index of the
    // dot.
    return name.size() - ExtractFileExt(name).size();
}

// The stamp before the extension, or empty when the name carries none.
std::string StampOf(const std::string& name)
{
    const size_t end = ExtensionStart(name);
    // A name too short to hold a stamp before its extension has none.
    if (end < BackupTimeStampLength)
        return {};
    std::string stamp = name.substr(end - BackupTimeStampLength, BackupTimeStampLength);
    // " YY-MM-DD HHMM"
    static constexpr std::string_view Pattern = " 00-00-00 0000";
    for (size_t i = 0; i < Pattern.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(stamp[i])) != 0;
        // Each '0' of the pattern needs a digit; every other character must match exactly, so the
        // spaces and dashes are checked.
        if (Pattern[i] == '0' ? !digit : stamp[i] != Pattern[i])
            return {};
    }
    return stamp;
}

void DeleteBackups(const std::string& backupFolder, const std::vector<std::string>& files)
{
    std::error_code ignored;
    for (const std::string& file : files)
        fs::remove(file, ignored);
    // After the files, any subfolders they leave empty are removed too; failed removals are
    // ignored.
    RemoveEmptiedBackupFolders(backupFolder, files);
}

} // namespace

int32_t BackupIntervalMinutes(int32_t minDiffIndex)
{
    // An out-of-range index takes the nearest choice, e.g. 2 gives 5 minutes and 99 gives 1440.
    return IntervalMinutes[ClampedIndex<IntervalMinutes.size()>(minDiffIndex)];
}

int64_t BackupIntervalSeconds(int32_t minDiffIndex)
{
    // For example, index 3 gives 10 minutes, which is 600 seconds.
    return int64_t { BackupIntervalMinutes(minDiffIndex) } * 60;
}

std::optional<int32_t> BackupCountLimit(int32_t maxFilesIndex)
{
    // An index at or past the "Max" position means no limit, e.g. 9 gives nullopt and 4 gives 6; a
    // negative index is clamped to 0, which gives 1.
    if (maxFilesIndex >= static_cast<int32_t>(CountLimits.size()))
        return std::nullopt;
    return CountLimits[ClampedIndex<CountLimits.size()>(maxFilesIndex)];
}

std::string FormatBackupTimeStamp(const std::string& file)
{
    const TDateTimeParts time = DecodeDateTime(GetFileModifiedTime(file));
    std::array<char, 32> text {};
    // Each field has two digits, and the year is reduced modulo 100, so stamps sort by time only
    // within one century.
    std::snprintf(text.data(), text.size(), " %02d-%02d-%02d %02d%02d", time.Year % 100, time.Month,
                  time.Day, time.Hour, time.Minute);
    return text.data();
}

std::string MakeBackupFileName(const std::string& documentName, const std::string& file)
{
    // For "report.docx" this gives "report" plus the stamp plus ".docx".
    return ChangeFileExt(documentName, {}) + FormatBackupTimeStamp(file) +
           ExtractFileExt(documentName);
}

std::string StripBackupTimeStamp(const std::string& backupPath)
{
    std::string name = ExtractFileName(backupPath);
    const size_t end = ExtensionStart(name);
    const size_t start = end >= BackupTimeStampLength ? end - BackupTimeStampLength : 0;
    // This removes the stamp-length run just before the extension, e.g. "report" + stamp + ".docx"
    // becomes "report.docx".
    name.erase(start, end - start);
    return name;
}

bool HasBackupTimeStamp(const std::string& path)
{
    return !StampOf(ExtractFileName(path)).empty();
}

std::string BackupGroupOf(const std::string& folder, const std::string& documentFileName)
{
    std::string group = folder;
    // A trailing separator is ensured so that the folder and the file name join correctly.
    IncludeTrailingBackslash(group);
    return group + ExtractFileName(documentFileName);
}

std::vector<TBackupFile> ListBackupFiles(const std::string& backupFolder)
{
    std::vector<std::string> paths;
    ListFilesRecursive(backupFolder, "*", paths);
    std::vector<TBackupFile> backups;
    for (std::string& path : paths) {
        std::string stamp = StampOf(ExtractFileName(path));
        if (stamp.empty())
            continue;
        // This builds the same key that MakeBackupCopy forms from its target folder and document
        // name, so a new copy and its older backups share a group.
        std::string group = BackupGroupOf(ExtractFilePath(path), StripBackupTimeStamp(path));
        backups.push_back({ std::move(path), std::move(group), std::move(stamp) });
    }
    // Within a group, the oldest stamp comes first; the path breaks ties between equal stamps.
    std::sort(backups.begin(), backups.end(), [](const TBackupFile& a, const TBackupFile& b) {
        return std::tie(a.Group, a.Stamp, a.Path) < std::tie(b.Group, b.Stamp, b.Path);
    });
    return backups;
}

std::string BackupTargetFolder(const std::string& backupFolder, const std::string& documentFileName,
                               bool separateFolders, int32_t maxFilesIndex)
{
    std::string folder = backupFolder;
    IncludeTrailingBackslash(folder);
    // A per-document subfolder is used only for index 0 and above with separate folders chosen;
    // index 0 (a limit of one) keeps every backup in the root.
    if (separateFolders && maxFilesIndex > 0)
        folder += ExtractFileName(documentFileName) + "/";
    return folder;
}

void TrimBackupGroups(const std::string& backupFolder, int32_t keep, const std::string& ownGroup,
                      int32_t keepOwn)
{
    TrimBackupGroups(backupFolder, ListBackupFiles(backupFolder), keep, ownGroup, keepOwn);
}

void TrimBackupGroups(const std::string& backupFolder, const std::vector<TBackupFile>& backups,
                      int32_t keep, const std::string& ownGroup, int32_t keepOwn)
{
    std::vector<std::string> doomed;
    // Each pass takes one run of equal groups, which are contiguous because the input is sorted by
    // group.
    for (size_t first = 0; first < backups.size();) {
        size_t end = first;
        while (end < backups.size() && backups[end].Group == backups[first].Group)
            ++end;
        // The own group keeps keepOwn entries, which MakeBackupCopy sets one below the limit to
        // leave room for the new copy; a negative value counts as 0.
        const int32_t limit = std::max(0, backups[first].Group == ownGroup ? keepOwn : keep);
        const size_t count = end - first;
        // The oldest entries beyond the limit go, e.g. five backups with a limit of 3 lose the
        // first two.
        for (size_t i = first; count > static_cast<size_t>(limit) && i < end - limit; ++i)
            doomed.push_back(backups[i].Path);
        first = end;
    }
    DeleteBackups(backupFolder, doomed);
}

void DeleteBackupsNamed(const std::string& backupFolder, const std::vector<std::string>& names)
{
    const std::set<std::string> chosen(names.begin(), names.end());
    std::vector<std::string> doomed;
    for (const TBackupFile& backup : ListBackupFiles(backupFolder))
        if (chosen.contains(StripBackupTimeStamp(backup.Path)))
            doomed.push_back(backup.Path);
    DeleteBackups(backupFolder, doomed);
}

void DeleteAllBackups(const std::string& backupFolder)
{
    std::vector<std::string> doomed;
    for (const TBackupFile& backup : ListBackupFiles(backupFolder))
        doomed.push_back(backup.Path);
    DeleteBackups(backupFolder, doomed);
}

void DeleteOldestBackupsUntil(const std::string& backupFolder, int64_t sizeLimit)
{
    std::vector<TBackupFile> backups = ListBackupFiles(backupFolder);
    // This re-sorts by stamp alone across all groups, so the oldest backups go first whatever
    // their document; the stable sort keeps group order for equal stamps.
    std::stable_sort(backups.begin(), backups.end(),
                     [](const TBackupFile& a, const TBackupFile& b) { return a.Stamp < b.Stamp; });
    int64_t size = GetFolderSizeOnDisk(backupFolder);
    std::vector<std::string> doomed;
    for (const TBackupFile& backup : backups) {
        if (size <= sizeLimit)
            break;
        // The running size drops by each doomed file until it fits, e.g. 120 MB in use against a
        // 100 MB limit deletes the oldest files until 100 MB or less remain; an unknown size
        // counts as 0.
        size -= std::max<int64_t>(0, GetFileSizeOnDisk(backup.Path));
        doomed.push_back(backup.Path);
    }
    DeleteBackups(backupFolder, doomed);
}

std::vector<std::string> BackedUpDocumentNames(const std::string& backupFolder)
{
    std::set<std::string> names;
    for (const TBackupFile& backup : ListBackupFiles(backupFolder))
        names.insert(StripBackupTimeStamp(backup.Path));
    return { names.begin(), names.end() };
}

void RemoveEmptiedBackupFolders(const std::string& backupFolder,
                                const std::vector<std::string>& deletedFiles)
{
    std::string root = backupFolder;
    IncludeTrailingBackslash(root);
    std::set<std::string> folders;
    for (const std::string& file : deletedFiles)
        folders.insert(ExtractFilePath(file));
    std::error_code ignored;
    for (const std::string& folder : folders)
        if (folder != root && folder.starts_with(root) && IsFolderEmpty(folder))
            fs::remove(folder, ignored);
}
