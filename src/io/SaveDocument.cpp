#include "io/SaveDocument.h"

#include "foundation/CodePages.h"
#include "foundation/DateTime.h"
#include "foundation/FileList.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "foundation/TempFiles.h"
#include "io/DocxWriter.h"
#include "io/Encryption.h"
#include "io/FormatDetection.h"
#include "io/HtmlWriter.h"
#include "io/RtfWriter.h"
#include "io/SaveState.h"
#include "io/WordDocWriter.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/DocumentHost.h"
#include "model/Field.h"
#include "model/MainFormServices.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/TableRow.h"
#include "platform/FileSync.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <span>
#include <vector>

namespace {

constexpr uint8_t SaveWritten = 0;
constexpr uint8_t SaveFailed = 2;

bool StoryHasParagraphs(const TDoc& doc, int32_t story)
{
    return doc.StoryLast(story) >= doc.StoryFirst(story);
}

// Only the notes whose references the range holds are written, and only they decide
// whether the note separators go out.
void SetNoteFlags(TSaveState& state)
{
    TDoc& doc = state.Doc;
    state.Footnotes = StoryHasParagraphs(doc, siFootnotes);
    state.Endnotes = StoryHasParagraphs(doc, siEndnotes);
    const TTextRange& range = state.Options.Range;
    if (RangesEqual(range, doc.GetMainTextRange()))
        return;
    state.Footnotes = false;
    state.Endnotes = false;
    std::vector<TField*> fields;
    doc.GetFieldsInRange(range, fields);
    for (const TField* field : fields) {
        if (field->Kind != fkNoteReference || !PositionInRange(field->Range.Start, range))
            continue;
        const bool endnote = field->NoteContainer != nullptr && field->NoteContainer->Endnote;
        (endnote ? state.Endnotes : state.Footnotes) = true;
    }
}

uint8_t WriteRtfFormat(TSaveState& state)
{
    TakeSaveCensus(state);
    return WriteRtf(state);
}

uint8_t WriteDocxFormat(TSaveState& state)
{
    TakeSaveCensus(state);
    return WriteDocx(state);
}

uint8_t WriteDocFormat(TSaveState& state)
{
    TakeSaveCensus(state);
    return WriteWordDoc(state);
}

// The container needs the whole plain body for its trailer: the body is made in memory
// first, then enciphered as one.
uint8_t WriteEncryptedFormat(TSaveState& state)
{
    if (state.Options.ProtectedPassword.empty()) {
        state.FailureReason = "The document has no password to be encrypted with.";
        return SaveFailed;
    }
    TakeSaveCensus(state);
    TMemory body;
    TMemory* const finalTarget = state.MemoryTarget;
    state.MemoryTarget = &body;
    const uint8_t result = WriteRtf(state);
    state.MemoryTarget = finalTarget;
    if (result != SaveWritten)
        return result;
    const std::vector<uint8_t> container = MakeEncryptedContainer(
        std::span<const uint8_t>(body.Data(), static_cast<size_t>(body.Size())),
        state.Options.ProtectedPassword);
    state.WriteSaveBytes(container.data(), static_cast<int32_t>(container.size()));
    state.FlushSaveBuffer();
    return SaveWritten;
}

uint8_t WritePlainTextFormat(TSaveState& state)
{
    return WritePlainText(state, (state.Options.Flags & sfUtf16) != 0) ? SaveWritten : SaveFailed;
}

using TFormatWriter = uint8_t (*)(TSaveState&);

// The writer of each document format code; every plain-text code from TXT on shares the
// last one. A format without a writer is never offered for saving (CanWriteFormat), so a
// writer that lands here makes its format appear in every list of save formats.
constexpr std::array<TFormatWriter, fmtPlainText + 1> FormatWriters = {
    WriteRtfFormat,       // RTF
    WriteDocFormat,       // DOC
    WriteDocxFormat,      // DOCX
    nullptr,              // ODT
    WriteEncryptedFormat, // COD
    nullptr,              // Windows Write
    WritePlainTextFormat, // TXT
};

TFormatWriter WriterOf(int32_t format)
{
    if (format < 0)
        return nullptr;
    return FormatWriters[static_cast<size_t>(std::min<int32_t>(format, fmtPlainText))];
}

uint8_t RunWriter(TSaveState& state)
{
    if ((state.Options.Flags & sfHtml) != 0)
        return WriteHtml(state);
    const TFormatWriter writer = WriterOf(state.Options.Format);
    if (writer == nullptr) {
        state.FailureReason = UnwritableFormatText(state.Options.Format);
        return SaveFailed;
    }
    return writer(state);
}

uint8_t RunWriterSafely(TSaveState& state)
{
    try {
        return RunWriter(state);
    } catch (...) {
        NoteWriterFailure(state);
        return SaveFailed;
    }
}

// The whole output goes to a temporary file beside the target, which replaces the
// target only once it is complete and on the disk: a failed or cancelled save leaves
// the earlier file as it was. Through a symbolic link the file it names is replaced and
// the link stays; messages name the file as the user gave it.
uint8_t WriteFileAtomically(TSaveState& state, const std::string& name)
{
    const std::string target = ResolveSymbolicLinks(name);
    std::string tempPath;
    while ((state.FileDescriptor = CreateTempFileBeside(target, tempPath)) < 0) {
        const int error = errno;
        if (MessageDialog(SaveErrorText("Cannot create file \"%s\".", name, error), mtError,
                          ButtonSet({ mbRetry, mbCancel })) != mrRetry)
            return SaveFailed;
    }
    NoteTempFile(tempPath);
    state.MessageFileName = name;
    uint8_t result = RunWriterSafely(state);
    if (result == SaveWritten) {
        try {
            state.FlushSaveBuffer();
        } catch (...) {
            NoteWriterFailure(state);
            result = SaveFailed;
        }
    }
    state.BufferedCount = 0;
    if (result != SaveWritten) {
        DiscardTempFile(state.FileDescriptor, tempPath);
        state.FileDescriptor = -1;
        // A write the user gave up on has said why already; every other failure says it
        // here, so that no save fails without a word.
        if (!state.FailureReported)
            ShowError(SaveErrorText("Error writing file \"%s\".", name, state.FailureReason));
        return result;
    }
    const bool committed = CommitTempFile(state.FileDescriptor, tempPath, target);
    state.FileDescriptor = -1;
    if (committed)
        return SaveWritten;
    ShowError(SaveErrorText("Error writing file \"%s\".", name, errno));
    return SaveFailed;
}

// The name of who saved the document last. An empty option keeps the name the document
// brought rather than wiping it.
void TakeOperatorName(TDoc& doc)
{
    const std::string& user = GetOptions().General.UserName;
    if (!user.empty())
        doc.LastAuthor = AnsiToWide(user, GetDefaultCodePage());
}

std::string SaveStatusText(const TSaveState& state)
{
    const TDoc& doc = state.Doc;
    // A backup or Safe Copy goes to a file of its own but is told by the document's name.
    const std::string& name = doc.FileName.empty() ? state.Options.FileName : doc.FileName;
    if (doc.Flag(dfWritingBackup))
        return FormatMessageText("Creating backup for \"%s\" ...", { name });
    if (doc.Flag(dfWritingSafeCopy))
        return FormatMessageText("Creating a Safe Copy for \"%s\" ...", { name });
    return FormatMessageText("Saving document \"%s\" ...", { name });
}

int32_t ParagraphsToSave(const TSaveState& state)
{
    const TTextRange& range = state.Options.Range;
    return range.End.Paragraph - range.Start.Paragraph + 1;
}

// The status bar follows the save paragraph by paragraph (the writers move it).
void ShowSaveStatus(TSaveState& state)
{
    TMainFormServices* mainForm = GetMainForm();
    // A batch conversion shows its own status text for the whole run.
    if (mainForm == nullptr || BatchMode != 0)
        return;
    mainForm->BeginProgress(ParagraphsToSave(state), SaveStatusText(state));
    state.ShowsProgress = true;
}

void EndSaveStatus(TSaveState& state, bool written)
{
    TMainFormServices* mainForm = GetMainForm();
    if (!state.ShowsProgress || mainForm == nullptr)
        return;
    if (written)
        mainForm->SetProgressPosition(ParagraphsToSave(state));
    mainForm->EndProgress();
    state.ShowsProgress = false;
}

} // namespace

bool RangeExceedsCell(TDoc& doc, const TTextRange& range)
{
    TTextRange cell;
    if (range.Start.Paragraph < 0 || range.Start.Paragraph >= doc.ParCount() ||
        !doc.GetCellRange(range.Start.Paragraph, cell))
        return true;
    return range.End.Paragraph > cell.End.Paragraph;
}

bool CanWriteFormat(int32_t format)
{
    return WriterOf(format) != nullptr;
}

std::string UnwritableFormatText(int32_t format)
{
    // Every plain-text variant goes by the one plain-text name.
    return FormatMessageText(
        "This version of Pelorind does not support saving documents in the \"%s\" format.",
        { DocumentFormatName(std::min<int32_t>(format, fmtPlainText)) });
}

bool SaveRangeToMemory(TDoc& doc, const TTextRange& range, uint8_t format, uint16_t flags,
                       TMemory& memory)
{
    TDocSavingOptions options;
    options.Target = TDocSavingOptions::stMemory;
    options.Range = range;
    options.Format = format;
    options.Output = &memory;
    options.Flags = flags;
    return doc.SaveToFile(options);
}

std::string DuvaveZiduFileName()
{
    return GetProgramFolder(4) + "Duvave Zidu.rtf";
}

namespace {

bool KeepsUndoAfterSave()
{
    return GetOptions().Edit.Has(TEditOptions::efUndoAfterSave);
}

// What a written file changes in the document: its format, marks, modified state and
// undo save marker, and the recent-documents list. Copies into other files change
// nothing; a selection exported into a file of its own only enters the recent list.
void UpdateAfterSave(TSaveState& state, const std::string& target)
{
    TDoc& doc = state.Doc;
    TFileList& recent = GetDocumentHost().RecentDocs;
    if (doc.Flag(dfExportingSelection)) {
        recent.Add(target);
        return;
    }
    if (target != doc.FileName)
        return;
    const bool duvaveZidu = doc.Flag(dfIsDuvaveZidu);
    const bool writtenAsCopy = (state.Options.Flags & sfCopy) != 0;
    const bool extraCopy = doc.Flag(dfWritingSafeCopy) || doc.Flag(dfWritingBackup);
    if (writtenAsCopy && !(duvaveZidu && !extraCopy))
        return;
    // The Duvave Zidu saved under another name is not its collection saved: its own file
    // still lacks the changes, so it stays modified.
    const bool foreignName = duvaveZidu && doc.FileName != DuvaveZiduFileName();
    if (duvaveZidu) {
        if (foreignName)
            recent.Add(doc.FileName);
    } else {
        doc.SetFlag(dfUntitled, false);
        doc.SetFlag(dfRestoredSafeCopy, false);
        doc.FormatCode = static_cast<uint8_t>(state.Options.Format);
        doc.SetFlag(dfStatisticsPending, true);
        recent.Add(doc.FileName);
    }
    if (foreignName)
        return;
    doc.SetModified(false);
    if (!KeepsUndoAfterSave())
        doc.ClearUndo();
    doc.SaveMarker = doc.UndoPosition;
}

} // namespace

bool TDoc::SaveToFile(TMemory& memory, const TCompoundFragment* fragment, uint16_t flags)
{
    TDocSavingOptions options;
    options.Target = TDocSavingOptions::stMemory;
    options.Output = &memory;
    options.Format = fmtRtf;
    // Callers pass their own operation flags along; only the save flags count here.
    options.Flags = flags & (sfNoParAfterRow | sfNoRowClose | sfFieldsAsText);
    if (fragment == nullptr)
        options.Range = GetMainTextRange();
    else if (fragment->Count() == 1)
        options.Range = fragment->Item(0);
    else
        return false; // one RTF text holds one range; a block selection is not written
    return SaveToFile(options);
}

bool TDoc::SaveToFile(const TDocSavingOptions& options)
{
    TSaveState state(*this, options);
    state.HtmlPage = options.HtmlPage;
    const bool toMemory = options.Target == TDocSavingOptions::stMemory;
    if (toMemory && options.Output == nullptr)
        return false;
    SetNoteFlags(state);
    TPushedFlags saving(*this, { dfSaving });
    TakeOperatorName(*this);
    // A save that fails is no save: the last-save time stays that of the last good one.
    const TDateTime lastSaved = ModificationTime;
    if (!toMemory) {
        if (!Flag(dfWritingSafeCopy) && (options.Flags & sfCopy) == 0)
            ModificationTime = Now();
        ShowSaveStatus(state);
    }
    if (state.Options.Format < fmtPlainText || (options.Flags & sfHtml) != 0)
        state.CellFlag = RangeExceedsCell(*this, state.Options.Range);

    uint8_t result = SaveFailed;
    const std::string target = options.FileName.empty() ? FileName : options.FileName;
    if (toMemory)
        result = RunWriterSafely(state);
    else if (!target.empty())
        result = WriteFileAtomically(state, target);

    if (!toMemory) {
        if (result != SaveWritten)
            ModificationTime = lastSaved;
        if (result == SaveWritten && (options.Flags & sfHtml) == 0)
            UpdateAfterSave(state, target);
        EndSaveStatus(state, result == SaveWritten);
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->RequestUpdate();
    }
    return result == SaveWritten;
}
