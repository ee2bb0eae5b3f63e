#pragma once

#include "model/TableRow.h"

#include <cstdint>

class TDeviceContext;
class TTableBox;

// One stretch of a table's border line in pixels relative to the table box: the
// borders of all cells of a table box are cut into such stretches, so that where two
// cells share an edge only the border that takes precedence is drawn.
struct TBorderSegment
{
    enum : uint8_t
    {
        Horizontal = 0,
        Vertical = 1,
    };

    uint8_t Orientation { Horizontal };
    TBorder Border;
    int32_t Next { -1 };      // the next segment of the same line by start; -1 none
    int32_t Coordinate { 0 }; // y of a horizontal line, x of a vertical one
    int32_t Start { 0 };
    int32_t End { 0 }; // exclusive
};

// The order in which segments are drawn, the weaker first: the precedence of borders,
// with a horizontal segment stronger than a vertical one of the same style and width.
// Unlike the precedence of two borders on one edge, this is a total order, so that
// sorting by it is well defined: borders of two different styles that are both not
// single rank by their style number.
int32_t CompareBorderEntries(const TBorderSegment& a, const TBorderSegment& b);

// Paints the borders of the table box at (x, y) in view pixels: the cell borders by
// precedence, gridlines of edges without a border when they are shown.
void PaintTableBorders(TTableBox* table, TDeviceContext& dc, int32_t x, int32_t y);
