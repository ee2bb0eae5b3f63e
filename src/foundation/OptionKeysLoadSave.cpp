/*
 * Reads and writes the LoadSave settings section: the flag word, backup limits, autosave interval,
 * the session documents to reopen, the documents folder, and the ebook and batch conversion
 * values. LoadLoadSaveSection opens the section and fills TLoadSaveOptions and the holder's
 * BackupFolder. SaveLoadSaveSection opens the same section and writes the same keys back. Folders
 * that equal the default are saved as empty or as the folder that was missing at load.
 * UnavailableDocFolder carries a stored documents folder that was missing at load through to the
 * save, so that the setting is not lost.
 */
#include "foundation/CommandLine.h"
#include "foundation/DocumentSettings.h"
#include "foundation/Folders.h"
#include "foundation/OptionKeys.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProgramFolders.h"
#include "foundation/SettingsStorage.h"

#include <filesystem>

namespace {

using L = TLoadSaveOptions;

// Each entry pairs a LoadSave flag bit with a key name and a boolean. ReadFlagWord gets the whole
// table together with the section's default word.
constexpr TLegacyFlag LoadSaveLegacyFlags[] = {
    { L::lsCompactSave, "SuperCmpctSave", true },
    { L::lsFileNameFromText, "GetFileNameFromDoc", true },
    { L::lsOfferDocProperties, "OfferDocProp", false },
    { L::lsSaveCaretPosition, "SaveCaretPos", false },
    { L::lsCreateBackups, "CreateBackup", true },
    { L::lsBackupFolderPerDocument, "Backup_SepFolders", true },
    { L::lsReopenDocuments, "ReloadDocs", false },
    { L::lsUseDocFolder, "UseDocFolder", true },
    { L::lsOpenLinkedDocuments, "OpenHLinksInPlace", false },
    { L::lsDownloadPictures, "DnldImgsFromWeb", true },
    { L::lsEbookSaveMargins, "EbookSaveMarg", false },
    { L::lsEbookNotesNumberedOn, "EbookNoteContNum", true },
    { L::lsEbookEncloseNoteRefs, "EbookEncloseNoteRef", true },
    { L::lsBatchIncludeSubfolders, "BatConv_InclSubFldrs", false },
};

// Both the loader and the saver index this array with the same i as EbookMargins, so its length
// and order must match that array.
constexpr const char* EbookMarginKeys[] = { "EbookMargL", "EbookMargR", "EbookMargT",
                                            "EbookMargB" };

// Used when the stored command line is empty, so a loaded converter command line is never empty.
const char* const DefaultEbookConverterCommandLine = "\"%1\"";

std::string DefaultBackupFolder()
{
    return GetProgramFolder(4) + "Backup/";
}

std::string DefaultDocFolder()
{
    return GetProgramFolder(4) + "Documents/";
}

// File names on this system are case-sensitive, so folders compare exactly.
std::string BackupFolderFromSetting(const std::string& stored)
{
    // An empty setting means the default folder. ForceDirectories runs on every load, whatever the
    // backup flags say.
    std::string folder = stored.empty() ? DefaultBackupFolder() : stored;
    IncludeTrailingBackslash(folder);
    ForceDirectories(folder);
    return folder;
}

// The documents folder of this run. A stored folder that is missing now (a drive or
// share away) gives the default for this run only and is kept in UnavailableDocFolder,
// so that the saver writes it back.
void LoadDocFolder(TLoadSaveOptions& loadSave, const std::string& stored)
{
    // Cleared first, so that a value left by an earlier load does not survive when the stored
    // folder is present now.
    loadSave.UnavailableDocFolder.clear();
    // The stored text is expanded before it is checked. For example, a folder on a share that is
    // offline fails DirectoryExists, so DocFolder becomes the default while UnavailableDocFolder
    // keeps the unexpanded stored text.
    std::string folder = stored.empty() ? DefaultDocFolder() : ExpandStoredPath(stored);
    IncludeTrailingBackslash(folder);
    // The default itself is never tested for existence. Because the comparison comes after the
    // trailing separator is added, a stored default that only lacks the separator also counts as
    // the default.
    if (folder != DefaultDocFolder() && !DirectoryExists(folder)) {
        loadSave.UnavailableDocFolder = stored;
        folder = DefaultDocFolder();
    }
    // The folder is only created when the documents folder is in use.
    if (loadSave.Flags & L::lsUseDocFolder)
        ForceDirectories(folder);
    loadSave.DocFolder = folder;
}

std::string DocFolderSetting(const TLoadSaveOptions& loadSave)
{
    // A folder other than the default is written in stored form. For the default, the result is
    // the folder that was missing at load, or empty when none was missing, so an empty setting
    // again means the default.
    if (loadSave.DocFolder != DefaultDocFolder())
        return EncodeStoredPath(loadSave.DocFolder);
    return loadSave.UnavailableDocFolder;
}

// The documents to reopen at the next start, when the user wants them reopened.
std::string DocsToReloadSetting(const TLoadSaveOptions& loadSave)
{
    // Empty when reopening is off. The loader reads these keys only when the same flag is set.
    if (!(loadSave.Flags & L::lsReopenDocuments))
        return {};
    // Taken from the document settings at save time, not from the values read at load.
    return GetDocumentSettings().DocsToReload();
}

std::string DocToActivateSetting(const TLoadSaveOptions& loadSave)
{
    if (!(loadSave.Flags & L::lsReopenDocuments))
        return {};
    return GetDocumentSettings().DocToActivate();
}

} // namespace

void LoadLoadSaveSection(TSettingsStorage& store, TOptions& options, TOptionsHolder& holder)
{
    TLoadSaveOptions& loadSave = options.LoadSave;
    store.OpenSection("LoadSave");
    // The flag word must be read first, because the reopen keys and the creation of the documents
    // folder below depend on its bits.
    loadSave.Flags = static_cast<uint16_t>(ReadFlagWord(store, 6835, LoadSaveLegacyFlags));
    // The backup folder is kept in the holder, not in TLoadSaveOptions, and the saver reads it
    // from there.
    holder.BackupFolder = BackupFolderFromSetting(store.ReadString("BackupFolder", ""));
    loadSave.BackupMaxFiles = store.ReadInteger("Backup_MaxFiles", 0, 9, 5);
    loadSave.BackupMinDiff = store.ReadInteger("Backup_MinDiff", 0, 16, 2);
    loadSave.BackupMaxAmount = store.ReadInteger("Backup_MaxAmount", 1, INT32_MAX, 100);
    loadSave.AutoSaveMinutes = store.ReadInteger("AutoSave", 0, 120, 3);
    // Without the reopen flag, these two fields keep whatever they held before this load.
    if (loadSave.Flags & L::lsReopenDocuments) {
        loadSave.DocsToReload = store.ReadString("DocsToReload", "");
        loadSave.DocToActivate = store.ReadString("ReloadDoc_ToActivate", "");
    }
    LoadDocFolder(loadSave, store.ReadString("DocFolder", ""));
    loadSave.ReusePasswords = static_cast<uint8_t>(store.ReadInteger("ReuseEncPass", 0, 3, 0));
    loadSave.EbookMarginUnit = static_cast<uint8_t>(store.ReadInteger("EbookMargUnit", 0, 5, 2));
    for (size_t i = 0; i < loadSave.EbookMargins.size(); ++i)
        loadSave.EbookMargins[i] = store.ReadString(EbookMarginKeys[i], "0.5");
    loadSave.EbookFontSaving = static_cast<uint8_t>(store.ReadInteger("EbookFntSave", 0, 2, 1));
    loadSave.EbookEmbeddedFonts = store.ReadString("EbookFntEmbedEx", "");
    loadSave.EbookForceManualLists = store.ReadBool("EbookForceManualLists", false);
    loadSave.Ebook300KB = store.ReadBool("Ebook300KB", true);
    loadSave.EbookConverterCommandLine = store.ReadString("kindlegen_cmdline", "");
    if (loadSave.EbookConverterCommandLine.empty())
        loadSave.EbookConverterCommandLine = DefaultEbookConverterCommandLine;
    loadSave.EbookLastSavedDoc = store.ReadString("Ebook_LastSavedDoc", "");
    loadSave.BatchDestinationFormat = store.ReadString("BatConv_DestFmt", "");
}

void SaveLoadSaveSection(TSettingsStorage& store, const TOptions& options,
                         const TOptionsHolder& holder)
{
    const TLoadSaveOptions& loadSave = options.LoadSave;
    store.OpenSection("LoadSave");
    store.WriteInteger("Flags", loadSave.Flags);
    // The default folder is written as an empty string, which BackupFolderFromSetting turns back
    // into the default. Any other folder is written as held, without path encoding.
    store.WriteString("BackupFolder", holder.BackupFolder == DefaultBackupFolder()
                                          ? std::string()
                                          : holder.BackupFolder);
    store.WriteInteger("Backup_MaxFiles", loadSave.BackupMaxFiles);
    store.WriteInteger("Backup_MinDiff", loadSave.BackupMinDiff);
    store.WriteInteger("Backup_MaxAmount", loadSave.BackupMaxAmount);
    // Documents being printed from the command line are no session to reopen.
    const bool printing = CommandLineMode() == clmPrint;
    // In print mode, the values read at load are written back unchanged, so the previous session's
    // list survives a print run.
    store.WriteString("DocsToReload",
                      printing ? loadSave.DocsToReload : DocsToReloadSetting(loadSave));
    store.WriteString("ReloadDoc_ToActivate",
                      printing ? loadSave.DocToActivate : DocToActivateSetting(loadSave));
    store.WriteInteger("AutoSave", loadSave.AutoSaveMinutes);
    store.WriteString("DocFolder", DocFolderSetting(loadSave));
    store.WriteInteger("ReuseEncPass", loadSave.ReusePasswords);
    store.WriteInteger("EbookMargUnit", loadSave.EbookMarginUnit);
    for (size_t i = 0; i < loadSave.EbookMargins.size(); ++i)
        store.WriteString(EbookMarginKeys[i], loadSave.EbookMargins[i]);
    store.WriteInteger("EbookFntSave", loadSave.EbookFontSaving);
    store.WriteString("EbookFntEmbedEx", loadSave.EbookEmbeddedFonts);
    store.WriteBool("EbookForceManualLists", loadSave.EbookForceManualLists != 0);
    store.WriteBool("Ebook300KB", loadSave.Ebook300KB != 0);
    store.WriteString("kindlegen_cmdline", loadSave.EbookConverterCommandLine);
    store.WriteString("Ebook_LastSavedDoc", loadSave.EbookLastSavedDoc);
    store.WriteString("BatConv_DestFmt", loadSave.BatchDestinationFormat);
}
