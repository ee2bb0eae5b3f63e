#pragma once

#include "model/TextPosition.h"
#include "platform/Region.h"

#include <cstdint>

class TDoc;
class TLine;

// Where lines and positions stand in the document view (device pixels at the zoom,
// relative to the view's origin), for the caret and for scrolling.

// The laid-out line that shows a located position; nullptr when the position's
// paragraph has no line in a box.
TLine* PlacedLineOfPosition(const TDoc& doc, const TTextPosition& position);

// The top left of the line's box content (its insets taken off).
TPixelPoint LineBoxOrigin(const TLine& line);
// The x of the left of position i of the line (i == Count: after its last one).
int32_t LineViewX(TLine& line, int32_t i);
// The line's top and the room it takes down to the next line.
int32_t LineViewTop(const TLine& line);

// The caret's top left for a located position, from the line's baseline and the caret
// font metrics the document holds; false when the position is not on a placed line.
bool CaretPointAt(const TDoc& doc, const TTextPosition& position, TPixelPoint& point);

// The part of the client area the document shows, in document view pixels.
TPixelRect VisibleViewArea(const TDoc& doc);
bool ContainsRect(const TPixelRect& outer, const TPixelRect& inner);
