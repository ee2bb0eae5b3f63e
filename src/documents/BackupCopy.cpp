// Backup copies: the document's file as it was on disk, filed in the backup folder with a
// time stamp before a save overwrites it, and the backups the timer and the Save to
// Backups command make of the document as it is now.
#include "documents/BackupFiles.h"
#include "documents/DocFormats.h"
#include "foundation/CommandNumbers.h"
#include "foundation/CommandState.h"
#include "foundation/DateTime.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionalMessages.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ScopeGuard.h"
#include "foundation/TempFiles.h"
#include "io/SaveDocument.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/OpenDocument.h"
#include "model/PushedFlags.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <climits>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr int32_t SizeLimitEntry = 5;
constexpr int64_t Megabyte = 1048576;
// Longer backup paths are refused rather than made: other programs the user keeps
// backups with may not open them.
constexpr size_t LongestBackupPath = 255;

int64_t ModifiedSeconds(const std::string& path)
{
    const std::optional<TFileTimes> times = GetFileTimes(path);
    return times ? times->Modified : 0;
}

// Whether the newest backup of the group is so recent, against the source's last
// write, that another one would add nothing.
bool HasRecentBackup(const std::vector<TBackupFile>& backups, const std::string& group,
                     const std::string& source, int64_t intervalSeconds)
{
    const auto newest = std::find_if(backups.rbegin(), backups.rend(),
                                     [&group](const TBackupFile& b) { return b.Group == group; });
    return newest != backups.rend() &&
           ModifiedSeconds(source) - ModifiedSeconds(newest->Path) < intervalSeconds;
}

// Keeps the folder and the new copy within "Backup_MaxAmount", as the user chooses:
// older backups go, or the limit grows; false when the user would rather review them.
bool MakeRoom(const std::string& folder, const std::string& source)
{
    TLoadSaveOptions& options = GetOptions().LoadSave;
    const int64_t needed = std::max<int64_t>(0, GetFileSizeOnDisk(source));
    const int64_t used = GetFolderSizeOnDisk(folder);
    const int64_t limit = int64_t { std::max(1, options.BackupMaxAmount) } * Megabyte;
    if (used <= limit - needed)
        return true;
    switch (
        MessageDialogOptional(OptionalMessage(SizeLimitEntry).Text, mtConfirm, SizeLimitEntry)) {
    case mrYes:
        DeleteOldestBackupsUntil(folder, limit - needed);
        return true;
    case mrNo: {
        int64_t megabytes = std::max(1, options.BackupMaxAmount);
        while (megabytes < INT_MAX && megabytes * Megabyte < used + needed)
            megabytes = std::min<int64_t>(INT_MAX, std::max(megabytes + 1, megabytes * 120 / 100));
        options.BackupMaxAmount = static_cast<int32_t>(megabytes);
        return true;
    }
    default:
        ExecuteCommand(cmBackupOptions);
        return false;
    }
}

// Copies the source over the backup, keeping its last-write time: the next save compares
// against it. Retry and Cancel on failure; false when cancelled.
bool CopyBackup(const std::string& source, const std::string& target,
                const std::string& documentName)
{
    for (;;) {
        std::error_code error;
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
        if (!error) {
            const fs::file_time_type written = fs::last_write_time(source, error);
            if (!error)
                fs::last_write_time(target, written, error);
            return true;
        }
        const std::string text = FormatMessageText(
            "Error creating backup file (%s) for document \"%s\". Please, check whether file "
            "\"%s\" is not locked by another application and there is enough free space on "
            "the destination drive.",
            { target, documentName, target });
        if (MessageDialog(text, mtError, ButtonSet({ mbRetry, mbCancel })) != mrRetry)
            return false;
    }
}

// The name a backup of the document's present state is filed under: formats that are
// never written are backed up as RTF under the ".rtf" name.
std::string BackupDocumentName(const TDoc& doc)
{
    if (doc.Flag(dfIsDuvaveZidu))
        return "Duvave Zidu.rtf";
    if (IsSavableFormat(doc.FormatCode))
        return doc.FileName.empty() ? doc.DefaultName() : doc.FileName;
    return ChangeFileExt(doc.FileName, ".rtf");
}

} // namespace

bool TDoc::MakeBackupCopy(const std::string& documentName, const std::string& sourceFile)
{
    TLoadSaveOptions& options = GetOptions().LoadSave;
    const bool onDemand = Flag(dfBackupOnDemand);
    if (!(options.Flags & TLoadSaveOptions::lsCreateBackups) && !onDemand)
        return true;
    // A batch conversion writes its own files; backups of them would only fill the folder.
    if (BatchMode != 0 && !onDemand)
        return true;
    // Tools and tests that never load the options have no backup folder.
    const std::string folder = GetBackupFolder();
    if (folder.empty())
        return true;
    ForceDirectories(folder);
    const bool separate = (options.Flags & TLoadSaveOptions::lsBackupFolderPerDocument) != 0;
    const std::string target =
        BackupTargetFolder(folder, documentName, separate, options.BackupMaxFiles);
    const std::string group = BackupGroupOf(target, documentName);

    const std::vector<TBackupFile> backups = ListBackupFiles(folder);
    if (!onDemand &&
        HasRecentBackup(backups, group, sourceFile, BackupIntervalSeconds(options.BackupMinDiff)))
        return true;
    if (const std::optional<int32_t> limit = BackupCountLimit(options.BackupMaxFiles))
        TrimBackupGroups(folder, backups, *limit, group, *limit - 1);
    if (!MakeRoom(folder, sourceFile))
        return false;

    const std::string backup =
        target + ExtractFileName(MakeBackupFileName(documentName, sourceFile));
    BackupMarker = UndoPosition;
    LastBackupTime = Now();
    if (backup.size() > LongestBackupPath) {
        ShowInformation(FormatMessageText(
            "Pelorind cannot back up\r\"%s\"\rbecause this filename is too long.\r\rPlease "
            "either disable the \"Create backup files\" option of Pelorind (launch \"Tools | "
            "Options...\", \"Load/Save\", \"Backup Files...\"), or save this document with a "
            "shorter filename (use \"File | Save As...\").",
            { documentName }));
        return false;
    }
    ForceDirectories(target);
    return CopyBackup(sourceFile, backup, documentName);
}

bool TDoc::SaveToBackups(bool onDemand)
{
    // The copy is written in the document's own format (an encrypted document stays
    // encrypted), so that a backup opens as the document did.
    TDocSavingOptions options;
    options.Range = GetMainTextRange();
    options.Format = IsSavableFormat(FormatCode) ? FormatCode : int32_t { fmtRtf };
    options.Flags = sfCopy;
    options.ProtectedPassword = Password;
    options.FileName = MakeTempFileNameForType(tfTemporary);
    const TScopeGuard removeCopy([&options] {
        std::error_code ignored;
        fs::remove(options.FileName, ignored);
    });
    {
        TPushedFlags writing(*this, { dfWritingBackup });
        if (!SaveToFile(options))
            return false;
    }
    TPushedFlags forced(*this, { dfBackupOnDemand },
                        onDemand ? TPushedFlags::TValue::On : TPushedFlags::TValue::Off);
    return MakeBackupCopy(BackupDocumentName(*this), options.FileName);
}
