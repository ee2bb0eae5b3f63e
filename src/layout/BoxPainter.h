#pragma once

#include <cstdint>

class TBox;
class TCompoundFragment;
class TDeviceContext;
class TPage;

// Gives the box and everything under it their pixel rectangles and insets at the
// document's current zoom (and a table box its handles, a cell its border widths).
void UpdateBoxPixelRects(TBox* box);
// The same for a page's tree unless it already has them at the document's current zoom:
// an edit rebuilds only the pages it reaches, and the others keep their pixels.
void UpdatePagePixelRects(TPage* page);

// Paints a box tree (a page, normally) whose top-left corner is at (x, y) in view
// pixels. With a fragment, only the lines that meet its ranges (and three lines on
// each side) are painted again, and their rectangles collected in the document's
// fragment region.
void PaintBoxTree(TBox* box, TDeviceContext& dc, int32_t x, int32_t y,
                  const TCompoundFragment* fragment);
