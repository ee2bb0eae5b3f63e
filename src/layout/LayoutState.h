#pragma once

#include "layout/BorderSegmentBuffers.h"
#include "layout/Hyphenation.h"
#include "layout/LinePaintState.h"
#include "layout/MeasuringState.h"
#include "layout/ZoomScratch.h"

#include <array>
#include <cstdint>
#include <vector>

// A list label is painted from inside its owner's line; deeper nesting never happens.
inline constexpr int32_t MaxPaintDepth = 2;

// What one document's layout works with from one call to the next: the measuring and
// hyphenation state of the line being built, and the buffers that the zoom pass, line
// painting and table borders reuse so that they allocate nothing once grown.
// Every document has its own (TDoc::LayoutState), so documents lay out in turn without
// disturbing one another.
struct TLayoutState
{
    TMeasuringState Measuring;
    THyphenationState Hyphenation;
    TZoomScratch Zoom;
    // One set of paint buffers per nesting level, and the level of the line being painted.
    std::array<TLinePaintScratch, MaxPaintDepth> PaintScratch;
    int32_t PaintDepth { 0 };
    TBorderSegmentBuffers BorderSegments;
    // Lines and stream items that placing text on pages has looked at, over the
    // document's life. Each is looked at a few times however long its paragraph is, so
    // that pagination takes time in proportion to the text; tests watch that count.
    uint64_t PlacementSteps { 0 };
};
