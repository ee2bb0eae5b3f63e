#pragma once

#include <cstdint>
#include <optional>
#include <span>

struct TBorder;
struct TTableRow;

enum class TKeepRowWidths
{
    No, // a relative preferred width of the first row rescales the table
    Yes,
};

// Fits the rows of one table to the available width: rows with unplaced cells get
// equal cells over the width; unless widths are kept, a relative preferred width of
// the first row scales every row that has one about the leftmost edge; every row
// then records the width it was fitted for. Null rows are skipped.
void FitTableRowWidths(std::span<TTableRow* const> rows, int32_t width, TKeepRowWidths keep);

// Which of two borders meeting at a cell edge is drawn: 1 a, -1 b, 0 a tie. A defined
// style beats an undefined one; of the same style the wider wins, then the one
// without the flag (when both flags are given and differ), then the higher colour,
// automatic lowest; of different styles a wins only as a single line.
int32_t CompareBorders(const TBorder& a, const TBorder& b, std::optional<bool> flagA = {},
                       std::optional<bool> flagB = {});
