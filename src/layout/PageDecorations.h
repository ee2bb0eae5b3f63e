#pragma once

#include <cstdint>
#include <string>

class TDeviceContext;
class TDoc;
class TPage;

// What the document window shows around and on a page beside its text: margin
// borders, the frames and labels of the header and footer being edited, and the
// handles of the table under the mouse with the guides of a border being dragged.
// Each paints the page at (x, y) in view pixels.

// Dotted lines along the margins of the text area (view option "MarginBorders").
void PaintMarginBorders(TPage* page, TDeviceContext& dc, int32_t x, int32_t y);
// The dotted frames of the page's header and footer areas and their labels.
void PaintHeaderFooterFrames(TPage* page, TDeviceContext& dc, int32_t x, int32_t y);
// The move and resize handles of the table under the mouse, or the guide of a table
// border being dragged.
void PaintTableHandles(TPage* page, TDeviceContext& dc, int32_t x, int32_t y);

// The labels of the page's header (footer) while headers and footers are edited:
// which of them it is, and whether it comes from an earlier section.
struct THeaderFooterLabels
{
    std::string Title; // "Odd Page Header", "Section 2 Footer"...
    bool SameAsPrevious { false };
};
THeaderFooterLabels GetHeaderFooterLabels(TPage& page, bool footer);
// The pixel height (negative: of the characters) of the labels' font: 8 points, 7 at
// zooms of 50 % and below, at the screen's resolution whatever the zoom.
int32_t HeaderFooterLabelFontHeight(const TDoc& doc);
