/*
 * Works out which part of a table a selection covers, and reshapes selection sets around the
 * table's structure. SplitAtRowMarks cuts ranges around row-mark paragraphs; MergeCellFragments
 * and the helpers below widen or join the pieces into whole cells. GetTableSelectionKind,
 * GetSelectedCells, SelectedTableRows and GetSelectedCellBlock build on these to classify the
 * selection, list its cells or rows, or find a rectangular block of whole cells. SelectColumn
 * gathers the cells whose edges fall within a horizontal band. New fragments start with one zeroed
 * range, which these functions delete once a real range has been added.
 */
#include "editing/TableQueries.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/TableCache.h"
#include "model/TableRow.h"

#include <algorithm>
#include <vector>

namespace {

// Used as both edges of a row-end paragraph, so such a paragraph can be tested against a band like
// a cell.
inline constexpr int32_t PastLastCell = 0x3FFFFFFF; // the bounds of a row end

// Rows are not always aligned to the twip: a cell belongs to the column x..y when one
// of its edges lies inside it, or it spans it (a wide merged cell), allowing for
// boundaries a few twips off.
bool CellInColumn(int32_t left, int32_t right, int32_t x, int32_t y)
{
    // A row end matches a band that starts at PastLastCell itself.
    if (left == PastLastCell && x == PastLastCell)
        return true;
    // The three tests are a left edge inside x..y, a right edge inside x..y, and a cell reaching
    // past both sides of the band. Each compares through the sign of SignificantDifference.
    const auto d = SignificantDifference;
    return (d(left, x) >= 0 && d(left, y) < 0) || (d(right, x) > 0 && d(right, y) <= 0) ||
           (d(left, x) < 0 && d(right, y) > 0);
}

} // namespace

// Collects one range per cell of the table whose edges fall in the band left..right. All rows are
// scanned when firstRow is NotSet; otherwise only rows firstRow..lastRow are.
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
        // The cell loop is bounded by both the cells found in the paragraphs and the cells the row
        // record uses.
        const int32_t cells = std::min(span.CellCount(), span.Row->CellsInUse());
        for (int32_t cell = 0; cell < cells; ++cell) {
            if (!CellInColumn(CellLeftEdge(*span.Row, cell),
                              span.Row->Cells[static_cast<size_t>(cell)].Right, left, right))
                continue;
            const int32_t last = span.CellLast(cell);
            TTextRange range;
            // A cell's range runs from the start of its first paragraph to the end of its last
            // one.
            MakeRange(span.CellStarts[static_cast<size_t>(cell)], 0, last, Par(last)->Length(),
                      range);
            block->Insert(block->Count(), range);
        }
        // The row-end paragraph joins the set only for a band that matches PastLastCell.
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
    // If no cell matched, the result still holds only its zeroed range.
    return block;
}

TPooledFragment TDoc::SplitAtRowMarks(const TCompoundFragment& set)
{
    // Produces the input ranges cut around every row-mark paragraph, so no piece contains a row
    // mark.
    TPooledFragment pieces(NewFragment());
    const auto add = [&](const TTextPosition& start, const TTextPosition& end) {
        // Empty or reversed pieces are dropped. For example, a range starting on a mark gives
        // nothing before that mark.
        if (ComparePositions(start, end) < 0)
            pieces->Insert(pieces->Count(), { start, end });
    };
    for (int32_t i = 0; i < set.Count(); ++i) {
        const TTextRange& range = set.Item(i);
        TTextPosition start = range.Start;
        // Paragraph indexes are clamped to the document, so a range reaching past the last
        // paragraph is still handled.
        const int32_t last = std::min(range.End.Paragraph, ParCount() - 1);
        for (int32_t p = std::max(range.Start.Paragraph, 0); p <= last; ++p) {
            if (!IsRowMarkPar(p))
                continue;
            // The piece before the mark ends with the row's last cell.
            TTextPosition beforeMark;
            // When the piece began before the mark, it ends at the end of the paragraph before it.
            // When it began on the mark paragraph, the mark's start is not after the piece's
            // start, so add drops it.
            if (p > 0 && start.Paragraph < p)
                MakePosition(p - 1, Par(p - 1)->Length(), beforeMark);
            else
                MakePosition(p, 0, beforeMark);
            add(start, ComparePositions(beforeMark, range.End) < 0 ? beforeMark : range.End);
            // The next piece resumes at the start of the paragraph after the mark.
            MakePosition(p + 1, 0, start);
        }
        add(start, range.End);
    }
    // The zeroed first range is removed only when some piece was added.
    if (pieces->Count() > 1)
        pieces->Delete(0);
    pieces->Normalize();
    return pieces;
}

namespace {

bool EndsParagraph(const TDoc& doc, const TTextPosition& position)
{
    // A position past the paragraph's length also counts; paragraph indexes outside the document
    // give false.
    return position.Paragraph >= 0 && position.Paragraph < doc.ParCount() &&
           position.Offset >= doc.Par(position.Paragraph)->Length();
}

bool SameCell(TDoc& doc, int32_t a, int32_t b)
{
    TTextRange cellA;
    TTextRange cellB;
    // Two paragraphs share a cell when both are in cells and those cells begin at the same
    // paragraph.
    return doc.GetCellRange(a, cellA) && doc.GetCellRange(b, cellB) &&
           cellA.Start.Paragraph == cellB.Start.Paragraph;
}

} // namespace

int32_t CellLeftEdge(const TTableRow& row, int32_t cell)
{
    // No range check is made, so cell must be a valid index of row.
    return cell == 0 ? row.Left : row.Cells[static_cast<size_t>(cell - 1)].Right;
}

int32_t LastTouchedParagraph(const TTextRange& range)
{
    // A range ending at offset 0 of a later paragraph touches nothing of that paragraph. So
    // (3,0)–(5,0) gives 4, while (5,0)–(5,0) gives 5.
    if (range.End.Offset <= 0 && range.End.Paragraph > range.Start.Paragraph)
        return range.End.Paragraph - 1;
    return range.End.Paragraph;
}

TTextRange RowCellsRange(const TDoc& doc, const TTableRowSpan& span)
{
    TTextRange range;
    // A row without cells gives a default-constructed range.
    if (span.CellCount() == 0)
        return range;
    const int32_t last = span.CellLast(span.CellCount() - 1);
    // The range covers the row's cells and stops before its row-end paragraph.
    MakeRange(span.FirstParagraph, 0, last, doc.Par(last)->Length(), range);
    return range;
}

void JoinRangesAtParagraphBoundaries(const TDoc& doc, TCompoundFragment& set)
{
    set.Normalize();
    // The set is compacted in place: kept indexes the range that following ranges may join. For
    // example, (4,0)–(4,end) followed by (5,0)–(6,x) becomes (4,0)–(6,x).
    int32_t kept = 0;
    for (int32_t i = 1; i < set.Count(); ++i) {
        const TTextRange next = set.Item(i);
        TTextRange& current = set.Item(kept);
        if (EndsParagraph(doc, current.End) && next.Start.Offset == 0 &&
            next.Start.Paragraph == current.End.Paragraph + 1) {
            current.End = next.End;
            continue;
        }
        // A range that does not continue the current one is moved down to the next kept slot.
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
        // Ranges ending on a row mark, or outside any cell, are not extended.
        if (doc.IsRowMarkPar(last) || !doc.GetCellRange(last, cell))
            continue;
        // With fromCellEndOnly set, only ranges reaching their last cell's end are extended.
        if (fromCellEndOnly && ComparePositions(range.End, cell.End) < 0)
            continue;
        bool extended = false;
        TTextRange next;
        // Walks right one cell at a time while the next cell is merged away, stopping at the row
        // mark.
        while (doc.GetNthCellRange(cell.Start.Paragraph, 1, next) &&
               !doc.IsRowMarkPar(next.Start.Paragraph) &&
               doc.IsCellMergedAway(next.Start.Paragraph)) {
            cell = next;
            extended = true;
        }
        // The end only ever moves forward.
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
        // The joined range ends at the later of the two ends.
        if (ComparePositions(range.End, previous.End) > 0)
            previous.End = range.End;
        set.Delete(i);
    }
    // The second pass replaces each range with whole cells, from its start cell up to the cell
    // holding its last touched paragraph. Row-mark cells are left out.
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
            // The walk also ends when no next cell exists.
            if (cell.End.Paragraph >= last || !GetNthCellRange(cell.Start.Paragraph, 1, next))
                break;
            cell = next;
        }
    }
    set.Clear();
    // When nothing was collected, the set is left as Clear made it.
    if (cells.empty())
        return;
    set.SetCount(static_cast<int32_t>(cells.size()));
    for (size_t i = 0; i < cells.size(); ++i)
        set.Item(static_cast<int32_t>(i)) = cells[i];
    set.Normalize();
}

std::shared_ptr<const TTableInfo> SelectionTable(TDoc& doc)
{
    // Only the start of the first selected range, or the caret's paragraph, decides which table is
    // used.
    return doc.GetTableInfo(doc.HasSelection() ? doc.Selection->Item(0).Start.Paragraph
                                               : doc.Caret.Paragraph);
}

std::vector<int32_t> SelectedTableRows(TDoc& doc)
{
    // Returns row indexes sorted and without repeats; paragraphs outside the table, which give -1,
    // are removed.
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
    // Anything not within one table counts as plain cells.
    if (!IsWithinOneTable())
        return tsCells;
    const bool selected = HasSelection();
    const int32_t anchor = selected ? Selection->Item(0).Start.Paragraph : Caret.Paragraph;
    const auto table = GetTableInfo(anchor);
    if (!table)
        return tsCells;
    const auto rowCount = static_cast<int32_t>(table->Rows.size());
    // Without a selection, a caret in a one-cell row counts as a row, or as the whole table when
    // that is its only row.
    if (!selected) {
        const int32_t row = table->RowOf(Caret.Paragraph);
        if (row < 0 || table->Rows[static_cast<size_t>(row)].CellCount() != 1)
            return tsCells;
        return rowCount > 1 ? tsRows : tsWholeTable;
    }

    TPooledFragment split = SplitAtRowMarks(*Selection);
    if (IsCaretOnly(*split)) // row marks only, one range per row
        return Selection->Count() == rowCount ? tsWholeTable : tsRows;
    // Merged-away cells after a range's last cell are added first, so cells that look whole on
    // screen compare as whole.
    ExtendOverMergedAwayCells(*this, *split, true);
    // However the cells were picked, a run of whole cells counts as one range.
    JoinRangesAtParagraphBoundaries(*this, *split);

    std::vector<int32_t> rows;
    bool wholeRows = true;
    for (int32_t i = 0; i < split->Count() && wholeRows; ++i) {
        const TTextRange& range = split->Item(i);
        const int32_t row = table->RowOf(range.Start.Paragraph);
        // Each joined range must equal its row's full cell range; the loop stops at the first
        // range that does not.
        wholeRows = row >= 0 &&
                    RangesEqual(range, RowCellsRange(*this, table->Rows[static_cast<size_t>(row)]));
        rows.push_back(row);
    }
    if (wholeRows) {
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        // Repeated rows are removed before the count is compared with the table's row count.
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
        // The band runs from the left bound of the range's first cell to the right bound of the
        // cell holding its last touched paragraph.
        if (!GetCellBounds(range.Start.Paragraph, left, ignored) ||
            !GetCellBounds(LastTouchedParagraph(range), ignored, right))
            continue;
        const TPooledFragment cells = SelectColumn(table->Range, 0, left, right, rowCount - 1);
        for (int32_t c = 0; c < cells->Count(); ++c) {
            // Empty ranges, such as the zeroed first range of a new fragment, are not copied.
            if (!IsEmptyRange(cells->Item(c)))
                column->Insert(column->Count(), cells->Item(c));
        }
    }
    JoinRangesAtParagraphBoundaries(*this, *column);
    // Columns count only when the column built over all rows, joined the same way, equals the
    // selection's pieces exactly.
    if (!IsCaretOnly(*column) && column->Equals(*split))
        return tsColumns;

    // A selection filling the single cell of a one-cell row counts as a row.
    if (IsWholeCellsSelection(*Selection)) {
        const int32_t start = Selection->Item(0).Start.Paragraph;
        const int32_t row = table->RowOf(start);
        if (row >= 0 && SameCell(*this, start, LastTouchedParagraph(Selection->Last())) &&
            table->Rows[static_cast<size_t>(row)].CellCount() == 1)
            return tsRows;
    }
    return tsCells;
}

std::vector<int32_t> TDoc::GetSelectedCells()
{
    // Returns the first paragraph of each selected cell, sorted and without repeats.
    std::vector<int32_t> cells;
    TTextRange cell;
    if (!HasSelection()) {
        // A caret on a row mark selects no cell.
        if (!IsRowMarkPar(Caret.Paragraph) && GetCellRange(Caret.Paragraph, cell))
            cells.push_back(cell.Start.Paragraph);
        return cells;
    }
    TPooledFragment pieces = SplitAtRowMarks(*Selection);
    for (int32_t i = 0; i < pieces->Count(); ++i) {
        const TTextRange& range = pieces->Item(i);
        if (IsEmptyRange(range) || !GetCellRange(range.Start.Paragraph, cell))
            continue;
        const int32_t last = LastTouchedParagraph(range);
        for (;;) {
            // Reaching the row mark ends the walk, so a piece never lists cells of the next row.
            if (IsRowMarkPar(cell.Start.Paragraph))
                break;
            cells.push_back(cell.Start.Paragraph);
            TTextRange next;
            if (cell.End.Paragraph >= last || !GetNthCellRange(cell.Start.Paragraph, 1, next))
                break;
            cell = next;
        }
    }
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

namespace {

// One range of a cell block: its row within the table and its first and last cell.
struct TBlockRange
{
    // -1 in Row marks a range that is not whole cells of one row.
    int32_t Row { -1 };
    int32_t FirstCell { -1 };
    int32_t LastCell { -1 };
};

// The row and cells a range of whole cells covers; Row -1 when it is not exactly whole
// cells of one row of the table.
TBlockRange WholeCellsOf(TDoc& doc, const TTableInfo& table, const TTextRange& range)
{
    TBlockRange block;
    TTextRange first;
    TTextRange last;
    const int32_t lastParagraph = LastTouchedParagraph(range);
    // The range must start exactly at a cell's start and end exactly at a cell's end, and its last
    // paragraph must not be a row mark.
    if (!doc.GetCellRange(range.Start.Paragraph, first) || !doc.GetCellRange(lastParagraph, last) ||
        ComparePositions(first.Start, range.Start) != 0 ||
        ComparePositions(last.End, range.End) != 0 || doc.IsRowMarkPar(lastParagraph))
        return block;
    const int32_t row = table.RowOf(range.Start.Paragraph);
    // Both ends must lie in the same row of the table.
    if (row < 0 || row != table.RowOf(lastParagraph))
        return block;
    block.Row = row;
    block.FirstCell = doc.GetCellIndex(range.Start.Paragraph);
    block.LastCell = doc.GetCellIndex(lastParagraph);
    return block;
}

TTextRange CellsRange(const TDoc& doc, const TTableRowSpan& span, int32_t first, int32_t last)
{
    TTextRange range;
    // No bounds check is made; first and last must be valid cells of span.
    const int32_t end = span.CellLast(last);
    MakeRange(span.CellStarts[static_cast<size_t>(first)], 0, end, doc.Par(end)->Length(), range);
    return range;
}

} // namespace

TPooledFragment TDoc::GetSelectedCellBlock(TTextRange& tableRange)
{
    // Returns one range per row covering a rectangular block of whole cells, and sets tableRange.
    // Otherwise it returns this fresh fragment and leaves tableRange untouched.
    TPooledFragment empty(NewFragment());
    if (!HasSelection())
        return empty;
    TPooledFragment pieces = SplitAtRowMarks(*Selection);
    if (IsCaretOnly(*pieces))
        return empty;
    const auto table = GetTableInfo(pieces->Item(0).Start.Paragraph);
    if (!table)
        return empty;

    std::vector<TBlockRange> ranges;
    for (int32_t i = 0; i < pieces->Count(); ++i) {
        const TBlockRange range = WholeCellsOf(*this, *table, pieces->Item(i));
        // One piece that is not whole cells of one row means there is no block.
        if (range.Row < 0)
            return empty;
        // Cells merged away between two ranges of a row belong to the block.
        if (!ranges.empty() && ranges.back().Row == range.Row) {
            const TTableRow& row = *table->Rows[static_cast<size_t>(range.Row)].Row;
            int32_t c = ranges.back().LastCell + 1;
            // Merge continuations between two ranges are bridged. For example, cells 0..1 and 3..3
            // with cell 2 merged away become 0..3.
            while (c < range.FirstCell && row.Cells[static_cast<size_t>(c)].IsMergeContinuation())
                ++c;
            if (c == range.FirstCell) {
                ranges.back().LastCell = range.LastCell;
                continue;
            }
        }
        ranges.push_back(range);
    }

    // This is decided before covered cells are added, so a single merged cell spanning rows alone
    // is not a block.
    bool severalCells = false;
    for (const TBlockRange& range : ranges)
        severalCells = severalCells || range.LastCell > range.FirstCell;
    // A merged cell brings the cells it covers in the rows below.
    bool followed = false;
    std::vector<TBlockRange> covered;
    for (const TBlockRange& range : ranges) {
        const TTableRow& row = *table->Rows[static_cast<size_t>(range.Row)].Row;
        for (int32_t c = range.FirstCell; c <= range.LastCell; ++c) {
            if (row.Cells[static_cast<size_t>(c)].MergeStart == 0)
                continue;
            const int32_t right = row.Cells[static_cast<size_t>(c)].Right;
            for (size_t below = static_cast<size_t>(range.Row) + 1; below < table->Rows.size();
                 ++below) {
                const TTableRowSpan& span = table->Rows[below];
                // The cell below is found by the merging cell's right boundary. Walking stops at
                // the first row whose cell there does not continue the merge.
                const int32_t cell = CellAtBoundary(*span.Row, right);
                if (cell < 0 || cell >= span.CellCount() ||
                    !span.Row->Cells[static_cast<size_t>(cell)].IsMergeContinuation())
                    break;
                covered.push_back({ static_cast<int32_t>(below), cell, cell });
                followed = true;
            }
        }
    }
    // Per row, the covered cells join the row's range when they touch it.
    for (const TBlockRange& cell : covered) {
        auto same = std::find_if(ranges.begin(), ranges.end(),
                                 [&](const TBlockRange& r) { return r.Row == cell.Row; });
        if (same == ranges.end()) {
            ranges.push_back(cell);
            continue;
        }
        // The row's range becomes the smallest span holding both itself and the covered cell.
        same->FirstCell = std::min(same->FirstCell, cell.FirstCell);
        same->LastCell = std::max(same->LastCell, cell.LastCell);
    }
    // Covered rows were appended at the end, so sorting restores row order.
    std::sort(ranges.begin(), ranges.end(),
              [](const TBlockRange& a, const TBlockRange& b) { return a.Row < b.Row; });

    if (!severalCells)
        return empty;
    // The rows must be consecutive; a gap means no block.
    for (size_t i = 1; i < ranges.size(); ++i) {
        if (ranges[i].Row != ranges[i - 1].Row + 1)
            return empty;
    }
    const TBlockRange& first = ranges.front();
    const TTableRow& firstRow = *table->Rows[static_cast<size_t>(first.Row)].Row;
    // The first row may not start with cells merged away from above.
    for (int32_t c = first.FirstCell; c <= first.LastCell; ++c) {
        if (firstRow.Cells[static_cast<size_t>(c)].IsMergeContinuation())
            return empty;
    }
    // When merges brought in cells, each row must match the first row's cell boundaries, as
    // checked by CellBoundariesMatch.
    if (followed) {
        for (size_t i = 1; i < ranges.size(); ++i) {
            const TTableRow& row = *table->Rows[static_cast<size_t>(ranges[i].Row)].Row;
            if (!CellBoundariesMatch(firstRow, first.FirstCell, first.LastCell, row,
                                     ranges[i].FirstCell, ranges[i].LastCell))
                return empty;
        }
    }

    TPooledFragment block(NewFragment());
    // The block is sized to one range per row, and each slot is filled with that row's cells from
    // first to last.
    block->SetCount(static_cast<int32_t>(ranges.size()));
    for (size_t i = 0; i < ranges.size(); ++i) {
        const TTableRowSpan& span = table->Rows[static_cast<size_t>(ranges[i].Row)];
        block->Item(static_cast<int32_t>(i)) =
            CellsRange(*this, span, ranges[i].FirstCell, ranges[i].LastCell);
    }
    tableRange = table->Range;
    return block;
}
