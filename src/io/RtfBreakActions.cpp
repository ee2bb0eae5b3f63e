// Special characters and the words that end paragraphs, cells, rows and sections.

#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "io/RtfActionsInternal.h"
#include "io/RtfReader.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/Section.h"
#include "model/TableRow.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace {

// A cell added for text that the row's definition has no room for.
constexpr int32_t AddedCellWidth = 720;

// Typographic characters that have a byte of the Windows code page.
std::optional<uint8_t> TextByteOf(int32_t index)
{
    switch (index) {
    case rwBullet:
        return 149;
    case rwLquote:
        return 145;
    case rwRquote:
        return 146;
    case rwLdblquote:
        return 147;
    case rwRdblquote:
        return 148;
    default:
        return std::nullopt;
    }
}

// The byte is Windows-1252 already: it must not pass the Mac Roman conversion of
// InsertText.
void AppendTextByte(TRtfReader& reader, uint8_t byte)
{
    TPar* par = reader.Open.CurrentParagraph;
    if (par == nullptr)
        return;
    par->Stream.AppendByte(byte);
    par->Codes.AppendByte(byte);
    par->Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
}

// Page, column and section breaks have no place in a table or in text bound for
// somewhere other than the main text.
bool BreaksAreConfined(TRtfReader& reader)
{
    return reader.CurrentParFormat()[TParAttr::InTable] > 0 || reader.CapturedStories > 0 ||
           reader.Doc.Flag(dfInsertOutsideMainText) || reader.Doc.Flag(dfInsertIntoTable);
}

void EndParagraph(TRtfReader& reader)
{
    AppendRtfMark(reader, tkSpecialChar, ccParagraphMark, ccParagraphMark);
    StartRtfParagraph(reader);
}

void EndCell(TRtfReader& reader)
{
    if (reader.Doc.Flag(dfFlattenTables) || reader.CellsClosed >= MaxTableCells) {
        EndParagraph(reader);
        return;
    }
    AppendRtfMark(reader, tkCellEnd, 0, ccCellEnd);
    ++reader.CellsClosed;
    StartRtfParagraph(reader);
}

// Text in more cells than the row defines gets cells of its own after the last one.
void AddMissingCellDefinitions(TRtfReader& reader, TTableRow& row)
{
    while (row.CellCount < reader.CellsClosed && row.CellCount < MaxTableCells) {
        int32_t before = row.CellCount > 0 ? row.Cells[row.CellCount - 1].Right : row.Left;
        if (before == NotSet)
            before = row.Left;
        TTableCell& cell = row.Cells[row.CellCount];
        ResetCellRecord(cell);
        cell.Right = ClampImportLength(before + AddedCellWidth);
        ++row.CellCount;
    }
}

void EndRow(TRtfReader& reader)
{
    if (!reader.CurrentRow)
        reader.CurrentRow = std::make_unique<TTableRow>();
    TTableRow& row = *reader.CurrentRow;
    // A row needs at least one cell; a row word with neither a cell definition nor a
    // closed cell ends a plain paragraph.
    if (row.CellsInUse() == 0 && reader.CellsClosed == 0) {
        EndParagraph(reader);
        return;
    }
    while (reader.CellsClosed < row.CellsInUse()) {
        const int32_t closed = reader.CellsClosed;
        EndCell(reader);
        if (reader.CellsClosed == closed)
            break; // tables are flattened: no cell can close
    }
    AddMissingCellDefinitions(reader, row);

    // Rows that follow without their own definition repeat this one; the document takes
    // the ended row over.
    auto next = std::make_unique<TTableRow>(row);
    const int32_t id =
        reader.Doc.TableRowTable.Add(std::exchange(reader.CurrentRow, std::move(next)));
    AppendRtfMark(reader, tkRowEnd, id, ccRowEnd);
    reader.CellsClosed = 0;
    StartRtfParagraph(reader);
}

// The section read so far ends here: a new section takes its settings and the break's
// tag, and the current (final) section goes on with the text after the break.
void EndSection(TRtfReader& reader)
{
    TSection& current = CurrentRtfSection(reader);
    TSection* ended = reader.Doc.NewSection();
    ended->Assign(current);
    ended->HeadersFooters = current.HeadersFooters;
    ended->FullySaved = current.FullySaved;
    // The next section says for itself whether it was saved whole.
    current.FullySaved = 0;
    reader.Doc.SetFlag(dfSectionBoundsDirty, true);
    AppendRtfMark(reader, tkSectionBreak, ended->Id, ccSectionBreak);
    reader.CurrentColumn = 0;
    reader.PageNumberStartValue = 1;
    StartRtfParagraph(reader);
}

void InsertBreak(TRtfReader& reader, uint8_t code)
{
    if (reader.InFieldInstruction)
        return;
    reader.InsertSpecialCode(BreaksAreConfined(reader) ? uint8_t { ccLineBreak } : code);
}

bool DispatchStructureWord(TRtfReader& reader, int32_t index)
{
    switch (index) {
    case rwPar:
        if (!reader.InFieldInstruction)
            EndParagraph(reader);
        return true;
    case rwCell:
        if (!reader.InFieldInstruction)
            EndCell(reader);
        return true;
    case rwRow:
        if (!reader.InFieldInstruction && !reader.Doc.Flag(dfFlattenTables))
            EndRow(reader);
        return true;
    case rwSect:
        if (reader.InFieldInstruction)
            return true;
        if (BreaksAreConfined(reader))
            EndParagraph(reader);
        else
            EndSection(reader);
        return true;
    default:
        return false;
    }
}

} // namespace

bool IsRtfBreakWord(int32_t index)
{
    switch (index) {
    case rwTab:
    case rwEmdash:
    case rwEndash:
    case rwBullet:
    case rwLquote:
    case rwRquote:
    case rwLdblquote:
    case rwRdblquote:
    case rwChftn:
    case rwLine:
    case rwPage:
    case rwColumn:
    case rwPar:
    case rwCell:
    case rwRow:
    case rwSect:
        return true;
    default:
        return false;
    }
}

std::optional<uint8_t> RtfDestinationTextByte(int32_t index)
{
    if (const std::optional<uint8_t> byte = TextByteOf(index))
        return byte;
    switch (index) {
    case rwEmdash:
        return 151;
    case rwEndash:
        return 150;
    default:
        return std::nullopt;
    }
}

bool DispatchRtfBreakWord(TRtfReader& reader, const TRtfWordArgs& word)
{
    if (!IsRtfBreakWord(word.Index))
        return false;
    if (RtfInsertsNothing(reader))
        return true;
    if (const std::optional<uint8_t> byte = TextByteOf(word.Index)) {
        AppendTextByte(reader, *byte);
        return true;
    }
    switch (word.Index) {
    case rwTab:
        reader.InsertSpecialCode(ccTab);
        return true;
    case rwEmdash:
        reader.InsertSpecialCode(ccEmDash);
        return true;
    case rwEndash:
        reader.InsertSpecialCode(ccEnDash);
        return true;
    case rwChftn:
        reader.InsertSpecialCode(ccNoteNumber);
        return true;
    case rwLine:
        reader.InsertSpecialCode(ccLineBreak);
        return true;
    case rwPage:
        InsertBreak(reader, ccPageBreak);
        return true;
    case rwColumn:
        InsertBreak(reader, ccColumnBreak);
        return true;
    default:
        return DispatchStructureWord(reader, word.Index);
    }
}
