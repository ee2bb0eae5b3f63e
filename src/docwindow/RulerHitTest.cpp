/*
 * Answers which ruler part lies under a pixel point and converts between twips and marker pixels.
 * HitTest dispatches to a horizontal or vertical routine that fills a TRulerHit with a code.
 * Grabbable parts also get a grab offset (point minus the part's reference edge or centre), and
 * column gaps and tab stops also get an index. In the horizontal ruler later checks overwrite
 * earlier ones: cell borders override margin and text codes, column gaps override cell borders,
 * and an indent marker or else a tab stop overrides all of them.
 */
#include "docwindow/Ruler.h"

#include "docwindow/RulerTabs.h"
#include "layout/CaretKeys.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"

#include <algorithm>

// What lies under a point of a ruler, and the shared arithmetic of the markers' places
// that hit testing, dragging and the hints all use.

namespace {

// Half-open test: the left and top edges are inside and the right and bottom edges are not, so
// adjacent rectangles never both hold a point.
bool Holds(const TPixelRect& rect, TPixelPoint point)
{
    return point.X >= rect.Left && point.X < rect.Right && point.Y >= rect.Top &&
           point.Y < rect.Bottom;
}

// A marker of the width centred on x.
TPixelRect CentredOn(int32_t x, int32_t width, int32_t top, int32_t bottom)
{
    // For an odd width the extra pixel lands right of x, e.g. x=100 and width=7 give the span 97
    // to 104.
    return { x - width / 2, top, x - width / 2 + width, bottom };
}

bool IsMixed(int32_t value)
{
    // RulerNoValue in the common format marks an attribute on which the selected paragraphs
    // disagree.
    return value == RulerNoValue;
}

} // namespace

// --- Conversions and marker places ----------------------------------------------------

bool TRuler::IsPageView() const
{
    // Every view other than draft counts as page view, and only there can margins and column gaps
    // be hit.
    return !Document().IsDraftView();
}

uint8_t TRuler::EditedHeaderFooterKind() const
{
    // 0 when no header or footer is edited, 1 for a header, 2 for a footer.
    if (!State.EditedHeaderFooter)
        return 0;
    return EditingFooter() ? 2 : 1;
}

const TParFormat& TRuler::LeftIndentFormat() const
{
    const TParFormat& common = State.ParFormat;
    // If either the first or the left indent has no common value, both come from the first
    // paragraph, so the first-line and left markers always come from one format.
    const bool mixed =
        IsMixed(common[TParAttr::FirstIndent]) || IsMixed(common[TParAttr::LeftIndent]);
    return mixed ? State.FirstParFormat : common;
}

const TParFormat& TRuler::RightIndentFormat() const
{
    return IsMixed(State.ParFormat[TParAttr::RightIndent]) ? State.FirstParFormat
                                                            : State.ParFormat;
}

int32_t TRuler::MarkerX(int32_t twips) const
{
    // Twips are counted from the cell's left offset, so inside a table cell the marker shifts by
    // that offset before conversion to pixels.
    return MarkerOrigin() + RulerPixels(State.CellLeftOffset + twips);
}

int32_t TRuler::RightMarkerX(int32_t rightIndent) const
{
    int32_t leftPx = 0, rightPx = 0, width = 0;
    GetColumnOffsets(leftPx, rightPx, width);
    // Measured inward from the text area's right edge, past the column's right offset in pixels
    // and then the cell's right offset plus the indent.
    return TextArea.Right - rightPx - RulerPixels(State.CellRightOffset + rightIndent);
}

int32_t TRuler::ColumnPosition(int32_t x) const
{
    // Maps a pixel x back to twips relative to the cell's left offset, the opposite direction to
    // MarkerX.
    return RulerTwips(x - MarkerOrigin()) - State.CellLeftOffset;
}

int32_t TRuler::ColumnWidthTwips() const
{
    int32_t leftPx = 0, rightPx = 0, width = 0;
    GetColumnOffsets(leftPx, rightPx, width);
    return width;
}

int32_t TRuler::Snap(int32_t value, int32_t candidate, uint8_t keys)
{
    // Holding Alt bypasses the grid; otherwise SnapToGrid is told not to check Alt again, since
    // that was done here.
    if (keys & skAlt)
        return value;
    return SnapToGrid(value, candidate, {}, TCheckAltKey::No);
}

// --- Hit testing ----------------------------------------------------------------------

TRulerHit TRuler::HitTest(TPixelPoint point) const
{
    TRulerHit hit;
    if (Vertical)
        HitVertical(point, hit);
    else
        HitHorizontal(point, hit);
    return hit;
}

void TRuler::HitHorizontal(TPixelPoint point, TRulerHit& hit) const
{
    const int32_t corner = RulerCornerSize();
    // The corner square at the ruler's origin, RulerCornerSize pixels on each side, holds the tab
    // selector.
    if (Holds({ 0, 0, corner, corner }, point)) {
        hit.Code = rhTabSelector;
        return;
    }
    const bool pageView = IsPageView();
    const int32_t strip = RulerMetrics().MarginBorderStrip;
    if (Holds(LeftMarginArea, point)) {
        // In draft view, margin areas and border strips hit nothing.
        hit.Code = pageView ? rhLeftMarginArea : rhNothing;
    } else if (Holds(RightMarginArea, point)) {
        hit.Code = pageView ? rhRightMarginArea : rhNothing;
    } else {
        // This code may be replaced by the text-area or strip checks right after it.
        if (Holds(OverTextArea, point))
            hit.Code = rhOverTextArea;
        // The border strips lie just outside the text area, MarginBorderStrip pixels wide. A grab
        // offset is negative on the left strip and zero or more on the right one.
        const TPixelRect leftStrip { TextArea.Left - strip, TextArea.Top, TextArea.Left,
                                     TextArea.Bottom };
        const TPixelRect rightStrip { TextArea.Right, TextArea.Top, TextArea.Right + strip,
                                      TextArea.Bottom };
        if (Holds(TextArea, point)) {
            hit.Code = rhTextArea;
        } else if (Holds(leftStrip, point)) {
            hit.Code = pageView ? rhLeftMarginBorder : rhNothing;
            hit.GrabOffset = point.X - TextArea.Left;
        } else if (Holds(rightStrip, point)) {
            hit.Code = pageView ? rhRightMarginBorder : rhNothing;
            hit.GrabOffset = point.X - TextArea.Right;
        }
    }
    // Scanned from the last rectangle down, so on overlap the highest index wins.
    for (int32_t i = MaxRulerCellBorders - 1; i >= 0; --i) {
        if (Holds(MarkerRects[static_cast<size_t>(i)], point)) {
            hit.Code = rhCellBorder;
            break;
        }
    }
    if (pageView && State.SectionFormat.ColumnCount >= 2)
        HitColumnGaps(point, hit);
    // With only row marks shown, indents and tab stops cannot be hit.
    if (State.RowMarksOnly)
        return;
    if (!HitIndentMarkers(point, hit))
        HitTabStops(point, hit);
}

bool TRuler::HitColumnGaps(TPixelPoint point, TRulerHit& hit) const
{
    const TRulerMetrics& metrics = RulerMetrics();
    const int32_t edge = metrics.ColumnEdgeStrip;
    // At most MaxTextColumns columns are tested, and n columns have n-1 gaps.
    const int32_t count = std::min(State.SectionFormat.ColumnCount, MaxTextColumns);
    for (int32_t i = 0; i + 1 < count; ++i) {
        const TPixelRect gapRect = ColumnGapRect(i);
        const int32_t gapLeft = gapRect.Left;
        const int32_t gapRight = gapRect.Right;
        // Each gap is widened by ColumnEdgeStrip on both sides. The widened parts grab the
        // adjacent column edges and the inside grabs the gap itself.
        const TPixelRect gap { gapLeft - edge, TextArea.Top, gapRight + edge, TextArea.Bottom };
        if (!Holds(gap, point))
            continue;
        hit.Column = i;
        if (point.X < gapLeft) {
            hit.Code = rhColumnRightEdge;
            hit.GrabOffset = point.X - gapLeft;
        } else if (point.X >= gapRight) {
            hit.Code = rhNextColumnLeftEdge;
            hit.GrabOffset = point.X - gapRight;
        } else {
            hit.Code = rhColumnGap;
            // The resize grip exists only with unequal widths. It is ColumnGapGrip+2 pixels wide
            // about the gap centre and leaves out the edge strip at the top and bottom.
            if (!State.SectionFormat.EqualWidths) {
                const int32_t centre = (gapLeft + gapRight) / 2;
                const TPixelRect grip = CentredOn(centre, metrics.ColumnGapGrip + 2,
                                                  gap.Top + edge, gap.Bottom - edge);
                if (Holds(grip, point)) {
                    hit.Code = rhColumnGapGrip;
                    hit.GrabOffset = point.X - centre;
                }
            }
        }
        // The first gap that holds the point decides, and later gaps are not tested.
        return true;
    }
    return false;
}

bool TRuler::HitIndentMarkers(TPixelPoint point, TRulerHit& hit) const
{
    const TRulerMetrics& metrics = RulerMetrics();
    const int32_t width = metrics.IndentMarkerWidth;
    const int32_t bandBottom = PageBand.Bottom;
    // Left and right triangles cover the last IndentTriangleHeight-2 pixels above the band's
    // bottom; the left box hangs below the band.
    const int32_t triangleTop = bandBottom - metrics.IndentTriangleHeight + 2;
    const TParFormat& left = LeftIndentFormat();
    const int32_t firstX =
        MarkerX(left[TParAttr::LeftIndent] + left[TParAttr::FirstIndent]);
    const int32_t leftX = MarkerX(left[TParAttr::LeftIndent]);
    const int32_t rightX = RightMarkerX(RightIndentFormat()[TParAttr::RightIndent]);
    struct TMarker
    {
        TRulerHitCode Code;
        int32_t X;
        int32_t Top;
        int32_t Bottom;
    };
    // Where rectangles overlap, the earlier entry wins, so the first-line marker is preferred over
    // the left one.
    const TMarker markers[] {
        { rhFirstLineIndent, firstX, metrics.FirstLineMarkerTop,
          metrics.FirstLineMarkerTop + metrics.IndentTriangleHeight },
        { rhLeftIndent, leftX, triangleTop, bandBottom },
        { rhLeftAndFirstIndent, leftX, bandBottom, bandBottom + metrics.LeftIndentBoxHeight },
        { rhRightIndent, rightX, triangleTop, bandBottom },
    };
    for (const TMarker& marker : markers) {
        if (Holds(CentredOn(marker.X, width, marker.Top, marker.Bottom), point)) {
            hit.Code = marker.Code;
            hit.GrabOffset = point.X - marker.X;
            return true;
        }
    }
    return false;
}

bool TRuler::HitTabStops(TPixelPoint point, TRulerHit& hit) const
{
    const std::vector<TRulerTabStop> stops = RulerTabStops(State.ParFormat[TParAttr::TabTable]);
    const auto& glyphs = RulerMetrics().TabGlyphs;
    for (size_t i = 0; i < stops.size(); ++i) {
        // An alignment beyond the glyph table is clamped to the last glyph, so every stop has a
        // shape to hit.
        const size_t alignment =
            std::clamp<size_t>(static_cast<size_t>(stops[i].Alignment), 0, glyphs.size() - 1);
        const TRulerMetrics::TTabGlyph& glyph = glyphs[alignment];
        // HotSpot is the glyph pixel that sits on the stop position, so the rectangle starts that
        // far to its left. GrabOffset is therefore measured from the rectangle's left edge, not
        // from the stop.
        const int32_t left = MarkerX(stops[i].Position) - glyph.HotSpot;
        const TPixelRect rect { left, PageBand.Bottom - glyph.Height, left + glyph.Width,
                                PageBand.Bottom };
        if (Holds(rect, point)) {
            hit.Code = rhTabStop;
            hit.Tab = static_cast<int32_t>(i);
            hit.GrabOffset = point.X - left;
            return true;
        }
    }
    return false;
}

void TRuler::HitVertical(TPixelPoint point, TRulerHit& hit) const
{
    // The margins cannot be dragged while white space is hidden outside print preview.
    if (State.OptionBit != 0 && State.PrintPreview == 0)
        return;
    const int32_t strip = RulerMetrics().MarginBorderStrip;
    const TPixelRect above { TextArea.Left, TextArea.Top - strip, TextArea.Right, TextArea.Top };
    const TPixelRect below { TextArea.Left, TextArea.Bottom, TextArea.Right,
                             TextArea.Bottom + strip };
    // Margin rectangles are tested before the text area, and the strips just above and below it
    // last. The top strip gives a negative grab offset and the bottom strip one of zero or more.
    if (Holds(MarkerRects[TopMarginRect], point)) {
        hit.Code = rhTopMarginArea;
    } else if (Holds(MarkerRects[BottomMarginRect], point)) {
        hit.Code = rhBottomMarginArea;
    } else if (Holds(TextArea, point)) {
        hit.Code = rhTextArea;
    } else if (Holds(above, point)) {
        hit.Code = rhTopMarginBorder;
        hit.GrabOffset = point.Y - TextArea.Top;
    } else if (Holds(below, point)) {
        hit.Code = rhBottomMarginBorder;
        hit.GrabOffset = point.Y - TextArea.Bottom;
    }
}
