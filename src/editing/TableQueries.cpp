/*
 * Answers where paragraphs stand in their tables: the table, row, cell, ranges, edges and vertical
 * merges. Every lookup starts from GetTableInfo, which creates the document's table cache on first
 * use and returns the shared table layout for a paragraph. FindCell turns that into a row index
 * and a cell index, where the span's cell count marks the row-end paragraph, and the range and
 * bound queries build on it. GetColumnPositions gathers the distinct boundaries of all rows,
 * optionally folding nearly equal ones together.
 */
#include "editing/TableQueries.h"

#include "foundation/MessageDialog.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/TableCache.h"
#include "model/TableRow.h"

#include <algorithm>

namespace {

// Given by GetCellBounds as both edges of a row end or of a cell the record does not use.
inline constexpr int32_t PastLastCell = 0x3FFFFFFF;

// Where a paragraph sits in its table.
struct TCellPlace
{
    std::shared_ptr<const TTableInfo> Table;
    int32_t RowIndex { -1 };
    // Table stays null when the paragraph is in no table or in none of its rows.
    int32_t Cell { -1 }; // the span's cell count for the row end
};

int32_t CellOfParagraph(const TTableRowSpan& row, int32_t paragraph)
{
    // The cell is the last one starting at or before the paragraph; a paragraph beyond that cell's
    // last one is the row end. Example: starts 10 and 12, cell 1 ending at 13, paragraph 14 gives
    // the count 2.
    int32_t cell = -1;
    for (int32_t i = 0; i < row.CellCount() && row.CellStarts[static_cast<size_t>(i)] <= paragraph;
         ++i)
        cell = i;
    if (cell < 0 || paragraph > row.CellLast(cell))
        return row.CellCount(); // the row end
    return cell;
}

int32_t CellLeft(const TTableRow& row, int32_t cell)
{
    // Cell 0 starts at the row's left edge; any other starts at its left neighbour's right edge.
    // cell must not be negative.
    return cell == 0 ? row.Left : row.Cells[static_cast<size_t>(cell - 1)].Right;
}

const TTableRowSpan& RowOf(const TCellPlace& place)
{
    return place.Table->Rows[static_cast<size_t>(place.RowIndex)];
}

} // namespace

std::shared_ptr<const TTableInfo> TDoc::GetTableInfo(int32_t paragraph)
{
    // Created lazily, so ClearTableCache and TableCacheHoldsTables also cope with no cache.
    if (!TableCache)
        TableCache = std::make_unique<TTableCache>();
    return TableCache->Find(*this, paragraph);
}

void TDoc::ClearTableCache()
{
    if (TableCache)
        TableCache->Clear();
}

bool TDoc::TableCacheHoldsTables() const
{
    return TableCache && !TableCache->Empty();
}

namespace {

TCellPlace FindCell(TDoc& doc, int32_t paragraph)
{
    TCellPlace place;
    place.Table = doc.GetTableInfo(paragraph);
    if (!place.Table)
        return place;
    place.RowIndex = place.Table->RowOf(paragraph);
    if (place.RowIndex < 0) {
        // Table is cleared so that callers only need to test Table.
        place.Table = nullptr;
        return place;
    }
    place.Cell = CellOfParagraph(RowOf(place), paragraph);
    return place;
}

} // namespace

bool TDoc::GetTableRange(int32_t paragraph, TTextRange& range)
{
    const auto table = GetTableInfo(paragraph);
    if (!table)
        return false;
    range = table->Range;
    return true;
}

bool TDoc::GetCellRange(int32_t paragraph, TTextRange& range)
{
    const TCellPlace place = FindCell(*this, paragraph);
    if (!place.Table)
        return false;
    const TTableRowSpan& row = RowOf(place);
    // A row end's range is its own paragraph, mark included.
    if (place.Cell >= row.CellCount()) {
        MakeRange(paragraph, 0, paragraph, Par(paragraph)->Length(), range);
        return true;
    }
    const int32_t last = row.CellLast(place.Cell);
    // The range runs from the cell's first paragraph to the end of its last, the cell mark
    // included.
    MakeRange(row.CellStarts[static_cast<size_t>(place.Cell)], 0, last, Par(last)->Length(), range);
    return true;
}

bool TDoc::GetRowRange(int32_t paragraph, TTextRange& range)
{
    const TCellPlace place = FindCell(*this, paragraph);
    if (!place.Table)
        return false;
    const TTableRowSpan& row = RowOf(place);
    // The whole row from its first paragraph to the end of its row-mark paragraph.
    MakeRange(row.FirstParagraph, 0, row.LastParagraph, Par(row.LastParagraph)->Length(), range);
    return true;
}

TTableRow* TDoc::GetTableRow(int32_t paragraph)
{
    const TCellPlace place = FindCell(*this, paragraph);
    return place.Table ? RowOf(place).Row : nullptr;
}

TTextRange TDoc::GetTableRowsOf(int32_t paragraph, std::vector<TTableRow*>& rows)
{
    // rows is emptied even when the paragraph lies outside a table, which then gives EmptyRange.
    rows.clear();
    const auto table = GetTableInfo(paragraph);
    if (!table)
        return EmptyRange;
    for (const TTableRowSpan& row : table->Rows)
        rows.push_back(row.Row);
    return table->Range;
}

int32_t TDoc::GetCellIndex(int32_t paragraph)
{
    // -1 outside a table, the span's cell count for a row end.
    return FindCell(*this, paragraph).Cell;
}

bool TDoc::GetCellBounds(int32_t paragraph, int32_t& left, int32_t& right)
{
    const TCellPlace place = FindCell(*this, paragraph);
    if (!place.Table)
        return false;
    const TTableRow& row = *RowOf(place).Row;
    // The record's used cells decide here, not the span's paragraphs.
    if (place.Cell >= row.CellsInUse()) {
        left = right = PastLastCell;
        return true;
    }
    left = CellLeft(row, place.Cell);
    right = row.Cells[static_cast<size_t>(place.Cell)].Right;
    return true;
}

bool TDoc::IsRowMarkPar(int32_t paragraph) const
{
    // Indexes outside the document are no row mark.
    if (paragraph < 0 || paragraph >= ParCount())
        return false;
    const TPar& par = *Par(paragraph);
    return par.Length() == 1 && par.CodeAt(0) == ccRowEnd;
}

bool TDoc::IsCellMergedAway(int32_t paragraph)
{
    const TCellPlace place = FindCell(*this, paragraph);
    if (!place.Table || place.Cell >= RowOf(place).Row->CellsInUse())
        return false;
    const TTableCell& cell = RowOf(place).Row->Cells[static_cast<size_t>(place.Cell)];
    // A cell is merged away when it continues a vertical merge without starting one.
    return cell.MergeContinuation && !cell.MergeStart;
}

int32_t TDoc::GetMergeOrigin(int32_t paragraph)
{
    if (!IsCellMergedAway(paragraph))
        return paragraph;
    const TCellPlace place = FindCell(*this, paragraph);
    const int32_t left = CellLeft(*RowOf(place).Row, place.Cell);
    int32_t origin = paragraph;
    // Upwards through the rows while each has a continuation at the same edge; a merge
    // that starts nowhere ends at its topmost continuation.
    for (int32_t r = place.RowIndex - 1; r >= 0; --r) {
        const TTableRowSpan& span = place.Table->Rows[static_cast<size_t>(r)];
        const TTableRow& row = *span.Row;
        int32_t found = -1;
        for (int32_t c = 0; c < std::min(row.CellsInUse(), span.CellCount()); ++c) {
            if (NearlyEqual(CellLeft(row, c), left)) {
                found = c;
                break;
            }
        }
        if (found < 0)
            break;
        // origin moves up on each row that has a cell at the same left edge, and the walk stops
        // after a cell that starts the merge or does not continue one.
        origin = span.CellStarts[static_cast<size_t>(found)];
        const TTableCell& cell = row.Cells[static_cast<size_t>(found)];
        if (!cell.MergeContinuation || cell.MergeStart)
            break;
    }
    return origin;
}

bool TDoc::GetNthCellRange(int32_t paragraph, int32_t n, TTextRange& range)
{
    TTextRange table;
    if (!GetTableRange(paragraph, table) || !GetCellRange(paragraph, range))
        return false;
    // A row end counts as a cell; the walk stops at the table's last paragraph, which
    // is never beyond its story even when the table has lost its last row end.
    for (int32_t i = 0; i < n; ++i) {
        // Each step goes to the paragraph after the current range, so n = 0 gives the paragraph's
        // own cell and a row end counts as one step.
        const int32_t next = range.End.Paragraph + 1;
        if (next > table.End.Paragraph)
            return false;
        GetCellRange(next, range);
    }
    return true;
}

TTextRange TDoc::GetCurrentTableRows(std::vector<TTableRow*>& rows)
{
    // The first selected range's start decides when there is a selection.
    const int32_t paragraph = HasSelection() ? Selection->Item(0).Start.Paragraph : Caret.Paragraph;
    return GetTableRowsOf(paragraph, rows);
}

namespace {

struct TColumnPosition
{
    // A boundary in twips and how many row edges lie exactly on it.
    int32_t Position;
    int32_t Count;
};

void CountPosition(std::vector<TColumnPosition>& positions, int32_t position)
{
    // Only exact matches are counted together; near ones are left to MergeNearPositions.
    for (TColumnPosition& known : positions) {
        if (known.Position == position) {
            ++known.Count;
            return;
        }
    }
    positions.push_back({ position, 1 });
}

// Boundaries a few twips apart come from rounding, not from design: the one more rows
// agree on stays.
void MergeNearPositions(std::vector<TColumnPosition>& positions)
{
    for (int32_t n = static_cast<int32_t>(positions.size()) - 1; n >= 1; --n) {
        const TColumnPosition& high = positions[static_cast<size_t>(n)];
        const TColumnPosition& low = positions[static_cast<size_t>(n - 1)];
        if (!NearlyEqual(high.Position, low.Position))
            continue;
        // On equal counts the higher position goes.
        const int32_t loser = high.Count > low.Count ? n - 1 : n;
        positions.erase(positions.begin() + loser);
        // A survivor is thus not compared again with the position below it.
        --n; // the next comparison is of the pair below
    }
}

} // namespace

std::vector<int32_t> TDoc::GetColumnPositions(int32_t paragraph,
                                              const std::vector<TTableRow*>* rows, bool merge)
{
    std::vector<TTableRow*> ownRows;
    // Without given rows, those of the paragraph's table are used.
    if (!rows) {
        GetTableRowsOf(paragraph, ownRows);
        rows = &ownRows;
    }
    std::vector<TColumnPosition> positions;
    for (auto row = rows->rbegin(); row != rows->rend(); ++row) {
        // Each row gives its left edge and the right edge of each used cell.
        CountPosition(positions, (*row)->Left);
        for (int32_t c = (*row)->CellsInUse() - 1; c >= 0; --c)
            CountPosition(positions, (*row)->Cells[static_cast<size_t>(c)].Right);
    }
    std::stable_sort(
        positions.begin(), positions.end(),
        [](const TColumnPosition& a, const TColumnPosition& b) { return a.Position < b.Position; });
    // Positions are in ascending order here, which MergeNearPositions needs for comparing
    // neighbours.
    if (merge)
        MergeNearPositions(positions);
    std::vector<int32_t> result;
    result.reserve(positions.size());
    for (const TColumnPosition& position : positions)
        result.push_back(position.Position);
    return result;
}

bool CellBoundariesMatch(const TTableRow& a, int32_t firstA, int32_t lastA, const TTableRow& b,
                         int32_t firstB, int32_t lastB)
{
    // Ranges of different lengths never match.
    if (lastA - firstA != lastB - firstB)
        return false;
    // Index -1 stands for the row's left edge.
    const auto boundary = [](const TTableRow& row, int32_t i) {
        if (i < 0)
            return row.Left;
        // Indexes past the last possible cell are read at the last one.
        return row.Cells[static_cast<size_t>(std::min(i, MaxTableCells - 1))].Right;
    };
    // From the last cell's right edge down to the first cell's left edge: firstA 0, lastA 1
    // compares Right 1, Right 0 and Left.
    for (int32_t i = lastA, j = lastB; i >= firstA - 1; --i, --j) {
        if (boundary(a, i) != boundary(b, j))
            return false;
    }
    return true;
}

bool IsEmptyCellRange(const TTextRange& range)
{
    // One paragraph whose range ends after its first character, the mark.
    return range.Start.Paragraph == range.End.Paragraph && range.End.Offset == 1;
}

void ShowColumnLimitMessage()
{
    ShowInformation(ColumnLimitMessageText);
}
