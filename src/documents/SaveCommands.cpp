#include "documents/DocDispatcher.h"
#include "documents/DocFormats.h"
#include "documents/DocumentDialogServices.h"
#include "documents/DocumentPropertiesDialog.h"
#include "documents/DuvaveZidu.h"
#include "documents/Templates.h"
#include "foundation/CodePages.h"
#include "foundation/DateTime.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionalMessages.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ScopeGuard.h"
#include "foundation/TextHelpers.h"
#include "io/SaveDocument.h"
#include "io/SavingPassword.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "platform/DocumentLock.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using TSaveResult = TDoc::TSaveResult;

// "Document ... has been edited by another application ... Save document?"
constexpr int32_t EditedElsewhereEntry = 3;
constexpr int32_t SoundSelectionSaved = 2060;

constexpr const char* OpenDocumentWarning =
    "You cannot overwrite open documents. A document with same name (\"%s\") is already open "
    "from the same folder. You can either save the present document to a different name, or "
    "retain the same name for this second document by saving it to a different folder.";
constexpr const char* UsedByAnotherProgram = "File \"%s\" is used by another program.";
constexpr const char* OpenedReadOnly = "Document \"%s\" was opened as read-only.";

// The name with the format's extension in place of its own (or added when it has none).
std::string WithExtension(const std::string& path, int32_t format)
{
    return ChangeFileExt(path,
                         std::string(".") + DocumentFormatExtension(static_cast<uint8_t>(format)));
}

// The default formats come from the settings, which may name a format that cannot be
// saved (yet): RTF takes its place.
int32_t DefaultDocumentFormat()
{
    return SavableFormatOrRtf(GetOptions().General.DefDocTemplates.DefaultFormat);
}

int32_t SaveSelectionFormat()
{
    return SavableFormatOrRtf(GetOptions().Internal.SaveSelectionFormat);
}

bool UsesDocFolder()
{
    return (GetOptions().LoadSave.Flags & TLoadSaveOptions::lsUseDocFolder) != 0;
}

// Where a document found in a temporary folder is offered to go.
std::string UserDocumentsFolder()
{
    const std::string& chosen = GetOptions().LoadSave.DocFolder;
    if (UsesDocFolder() && !chosen.empty())
        return chosen;
    return GetProgramFolder(4);
}

void Warn(const char* text, const std::string& fileName)
{
    ShowWarning(FormatMessageText(text, { fileName }));
}

std::optional<std::string> AskSaveName(const std::string& title, const std::string& proposed,
                                       int32_t& filterIndex)
{
    return GetDocumentDialogServices().ShowSaveDialog(title, proposed, filterIndex);
}

int64_t FileSizeOf(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<int64_t>(size);
}

// Whether someone changed the document's file since this document last read or wrote
// it. A file that is gone holds nothing to lose.
bool ChangedOnDisk(const TDoc& doc)
{
    if (!doc.FileStamp.Exists)
        return false;
    const TFileStamp now = ReadFileStamp(doc.FileName);
    return now.Exists && now != doc.FileStamp;
}

// "Document ... has been edited by another application ... Save document?": Yes saves
// under the name, No goes to Save As, Cancel stops.
int32_t AskToSaveOverOtherChanges(const std::string& name)
{
    const std::string question =
        FormatMessageText(OptionalMessage(EditedElsewhereEntry).Text, { name });
    return MessageDialogOptional(question, mtConfirm, EditedElsewhereEntry);
}

// The file as this save left it is what the next save compares against; a document the
// user edits keeps its claim on it (the advisory lock moves onto the new file, or the
// claim onto a new name).
void NoteFileWritten(TDoc& doc)
{
    doc.FileStamp = ReadFileStamp(doc.FileName);
    if (doc.Flag(dfHidden) || doc.Flag(dfIsDuvaveZidu))
        return;
    if (doc.FileLock.Held() && doc.FileLock.Document() == doc.FileName)
        doc.FileLock.Renew();
    else
        doc.FileLock.Acquire(doc.FileName);
}

void RequestMainFormUpdate()
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

// What a fresh look at the document's own file finds. An exclusive lock of another
// program stands for the file being in use.
enum class TOwnFile
{
    Readable,
    InUse,
    Unreadable,
};

TOwnFile ProbeOwnFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return TOwnFile::Unreadable;
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked ? TOwnFile::InUse : TOwnFile::Readable;
}

// Writes the whole document into the file as a copy: the document keeps its state (the
// Duvave Zidu written into its own file excepted, see UpdateAfterSave). The name is the
// document's for the time of the write, which is what the save routine reports and
// compares against.
bool WriteNamedCopy(TDoc& doc, const std::string& fileName, int32_t format, uint16_t flags,
                    const std::string& protectedPassword, const THtmlPageInputs* page = nullptr)
{
    TDocSavingOptions options;
    options.HtmlPage = page;
    options.Range = doc.GetMainTextRange();
    options.Format = format;
    options.Flags = static_cast<uint16_t>(sfCopy | flags);
    options.ProtectedPassword = protectedPassword;
    const std::string ownName = doc.FileName;
    doc.FileName = fileName;
    const TScopeGuard restoreName([&doc, &ownName] { doc.FileName = ownName; });
    return doc.SaveToFile(options);
}

// A copy in the chosen format (Save Copy As, Save As Template): an encrypted one asks for
// its password first.
TSaveResult WriteCopyInFormat(TDoc& doc, const std::string& fileName, int32_t format)
{
    std::string password;
    if (format == fmtEncrypted && !AskPasswordForSaving(doc, password))
        return TSaveResult::Cancelled;
    return WriteNamedCopy(doc, fileName, format, 0, password) ? TSaveResult::Saved
                                                               : TSaveResult::Failed;
}

// The text of the sentence at the selection's start, without the blanks and punctuation
// that end it; the title given when nothing remains.
std::u16string SelectionTitle(TDoc& doc, const std::u16string& title)
{
    const TTextRange sentence = doc.SentenceAt(doc.Selection->Item(0).Start);
    std::u16string text = doc.GetRangeHeadTextW(sentence, 0);
    TrimTrailingDelimiters(text);
    return text.empty() ? title : text;
}

// The selection into a file of its own: the document keeps its state; the file joins the
// recent documents.
// Writes the range into a file of its own; the document keeps its name.
bool WriteRange(TDoc& doc, const TTextRange& range, const std::string& fileName, int32_t format,
                const std::string& protectedPassword)
{
    TDocSavingOptions options;
    options.Range = range;
    options.Format = format;
    options.Flags = sfCopy;
    options.ProtectedPassword = protectedPassword;
    const std::string ownName = doc.FileName;
    doc.FileName = fileName;
    const TScopeGuard restoreName([&doc, &ownName] { doc.FileName = ownName; });
    TPushedFlags exporting(doc, { dfExportingSelection });
    return doc.SaveToFile(options);
}

// One file holds one range: the pieces of a multiple selection are joined into a
// document of their own first, which takes the document's properties along. The file
// records what kind of table selection it holds, so that inserting it (as a clip)
// joins a table as pasting the selection would.
bool WriteSelection(TDoc& doc, const std::string& fileName, int32_t format,
                    const std::string& protectedPassword)
{
    const int32_t tableKind =
        doc.IsWholeCellsSelection(*doc.Selection) ? doc.GetTableSelectionKind() : 255;
    // A table part in a DOCX file is only written whole: from inside a table the selection
    // goes through a copy of its own, as several pieces do.
    const bool caretInTable = doc.Caret.Paragraph >= 0 && doc.Caret.Paragraph < doc.ParCount() &&
                              doc.Par(doc.Caret.Paragraph)->IsTableParagraph();
    if (doc.Selection->Count() == 1 && !(caretInTable && format == fmtOfficeOpenXml)) {
        const int32_t ownKind = doc.TableSelectionType;
        doc.TableSelectionType = tableKind;
        const TScopeGuard restoreKind([&doc, ownKind] { doc.TableSelectionType = ownKind; });
        return WriteRange(doc, doc.Selection->Item(0), fileName, format, protectedPassword);
    }
    TDuvaveZidu pieces(&doc);
    pieces.CopyFrom(doc);
    TDoc& joined = *pieces.Document();
    joined.TableSelectionType = tableKind;
    joined.Title = doc.Title;
    joined.Subject = doc.Subject;
    joined.Author = doc.Author;
    joined.Keywords = doc.Keywords;
    joined.Comments = doc.Comments;
    // The pieces' last paragraph mark is the file's own final one.
    TTextRange pieceRange = joined.GetMainTextRange();
    pieceRange.End.Offset = std::max(0, pieceRange.End.Offset - 1);
    return WriteRange(joined, pieceRange, fileName, format, protectedPassword);
}

struct TSaveAsRun
{
    std::string FileName;
    bool ShowDialog { true };
    std::string Folder;
    // The format-loss question sent the user here to pick another format: the dialog
    // starts with this filter.
    bool ChoosingFormat { false };
    int32_t FilterIndex { 1 };
};

TSaveResult RunSaveAs(TDoc& doc, const TSaveAsRun& run);

// The user would rather not lose formatting: Save As again, offering the default format.
TSaveResult ChooseAnotherFormat(TDoc& doc, const std::string& fileName)
{
    TSaveAsRun again;
    again.FileName = WithExtension(fileName, DefaultDocumentFormat());
    again.ChoosingFormat = true;
    again.FilterIndex = FormatToSaveFilterIndex(DefaultDocumentFormat());
    const TSaveResult result = RunSaveAs(doc, again);
    if (result == TSaveResult::Cancelled)
        doc.SetFlag(dfFormatLossConfirmed, false);
    return result;
}

// The name the Save As dialog proposes and its filter.
std::string ProposedSaveAsName(TDoc& doc, const TSaveAsRun& run, int32_t& filterIndex)
{
    std::string name = run.FileName;
    if (doc.Flag(dfIsDuvaveZidu)) {
        const int32_t format = SaveSelectionFormat();
        name = WithExtension(doc.DefaultName(), format);
        filterIndex = FormatToSaveFilterIndex(format);
    } else if (run.ChoosingFormat) {
        filterIndex = run.FilterIndex;
    } else {
        filterIndex = FormatToSaveFilterIndex(doc.FormatCode);
        if (!IsSavableFormat(doc.FormatCode))
            name = WithExtension(name, SaveFilterIndexToFormat(filterIndex));
    }
    const bool nameFromText =
        (GetOptions().LoadSave.Flags & TLoadSaveOptions::lsFileNameFromText) != 0;
    if (doc.Flag(dfUntitled) && nameFromText) {
        name = ExtractFilePath(name) + ExtractFileName(doc.NameFromFirstLine(name, TCleanChars::All));
    }
    if (!run.Folder.empty())
        name = run.Folder + ExtractFileName(name);
    else if (UsesDocFolder() && !doc.Flag(dfRestoredSafeCopy))
        name = GetDocumentsFolder() + ExtractFileName(name);
    return name;
}

// The dialog until the user picks a name the document may take; none when cancelled.
std::optional<std::string> ChooseSaveAsName(TDoc& doc, std::string name, int32_t& filterIndex)
{
    for (;;) {
        const std::optional<std::string> chosen =
            AskSaveName("Save Document As", name, filterIndex);
        if (!chosen)
            return std::nullopt;
        name = *chosen;
        const TDoc* open = GetDocDispatcher().FindDoc(name, true);
        if (open && open != &doc) {
            Warn(OpenDocumentWarning, name);
            continue;
        }
        if (open == &doc && doc.Flag(dfOpenedFromCopy)) {
            Warn(UsedByAnotherProgram, name);
            continue;
        }
        if (open == &doc && doc.Flag(dfReadOnly)) {
            ShowInformation(FormatMessageText(OpenedReadOnly, { name }));
            continue;
        }
        return name;
    }
}

TSaveResult RunSaveAs(TDoc& doc, const TSaveAsRun& run)
{
    std::string name = run.FileName;
    int32_t format = doc.FormatCode;
    std::string password;
    if (run.ShowDialog) {
        if (!doc.OfferDocumentProperties(true))
            return TSaveResult::Cancelled;
        int32_t filterIndex = 1;
        const std::string proposed = ProposedSaveAsName(doc, run, filterIndex);
        // For the dialog's previews, and so that opening the file again asks nothing.
        GetDocDispatcher().ReopenFileName = doc.FileName;
        GetDocDispatcher().ReopenPassword = doc.Password;
        const std::optional<std::string> chosen = ChooseSaveAsName(doc, proposed, filterIndex);
        if (!chosen)
            return TSaveResult::Cancelled;
        name = *chosen;
        format = SaveFilterIndexToFormat(filterIndex);
        if (doc.ConfirmFormatLoss(nullptr, format))
            return ChooseAnotherFormat(doc, name);
        // A new encrypted document got its password when it was made.
        const bool passwordGiven =
            doc.Flag(dfUntitled) && doc.FormatCode == fmtEncrypted && !doc.Password.empty();
        if (format == fmtEncrypted && !passwordGiven && !AskPasswordForSaving(doc, password))
            return TSaveResult::Cancelled;
    }
    std::error_code error;
    if (std::filesystem::exists(name, error) && !doc.MakeBackupCopy(name, name))
        return TSaveResult::Cancelled;

    // The write goes to a temporary file that replaces the target only when complete, so
    // a failure leaves no new file and an existing one as it was.
    const bool duvaveZidu = doc.Flag(dfIsDuvaveZidu);
    TDocSavingOptions options;
    options.Range = doc.GetMainTextRange();
    options.Format = format;
    options.Flags = duvaveZidu ? sfCopy : 0;
    // A new encrypted document writes with the password it was made with.
    options.ProtectedPassword = password.empty() ? doc.Password : password;
    const std::string oldName = doc.FileName;
    doc.FileName = name;
    if (!doc.SaveToFile(options)) {
        doc.FileName = oldName;
        return TSaveResult::Failed;
    }
    doc.StoreEditingTime();
    doc.SetFlag(dfOpenedFromCopy, false);
    doc.SetFlag(dfReadOnly, false);
    if (!duvaveZidu)
        doc.Password = format == fmtEncrypted ? options.ProtectedPassword : std::string();
    doc.FileSize = FileSizeOf(name);
    doc.CreationTime = doc.ModificationTime = Now();
    if (!duvaveZidu)
        NoteFileWritten(doc);
    if (duvaveZidu) {
        doc.FileName = oldName;
        GetOptions().Internal.SaveSelectionFormat = static_cast<uint8_t>(format);
    }
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateDocumentCaptions();
    RequestMainFormUpdate();
    return TSaveResult::Saved;
}

// Save once the properties question is behind: the checks that may turn it into a Save
// As, then the save in place.
TSaveResult SaveChecked(TDoc& doc)
{
    const std::string& name = doc.FileName;
    if (doc.Flag(dfOpenedFromCopy)) {
        switch (ProbeOwnFile(name)) {
        case TOwnFile::InUse:
            Warn(UsedByAnotherProgram, name);
            return doc.SaveAs(name, true);
        case TOwnFile::Unreadable:
            ShowError(FormatMessageText("Cannot open file \"%s\".", { name }));
            return doc.SaveAs(name, true);
        case TOwnFile::Readable:
            break;
        }
        switch (AskToSaveOverOtherChanges(name)) {
        case mrYes:
            return doc.SaveAs(name, false);
        case mrNo:
            return doc.SaveAs(name, true);
        default:
            return TSaveResult::Cancelled;
        }
    }
    if (doc.Flag(dfReadOnly)) {
        ShowInformation(FormatMessageText(OpenedReadOnly, { name }));
        return doc.SaveAs(name, true);
    }
    const bool inTempFolder = TDoc::IsFileInTempFolder(name);
    if (doc.Flag(dfUntitled) || doc.Flag(dfRestoredSafeCopy) || inTempFolder) {
        const std::string proposed =
            inTempFolder ? UserDocumentsFolder() + ExtractFileName(name) : name;
        const TSaveResult result = doc.SaveAs(proposed, true);
        if (result == TSaveResult::Cancelled)
            doc.SetFlag(dfFormatLossConfirmed, false);
        return result;
    }
    if (doc.ConfirmFormatLoss(nullptr, doc.FormatCode))
        return ChooseAnotherFormat(doc, name);
    // An encrypted file cannot be written without its password: Save As asks for one.
    if (doc.FormatCode == fmtEncrypted && doc.Password.empty())
        return doc.SaveAs(name, true);
    // Another program, instance or user wrote the file since: the user decides whether
    // their changes go.
    if (ChangedOnDisk(doc)) {
        switch (AskToSaveOverOtherChanges(name)) {
        case mrYes:
            break;
        case mrNo:
            return doc.SaveAs(name, true);
        default:
            return TSaveResult::Cancelled;
        }
    }
    if (!doc.MakeBackupCopy(name, name))
        return TSaveResult::Cancelled;
    TDocSavingOptions options;
    options.Range = doc.GetMainTextRange();
    options.Format = doc.FormatCode;
    options.ProtectedPassword = doc.Password;
    if (!doc.SaveToFile(options))
        return TSaveResult::Failed;
    doc.StoreEditingTime();
    doc.FileSize = FileSizeOf(name);
    NoteFileWritten(doc);
    return TSaveResult::Saved;
}

// Whether the path lies in the folder (given with or without its trailing "/"), compared
// by whole path components.
std::string EnvironmentFolder(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

bool TDoc::IsFileInTempFolder(const std::string& fileName)
{
    std::string cache = EnvironmentFolder("XDG_CACHE_HOME");
    if (cache.empty() && !EnvironmentFolder("HOME").empty())
        cache = EnvironmentFolder("HOME") + "/.cache";
    std::string temp = EnvironmentFolder("TMPDIR");
    if (temp.empty())
        temp = "/tmp";
    return IsPathInFolder(fileName, cache) || IsPathInFolder(fileName, temp);
}

bool TDoc::OfferDocumentProperties(bool force)
{
    const bool offered = (GetOptions().LoadSave.Flags & TLoadSaveOptions::lsOfferDocProperties) != 0;
    if (!offered || (!force && !Flag(dfStartedNew)) || FormatCode >= fmtPlainText)
        return true;
    if (Title.empty())
        Title = Utf8ToWide(NameFromFirstLine({}, TCleanChars::ControlsOnly));
    const bool confirmed = EditDocumentProperties(*this);
    SetFlag(dfStartedNew, false);
    return confirmed;
}

TDoc::TSaveResult TDoc::Save()
{
    if (Flag(dfIsDuvaveZidu)) {
        const TSaveResult result = SaveToNamedFile(DuvaveZiduFileName(), false);
        if (result == TSaveResult::Saved)
            StoreEditingTime();
        return result;
    }
    if (!Flag(dfUntitled) && !OfferDocumentProperties(false))
        return TSaveResult::Cancelled;
    const TSaveResult result = SaveChecked(*this);
    // The Safe Copy holds nothing the file does not: it goes, and so does its mark in the
    // undo history.
    if (result == TSaveResult::Saved)
        DiscardSafeCopy();
    return result;
}

TDoc::TSaveResult TDoc::SaveAs(const std::string& fileName, bool showDialog,
                               const std::string& folder)
{
    TSaveAsRun run;
    run.FileName = fileName;
    run.ShowDialog = showDialog;
    run.Folder = folder;
    return RunSaveAs(*this, run);
}

TDoc::TSaveResult TDoc::SaveCopyAs()
{
    std::string name =
        GetDocumentsFolder() + ExtractFileName(Flag(dfIsDuvaveZidu) ? DefaultName() : FileName);
    int32_t filterIndex = FormatToSaveFilterIndex(FormatCode);
    if (!IsSavableFormat(FormatCode))
        name = WithExtension(name, SaveFilterIndexToFormat(filterIndex));
    for (;;) {
        const std::optional<std::string> chosen = AskSaveName("Save Copy As...", name, filterIndex);
        if (!chosen)
            return TSaveResult::Cancelled;
        name = *chosen;
        // The document's own file too: a copy written over it would be taken for the
        // document saved.
        if (!GetDocDispatcher().IsDocOpen(name))
            break;
        Warn(OpenDocumentWarning, name);
    }
    const TSaveResult result = WriteCopyInFormat(*this, name, SaveFilterIndexToFormat(filterIndex));
    if (result == TSaveResult::Saved) {
        GetDocDispatcher().RecentDocs.Add(name);
        RequestMainFormUpdate();
    }
    return result;
}

TDoc::TSaveResult TDoc::SaveAsTemplate()
{
    const std::string folder = GetTemplatesFolder();
    if (!EnsureTemplatesFolder()) {
        ShowError(FormatMessageText("Cannot create folder \"%s\".", { folder }));
        return TSaveResult::Failed;
    }
    std::string name = folder + ExtractFileName(WithExtension(FileName, DefaultDocumentFormat()));
    int32_t filterIndex = FormatToSaveFilterIndex(DefaultDocumentFormat());
    for (;;) {
        const std::optional<std::string> chosen =
            AskSaveName("Save Document As Template...", name, filterIndex);
        if (!chosen)
            return TSaveResult::Cancelled;
        name = *chosen;
        if (!GetDocDispatcher().IsInTemplatesFolder(name)) {
            ShowInformation(FormatMessageText(
                "Document templates should be stored under this folder (or any of its "
                "subfolders):\r\r%s",
                { folder }));
            continue;
        }
        const TDoc* open = GetDocDispatcher().FindDoc(name, true);
        if (open == this)
            return Save();
        if (!open)
            break;
        Warn(OpenDocumentWarning, name);
    }
    return WriteCopyInFormat(*this, name, SaveFilterIndexToFormat(filterIndex));
}

TDoc::TSaveResult TDoc::SaveToNamedFile(const std::string& fileName, bool asWebPage,
                                         const THtmlPageInputs* page)
{
    const int32_t format = asWebPage ? int32_t { fmtPlainText } : int32_t { FormatCode };
    const uint16_t flags = asWebPage ? sfHtml : 0;
    return WriteNamedCopy(*this, fileName, format, flags, Password, page) ? TSaveResult::Saved
                                                                     : TSaveResult::Failed;
}

bool TDoc::SaveSelectionToFile(const std::string& fileName, int32_t format)
{
    return WriteSelection(*this, fileName, format, {});
}

bool TDoc::SaveSelectionToFile(const std::string& fileName, int32_t format,
                               const std::string& protectedPassword)
{
    return WriteSelection(*this, fileName, format, protectedPassword);
}

void TDoc::SaveSelectionAs()
{
    TInternalOptions& internal = GetOptions().Internal;
    int32_t filterIndex = FormatToSaveFilterIndex(SaveSelectionFormat());
    std::string name =
        GetDocumentsFolder() + ExtractFileName(WithExtension(DefaultName(), SaveSelectionFormat()));
    int32_t format = 0;
    for (;;) {
        const std::optional<std::string> chosen =
            AskSaveName("Save Selection As", name, filterIndex);
        if (!chosen)
            return;
        name = *chosen;
        // The document's own file too: the selection would replace the document's text.
        if (GetDocDispatcher().IsDocOpen(name)) {
            Warn(OpenDocumentWarning, name);
            return;
        }
        format = SaveFilterIndexToFormat(filterIndex);
        const TTextRange* range = Selection->Count() > 0 ? &Selection->Item(0) : nullptr;
        if (range == nullptr || !ConfirmFormatLoss(range, format))
            break;
        filterIndex = FormatToSaveFilterIndex(DefaultDocumentFormat());
    }
    std::string password;
    if (format == fmtEncrypted && !AskPasswordForSaving(*this, password))
        return;
    // The file is titled by the selection's first sentence; the document keeps its own.
    const std::u16string ownTitle = Title;
    const TScopeGuard restoreTitle([this, &ownTitle] { Title = ownTitle; });
    if (Selection->Count() > 0 && !IsEmptyRange(Selection->Item(0)))
        Title = SelectionTitle(*this, ownTitle);
    if (!OfferDocumentProperties(true))
        return;
    if (WriteSelection(*this, name, format, password)) {
        internal.SaveSelectionFormat = static_cast<uint8_t>(format);
        PlayEventSound(SoundSelectionSaved);
    }
    RequestMainFormUpdate();
}
