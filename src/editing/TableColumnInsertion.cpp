/*
 * Adds columns to a table by changing each row's cell paragraphs and its row record together.
 * InsertColumnAtBoundary works from a horizontal position x: each row gets a new cell at a
 * matching boundary, a wider cell where x falls inside one, or is moved right when it starts right
 * of x. InsertColumns works from the selection: new cells go beside the selected cells of the
 * first selected row, in every row with a boundary at the same place. Both functions handle rows
 * from the table's last to its first and collect the new records in one request, applied at the
 * end by a single FormatRows call. UsableCells decides which rows either of them may touch.
 */
#include "editing/RowFormatRequest.h"
#include "editing/TableDefaults.h"
#include "editing/TableInsertionSteps.h"
#include "editing/TableQueries.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/TableCache.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The cells of a row that both its paragraphs and its record hold, when the record is the
// document's own and every boundary is placed; 0 when the row cannot be changed.
int32_t UsableCells(const TDoc& doc, const TTableRowSpan& span)
{
    // A row is refused when it has no row end, when its id is not positive, or when the document's
    // record for that id is a different object from the one this span points to.
    const TTableRow& row = *span.Row;
    if (!span.HasRowEnd || row.Id <= 0 || doc.TableRowById(row.Id) != span.Row)
        return 0;
    // Only the cells that both the paragraphs and the record have are counted, so later index
    // lookups stay inside both.
    const int32_t cells = std::min(span.CellCount(), row.CellsInUse());
    // Widths come from subtracting boundaries, so a single unplaced boundary makes the whole row
    // unusable.
    for (int32_t i = 0; i < cells; ++i) {
        if (row.Cells[static_cast<size_t>(i)].Right == NotSet)
            return 0;
    }
    return cells;
}

int32_t CellWidth(const TTableRow& row, int32_t cell)
{
    return row.Cells[static_cast<size_t>(cell)].Right - CellLeftEdge(row, cell);
}

// Inserts count empty cells at index of the row (paragraphs and record), copies of the
// model cell, each width wide, the cells after them moved right. The record goes into the
// request.
void InsertCellsInRow(TDoc& doc, const TTableRowSpan& span, const TTableRow& base, int32_t cells,
                      int32_t index, int32_t model, int32_t count, int32_t width,
                      TRowFormatRequest& request)
{
    // When index equals cells, the new cells are being added after the last cell, so LastParagraph
    // is used as the place to put them.
    const int32_t at =
        index < cells ? span.CellStarts[static_cast<size_t>(index)] : span.LastParagraph;
    const int32_t modelLast = span.CellLast(model);
    // The new paragraphs take the formats found at the end of the model cell's last paragraph.
    InsertEmptyCells(doc, at, count, CellFormatsOf(doc, modelLast, TFormatsAt::End));

    TTableRow row = base;
    // The left edge is read before the loop below moves any cells; the cells before index keep
    // their places.
    const int32_t left = CellLeftEdge(row, index);
    // Cells are copied from the right end backwards so that none is overwritten before it has
    // moved. For example, with cells 3, index 1, count 2 and width 500, cell 2 goes to slot 4 and
    // cell 1 to slot 3, each with Right plus 1000. The record must have room for cells + count
    // cells.
    for (int32_t i = cells - 1; i >= index; --i) {
        TTableCell& moved = row.Cells[static_cast<size_t>(i + count)];
        moved = row.Cells[static_cast<size_t>(i)];
        moved.Right += count * width;
    }
    TTableCell copy = base.Cells[static_cast<size_t>(model)];
    // Each new cell copies the model cell and is given its own right edge. With left 1000 and
    // width 500, the edges are 1500 and then 2000.
    for (int32_t i = 0; i < count; ++i) {
        TTableCell& cell = row.Cells[static_cast<size_t>(index + i)];
        cell = copy;
        cell.Right = left + (i + 1) * width;
    }
    row.CellCount = cells + count;
    // The record is only queued here; the caller applies every queued row at once.
    request.RowIds.push_back(row.Id);
    request.Contents.push_back(row);
}

// The smallest width a cell keeps when a new column takes its room from the selection.
constexpr int32_t MinShrunkCellWidth = 180;

// With whole columns or the whole table selected, a new column at one of their boundaries
// takes its room from the selected cells, so that the table keeps its width.
struct TShrink
{
    int32_t First { 0 }; // the selected cells of every row
    int32_t Last { 0 };
    int32_t Width { 0 }; // of the new column
};

// A shrink is planned only when whole columns or the whole table are selected, x lies on a
// boundary of the selected cells, every shrunk cell stays at least MinShrunkCellWidth wide, and
// every other row lines up with the first row over those cells.
std::optional<TShrink> ShrinkPlan(TDoc& doc, const TTableInfo& table, int32_t x)
{
    const uint8_t kind = doc.GetTableSelectionKind();
    if (!doc.HasSelection() || (kind != tsColumns && kind != tsWholeTable))
        return std::nullopt;
    const TTableRowSpan& top = table.Rows.front();
    const int32_t cells = UsableCells(doc, top);
    if (cells == 0)
        return std::nullopt;
    TPooledFragment selected = doc.SplitAtRowMarks(*doc.Selection);
    doc.MergeCellFragments(*selected);
    // INT32_MAX and -1 mean that no cell has been found yet; if Last is still negative below,
    // nothing in the top row was selected.
    TShrink shrink { INT32_MAX, -1, 0 };
    for (int32_t i = 0; i < selected->Count(); ++i) {
        const int32_t paragraph = selected->Item(i).Start.Paragraph;
        // Only selections in the top row are counted; the other rows are checked later by
        // comparing their boundaries.
        if (table.RowOf(paragraph) != 0)
            continue;
        // The cell is the last one whose start paragraph is at or before the paragraph. With
        // CellStarts {10, 12, 15} and paragraph 13, upper_bound points at 15, which gives cell 1.
        const auto found =
            std::upper_bound(top.CellStarts.begin(), top.CellStarts.end(), paragraph);
        const auto cell = static_cast<int32_t>(found - top.CellStarts.begin()) - 1;
        if (cell < 0 || cell >= cells)
            continue;
        shrink.First = std::min(shrink.First, cell);
        shrink.Last = std::max(shrink.Last, cell);
    }
    if (shrink.Last < 0)
        return std::nullopt;
    const TTableRow& row = *top.Row;
    const int32_t count = shrink.Last - shrink.First + 1;
    int32_t narrowest = INT32_MAX;
    // The row's left edge counts as a boundary as well.
    bool atBoundary = NearlyEqual(x, row.Left);
    for (int32_t i = shrink.First; i <= shrink.Last; ++i) {
        narrowest = std::min(narrowest, CellWidth(row, i));
        atBoundary = atBoundary || NearlyEqual(x, row.Cells[static_cast<size_t>(i)].Right);
    }
    // For example, with count 2 and narrowest 300, 2*300/3 = 200 passes; with narrowest 250 the
    // result is 166 and the shrink is dropped. The 64-bit product keeps count*narrowest from
    // overflowing.
    if (!atBoundary || static_cast<int64_t>(count) * narrowest / (count + 1) < MinShrunkCellWidth)
        return std::nullopt;
    for (size_t r = 1; r < table.Rows.size(); ++r) {
        if (UsableCells(doc, table.Rows[r]) <= shrink.Last ||
            !CellBoundariesMatch(row, shrink.First, shrink.Last, *table.Rows[r].Row, shrink.First,
                                 shrink.Last))
            return std::nullopt;
    }
    const int32_t total =
        row.Cells[static_cast<size_t>(shrink.Last)].Right - CellLeftEdge(row, shrink.First);
    // The width is rounded down by integer division. Three cells of 1000 each give a total of 3000
    // and a new width of 750.
    shrink.Width = total / (count + 1);
    return shrink;
}

// The row with the shrink's cells narrowed to count / (count + 1) of their widths and the
// cells after them moved left by what they gave up.
TTableRow Narrowed(const TTableRow& row, int32_t cells, const TShrink& shrink)
{
    // shift adds up what each shrunk cell gives up, and each cell from First on moves left by the
    // running total. A cell 1000 wide with count 3 keeps 750 and gives up 250. Cells after Last
    // keep their widths; cells before First are not touched.
    TTableRow narrowed = row;
    const int32_t count = shrink.Last - shrink.First + 1;
    int32_t shift = 0;
    for (int32_t i = shrink.First; i < cells; ++i) {
        if (i <= shrink.Last) {
            const int32_t width = CellWidth(row, i);
            shift +=
                width - static_cast<int32_t>(static_cast<int64_t>(width) * count / (count + 1));
        }
        narrowed.Cells[static_cast<size_t>(i)].Right =
            row.Cells[static_cast<size_t>(i)].Right - shift;
    }
    return narrowed;
}

} // namespace

// Each usable row gets a plan. Insert applies when x is at the row's left edge or at a cell's
// right boundary, Widen when x lies strictly inside a cell, and Move when the row starts right of
// x. A row stays at None when x lies right of all its cells.
void InsertColumnAtBoundary(TDoc& doc, int32_t tableParagraph, int32_t x)
{
    const std::shared_ptr<const TTableInfo> table = doc.GetTableInfo(tableParagraph);
    if (!table)
        return;
    enum class TChange
    {
        None,
        Move,
        Insert,
        Widen,
    };
    struct TPlan
    {
        TChange Change { TChange::None };
        int32_t Cell { 0 }; // Insert: the cell left of x (0 at the left edge); Widen: the cell
        int32_t Cells { 0 };
    };
    std::vector<TPlan> plans(table->Rows.size());
    int32_t width = INT32_MAX;
    bool full = false;
    for (size_t r = 0; r < table->Rows.size(); ++r) {
        const TTableRow& row = *table->Rows[r].Row;
        TPlan& plan = plans[r];
        plan.Cells = UsableCells(doc, table->Rows[r]);
        if (plan.Cells == 0)
            continue;
        if (NearlyEqual(x, row.Left)) {
            plan = { TChange::Insert, 0, plan.Cells };
        } else if (row.Left > x) {
            plan.Change = TChange::Move;
            continue;
        } else {
            // The loop stops at the first cell that matches, so a boundary at cell i's right wins
            // over any later cell.
            for (int32_t i = 0; i < plan.Cells && plan.Change == TChange::None; ++i) {
                const int32_t right = row.Cells[static_cast<size_t>(i)].Right;
                if (NearlyEqual(right, x))
                    plan = { TChange::Insert, i, plan.Cells };
                else if (CellLeftEdge(row, i) < x && x < right)
                    plan = { TChange::Widen, i, plan.Cells };
            }
        }
        if (plan.Change == TChange::Insert) {
            // The new column is as wide as the narrowest cell next to an insert point. At the left
            // edge plan.Cell is 0, so that cell is the one right of x.
            width = std::min(width, CellWidth(row, plan.Cell));
            full = full || plan.Cells >= MaxTableCells;
        }
    }
    if (full) {
        ShowColumnLimitMessage();
        return;
    }
    const std::optional<TShrink> shrink = ShrinkPlan(doc, *table, x);
    if (shrink)
        width = shrink->Width;
    // When no row inserts and there is no shrink, the first row's last usable cell gives the
    // width; if that row is unusable the width is 0 and nothing changes.
    if (width == INT32_MAX) {
        const TTableRow& first = *table->Rows.front().Row;
        const int32_t cells = plans.front().Cells;
        width = cells > 0 ? CellWidth(first, cells - 1) : 0;
    }
    if (width <= 0)
        return;

    TRowFormatRequest request;
    request.TableParagraph = table->Range.Start.Paragraph;
    int32_t caret = -1;
    // Going from the last row upward means new paragraphs in a row never shift the cached
    // paragraph numbers of the rows above it, which are still to be handled.
    for (size_t r = table->Rows.size(); r-- > 0;) {
        const TTableRowSpan& span = table->Rows[r];
        const TPlan& plan = plans[r];
        if (plan.Change == TChange::None)
            continue;
        if (plan.Change == TChange::Insert) {
            const bool atLeftEdge = NearlyEqual(x, span.Row->Left);
            const int32_t index = atLeftEdge ? 0 : plan.Cell + 1;
            // With a shrink, the selected cells are narrowed in the base record before the new
            // cell goes in, so the table keeps its width.
            const TTableRow base = shrink ? Narrowed(*span.Row, plan.Cells, *shrink) : *span.Row;
            InsertCellsInRow(doc, span, base, plan.Cells, index, plan.Cell, 1, width, request);
            // Since rows are handled from the bottom up, the caret ends at the new cell's start in
            // the topmost row that inserts.
            caret = index < plan.Cells ? span.CellStarts[static_cast<size_t>(index)]
                                       : span.LastParagraph;
            continue;
        }
        TTableRow row = *span.Row;
        // Move shifts the row's left edge and every boundary by the width. Widen grows the cell x
        // falls in and pushes the cells after it right.
        if (plan.Change == TChange::Move)
            row.Left += width;
        for (int32_t i = plan.Change == TChange::Move ? 0 : plan.Cell; i < plan.Cells; ++i)
            row.Cells[static_cast<size_t>(i)].Right += width;
        request.RowIds.push_back(row.Id);
        request.Contents.push_back(row);
    }
    if (request.RowIds.empty())
        return;
    doc.FormatRows(request);
    if (caret >= 0)
        doc.GetPostActions().Caret = { caret, 0 };
    doc.GetPostActions().Selection->Clear();
}

// left nonzero puts new cells before the leftmost selected cell, otherwise after the rightmost. A
// rowFragment limits the change to that one row. checkOnly only reports whether there is room and
// changes nothing.
bool TDoc::InsertColumns(uint8_t left, TCompoundFragment* rowFragment, bool checkOnly)
{
    const TCompoundFragment* set =
        rowFragment ? rowFragment : (HasSelection() ? Selection.get() : nullptr);
    if (set && IsCaretOnly(*set))
        set = nullptr; // a caret stands for its own cell
    const TTextPosition start =
        set ? set->Item(0).Start : (rowFragment ? rowFragment->Item(0).Start : Caret);
    if (start.Paragraph < 0 || start.Paragraph >= ParCount())
        return false;
    const std::shared_ptr<const TTableInfo> table = GetTableInfo(start.Paragraph);
    if (!table)
        return false;
    const int32_t firstRow = table->RowOf(start.Paragraph);
    if (firstRow < 0)
        return false;
    TPooledFragment cells { NewFragment() };
    // With row marks selected, cells are appended at each row's end, at the first row's last right
    // boundary.
    bool rowMarks = IsRowMarkPar(start.Paragraph);
    if (set) {
        cells = SplitAtRowMarks(*set);
        rowMarks = rowMarks || IsCaretOnly(*cells);
        if (!rowMarks)
            MergeCellFragments(*cells);
    }
    // The selected cells of the first selected row.
    const TTableRowSpan& first = table->Rows[static_cast<size_t>(firstRow)];
    int32_t leftmost = INT32_MAX;
    int32_t rightmost = -1;
    // Maps a paragraph to its cell in the first selected row. Paragraphs before the first cell
    // start, or at or after the row's last paragraph, are ignored.
    const auto noteCell = [&](int32_t paragraph) {
        const auto found =
            std::upper_bound(first.CellStarts.begin(), first.CellStarts.end(), paragraph);
        if (found == first.CellStarts.begin() || paragraph >= first.LastParagraph)
            return;
        const auto cell = static_cast<int32_t>(found - first.CellStarts.begin()) - 1;
        leftmost = std::min(leftmost, cell);
        rightmost = std::max(rightmost, cell);
    };
    if (set && !rowMarks) {
        for (int32_t i = 0; i < cells->Count(); ++i)
            noteCell(cells->Item(i).Start.Paragraph);
    } else if (!rowMarks) {
        noteCell(start.Paragraph);
    }
    const TTableRow& firstRecord = *first.Row;
    const int32_t firstCells = std::min(first.CellCount(), firstRecord.CellsInUse());
    if (!rowMarks && rightmost < 0)
        return false;
    const bool wholeCells = set && !rowMarks && IsWholeCellsSelection(*set);
    // Whole selected cells insert as many columns as they span; for example, leftmost 1 and
    // rightmost 3 give 3. Every other case inserts 1.
    const int32_t count = rowMarks || !wholeCells ? 1 : std::max(1, rightmost - leftmost + 1);
    int32_t x = 0;
    if (rowMarks)
        x = firstCells > 0 ? firstRecord.Cells[static_cast<size_t>(firstCells - 1)].Right : 0;
    else if (left)
        x = CellLeftEdge(firstRecord, leftmost);
    else
        x = firstRecord.Cells[static_cast<size_t>(rightmost)].Right;

    // Where each row takes the new cells, and how wide they are.
    const size_t rowFrom = rowFragment ? static_cast<size_t>(firstRow) : 0;
    const size_t rowTo = rowFragment ? static_cast<size_t>(firstRow) + 1 : table->Rows.size();
    std::vector<int32_t> indexes(table->Rows.size(), -1);
    std::vector<int32_t> usable(table->Rows.size(), 0);
    int32_t width = INT32_MAX;
    bool full = false;
    for (size_t r = rowFrom; r < rowTo; ++r) {
        const TTableRow& row = *table->Rows[r].Row;
        const int32_t n = UsableCells(*this, table->Rows[r]);
        usable[r] = n;
        if (n == 0)
            continue;
        int32_t index = -1;
        // Each row takes the cells at the end for row marks, before the cell whose left edge
        // matches x, or after the cell whose right edge matches x. Rows without such a boundary
        // stay at -1 and are skipped.
        if (rowMarks) {
            index = n;
        } else if (left) {
            for (int32_t i = 0; i < n && index < 0; ++i) {
                if (NearlyEqual(CellLeftEdge(row, i), x))
                    index = i;
            }
        } else {
            for (int32_t i = 0; i < n && index < 0; ++i) {
                if (NearlyEqual(row.Cells[static_cast<size_t>(i)].Right, x))
                    index = i + 1;
            }
        }
        if (index < 0)
            continue;
        indexes[r] = index;
        // The neighbouring cell that sets the width is left of the insert point for row marks or
        // right insertion, and the cell at index for left insertion.
        const int32_t beside = rowMarks || !left ? index - 1 : index;
        if (beside >= 0 && beside < n)
            width = std::min(width, CellWidth(row, beside));
        full = full || n + count > MaxTableCells;
    }
    if (full) {
        // A check-only call fails quietly so that its caller can decide whether to show the
        // message.
        if (!checkOnly)
            ShowColumnLimitMessage();
        return false;
    }
    if (checkOnly)
        return true;
    // When no row gave a width, the first row's last usable cell is used instead.
    if (width == INT32_MAX || width <= 0) {
        const int32_t n = UsableCells(*this, first);
        width = n > 0 ? CellWidth(firstRecord, n - 1) : 0;
    }
    if (width <= 0)
        return true;

    TRowFormatRequest request;
    request.TableParagraph = table->Range.Start.Paragraph;
    for (size_t r = rowTo; r-- > rowFrom;) {
        const int32_t index = indexes[r];
        if (index < 0)
            continue;
        const int32_t n = usable[r];
        // The model is the cell left of the new ones when inserting right or at the row's end;
        // otherwise it is the cell at index. For example, left insertion at index 2 of 4 copies
        // cell 2, and right insertion at index 3 copies cell 2.
        const int32_t model = rowMarks || !left || index >= n ? std::max(0, index - 1) : index;
        InsertCellsInRow(*this, table->Rows[r], *table->Rows[r].Row, n, index, model, count, width,
                         request);
    }
    if (request.RowIds.empty())
        return true;
    FormatRows(request);
    FixUpTable(table->Range.Start.Paragraph);
    GetPostActions().Selection->Clear();
    return true;
}

bool TDoc::CanInsertColumn(int32_t paragraph)
{
    if (paragraph < 0 || paragraph >= ParCount())
        return false;
    const std::shared_ptr<const TTableInfo> table = GetTableInfo(paragraph);
    if (!table)
        return false;
    for (const TTableRowSpan& span : table->Rows) {
        // A row counts as full when either its paragraphs or its record already hold MaxTableCells
        // cells.
        if (std::max(span.CellCount(), span.Row->CellsInUse()) >= MaxTableCells) {
            ShowColumnLimitMessage();
            return false;
        }
    }
    return true;
}
