#include "model/OpenDocument.h"

#include "formats/ZipPackage.h"
#include "foundation/Abort.h"
#include "foundation/CommandLine.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ScopeGuard.h"
#include "foundation/Stream.h"
#include "foundation/TempFiles.h"
#include "io/DocxReader.h"
#include "io/OdtReader.h"
#include "io/WinWriteReader.h"
#include "io/WordDocReader.h"
#include "io/FormatDetection.h"
#include "io/OpenState.h"
#include "io/PostLoadFixUps.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/DocumentHost.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/Section.h"
#include "model/StyleList.h"
#include "model/TabManager.h"
#include "model/TextPosition.h"
#include "platform/DocumentLock.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The command-line option that suppresses the copy question.
constexpr uint8_t NoCopyPromptOption = 15;
// Entries of the optional-message table.
constexpr int32_t CopyQuestionEntry = 0;
constexpr int32_t PlainTextQuestionEntry = 36;

bool AskRetry(const char* message, const std::string& name)
{
    return MessageDialog(FormatMessageText(message, { name }), mtError,
                         ButtonSet({ mbRetry, mbCancel })) == mrRetry;
}

enum class TAccess
{
    Opened,
    Shared, // another program holds the file locked
    Denied, // no write access
    Failed,
};

// Tries the file for reading and writing. Another program's exclusive lock is what
// stands for a sharing violation here.
TAccess ProbeFileAccess(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return TAccess::Failed;
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EACCES || errno == EPERM || errno == EROFS)
            return ::access(path.c_str(), R_OK) == 0 ? TAccess::Denied : TAccess::Failed;
        return TAccess::Failed;
    }
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    // A lock of this very process is a document of ours: a hidden read of it (a preview, an
    // insertion) is no second writer, and a second writer finds our lock file.
    return locked && !IsDocumentLockedHere(path) ? TAccess::Shared : TAccess::Opened;
}

// A document the user edits, as against a hidden read, a restored Safe Copy or the
// Duvave Zidu: it claims its file while it is open.
bool OpensForWriting(const TDoc& doc)
{
    return !doc.Flag(dfHidden) && !doc.Flag(dfRestoredSafeCopy) && !doc.Flag(dfIsDuvaveZidu);
}

void OpenStream(TOpenState& state, const std::string& path)
{
    state.File = std::make_unique<TFileStream>(path, TFileStream::TMode::Read);
    state.OpenedName = path;
}

// Opens the document's own file; its stamp is taken first, so that a change made while it
// is read counts as a change since.
void OpenOwnFile(TOpenState& state, const std::string& path)
{
    state.Doc.FileStamp = ReadFileStamp(path);
    OpenStream(state, path);
}

// Copies the file to a new temporary file and opens the copy; false when the user
// gives up after a failed copy.
bool CopyFileForOpening(TOpenState& state, const std::string& path)
{
    for (;;) {
        try {
            const std::string copy = MakeTempFileNameForType(tfRtf);
            state.CopyPath = copy;
            std::filesystem::copy_file(path, copy,
                                       std::filesystem::copy_options::overwrite_existing);
            state.MadeCopy = true;
            OpenStream(state, copy);
            state.Doc.SetFlag(dfOpenedFromCopy, true);
            // What the copy was taken from says nothing of the file when it is saved.
            state.Doc.FileStamp = {};
            return true;
        } catch (const std::exception&) {
            if (!AskRetry("Error making a copy of file \"%s\".", path))
                return false;
        }
    }
}

// A file another program, instance or user holds opens from a copy, when the user agrees.
bool OpenFileInUse(TOpenState& state, const std::string& path)
{
    if (!state.Doc.Flag(dfQuietOpen) && BatchMode == 0 &&
        !HasCommandLineOption(NoCopyPromptOption) &&
        MessageDialogOptional(
            FormatMessageText("File \"%s\" is used by another program. Make a copy?", { path }),
            mtConfirm, CopyQuestionEntry) != mrYes)
        return false;
    return CopyFileForOpening(state, path);
}

// Opens the document's file: directly, read-only when it may not be written, or from a
// copy when another program holds it. False when the open ends here.
bool OpenDocumentFile(TOpenState& state)
{
    const std::string& path = state.Options.FileName;
    TDoc& doc = state.Doc;
    for (;;) {
        const TAccess access = ProbeFileAccess(path);
        try {
            switch (access) {
            case TAccess::Opened:
                // Open in another instance or by another user: as a file another program
                // holds, it opens from a copy.
                if (OpensForWriting(doc) &&
                    doc.FileLock.Acquire(path) == TDocumentLockResult::HeldElsewhere)
                    return OpenFileInUse(state, path);
                OpenOwnFile(state, path);
                return true;
            case TAccess::Denied:
                OpenOwnFile(state, path);
                doc.SetFlag(dfReadOnly, true);
                return true;
            case TAccess::Shared:
                return OpenFileInUse(state, path);
            case TAccess::Failed:
                break;
            }
        } catch (const std::exception&) {
        }
        if (!AskRetry("Cannot open file \"%s\".", path))
            return false;
    }
}

// Closes the file and removes what the open made for itself: the copy, the package
// and its folder. Errors are of no interest here.
void ReleaseOpenFiles(TOpenState& state)
{
    state.File.reset();
    std::error_code ignored;
    if (state.MadeCopy && !state.CopyPath.empty())
        std::filesystem::remove(state.CopyPath, ignored);
    state.MadeCopy = false;
    state.Zip.reset();
    if (!state.ZipFolder.empty())
        DeleteDirectoryTree(state.ZipFolder);
    state.ZipFolder.clear();
}

// Checks or detects the format of the first buffer; RefusedDocumentFormatCode when the
// user declines.
int32_t ChooseFormat(TOpenState& state)
{
    const std::string& name = state.Options.FileName;
    int32_t format = state.Options.Format;
    if (format >= DetectDocumentFormatCode) {
        format = DetectDocumentFormat(state);
    } else if (format < 0 || !CheckDocumentFormat(state, format)) {
        if (state.Doc.Flag(dfQuietOpen) || BatchMode != 0)
            return RefusedDocumentFormatCode;
        const std::string question = FormatMessageText(
            "File \"%s\" is not a valid file in format \"%s\". Attempt to detect real format of "
            "the file?",
            { name, DocumentFormatName(format) });
        if (MessageDialog(question, mtWarning, ButtonSet({ mbYes, mbNo })) != mrYes)
            return RefusedDocumentFormatCode;
        format = DetectDocumentFormat(state);
    }
    // A batch run was asked to convert the file as the type its name gives.
    if (format >= fmtPlainText && !state.Doc.Flag(dfNoPlainTextWarning) && BatchMode == 0 &&
        HasBinaryText(state.Buffer, state.Limit)) {
        // A quiet open asks nothing: a file that is no text document is simply not read.
        if (state.Doc.Flag(dfQuietOpen))
            return RefusedDocumentFormatCode;
        const std::string question = FormatMessageText(
            "File \"%s\" does not seem to be a valid text document in any of the formats "
            "supported by Pelorind. Would you still like to open it in Pelorind as a plain text "
            "document?",
            { name });
        if (MessageDialogOptional(question, mtConfirm, PlainTextQuestionEntry) != mrYes)
            return RefusedDocumentFormatCode;
    }
    return format;
}

// Opens the named file, reads the first buffer and settles the format. The format, or
// RefusedDocumentFormatCode when the open ends.
int32_t PrepareFileSource(TOpenState& state, bool& progressStarted)
{
    TDoc& doc = state.Doc;
    if (!OpenDocumentFile(state))
        return RefusedDocumentFormatCode;
    state.FileSize = state.File->Size();
    TMainFormServices* mainForm = GetMainForm();
    if (mainForm != nullptr && BatchMode == 0) {
        state.BeginOpenProgress(*mainForm);
        progressStarted = true;
    }
    state.UseOwnBuffer(ReadBufferSize);
    state.RawMode = true;
    state.FillReadBuffer();
    state.RawMode = false;

    const int32_t format = ChooseFormat(state);
    if (format == RefusedDocumentFormatCode)
        return format;
    doc.FormatCode = static_cast<uint8_t>(format);
    if (format == fmtEncrypted) {
        // Read again from the start, now decrypting: this asks for the password.
        state.BufferFileOffset = 0;
        state.Position = 0;
        state.Limit = 0;
        state.EndOfData = false;
        state.FillReadBuffer();
    }
    return format;
}

// A template of the Write format that is itself a Write file would load its own template
// while it is loaded: the nested open takes none.
bool LoadingWriteTemplate = false;

// A Write document takes the styles, first section and zoom of the format's template.
void CopyWriteTemplate(TDoc& doc)
{
    if (LoadingWriteTemplate)
        return;
    TTemplateDoc source;
    {
        LoadingWriteTemplate = true;
        TScopeGuard done([] { LoadingWriteTemplate = false; });
        TDocumentHost& host = GetDocumentHost();
        source = host.OpenTemplate(host.TemplateForFormat(fmtWindowsWrite));
    }
    if (!source.Doc)
        return;
    // The template's lists stay behind; the post-load steps drop what its styles name of
    // them.
    doc.Styles->Assign(*source.Doc->Styles);
    if (!doc.Sections.empty() && !source.Doc->Sections.empty())
        doc.Sections.front()->Assign(*source.Doc->Sections.front());
    doc.ZoomMode = source.Doc->ZoomMode;
    doc.VertZoom = source.Doc->VertZoom;
    doc.HorzZoom = source.Doc->VertZoom;
}

bool RunReader(TOpenState& state, int32_t format)
{
    switch (format) {
    case fmtWordBinary:
        return ReadWordDoc(state);
    case fmtOfficeOpenXml:
        return ReadDocx(state);
    case fmtOpenDocument:
        return ReadOdt(state);
    case fmtWindowsWrite:
        CopyWriteTemplate(state.Doc);
        return ReadWinWrite(state);
    default:
        return format >= fmtPlainText ? ReadPlainText(state) : ReadRtf(state);
    }
}

void FinishFileSource(TOpenState& state)
{
    TDoc& doc = state.Doc;
    if (doc.Flag(dfRestoredSafeCopy)) {
        if (doc.FileName.empty())
            doc.FileName = doc.DefaultName();
        doc.ChangeCounter = 1;
        doc.SaveMarker = TDoc::NoMarker;
        // The copy stays the document's Safe Copy, claimed by this run so that no other
        // instance offers it while the document is open.
        doc.SafeCopyFileName = state.Options.FileName;
        NoteTempFile(doc.SafeCopyFileName);
    } else {
        doc.FileName = state.Options.FileName;
        // What was just read is what the file holds: undoing every later change brings
        // the document back to its saved state.
        doc.SaveMarker = doc.UndoPosition;
    }
    // An encrypted document is saved again with the password it was opened with.
    doc.Password = state.Password;
    // The document keeps no open handle of its file: the size taken now is what a later
    // save compares against, and a copy's size says nothing about the file.
    doc.FileSize = doc.Flag(dfOpenedFromCopy) || doc.Flag(dfRestoredSafeCopy) ? 0 : state.FileSize;
    if (doc.Flag(dfRestoredSafeCopy))
        doc.FileStamp = {};
    if (doc.CreationTime == 0)
        doc.CreationTime = GetFileCreatedTime(doc.FileName);
    ReleaseOpenFiles(state);
}

// Later sections share the first one's document-wide page flags and endnote placement.
void HarmonizeSections(TDoc& doc)
{
    if (doc.Sections.empty())
        return;
    const TSection& first = *doc.Sections.front();
    const int32_t shared = TPageParams::pfMirrorMargins | TPageParams::pfFacingPages;
    for (auto& section : doc.Sections) {
        TPageParams& params = section->PageParams;
        if (section.get() != &first) {
            params[TPageParams::ppFlags] = (params[TPageParams::ppFlags] & ~shared) |
                                           (first.PageParams[TPageParams::ppFlags] & shared);
            section->EndnoteSettings.Position = first.EndnoteSettings.Position;
        }
        for (TPageParams::Slot slot : { TPageParams::ppLeftMargin, TPageParams::ppRightMargin,
                                        TPageParams::ppTopMargin, TPageParams::ppBottomMargin })
            params[slot] = std::max(params[slot], 0);
    }
}

uint8_t LastCode(const TPar& par)
{
    return par.Length() > 0 ? par.CodeAt(par.Length() - 1) : 0;
}

// The byte offset of the paragraph's last section-break tag; -1 when none.
int32_t LastSectionBreakTag(const TPar& par)
{
    int32_t found = -1;
    for (const TStreamItem& item : TStreamItems(par)) {
        if (item.IsTag() && item.Tag.Kind == tkSectionBreak)
            found = item.Offset;
    }
    return found;
}

// Makes the last paragraph end with a valid mark, or counts it out; returns the
// paragraph count to report.
int32_t EnsureFinalMark(TOpenState& state, int32_t count)
{
    TDoc& doc = state.Doc;
    TPar& last = *doc.Paragraphs.back();
    const uint8_t code = LastCode(last);
    if (code == ccParagraphMark || code == ccRowEnd ||
        (code == ccCellEnd && doc.Flag(dfCellEndFinalMark)))
        return count;
    // A document of its own (one shown in a window, or read whole) ends with a mark; a
    // fragment read for pasting leaves its unmarked end to the text it joins.
    const bool wholeDocument = doc.Flag(dfHasWindow) || !doc.Flag(dfHidden);
    if (!wholeDocument)
        return last.Length() == 0 || code != ccSectionBreak ? count - 1 : count;

    const int32_t tag = code == ccSectionBreak ? LastSectionBreakTag(last) : -1;
    if (tag >= 0) {
        last.Stream.Delete(tag, ParTagSize);
        InsertObjectItem(last.Stream, tag, tkSpecialChar, ccParagraphMark);
        last.Codes.Data()[last.Length() - 1] = ccParagraphMark;
        doc.SetFlag(dfSectionBoundsDirty, true);
    } else {
        AppendObjectItem(last.Stream, tkSpecialChar, ccParagraphMark);
        last.Codes.AppendByte(ccParagraphMark);
    }
    last.Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
    last.Format[TParAttr::InTable] = 0;
    return count;
}

void AppendStories(TOpenState& state)
{
    TDoc& doc = state.Doc;
    doc.StoryCounts = { doc.ParCount(), 0, 0, 0 };
    const std::vector<TPar*>* lists[] = { &state.FootnoteParagraphs, &state.EndnoteParagraphs,
                                          &state.HeaderFooterParagraphs };
    for (int32_t story = siFootnotes; story <= siHeadersFooters; ++story) {
        const std::vector<TPar*>& list = *lists[story - 1];
        doc.Paragraphs.insert(doc.Paragraphs.end(), list.begin(), list.end());
        doc.StoryCounts[static_cast<size_t>(story)] = static_cast<int32_t>(list.size());
    }
    state.FootnoteParagraphs.clear();
    state.EndnoteParagraphs.clear();
    state.HeaderFooterParagraphs.clear();
}

void ClampCaret(TOpenState& state)
{
    TDoc& doc = state.Doc;
    const bool restore =
        (GetOptions().LoadSave.Flags & TLoadSaveOptions::lsSaveCaretPosition) != 0 ||
        doc.Flag(dfIsDuvaveZidu);
    if (!restore) {
        state.CaretParagraph = 0;
        state.CaretOffset = 0;
        return;
    }
    const int32_t lastBody = std::max(0, doc.GetBodyRange().End.Paragraph);
    state.CaretParagraph =
        std::clamp(state.CaretParagraph, 0, std::min(lastBody, doc.ParCount() - 1));
    const int32_t length = doc.Par(state.CaretParagraph)->Length();
    state.CaretOffset = std::clamp(state.CaretOffset, 0, std::max(0, length - 1));
}

// Flags that the first layout of an opened document sets, and those held while it is
// being prepared.
constexpr TDocFlag ViewReadyFlags[] = { dfViewReady, dfUnscrolled, dfWindowFeedback };
constexpr TDocFlag PreparingFlags[] = { dfScrollWithoutPaint, dfArrangingControls,
                                        dfNoRepaintAfterZoom };

// List paragraphs get their labels before anything lays them out, in a window or not
// (previews, conversions and printing lay out hidden documents).
void NumberLists(TDoc& doc)
{
    TPushedFlags fixUps(doc, { dfPostLoadFixUps, dfNotModifying });
    doc.RenumberLists();
}

void PresentDocument(TOpenState& state)
{
    TDoc& doc = state.Doc;
    if (doc.Flag(dfHidden)) {
        NumberLists(doc);
        doc.ResetPagination();
        doc.SetFlag(dfNoViewUpdate, true);
        doc.SetZoom(doc.VertZoom);
        doc.Caret.Paragraph = state.CaretParagraph;
        doc.Caret.Offset = state.CaretOffset;
        return;
    }
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->SetProgressPosition(state.OpenProgressTotal());
    for (TDocFlag flag : ViewReadyFlags)
        doc.SetFlag(flag, false);
    for (TDocFlag flag : PreparingFlags)
        doc.SetFlag(flag, true);
    NumberLists(doc);
    for (auto& section : doc.Sections)
        ClampPageParams(section->PageParams);
    doc.ResetPagination();
    if (!doc.Flag(dfKeepZoom)) {
        doc.SetZoom(doc.VertZoom);
        const bool atStart = state.CaretParagraph == 0 && state.CaretOffset == 0;
        if (atStart) {
            TPushedFlags noScroll(doc, { dfNoCaretScroll });
            doc.SetCursorPos(state.CaretParagraph, state.CaretOffset, 0, 0);
        } else {
            doc.SetCursorPos(state.CaretParagraph, state.CaretOffset, 0, 0);
        }
    }
    for (TDocFlag flag : ViewReadyFlags)
        doc.SetFlag(flag, true);
    for (TDocFlag flag : PreparingFlags)
        doc.SetFlag(flag, false);
}

// The steps after a successful read; returns the paragraph count to report.
int32_t FinishOpen(TOpenState& state, int32_t format)
{
    TDoc& doc = state.Doc;
    if (state.Options.Source == TDocOpeningOptions::osFile)
        FinishFileSource(state);
    else
        ReleaseOpenFiles(state); // a package read from memory, and its folder
    HarmonizeSections(doc);

    // A reader leaves an empty paragraph after the last mark it read.
    if (doc.ParCount() > 1 && doc.Paragraphs.back()->Length() == 0 &&
        LastCode(*doc.Par(doc.ParCount() - 2)) != ccSectionBreak) {
        TPar* empty = doc.Paragraphs.back();
        doc.Paragraphs.pop_back();
        if (state.CurrentParagraph == empty)
            state.CurrentParagraph = doc.Paragraphs.back();
        FreeParagraph(empty);
    }
    int32_t count = format == fmtWordBinary ? doc.StoryCounts[siMainText] : doc.ParCount();
    count = EnsureFinalMark(state, count);
    if (format != fmtWordBinary)
        AppendStories(state);
    doc.ClearTableCache();
    doc.SetFlag(dfFieldListDirty, true);
    doc.SetFlag(dfSectionBoundsDirty, true);

    ApplyPictureBullets(state);
    RestorePositionBookmarks(state);
    ResolveLoadedStyles(state);
    if (NeedsImportedListMerge(state))
        MergeImportedLists(state);
    FixBulletSymbols(state);
    ResolveLinkedPictures(state);
    ApplyNoteReferenceStyles(state);
    if (doc.Flag(dfRestoredSafeCopy) && state.SourceFormat != NotSet)
        doc.FormatCode = static_cast<uint8_t>(state.SourceFormat);
    ClampCaret(state);
    // Every load, hidden and clipboard documents included: a row without its end mark
    // would send table walks past the table.
    NormalizeLoadedTables(state);
    PresentDocument(state);
    return count;
}

// Pictures whose bytes found no file of their own are missing from the document: the user
// is told how many, rather than finding them gone.
void ReportPicturesNotKept(const TOpenState& state)
{
    if (state.PicturesNotKept <= 0)
        return;
    const std::string count = std::to_string(state.PicturesNotKept);
    const std::string& name = state.Options.FileName;
    const std::string text =
        name.empty() ? FormatMessageText("%s picture(s) could not be stored in the temporary "
                                         "folder and are missing.",
                                         { count })
                     : FormatMessageText("%s picture(s) of document \"%s\" could not be stored "
                                         "in the temporary folder and are missing.",
                                         { count, name });
    MessageDialog(text, mtWarning, ButtonSet({ mbOK }));
}

// Everything between the pushed flag and its pop; the reader's result.
bool RunOpen(TOpenState& state, bool& progressStarted)
{
    TDoc& doc = state.Doc;
    const TDocOpeningOptions& options = state.Options;
    int32_t format = options.Format;
    if (options.Source == TDocOpeningOptions::osFile) {
        format = PrepareFileSource(state, progressStarted);
        if (format == RefusedDocumentFormatCode) {
            ReleaseOpenFiles(state);
            options.Format = RefusedDocumentFormatCode;
            return false;
        }
    } else {
        // A memory block is taken in the format the caller names.
        if (format < 0 || format > fmtPlainText)
            format = fmtRtf;
        doc.FormatCode = static_cast<uint8_t>(format);
        state.UseMemoryBlock(options.Data, options.Data != nullptr ? options.Length : 0);
        // Package formats read their parts from the archive, as they do from a file.
        if (format == fmtOfficeOpenXml || format == fmtOpenDocument)
            OpenZipPackage(state);
        else if (format == fmtWordBinary)
            IsWordBinaryFile(state); // opens the compound file the reader takes
    }

    state.ReadingStyles = std::make_unique<TStyleList>(&doc);
    state.ReadingTabs = std::make_unique<TTabTable>();
    const bool read = RunReader(state, format);
    state.ReadingTabs.reset();
    state.ListsRead.clear();
    if (!read) {
        ReleaseOpenFiles(state);
        options.Format = RefusedDocumentFormatCode;
        return false;
    }
    options.Paragraphs = FinishOpen(state, format);
    options.Format = format;
    ReportPicturesNotKept(state);
    return true;
}

} // namespace

uint8_t BatchMode = 0;

std::unique_ptr<TDoc> ReadHiddenDocument(const std::string& path)
{
    auto doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
    // Read as a whole document, and a file in use by another program is copied without
    // asking.
    doc->SetFlag(dfHasWindow, true);
    doc->SetFlag(dfQuietOpen, true);
    TDocOpeningOptions options;
    options.FileName = path;
    options.Format = DetectDocumentFormatCode;
    if (!doc->OpenDocument(options))
        return nullptr;
    return doc;
}

bool TDoc::OpenDocument(const TDocOpeningOptions& options)
{
    TPushedFlags opening(*this, { dfOpening });
    // A reader that failed half-way may leave flags pushed: the stack goes back to
    // where the open left it.
    const int32_t depth = FlagDepth();
    TScopeGuard unwind([this, depth] { PopFlags(FlagDepth() - depth); });
    TOpenState state(*this, options);
    bool progressStarted = false;
    bool result = false;
    // A claim this open made goes again when the open fails.
    const std::string claimedBefore = FileLock.Document();
    try {
        result = RunOpen(state, progressStarted);
    } catch (const EAbort&) {
        // The user gave up on a read error or the password: nothing more to say.
        ReleaseOpenFiles(state);
        options.Format = RefusedDocumentFormatCode;
    } catch (const std::exception&) {
        ReleaseOpenFiles(state);
        options.Format = RefusedDocumentFormatCode;
        if (options.Source == TDocOpeningOptions::osFile)
            ShowError(FormatMessageText("Error opening document \"%s\".", { options.FileName }));
    }
    if (progressStarted) {
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->EndProgress();
    }
    state.ReadingStyles.reset();
    if (!result && FileLock.Document() != claimedBefore)
        FileLock.Release();
    return result;
}

std::optional<int32_t> OpenDocumentFromMemory(TDoc& doc, std::span<const uint8_t> bytes,
                                              int32_t format)
{
    TDocOpeningOptions options;
    options.Source = TDocOpeningOptions::osMemory;
    options.Format = format;
    options.Data = bytes.data();
    options.Length = bytes.size();
    if (!doc.OpenDocument(options))
        return std::nullopt;
    return options.Paragraphs;
}
