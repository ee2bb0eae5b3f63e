#pragma once

#include <cstdint>

class TDeviceContext;
class TLine;

// Paints one laid-out line with its left edge at x and its top at y (device pixels):
// its list label, highlight and field shading, its share of the selection (collected
// in the document's selection region, not drawn), its text runs with their fonts,
// colours and effects, its objects, formatting marks, underlines and spelling marks.
// With the document's direct-output flag set (printer, preview image) everything
// that belongs to the screen only is left out. The line's box must have its pixel
// rectangles (UpdateBoxPixelRects).
void PaintLine(TLine& line, TDeviceContext& dc, int32_t x, int32_t y);
