#include "io/SaveDocument.h"

#include "editing/TableRow.h"
#include "foundation/Memory.h"
#include "io/Encryption.h"
#include "io/RtfWriter.h"
#include "io/SaveState.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"
#include "platform/FileSync.h"

#include <exception>
#include <span>
#include <vector>

namespace {

// Document state flag: a save of the document is in progress (the Safe Copy timer
// leaves such a document alone).
constexpr int dfSaving = 78;

// Format codes of the output.
constexpr int32_t fmtRtf = 0;
constexpr int32_t fmtDoc = 1;
constexpr int32_t fmtDocx = 2;
constexpr int32_t fmtEncrypted = 4;
constexpr int32_t fmtFirstPlainText = 6;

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

// Whether the range reaches outside the one table cell its start lies in.
bool RangeExceedsCell(TDoc& doc, const TTextRange& range)
{
    TTextRange cell;
    if (range.Start.Paragraph < 0 || range.Start.Paragraph >= doc.ParCount() ||
        !doc.GetCellRange(range.Start.Paragraph, cell))
        return true;
    return range.End.Paragraph > cell.End.Paragraph;
}

uint8_t RunWriter(TSaveState& state)
{
    const int32_t format = state.Options.Format;
    if ((state.Options.Flags & sfHtml) != 0)
        return SaveFailed; // no HTML writer yet
    if (format >= fmtFirstPlainText)
        return WritePlainText(state, (state.Options.Flags & sfUtf16) != 0) ? SaveWritten
                                                                           : SaveFailed;
    if (format == fmtDoc || format == fmtDocx)
        return SaveFailed; // no Word writers yet
    TakeSaveCensus(state);
    if (format != fmtEncrypted)
        return WriteRtf(state);
    // The container needs the whole plain body for its trailer: the body is made in
    // memory first, then enciphered as one.
    if (state.Options.ProtectedPassword.empty())
        return SaveFailed;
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

uint8_t RunWriterSafely(TSaveState& state)
{
    try {
        return RunWriter(state);
    } catch (const std::exception&) {
        return SaveFailed;
    }
}

// The whole output goes to a temporary file beside the target, which replaces the
// target only once it is complete and on the disk: a failed or cancelled save leaves
// the earlier file as it was.
uint8_t SaveToNamedFile(TSaveState& state, const std::string& target)
{
    std::string tempPath;
    state.FileDescriptor = CreateTempFileBeside(target, tempPath);
    if (state.FileDescriptor < 0)
        return SaveFailed;
    state.MessageFileName = target;
    uint8_t result = RunWriterSafely(state);
    if (result == SaveWritten) {
        try {
            state.FlushSaveBuffer();
        } catch (const std::exception&) {
            result = SaveFailed;
        }
    }
    state.BufferedCount = 0;
    if (result != SaveWritten) {
        DiscardTempFile(state.FileDescriptor, tempPath);
        state.FileDescriptor = -1;
        return result;
    }
    const bool committed = CommitTempFile(state.FileDescriptor, tempPath, target);
    state.FileDescriptor = -1;
    return committed ? SaveWritten : SaveFailed;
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
    const bool toMemory = options.Target == TDocSavingOptions::stMemory;
    if (toMemory && options.Output == nullptr)
        return false;
    SetNoteFlags(state);
    PushFlagOn(dfSaving);
    if (state.Options.Format < fmtFirstPlainText || (options.Flags & sfHtml) != 0)
        state.CellFlag = RangeExceedsCell(*this, state.Options.Range);

    uint8_t result = SaveFailed;
    const std::string target = options.FileName.empty() ? FileName : options.FileName;
    if (toMemory)
        result = RunWriterSafely(state);
    else if (!target.empty())
        result = SaveToNamedFile(state, target);
    PopFlag();

    const bool realSave = !toMemory && (options.Flags & sfCopy) == 0 &&
                          (options.Flags & sfHtml) == 0 && options.FileName.empty();
    if (result == SaveWritten && realSave) {
        FormatCode = static_cast<uint8_t>(state.Options.Format);
        SetModified(false);
    }
    return result == SaveWritten;
}
