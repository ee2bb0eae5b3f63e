#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The backup folder's files: their time-stamped names, the option tables, and the
// housekeeping that keeps each document's backups within the limits. Only files whose names
// carry a backup time stamp are backups; any other file the user keeps in the backup folder
// is never listed, trimmed or deleted here.

// The choices of "Backup_MinDiff" (minutes) and "Backup_MaxFiles" (backups per document;
// the last index means no limit). Out-of-range indexes are clamped: settings are untrusted.
inline constexpr int32_t BackupIntervalChoices = 17;
inline constexpr int32_t BackupCountChoices = 10;
int32_t BackupIntervalMinutes(int32_t minDiffIndex);
int64_t BackupIntervalSeconds(int32_t minDiffIndex);
// None when the index means no limit.
std::optional<int32_t> BackupCountLimit(int32_t maxFilesIndex);

// " YY-MM-DD HHMM" of the file's local last-write time (now when it is missing): always
// 14 characters, so that names of one document sort by time.
inline constexpr size_t BackupTimeStampLength = 14;
std::string FormatBackupTimeStamp(const std::string& file);
// The document's file name with the stamp of the file between base name and extension,
// in the folder of the document name ("Report.rtf" written 2024-03-05 09:07 gives
// "Report 24-03-05 0907.rtf").
std::string MakeBackupFileName(const std::string& documentName, const std::string& file);
// The document's file name a backup was made of: the backup's name without folder and
// stamp.
std::string StripBackupTimeStamp(const std::string& backupPath);
// Whether the name carries a backup time stamp before its extension.
bool HasBackupTimeStamp(const std::string& path);

// One backup file and the group it belongs to: the backups of one document are the files
// of one folder with the same stamp-free name, compared exactly (file names on this
// system are case-sensitive).
struct TBackupFile
{
    std::string Path;
    std::string Group; // its folder with its stamp-free name
    std::string Stamp; // the time stamp, which orders the backups of a group
};

// Every backup in the folder tree, grouped, each group oldest first.
std::vector<TBackupFile> ListBackupFiles(const std::string& backupFolder);
// The group key of a document's backups in the folder.
std::string BackupGroupOf(const std::string& folder, const std::string& documentFileName);

// The folder a document's backups go into: its own subfolder (named like the document's
// file) with separate folders on and more than one backup per document, else the backup
// folder itself. With a trailing "/".
std::string BackupTargetFolder(const std::string& backupFolder, const std::string& documentFileName,
                               bool separateFolders, int32_t maxFilesIndex);

// Deletes the oldest backups of every group beyond keep (of the named group beyond
// keepOwn, leaving room for a new one), then removes the subfolders this emptied.
void TrimBackupGroups(const std::string& backupFolder, int32_t keep,
                      const std::string& ownGroup = {}, int32_t keepOwn = 0);
// The same on the folder's backups as ListBackupFiles gave them.
void TrimBackupGroups(const std::string& backupFolder, const std::vector<TBackupFile>& backups,
                      int32_t keep, const std::string& ownGroup, int32_t keepOwn);
// Deletes every backup of the groups whose stamp-free name is one of the names (as the
// Delete Backup Files dialog lists them), then removes the subfolders this emptied.
void DeleteBackupsNamed(const std::string& backupFolder, const std::vector<std::string>& names);
// Deletes every backup in the folder tree (the user's other files stay), then removes the
// subfolders this emptied.
void DeleteAllBackups(const std::string& backupFolder);
// Deletes the oldest backups of all groups, by time stamp, until the folder's size on disk
// is at most the limit; the subfolders this empties go too.
void DeleteOldestBackupsUntil(const std::string& backupFolder, int64_t sizeLimit);
// The stamp-free names of the backups, sorted, each once: the documents that have backups.
std::vector<std::string> BackedUpDocumentNames(const std::string& backupFolder);

// Removes the folders of the deleted files that are now empty, the backup folder itself
// excepted: subfolders the user made and left empty are not the program's to remove.
void RemoveEmptiedBackupFolders(const std::string& backupFolder,
                                const std::vector<std::string>& deletedFiles);
