#pragma once

#include <cstdint>
#include <vector>

struct TTableRow;

// What the pages show of one table row (TDoc::MeasureTableRows), in twips.
struct TRowMeasure
{
    int32_t Total { 0 };   // the row's tallest cell box, summed over its pieces
    int32_t Content { 0 }; // the row's tallest cell content, summed over its pieces
    int32_t Pieces { 0 };  // the pages (or columns) the row shows on
};

// New contents of row in which cells first..last (last -1: the row's last cell) share
// the width from first's left edge to last's right boundary equally; last keeps its
// boundary. Cells out of the row, or unplaced boundaries, leave contents as row.
void DistributeCellWidths(const TTableRow& row, int32_t first, int32_t last, TTableRow& contents);

// Boundaries a few twips off a column of the table are meant to be on it: a border
// dragged by the mouse or typed in another unit lands near, not on, the line it meets.
// The left edge and every placed boundary move to the last of positions (the table's
// column positions) within 3 twips.
void SnapToColumns(TTableRow& contents, const std::vector<int32_t>& positions);
