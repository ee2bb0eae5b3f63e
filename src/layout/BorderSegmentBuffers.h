#pragma once

#include "layout/TableBorderPainter.h"

#include <cstdint>
#include <vector>

// Where the segments of one border line start.
struct TBorderLineHead
{
    uint8_t Orientation { 0 };
    int32_t Coordinate { 0 };
    int32_t First { -1 };
};

// The segments of one table box, chained per line. Kept between calls (each document
// has one set in its layout state), so that painting a table allocates nothing once the
// lists have grown.
struct TBorderSegmentBuffers
{
    std::vector<TBorderSegment> Segments;
    std::vector<TBorderLineHead> Heads;
    std::vector<TBorderSegment*> Sorted;
};
