#pragma once

#include "model/TableRow.h"

#include <vector>

// A row from its left edge and its cells' right edges, twips.
inline TTableRow MakeRow(int32_t left, const std::vector<int32_t>& rights)
{
    TTableRow row;
    row.Left = left;
    row.CellCount = static_cast<int32_t>(rights.size());
    for (size_t i = 0; i < rights.size(); ++i)
        row.Cells[i].Right = rights[i];
    return row;
}

// The row's left edge, then its cells' right edges.
inline std::vector<int32_t> Bounds(const TTableRow& row)
{
    std::vector<int32_t> bounds { row.Left };
    for (int32_t i = 0; i < row.CellsInUse(); ++i)
        bounds.push_back(row.Cells[static_cast<size_t>(i)].Right);
    return bounds;
}
