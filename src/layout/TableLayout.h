#pragma once

#include <cstdint>
#include <span>

class TBox;
class TCellBox;
class TDoc;
class TTableBox;
struct TFlowState;
struct TTableInfo;
struct TTableRow;

// The table branch of FlowIntoBox: lays out the part of the table at the flow's range
// start that fits into box (a table box of cell boxes, one per cell and row, and a
// row-end box per row). Returns whether the flow goes on with the paragraph after the
// table: true when the table was finished here (the range start then lies after it),
// false when the flow must stop (nothing fitted, or the table continues in the next
// box; the range start is then in the row to continue with).
bool LayoutTablePart(TBox* box, TFlowState& state);

// Refits the rows to width when a row's neighbours, fitted width or change mark
// differ from the last time, and then resolves the borders shared by neighbouring
// cells into the cell records' resolved widths and the row separators.
void PrepareTableBorders(TDoc& doc, std::span<TTableRow* const> rows, int32_t width);

enum class TStrictCompleteness
{
    No,  // every cell must be complete
    Yes, // cells merged into later rows are left out
};
// Whether the contents of the cells end in their boxes; complete cells get the
// complete flag.
bool RowCellsComplete(std::span<TCellBox* const> cells, TStrictCompleteness strict);

// Gives the cells of one row their common bottom (no less than the row's height asks
// for) and arranges their contents by their vertical alignment.
void EqualizeRowBottoms(TTableBox* table, std::span<TCellBox* const> cells);

// The table's extent in twips as its row records give it: from the smallest row left
// edge to the largest right edge of a row's last cell (the left edge when no row has a
// cell).
struct TTableExtent
{
    int64_t Left { 0 };
    int64_t Right { 0 };
};
TTableExtent TableRowExtent(const TTableInfo& info);

// Moves the table part by its alignment and computes its cell area.
void AlignTablePart(TTableBox* table);
