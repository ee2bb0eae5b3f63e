#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <vector>

// A cell of the row copies of one table: the row's index within the table and the cell's
// within its row.
struct TCellRef
{
    int32_t Row { 0 };
    int32_t Cell { 0 };

    auto operator<=>(const TCellRef&) const = default;
};

// Cells in table order (row by row, left to right), each once.
using TCellSet = std::vector<TCellRef>;

// Puts a set in table order and drops the cells it holds twice.
inline void NormaliseCellSet(TCellSet& cells)
{
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
}
