#include "editing/TableQueries.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/TableCache.h"
#include "model/TableRow.h"

#include <algorithm>
#include <vector>

namespace {

inline constexpr int32_t PastLastCell = 0x3FFFFFFF; // the bounds of a row end

// Rows are not always aligned to the twip: a cell belongs to the column x..y when one
// of its edges lies inside it, or it spans it (a wide merged cell), allowing for
// boundaries a few twips off.
bool CellInColumn(int32_t left, int32_t right, int32_t x, int32_t y)
{
    if (left == PastLastCell && x == PastLastCell)
        return true;
    const auto d = SignificantDifference;
    return (d(left, x) >= 0 && d(left, y) < 0) || (d(right, x) > 0 && d(right, y) <= 0) ||
           (d(left, x) < 0 && d(right, y) > 0);
}

} // namespace

TPooledFragment TDoc::SelectColumn(const TTextRange& tableRange, int32_t firstRow, int32_t left,
                                   int32_t right, int32_t lastRow)
{
    TPooledFragment block(NewFragment());
    const auto table = GetTableInfo(tableRange.Start.Paragraph);
    if (!table)
        return block;
    for (int32_t r = 0; r < static_cast<int32_t>(table->Rows.size()); ++r) {
        if (firstRow != NotSet && (r < firstRow || r > lastRow))
            continue;
        const TTableRowSpan& span = table->Rows[static_cast<size_t>(r)];
        const int32_t cells = std::min(span.CellCount(), span.Row->CellsInUse());
        for (int32_t cell = 0; cell < cells; ++cell) {
            if (!CellInColumn(CellLeftEdge(*span.Row, cell),
                              span.Row->Cells[static_cast<size_t>(cell)].Right, left, right))
                continue;
            const int32_t last = span.CellLast(cell);
            TTextRange range;
            MakeRange(span.CellStarts[static_cast<size_t>(cell)], 0, last, Par(last)->Length(),
                      range);
            block->Insert(block->Count(), range);
        }
        if (span.HasRowEnd && CellInColumn(PastLastCell, PastLastCell, left, right)) {
            TTextRange range;
            MakeRange(span.LastParagraph, 0, span.LastParagraph, Par(span.LastParagraph)->Length(),
                      range);
            block->Insert(block->Count(), range);
        }
    }
    // The set began as its one zeroed range.
    if (block->Count() > 1)
        block->Delete(0);
    return block;
}

TPooledFragment TDoc::SplitAtRowMarks(const TCompoundFragment& set)
{
    TPooledFragment pieces(NewFragment());
    const auto add = [&](const TTextPosition& start, const TTextPosition& end) {
        if (ComparePositions(start, end) < 0)
            pieces->Insert(pieces->Count(), { start, end });
    };
    for (int32_t i = 0; i < set.Count(); ++i) {
        const TTextRange& range = set.Item(i);
        TTextPosition start = range.Start;
        const int32_t last = std::min(range.End.Paragraph, ParCount() - 1);
        for (int32_t p = std::max(range.Start.Paragraph, 0); p <= last; ++p) {
            if (!IsRowMarkPar(p))
                continue;
            // The piece before the mark ends with the row's last cell.
            TTextPosition beforeMark;
            if (p > 0 && start.Paragraph < p)
                MakePosition(p - 1, Par(p - 1)->Length(), beforeMark);
            else
                MakePosition(p, 0, beforeMark);
            add(start, ComparePositions(beforeMark, range.End) < 0 ? beforeMark : range.End);
            MakePosition(p + 1, 0, start);
        }
        add(start, range.End);
    }
    if (pieces->Count() > 1)
        pieces->Delete(0);
    pieces->Normalize();
    return pieces;
}

namespace {

bool EndsParagraph(const TDoc& doc, const TTextPosition& position)
{
    return position.Paragraph >= 0 && position.Paragraph < doc.ParCount() &&
           position.Offset >= doc.Par(position.Paragraph)->Length();
}

bool SameCell(TDoc& doc, int32_t a, int32_t b)
{
    TTextRange cellA;
    TTextRange cellB;
    return doc.GetCellRange(a, cellA) && doc.GetCellRange(b, cellB) &&
           cellA.Start.Paragraph == cellB.Start.Paragraph;
}

} // namespace

int32_t CellLeftEdge(const TTableRow& row, int32_t cell)
{
    return cell == 0 ? row.Left : row.Cells[static_cast<size_t>(cell - 1)].Right;
}

int32_t LastTouchedParagraph(const TTextRange& range)
{
    if (range.End.Offset <= 0 && range.End.Paragraph > range.Start.Paragraph)
        return range.End.Paragraph - 1;
    return range.End.Paragraph;
}

TTextRange RowCellsRange(const TDoc& doc, const TTableRowSpan& span)
{
    TTextRange range;
    if (span.CellCount() == 0)
        return range;
    const int32_t last = span.CellLast(span.CellCount() - 1);
    MakeRange(span.FirstParagraph, 0, last, doc.Par(last)->Length(), range);
    return range;
}

void JoinRangesAtParagraphBoundaries(const TDoc& doc, TCompoundFragment& set)
{
    set.Normalize();
    int32_t kept = 0;
    for (int32_t i = 1; i < set.Count(); ++i) {
        const TTextRange next = set.Item(i);
        TTextRange& current = set.Item(kept);
        if (EndsParagraph(doc, current.End) && next.Start.Offset == 0 &&
            next.Start.Paragraph == current.End.Paragraph + 1) {
            current.End = next.End;
            continue;
        }
        set.Item(++kept) = next;
    }
    set.SetCount(kept + 1);
}

void ExtendOverMergedAwayCells(TDoc& doc, TCompoundFragment& set, bool fromCellEndOnly)
{
    for (int32_t i = 0; i < set.Count(); ++i) {
        TTextRange& range = set.Item(i);
        if (IsEmptyRange(range))
            continue;
        const int32_t last = LastTouchedParagraph(range);
        TTextRange cell;
        if (doc.IsRowMarkPar(last) || !doc.GetCellRange(last, cell))
            continue;
        if (fromCellEndOnly && ComparePositions(range.End, cell.End) < 0)
            continue;
        bool extended = false;
        TTextRange next;
        while (doc.GetNthCellRange(cell.Start.Paragraph, 1, next) &&
               !doc.IsRowMarkPar(next.Start.Paragraph) &&
               doc.IsCellMergedAway(next.Start.Paragraph)) {
            cell = next;
            extended = true;
        }
        if (extended && ComparePositions(cell.End, range.End) > 0)
            range.End = cell.End;
    }
}

void TDoc::MergeCellFragments(TCompoundFragment& set)
{
    // Ranges that start in one cell become one.
    for (int32_t i = set.Count() - 1; i >= 1; --i) {
        TTextRange& previous = set.Item(i - 1);
        const TTextRange& range = set.Item(i);
        if (!SameCell(*this, previous.Start.Paragraph, range.Start.Paragraph))
            continue;
        if (ComparePositions(range.End, previous.End) > 0)
            previous.End = range.End;
        set.Delete(i);
    }
    std::vector<TTextRange> cells;
    for (int32_t i = 0; i < set.Count(); ++i) {
        const TTextRange& range = set.Item(i);
        TTextRange cell;
        if (!GetCellRange(range.Start.Paragraph, cell)) {
            cells.push_back(range); // outside tables a range stays as it is
            continue;
        }
        const int32_t last = LastTouchedParagraph(range);
        for (;;) {
            if (!IsRowMarkPar(cell.Start.Paragraph))
                cells.push_back(cell);
            TTextRange next;
            if (cell.End.Paragraph >= last || !GetNthCellRange(cell.Start.Paragraph, 1, next))
                break;
            cell = next;
        }
    }
    set.Clear();
    if (cells.empty())
        return;
    set.SetCount(static_cast<int32_t>(cells.size()));
    for (size_t i = 0; i < cells.size(); ++i)
        set.Item(static_cast<int32_t>(i)) = cells[i];
    set.Normalize();
}

std::shared_ptr<const TTableInfo> SelectionTable(TDoc& doc)
{
    return doc.GetTableInfo(doc.HasSelection() ? doc.Selection->Item(0).Start.Paragraph
                                               : doc.Caret.Paragraph);
}

std::vector<int32_t> SelectedTableRows(TDoc& doc)
{
    std::vector<int32_t> rows;
    const bool selected = doc.HasSelection();
    const auto table = SelectionTable(doc);
    if (!table)
        return rows;
    if (selected) {
        TPooledFragment cells = doc.SplitAtRowMarks(*doc.Selection);
        doc.MergeCellFragments(*cells);
        // Row marks alone still name their rows.
        const TCompoundFragment& source = IsCaretOnly(*cells) ? *doc.Selection : *cells;
        for (int32_t i = 0; i < source.Count(); ++i)
            rows.push_back(table->RowOf(source.Item(i).Start.Paragraph));
    } else {
        rows.push_back(table->RowOf(doc.Caret.Paragraph));
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove(rows.begin(), rows.end(), -1), rows.end());
    return rows;
}

uint8_t TDoc::GetTableSelectionKind()
{
    if (!IsWithinOneTable())
        return tsCells;
    const bool selected = HasSelection();
    const int32_t anchor = selected ? Selection->Item(0).Start.Paragraph : Caret.Paragraph;
    const auto table = GetTableInfo(anchor);
    if (!table)
        return tsCells;
    const auto rowCount = static_cast<int32_t>(table->Rows.size());
    if (!selected) {
        const int32_t row = table->RowOf(Caret.Paragraph);
        if (row < 0 || table->Rows[static_cast<size_t>(row)].CellCount() != 1)
            return tsCells;
        return rowCount > 1 ? tsRows : tsWholeTable;
    }

    TPooledFragment split = SplitAtRowMarks(*Selection);
    if (IsCaretOnly(*split)) // row marks only, one range per row
        return Selection->Count() == rowCount ? tsWholeTable : tsRows;
    ExtendOverMergedAwayCells(*this, *split, true);
    // However the cells were picked, a run of whole cells counts as one range.
    JoinRangesAtParagraphBoundaries(*this, *split);

    std::vector<int32_t> rows;
    bool wholeRows = true;
    for (int32_t i = 0; i < split->Count() && wholeRows; ++i) {
        const TTextRange& range = split->Item(i);
        const int32_t row = table->RowOf(range.Start.Paragraph);
        wholeRows = row >= 0 &&
                    RangesEqual(range, RowCellsRange(*this, table->Rows[static_cast<size_t>(row)]));
        rows.push_back(row);
    }
    if (wholeRows) {
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        return static_cast<int32_t>(rows.size()) == rowCount ? tsWholeTable : tsRows;
    }

    // The column under the cells picked in the first selected row, over all rows.
    const int32_t firstRow = table->RowOf(split->Item(0).Start.Paragraph);
    TPooledFragment column(NewFragment());
    for (int32_t i = 0; i < split->Count() && firstRow >= 0; ++i) {
        const TTextRange& range = split->Item(i);
        if (table->RowOf(range.Start.Paragraph) != firstRow)
            continue;
        int32_t left = 0;
        int32_t right = 0;
        int32_t ignored = 0;
        if (!GetCellBounds(range.Start.Paragraph, left, ignored) ||
            !GetCellBounds(LastTouchedParagraph(range), ignored, right))
            continue;
        const TPooledFragment cells = SelectColumn(table->Range, 0, left, right, rowCount - 1);
        for (int32_t c = 0; c < cells->Count(); ++c) {
            if (!IsEmptyRange(cells->Item(c)))
                column->Insert(column->Count(), cells->Item(c));
        }
    }
    JoinRangesAtParagraphBoundaries(*this, *column);
    if (!IsCaretOnly(*column) && column->Equals(*split))
        return tsColumns;

    if (IsWholeCellsSelection(*Selection)) {
        const int32_t start = Selection->Item(0).Start.Paragraph;
        const int32_t row = table->RowOf(start);
        if (row >= 0 && SameCell(*this, start, LastTouchedParagraph(Selection->Last())) &&
            table->Rows[static_cast<size_t>(row)].CellCount() == 1)
            return tsRows;
    }
    return tsCells;
}
