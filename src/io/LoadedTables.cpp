#include "io/FixUpFieldMarkers.h"
#include "io/OpenState.h"
#include "io/PostLoadFixUps.h"
#include "io/ReaderRoutines.h"
#include "io/RtfActionsInternal.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/TableRow.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A cell added past a template's cells when their widths tell nothing: half an inch.
constexpr int32_t MinAddedCellWidth = 720;
// Letter paper less one-inch margins, for a section that names no page.
constexpr int32_t FallbackTextWidth = 9360;

uint8_t LastCode(const TPar& par)
{
    return par.Length() > 0 ? par.CodeAt(par.Length() - 1) : 0;
}

bool IsRowEndParagraph(const TPar& par)
{
    return LastCode(par) == ccRowEnd;
}

// Puts another mark in place of the paragraph's final one, which must be a mark (a
// tag: character bytes are never codes below 32).
void ReplaceFinalMark(TPar& par, int kind, int32_t value, uint8_t code)
{
    const int32_t at = LastItemOffset(par);
    if (!StreamTagAt(par.Stream, at))
        return;
    par.Stream.Delete(at, ParTagSize);
    InsertObjectItem(par.Stream, at, kind, value);
    par.Codes.Data()[par.Length() - 1] = code;
    par.Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
}

// The record a row-end paragraph's tag names; nullptr when it names none.
TTableRow* RowOfRowEnd(const TDoc& doc, const TPar& par)
{
    const int32_t size = par.Stream.Size();
    const auto tag = size >= ParTagSize ? TagAt(par, size - ParTagSize) : std::nullopt;
    return tag && tag->Kind == tkRowEnd ? doc.TableRowById(tag->Value) : nullptr;
}

// Only single borders are drawn; the others come out as single ones of a width that
// shows.
void NormalizeBorder(TBorder& border)
{
    if (border.Style == NotSet || border.Style == BorderStyleNone ||
        border.Style == BorderStyleAbsent)
        return;
    border.Style = BorderStyleSingle;
    border.Width = std::clamp(border.Width < 5 ? 10 : border.Width, 10, 120);
}

// The cell of a later row that continues the vertical merge of a cell ending at right.
TTableCell* ContinuationAt(TTableRow& row, int32_t right)
{
    for (int32_t c = 0; c < row.CellsInUse(); ++c) {
        TTableCell& cell = row.Cells[static_cast<size_t>(c)];
        if (NearlyEqual(cell.Right, right))
            return cell.IsMergeContinuation() ? &cell : nullptr;
    }
    return nullptr;
}

void NormalizeVerticalMerges(std::vector<TTableRow*>& rows)
{
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int32_t c = 0; c < rows[r]->CellsInUse(); ++c) {
            TTableCell& start = rows[r]->Cells[static_cast<size_t>(c)];
            if (!start.MergeStart)
                continue;
            std::vector<TTableCell*> continued;
            for (size_t below = r + 1; below < rows.size(); ++below) {
                TTableCell* next = ContinuationAt(*rows[below], start.Right);
                if (next == nullptr)
                    break;
                continued.push_back(next);
            }
            if (continued.empty())
                continue;
            // The merged cell is drawn once, from its top to the bottom of the last row
            // it covers.
            start.Borders.Bottom = continued.back()->Borders.Bottom;
            for (TTableCell* cell : continued)
                cell->Borders = start.Borders;
        }
    }
}

// Gives the rows of one table the consistency that layout relies on: shared padding,
// left edges on the table's columns, room for rows of merged cells only, and borders
// that can be drawn.
void NormalizeTableRows(std::vector<TTableRow*>& rows)
{
    if (rows.empty())
        return;
    const TTableRow& first = *rows.front();
    std::vector<int32_t> edges { first.Left };
    for (const TTableRow* row : rows) {
        for (int32_t c = 0; c < row->CellsInUse(); ++c) {
            if (row->Cells[static_cast<size_t>(c)].Right != NotSet)
                edges.push_back(row->Cells[static_cast<size_t>(c)].Right);
        }
    }
    for (TTableRow* row : rows) {
        row->Padding = first.Padding;
        row->Left = MatchNearValue(row->Left, edges);
        bool allContinuations = row->CellsInUse() > 0;
        for (int32_t c = 0; c < row->CellsInUse(); ++c) {
            TTableCell& cell = row->Cells[static_cast<size_t>(c)];
            allContinuations = allContinuations && cell.IsMergeContinuation();
            for (TBorder* border : { &cell.Borders.Left, &cell.Borders.Top, &cell.Borders.Right,
                                     &cell.Borders.Bottom })
                NormalizeBorder(*border);
        }
        // A row of merged-away cells only would otherwise collapse to nothing.
        if (row->Height == 0 && allContinuations)
            row->Height = 180;
    }
    NormalizeVerticalMerges(rows);
}

// A row record with the template's formatting and the given number of cells: cells the
// template lacks repeat its last cell further right.
std::unique_ptr<TTableRow> RowLike(const TTableRow& model, int32_t cells)
{
    auto row = std::make_unique<TTableRow>(model);
    // What layout kept in the template belongs to the template's row.
    row->PreviousRow = nullptr;
    row->NextRow = nullptr;
    row->FittedWidth = 0;
    row->Changed = 0;
    row->RowNumber = 0;
    row->FirstParagraph = 0;
    row->LastParagraph = 0;
    for (int32_t c = model.CellsInUse(); c < cells; ++c) {
        const TTableCell& last = row->Cells[static_cast<size_t>(c - 1)];
        const int32_t before = c >= 2 ? row->Cells[static_cast<size_t>(c - 2)].Right : row->Left;
        int32_t width = last.Right != NotSet && before != NotSet ? last.Right - before : 0;
        if (width <= 0)
            width = MinAddedCellWidth;
        TTableCell& cell = row->Cells[static_cast<size_t>(c)];
        cell = last;
        cell.MergeStart = 0;
        cell.MergeContinuation = 0;
        if (last.Right != NotSet)
            cell.Right = last.Right + width;
    }
    row->CellCount = cells;
    return row;
}

// The width of the first section's text column, which a row without a template spans.
int32_t TextWidthOf(const TDoc& doc)
{
    if (doc.Sections.empty())
        return FallbackTextWidth;
    const TPageParams& page = doc.Sections.front()->PageParams;
    const int32_t width = page[TPageParams::ppWidth] - page[TPageParams::ppLeftMargin] -
                          page[TPageParams::ppRightMargin];
    return width > 0 ? width : FallbackTextWidth;
}

std::unique_ptr<TTableRow> DefaultRow(const TDoc& doc, int32_t cells)
{
    auto row = std::make_unique<TTableRow>();
    const int32_t width = TextWidthOf(doc);
    for (int32_t c = 0; c < cells; ++c) {
        TTableCell& cell = row->Cells[static_cast<size_t>(c)];
        ResetCellRecord(cell);
        cell.Right = static_cast<int32_t>(static_cast<int64_t>(width) * (c + 1) / cells);
    }
    row->CellCount = cells;
    return row;
}

// The row first..last lacks its row-end paragraph (the text ended or the table was left
// without one): the row is ended after last, the last paragraph's text becoming the
// row's last cell. Returns the index of the new row-end paragraph.
int32_t AddMissingRowEnd(TOpenState& state, int32_t story, int32_t first, int32_t last,
                         const TTableRow* previous)
{
    TDoc& doc = state.Doc;
    TPar& tail = *doc.Par(last);
    const uint8_t code = LastCode(tail);
    if (code == ccParagraphMark) {
        ReplaceFinalMark(tail, tkCellEnd, 0, ccCellEnd);
    } else if (code != ccCellEnd) {
        AppendObjectItem(tail.Stream, tkCellEnd, 0);
        tail.Codes.AppendByte(ccCellEnd);
        tail.Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
    }
    int32_t cells = 0;
    for (int32_t i = first; i <= last; ++i)
        cells += LastCode(*doc.Par(i)) == ccCellEnd ? 1 : 0;
    cells = std::clamp(cells, 1, MaxTableCells);
    std::unique_ptr<TTableRow> record = previous != nullptr && previous->CellsInUse() > 0
                                            ? RowLike(*previous, cells)
                                            : DefaultRow(doc, cells);
    const int32_t id = doc.TableRowTable.Add(std::move(record));

    TPar* rowEnd = NewParagraph(&doc);
    // The mark takes no list or style of the text before it: it shows nothing.
    rowEnd->Format = DefaultParFormat();
    rowEnd->Format[TParAttr::InTable] = tail.Format[TParAttr::InTable];
    AppendObjectItem(rowEnd->Stream, tkRowEnd, id);
    rowEnd->Codes.AppendByte(ccRowEnd);
    doc.Paragraphs.insert(doc.Paragraphs.begin() + last + 1, rowEnd);
    ++doc.StoryCounts[static_cast<size_t>(story)];
    if (story == siMainText && state.CaretParagraph > last)
        ++state.CaretParagraph;
    return last + 1;
}

// Whether a note or a header or footer ends in the paragraph at or after the offset.
bool ContainerEndsFrom(const TDoc& doc, const TPar& par, int32_t from)
{
    for (const TStreamItem& item : TStreamItems(par.Stream.Data(), par.Stream.Size(), from)) {
        const TField* field =
            item.IsTag() && item.Tag.Kind == tkFieldEnd ? doc.FieldById(item.Tag.Value) : nullptr;
        if (field != nullptr && (field->Kind == fkNoteText || field->Kind == fkHeaderFooter))
            return true;
    }
    return false;
}

// Text can always follow a table: a row end that ends its story, or after whose mark a
// note, header or footer ends, hands what follows its mark to a new plain paragraph.
// Returns whether it did.
bool SplitRowEndParagraph(TOpenState& state, int32_t story, int32_t rowEnd)
{
    TDoc& doc = state.Doc;
    TPar& par = *doc.Par(rowEnd);
    const int32_t mark = LastItemOffset(par);
    if (mark < 0)
        return false;
    const int32_t tail = mark + ParTagSize;
    if (rowEnd != doc.StoryLast(story) && !ContainerEndsFrom(doc, par, tail))
        return false;
    TPar* next = NewParagraph(&doc);
    next->Format = par.Format;
    next->Format[TParAttr::InTable] = 0;
    next->Stream.Append(par.Stream.Data() + tail, par.Stream.Size() - tail);
    AppendObjectItem(next->Stream, tkSpecialChar, ccParagraphMark);
    DeriveCharCodes(next->Stream, next->Codes);
    par.Stream.Delete(tail, par.Stream.Size() - tail);
    par.Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
    doc.Paragraphs.insert(doc.Paragraphs.begin() + rowEnd + 1, next);
    ++doc.StoryCounts[static_cast<size_t>(story)];
    if (story == siMainText && state.CaretParagraph > rowEnd)
        ++state.CaretParagraph;
    return true;
}

// Checks the table that starts at first row by row, never looking past the end of its
// story; returns the first paragraph after it.
int32_t RepairTableRows(TOpenState& state, int32_t story, int32_t first,
                        std::vector<TTableRow*>& rows)
{
    TDoc& doc = state.Doc;
    const int32_t last = doc.StoryLast(story);
    int32_t end = first;
    while (end <= last && doc.Par(end)->IsTableParagraph())
        ++end;
    TTableRow* previous = nullptr;
    for (int32_t row = first; row < end;) {
        if (IsRowEndParagraph(*doc.Par(row))) {
            // A row end that closes no cell would make a row without cells: it becomes
            // a plain paragraph between two tables.
            TPar& par = *doc.Par(row);
            ReplaceFinalMark(par, tkSpecialChar, ccParagraphMark, ccParagraphMark);
            par.Format[TParAttr::InTable] = 0;
            return row + 1;
        }
        int32_t rowEnd = row;
        while (rowEnd < end && !IsRowEndParagraph(*doc.Par(rowEnd)))
            ++rowEnd;
        if (rowEnd == end) {
            rowEnd = AddMissingRowEnd(state, story, row, end - 1, previous);
            ++end;
        }
        previous = RowOfRowEnd(doc, *doc.Par(rowEnd));
        if (previous != nullptr)
            rows.push_back(previous);
        // Documents shown in a window get a paragraph after a table that ends its story
        // or its note, header or footer; what follows is another table.
        if (doc.Flag(dfHasWindow) && SplitRowEndParagraph(state, story, rowEnd))
            return rowEnd + 1;
        row = rowEnd + 1;
    }
    return end;
}

} // namespace

void NormalizeLoadedTables(TOpenState& state)
{
    TDoc& doc = state.Doc;
    for (int32_t story = siMainText; story < StoryCount; ++story) {
        // Mending a row adds a paragraph to the story: its end is taken anew each time.
        for (int32_t i = doc.StoryFirst(story); i <= doc.StoryLast(story);) {
            if (!doc.Par(i)->IsTableParagraph()) {
                ++i;
                continue;
            }
            std::vector<TTableRow*> rows;
            i = RepairTableRows(state, story, i, rows);
            if (doc.Flag(dfTablesNeedNormalisation))
                NormalizeTableRows(rows);
        }
    }
    doc.SetFlag(dfFieldListDirty, true);
    doc.ClearTableCache();
}
