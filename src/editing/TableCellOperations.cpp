#include "editing/CellMergeCheck.h"
#include "editing/TableQueries.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/TableCache.h"
#include "model/TableRow.h"

#include <algorithm>
#include <map>
#include <vector>

// Operations that are not built yet: each records nothing, so that its step stays
// empty and is dropped.

// Merges the selected cells.
void TDoc::MergeCells() {}

// Splits the selected cells.
void TDoc::SplitCells() {}

// Splits the table before the selection's row.
void TDoc::SplitTable() {}

// Deletes cells, rows or the table.
void TDoc::DeleteTablePart(uint8_t) {}

// Gives the table the column layout of the table before it.
void TDoc::JoinWithPrecedingTable(int32_t) {}

namespace {

// A stretch of one row that selected cells cover, in twips.
struct TCellSpan
{
    int32_t Left { 0 };
    int32_t Right { 0 };
};

bool RangeLiesInCell(const TTextRange& range, const TTextRange& cell)
{
    return range.Start.Paragraph >= cell.Start.Paragraph &&
           LastTouchedParagraph(range) <= cell.End.Paragraph;
}

// The row below that continues the vertical merge at the edge, and the index of that
// cell in it; -1 when the merge ends above the row.
int32_t MergeContinuationIn(const TTableRowSpan& span, int32_t left)
{
    const TTableRow& row = *span.Row;
    const int32_t cells = std::min(span.CellCount(), row.CellsInUse());
    for (int32_t c = 0; c < cells; ++c) {
        if (NearlyEqual(CellLeftEdge(row, c), left))
            return row.Cells[static_cast<size_t>(c)].IsMergeContinuation() ? c : -1;
    }
    return -1;
}

} // namespace

bool TDoc::CheckMergeCells(TCellMergeCheck& check)
{
    check = {};
    if (!HasSelection() || !IsWithinOneTable())
        return false;
    TPooledFragment cells = SplitAtRowMarks(*Selection);
    if (IsCaretOnly(*cells)) {
        check.Reason = TCellMergeCheck::mcOnlyRowMarks;
        return false;
    }
    TTextRange firstCell;
    if (!GetCellRange(cells->Item(0).Start.Paragraph, firstCell))
        return false;
    bool oneCell = true;
    for (int32_t i = 0; i < cells->Count() && oneCell; ++i)
        oneCell = RangeLiesInCell(cells->Item(i), firstCell);
    if (oneCell)
        return false;

    check.Reason = TCellMergeCheck::mcCannotMerge;
    const auto table = GetTableInfo(firstCell.Start.Paragraph);
    if (!table)
        return false;
    MergeCellFragments(*cells);
    // The stretches each row contributes, by the row's index in the table; a merged
    // cell stands for itself in every row it covers.
    std::map<int32_t, std::vector<TCellSpan>> rows;
    for (int32_t i = 0; i < cells->Count(); ++i) {
        const int32_t p = cells->Item(i).Start.Paragraph;
        const int32_t row = table->RowOf(p);
        const int32_t cell = GetCellIndex(p);
        TCellSpan span;
        if (row < 0 || IsRowMarkPar(p) || IsCellMergedAway(p) ||
            !GetCellBounds(p, span.Left, span.Right))
            continue;
        rows[row].push_back(span);
        const TTableRow& record = *table->Rows[static_cast<size_t>(row)].Row;
        if (cell < 0 || cell >= record.CellsInUse() ||
            !record.Cells[static_cast<size_t>(cell)].MergeStart)
            continue;
        for (size_t below = static_cast<size_t>(row) + 1; below < table->Rows.size(); ++below) {
            if (MergeContinuationIn(table->Rows[below], span.Left) < 0)
                break;
            rows[static_cast<int32_t>(below)].push_back(span);
        }
    }
    if (rows.empty())
        return false;

    // Rows one after the other, each a gapless stretch with the same outer edges.
    // Boundaries of different rows are compared allowing for a few twips of rounding.
    int32_t previousRow = -1;
    for (auto& [row, spans] : rows) {
        if (previousRow >= 0 && row != previousRow + 1)
            return false;
        previousRow = row;
        std::sort(spans.begin(), spans.end(),
                  [](const TCellSpan& a, const TCellSpan& b) { return a.Left < b.Left; });
        for (size_t s = 1; s < spans.size(); ++s) {
            if (!NearlyEqual(spans[s - 1].Right, spans[s].Left))
                return false;
        }
        if (row == rows.begin()->first) {
            check.Left = spans.front().Left;
            check.Right = spans.back().Right;
        } else if (!NearlyEqual(spans.front().Left, check.Left) ||
                   !NearlyEqual(spans.back().Right, check.Right)) {
            return false;
        }
    }
    check.FirstRow = rows.begin()->first;
    check.LastRow = rows.rbegin()->first;
    check.CanMerge = true;
    return true;
}
