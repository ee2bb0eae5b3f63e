#pragma once

#include "platform/Region.h"

#include <cstdint>

class TBitmap;

// The part of a picture that is not plain background, with a margin of 5 background
// pixels kept around it (a preview trims a page picture to its text this way). Edges
// move inwards while the row or column 5 pixels inside them is all background; a row is
// tested from column 0 to (right - 10), a column from row 5 to (bottom - 5). The near
// edges stop 5 pixels before the far ones, the far edges 10 pixels after the near ones,
// so an all-background picture gives the 5 x 5 square at its bottom right corner.
// The background is given as 0x00BBGGRR.
TPixelRect GetBitmapContentRect(const TBitmap& bitmap, uint32_t background);
