#pragma once

#include <cstdint>

class TLine;

// The space above the line, layout pixels: the paragraph's applied space before on its
// first line (on its second when the first is a lone column or page break), nothing
// on other lines and on a line that starts with a section, column or page break. A
// list label's line takes the space of its owner's line while it is painted as the
// label.
int32_t LineSpaceBeforePixels(const TLine& line);

// The room the line takes on the device at the zoom, vertical pixels: its height, or
// the distance to the next line of its box when that is larger (the space before the
// next paragraph); at least 1.
int32_t LineHeightPixels(const TLine& line);
