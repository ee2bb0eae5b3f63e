/*
 * Copies the table-row and cell properties a format brush picked up onto the rows and cells of a
 * target selection. The target is split into one range per cell and walked in order; each time the
 * walk reaches a new row, a copy of that row is added to a single TRowFormatRequest, and whole-row
 * picks also take the row-wide properties. Each cell then takes the next picked cell of the
 * matching picked row. One FormatRows call applies all rows at the end.
 */
#include "editing/FormatBrushRows.h"

#include "editing/RowFormatRequest.h"
#include "editing/TableQueries.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/FormatDescriptions.h"
#include "model/TableRow.h"

#include <algorithm>

namespace {

// The row-wide properties a pick of whole rows carries. The row moves as a whole to the
// picked left edge: moving the edge alone could leave the first cell without width.
void TakeRowProperties(TTableRow& row, const TTableRow& picked)
{
    row.KeepTogether = picked.KeepTogether;
    row.HeaderRow = picked.HeaderRow;
    row.Alignment = picked.Alignment;
    row.Padding = picked.Padding;
    // Worked example: picked.Left 720 and row.Left 360 give a shift of 360, so a cell edge at 2000
    // moves to 2360 and every cell keeps its width; unset edges stay unset.
    const int32_t shift = picked.Left - row.Left;
    row.Left = picked.Left;
    for (int32_t i = 0; i < row.CellsInUse(); ++i) {
        TTableCell& cell = row.Cells[static_cast<size_t>(i)];
        if (cell.Right != NotSet)
            cell.Right += shift;
    }
}

void TakeCellProperties(TTableCell& cell, const TTableCell& picked)
{
    cell.Padding = picked.Padding;
    cell.VertAlign = picked.VertAlign;
    cell.Borders = picked.Borders;
    cell.Shading = picked.Shading;
}

} // namespace

void ApplyBrushTableRows(TDoc& doc, const TCompoundFragment& target,
                         const TParFormatClipboard& brush)
{
    if (brush.PickedRows.empty() || !doc.IsWithinOneTable())
        return;
    const bool wholeRows =
        brush.PickedSelectionKind == tsRows || brush.PickedSelectionKind == tsWholeTable;
    // A pick of cells has nothing to apply to a target made only of row marks.
    if (!wholeRows && doc.IsOnRowMarksOnly())
        return;
    // One range per cell, however the cells were selected: each selected cell takes a
    // picked cell.
    TPooledFragment ranges = doc.SplitAtRowMarks(target);
    doc.MergeCellFragments(*ranges);
    TRowFormatRequest request;
    request.TableParagraph = target.Item(0).Start.Paragraph;
    const TTableRow* currentRow = nullptr;
    size_t pickedCell = 0;
    for (int32_t i = 0; i < ranges->Count(); ++i) {
        const int32_t paragraph = ranges->Item(i).Start.Paragraph;
        const TTableRow* row = doc.GetTableRow(paragraph);
        if (!row)
            continue;
        if (row != currentRow) {
            currentRow = row;
            pickedCell = 0;
            request.RowIds.push_back(row->Id);
            request.Contents.push_back(*row);
            // RowIds has just grown, so the size is at least 1. Target rows past the picked ones
            // reuse the last picked row: with 3 picked rows, the 5th target row takes index 2.
            const size_t index = std::min(request.RowIds.size(), brush.PickedRows.size()) - 1;
            if (wholeRows)
                TakeRowProperties(request.Contents.back(), brush.PickedRows[index]);
        }
        const TTableRow& picked =
            brush.PickedRows[std::min(request.RowIds.size(), brush.PickedRows.size()) - 1];
        TTableRow& contents = request.Contents.back();
        const int32_t cell = doc.GetCellIndex(paragraph);
        if (picked.CellsInUse() == 0 || cell < 0 || cell >= contents.CellsInUse())
            continue;
        // The count restarts for each row, and the last picked cell repeats for extra target
        // cells. CellsInUse() is known to be above zero here, so the minus one cannot wrap.
        const size_t from = std::min(pickedCell++, static_cast<size_t>(picked.CellsInUse()) - 1);
        // A merge continuation still uses up a picked cell, but its target cell keeps its own
        // properties.
        if (!picked.Cells[from].MergeContinuation)
            TakeCellProperties(contents.Cells[static_cast<size_t>(cell)], picked.Cells[from]);
    }
    if (!request.RowIds.empty())
        doc.FormatRows(request);
}
