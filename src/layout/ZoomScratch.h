#pragma once

#include "layout/Line.h"

#include <cstdint>
#include <vector>

// Buffers of the zoom pass, which measures one line at a time.
struct TZoomScratch
{
    TLine Spare;                       // lends its boundary buffer to the line being measured
    std::vector<int32_t> Measured;     // widths at the zoom, device pixels
    std::vector<int32_t> LayoutWidths; // layout units
    std::vector<uint8_t> Widened;
};
