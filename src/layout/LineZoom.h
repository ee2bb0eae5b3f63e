#pragma once

#include <cstdint>

class TDoc;
class TLine;

// The key of the zoom a line's zoom widths were measured at: horizontal zoom * 65536 +
// vertical zoom. A line whose TLine::LayoutKey differs is measured again before use.
int32_t DocLayoutKey(const TDoc& doc);

// The x of the left of position n of the line (n == Count: after the last one), layout
// pixels: the zoom widths taken back to 100 %, so that painting at the zoom and the
// layout meet. Measures the line first when its zoom widths are stale.
int32_t LineCharX(TLine& line, int32_t n);

// The position whose left boundary is nearest to x (layout pixels), the right-hand one
// when x lies halfway; Count right of every boundary, but never the position after the
// paragraph mark on the paragraph's last line.
int32_t LinePositionAtX(TLine& line, int32_t x);

// Positions From .. To - 1 of the line lie within a block selection between two x
// coordinates (device pixels at the zoom, in either order): those at least half inside.
struct TLinePositionRange
{
    int32_t From { 0 };
    int32_t To { 0 };

    bool operator==(const TLinePositionRange&) const = default;
};
TLinePositionRange LinePositionRangeForX(TLine& line, int32_t blockX1, int32_t blockX2);
