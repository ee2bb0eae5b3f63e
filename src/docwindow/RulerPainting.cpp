/*
 * Paints a laid-out ruler onto a device context. TRuler::Draw builds a TRulerPainter, which takes
 * the ruler's state, the shared metrics, the palette colours and the column offsets once, and then
 * draws in order: backgrounds and scale, and for the horizontal ruler also cell borders, column
 * gaps, indent markers, tab stops, default tab marks and the corner tab selector. The painter
 * reads the rectangles LayOut made and writes each cell border's rectangle back into the ruler's
 * MarkerRects. Every run of scale marks goes through ForEachScaleMark, which caps their count and
 * stops at a twip limit and a pixel limit.
 */
#include "docwindow/Ruler.h"
#include "foundation/MulDiv.h"
#include "foundation/UiScale.h"
#include "foundation/Units.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/TabManager.h"
#include "platform/DeviceContext.h"
#include "platform/Fonts.h"
#include "platform/SystemColors.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Drawing a ruler: the scale, the margins, the cell borders and column gaps, the indent
// markers, the tab stops and default tab marks, and the tab selector in the corner.

namespace {

// Points become pixels in NumberFont: at 96 pixels per inch, 7 * 96 / 72 is about 9, passed as a
// negative height.
constexpr int32_t NumberPointSize = 7;
constexpr int32_t PointsPerInch = 72;
constexpr int32_t NormalWeight = 400;
// Upwards, for the numbers along the vertical ruler.
constexpr int32_t VerticalEscapement = 900;
// Hundredths of a unit in one whole unit: the numbers count whole units.
constexpr int64_t HundredthsPerUnit = 100;
// A scale never draws more marks than this, whatever the page's size.
constexpr int64_t MaxScaleMarks = 4096;
// The tab selector's box, before interface scaling.
constexpr int32_t SelectorBoxLeft = 3;
// Scaled first and halved afterwards (3 at the base scale, 7 at double scale), so the half pixel
// is not lost before scaling.
constexpr int32_t SelectorBoxTopTwice = 7;
constexpr int32_t SelectorBoxSize = 17;
// Column gap decorations: the bars stand this far inside the gap's ends.
constexpr int32_t GapBarInset = 3;
// The width of each glyph stroke; the hot spots set in ScaleRulerMetrics, with their "- 2", line
// up with strokes of this width.
constexpr int32_t StrokeWidth = 2;

// Seven colours come from the active palette and the two last ones, Edge and Light, from the
// system's button shadow and highlight.
struct TRulerColours
{
    int32_t Background;
    int32_t Margin;
    int32_t TextArea;
    int32_t Text;
    int32_t Tab;
    int32_t GreyedTab;
    int32_t PreviewTab;
    int32_t Edge;
    int32_t Light;
};

TRulerColours CurrentColours()
{
    const TColorPalette& palette = GetColorManager().ActivePalette();
    return { palette.Color(psRulerBackground),     palette.Color(psRulerMargin),
             palette.Color(psRulerCore),           palette.Color(psRulerText),
             palette.Color(psRulerTabPosition),    palette.Color(psRulerGrayedTabPosition),
             palette.Color(psRulerNewTabPosition), GetSystemColor(scButtonShadow),
             GetSystemColor(scButtonHighlight) };
}

// The number font, made on first use and kept: both rulers share it, the vertical one
// turns it through its context.
std::shared_ptr<TPlatformFont> NumberFont(int32_t pixelsPerInch)
{
    // The font is made once, with the pixels per inch of the first call; later calls get the same
    // font whatever they pass.
    static std::shared_ptr<TPlatformFont> font;
    if (!font) {
        TLogFont request;
        request.Height = -MulDiv(NumberPointSize, pixelsPerInch, PointsPerInch);
        request.Weight = NormalWeight;
        request.FaceName = "Arial";
        font = CreateFontIndirect(request);
    }
    return font;
}

void FillIfAny(TDeviceContext& dc, const TPixelRect& rect, int32_t colour)
{
    // An empty rectangle is skipped, such as a margin area that layout left empty.
    if (!rect.IsEmpty())
        dc.FillRect(rect, colour);
}

// Draws a tab glyph of the alignment with its hot spot at x and its bottom at bottom.
void DrawTabGlyph(TDeviceContext& dc, int32_t alignment, int32_t x, int32_t bottom, int32_t colour)
{
    const auto& glyphs = RulerMetrics().TabGlyphs;
    // The alignment is clamped to 0 through tsBar, so an out-of-range value still picks a glyph
    // that exists.
    const auto index = static_cast<size_t>(std::clamp(alignment, 0, static_cast<int32_t>(tsBar)));
    const TRulerMetrics::TTabGlyph& glyph = glyphs[index];
    // The glyph's box is placed so that its hot spot falls on x; its width, height and hot spot
    // come from the shared metrics.
    const int32_t left = x - glyph.HotSpot;
    const int32_t top = bottom - glyph.Height;
    const int32_t right = left + glyph.Width;
    const int32_t foot = bottom - StrokeWidth;
    const int32_t middle = left + (glyph.Width - StrokeWidth) / 2;
    // Left, right, centre and decimal glyphs draw one upright stroke (at the left, the right or
    // the middle) over a foot along the bottom. Any other index in range, the bar among them,
    // fills its whole box.
    switch (index) {
    case tsLeft:
        dc.FillRect({ left, top, left + StrokeWidth, bottom }, colour);
        dc.FillRect({ left, foot, right, bottom }, colour);
        break;
    case tsRight:
        dc.FillRect({ right - StrokeWidth, top, right, bottom }, colour);
        dc.FillRect({ left, foot, right, bottom }, colour);
        break;
    case tsCentre:
    case tsDecimal:
        dc.FillRect({ middle, top, middle + StrokeWidth, bottom }, colour);
        dc.FillRect({ left, foot, right, bottom }, colour);
        if (index == tsDecimal)
            dc.FillRect({ right - StrokeWidth, top + StrokeWidth / 2, right,
                          top + StrokeWidth / 2 + StrokeWidth },
                        colour);
        break;
    default:
        dc.FillRect({ left, top, left + glyph.Width, bottom }, colour);
    }
}

// An indent marker centred on x: the outline points, filled and framed.
void DrawMarkerShape(TDeviceContext& dc, const std::vector<TPixelPoint>& outline, bool greyed,
                     const TRulerColours& colours)
{
    TDeviceContext::TShapeStyle style;
    style.BrushColor = colours.Background;
    style.PenColor = greyed ? colours.GreyedTab : colours.Text;
    // The outline is passed as a span of one polygon and drawn with the background as brush and
    // the text or greyed colour as pen.
    dc.Polygons(std::span(&outline, 1), style);
    // The light edge on the upper left gives the marker its relief.
    if (!greyed && outline.size() >= 2) {
        // The highlight runs from the first outline point to the second, one pixel lower (and one
        // right at the start), so it lies just inside the frame.
        const TPixelPoint a { outline[0].X + 1, outline[0].Y + 1 };
        const TPixelPoint b { outline[1].X, outline[1].Y + 1 };
        dc.Polyline(std::vector<TPixelPoint> { a, b }, 1, colours.Light);
    }
}

// X positions in host pixels for the markers that Positions places; markers not asked for stay at
// 0.
struct TIndentPositions
{
    int32_t FirstLine;
    int32_t Left;
    int32_t Right;
};

// Draws each scale mark: for d = 1, 2... at hundredths d x step / divisor of the unit,
// while they stay within the limit (twips; inclusive or not) and the ruler's length.
template <typename TMark>
void ForEachScaleMark(int64_t step, int64_t divisor, uint8_t unit, int64_t limit, bool inclusive,
                      int32_t pixelLimit, const TRuler& ruler, TMark&& mark)
{
    // A step or divisor that is zero or negative draws nothing.
    if (step <= 0 || divisor <= 0)
        return;
    for (int64_t d = 1; d <= MaxScaleMarks; ++d) {
        // Hundredths grow by step / divisor per mark: a step of 100 with divisor 4 gives 25, 50,
        // 75 and so on. The product is kept in 64 bits, and anything past INT32_MAX stops the run.
        const int64_t hundredths = d * step / divisor;
        if (hundredths > INT32_MAX)
            return;
        const int32_t twips = UnitsToTwips(static_cast<int32_t>(hundredths), unit);
        // A mark exactly on the limit is drawn only when inclusive is true.
        if (inclusive ? twips > limit : twips >= limit)
            return;
        const int32_t pixels = ruler.RulerPixels(twips);
        // Pixels count from the origin, so the caller passes the room left between the origin and
        // the host's edge.
        if (pixels > pixelLimit)
            return;
        mark(d, pixels);
    }
}

} // namespace

namespace {

// The pieces of the drawing; each takes the ruler as laid out.
class TRulerPainter
{
public:
    TRulerPainter(TRuler& ruler, TDeviceContext& dc)
        : m_ruler(ruler), m_dc(dc), m_state(ruler.State), m_doc(ruler.Document()),
          m_metrics(RulerMetrics()), m_colours(CurrentColours())
    {
        // The column offsets and the origin are worked out once here; TabX, the markers and the
        // scale all measure from m_origin.
        ruler.GetColumnOffsets(m_leftPx, m_rightPx, m_columnWidth);
        m_origin = ruler.TextArea.Left + m_leftPx;
        m_bandTop = m_metrics.BandOffset;
        m_bandBottom = m_bandTop + m_metrics.BandHeight;
    }

    void Backgrounds(int32_t width, int32_t height);
    void Scale();
    void CellBorders();
    void ColumnGaps();
    void IndentMarkers();
    void TabStops();
    void DefaultTabMarks();
    void Corner(int32_t height);

private:
    int32_t Pixels(int32_t twips) const { return m_ruler.RulerPixels(twips); }
    void Number(int64_t value, int32_t position);
    void Tick(int32_t position, int32_t length);
    void HorizontalScale();
    void VerticalScale();
    void ScaleMarks(int32_t origin, int sign, int64_t limit, bool inclusive, int32_t pixelLimit);
    TIndentPositions Positions(const TParFormat& format, bool firstAndLeft, bool right) const;
    void Markers(const TIndentPositions& at, bool firstAndLeft, bool right, bool greyed);
    int32_t TabX(int32_t position) const
    {
        // Tab positions are relative to the cell's left offset, which is added before conversion.
        return m_origin + Pixels(m_state.CellLeftOffset + position);
    }

    TRuler& m_ruler;
    TDeviceContext& m_dc;
    const TRulerState& m_state;
    TDoc& m_doc;
    const TRulerMetrics& m_metrics;
    TRulerColours m_colours;
    int32_t m_leftPx { 0 };
    int32_t m_rightPx { 0 };
    int32_t m_columnWidth { 0 };
    int32_t m_origin { 0 };
    int32_t m_bandTop { 0 };
    int32_t m_bandBottom { 0 };
};

void TRulerPainter::Backgrounds(int32_t width, int32_t height)
{
    // The whole host is cleared first; the margin areas follow, then the text area last over them.
    m_dc.FillRect({ 0, 0, width, height }, m_colours.Background);
    if (m_ruler.Vertical) {
        // The vertical ruler's margins are the top and bottom marker rectangles; the horizontal
        // ruler fills its margins only in view mode 0.
        FillIfAny(m_dc, m_ruler.MarkerRects[TRuler::TopMarginRect], m_colours.Margin);
        FillIfAny(m_dc, m_ruler.MarkerRects[TRuler::BottomMarginRect], m_colours.Margin);
    } else if (m_doc.ViewMode == 0) {
        FillIfAny(m_dc, m_ruler.LeftMarginArea, m_colours.Margin);
        FillIfAny(m_dc, m_ruler.RightMarginArea, m_colours.Margin);
    }
    FillIfAny(m_dc, m_ruler.TextArea, m_colours.TextArea);
}

// The count of whole units, centred on the position along the ruler.
void TRulerPainter::Number(int64_t value, int32_t position)
{
    const std::string text = std::to_string(value);
    const TDeviceContext::TTextExtent extent = m_dc.GetTextExtent(text);
    if (m_ruler.Vertical) {
        // The vertical text is turned upright, so the band centres it with the text's height. It
        // starts half its width below the position, so its middle falls on the position.
        const int32_t x = m_metrics.BandOffset + (m_metrics.VerticalBandWidth - extent.Height) / 2;
        m_dc.TextOut(x, position + extent.Width / 2, text);
    } else {
        // Horizontal numbers are centred on the position, and across the band one pixel below the
        // middle.
        const int32_t y = m_bandTop + (m_metrics.BandHeight - extent.Height) / 2 + 1;
        m_dc.TextOut(position - extent.Width / 2, y, text);
    }
}

// A one-pixel line across the middle of the band.
void TRulerPainter::Tick(int32_t position, int32_t length)
{
    if (m_ruler.Vertical) {
        // The tick's length lies across the band and is centred in it; the tick is one pixel thick
        // along the ruler.
        const int32_t start = m_metrics.BandOffset + (m_metrics.VerticalBandWidth - length) / 2;
        m_dc.FillRect({ start, position, start + length, position + 1 }, m_colours.Text);
    } else {
        const int32_t start = m_bandTop + (m_metrics.BandHeight - length) / 2;
        m_dc.FillRect({ position, start, position + 1, start + length }, m_colours.Text);
    }
}

void TRulerPainter::Scale()
{
    std::shared_ptr<TPlatformFont> font = NumberFont(m_doc.BaseResolution);
    // Without a font no scale is drawn at all.
    if (!font)
        return;
    // The earlier font is kept and restored afterwards, and the escapement is put back to 0, so
    // later text on this context is neither turned nor in the number font.
    const std::shared_ptr<TPlatformFont> previous = m_dc.SelectFont(font);
    m_dc.SetTextColor(m_colours.Text);
    m_dc.SetTextEscapement(m_ruler.Vertical ? VerticalEscapement : 0);
    if (m_ruler.Vertical)
        VerticalScale();
    else
        HorizontalScale();
    m_dc.SetTextEscapement(0);
    m_dc.SelectFont(previous);
}

void TRulerPainter::HorizontalScale()
{
    const TPageParams& params = m_state.PageParams;
    const int32_t pageWidth = params[TPageParams::ppWidth];
    const int32_t leftMargin = params[TPageParams::ppLeftMargin];
    const int32_t rightMargin = params[TPageParams::ppRightMargin];
    // By default the scale runs over the page width less the left margin and less the column's
    // left offset converted back to twips. View mode 1 uses the text width and view mode 2 the
    // draft text width.
    int64_t extent = int64_t { pageWidth } - leftMargin - m_ruler.RulerTwips(m_leftPx);
    if (m_doc.ViewMode == 1) {
        extent = int64_t { pageWidth } - leftMargin - rightMargin;
    } else if (m_doc.ViewMode == 2) {
        int32_t draftLeft = 0;
        int32_t draftWidth = 0;
        m_doc.GetDraftTextArea(draftLeft, draftWidth);
        extent = draftWidth;
    }
    const int32_t length = m_ruler.Host().Width();
    // Rightwards from the origin, and in page view leftwards into the margin as well.
    ScaleMarks(m_origin, 1, extent, true, length - m_origin);
    if (m_doc.ViewMode == 0)
        ScaleMarks(m_origin, -1, int64_t { m_ruler.RulerTwips(m_leftPx) } + leftMargin, false,
                   m_origin);
}

void TRulerPainter::VerticalScale()
{
    const TPageParams& params = m_state.PageParams;
    const int32_t height = params[TPageParams::ppHeight];
    const int32_t topValue = m_ruler.VerticalScaleTop();
    // Same hidden white space test as LayOutVertical; the extent then comes from the page
    // rectangle's height less the shortening.
    const bool hidden = m_state.OptionBit != 0 && m_state.PrintPreview == 0;
    const int64_t extent = hidden ? int64_t { m_ruler.RulerTwips(m_state.PageRect.Height()) } -
                                        HiddenWhiteSpaceShortening
                                  : int64_t { height } - topValue;
    // The scale's zero is the top of the laid-out text area.
    const int32_t origin = m_ruler.TextArea.Top;
    // Downwards from the text's top, and upwards into the top margin unless it is hidden.
    ScaleMarks(origin, 1, extent, true, m_ruler.Host().Height() - origin);
    if (!hidden)
        ScaleMarks(origin, -1, topValue, false, origin);
}

// The numbers and ticks from the origin in one direction (sign), while the twips stay
// within the limit and the pixels within pixelLimit.
void TRulerPainter::ScaleMarks(int32_t origin, int sign, int64_t limit, bool inclusive,
                               int32_t pixelLimit)
{
    // Numbers are placed at each ScaleStep and labelled d * step / 100: a step of 200 gives 2, 4,
    // 6.
    const uint8_t unit = m_state.OptionByte;
    const int32_t step = m_ruler.ScaleStep;
    const int32_t subdivisions = m_ruler.Subdivisions;
    ForEachScaleMark(
        step, 1, unit, limit, inclusive, pixelLimit, m_ruler,
        [&](int64_t d, int32_t px) { Number(d * step / HundredthsPerUnit, origin + sign * px); });
    // With one subdivision or none, only the numbers are drawn.
    if (subdivisions <= 1)
        return;
    // Metric and inch scales mark their half steps longer.
    const bool longMiddle = unit == muCentimetres || unit == muInches || unit == muMillimetres;
    // The ticks step by ScaleStep / subdivisions, and every subdivisions-th one is skipped because
    // a number stands there. This run never draws a tick on the limit.
    ForEachScaleMark(
        step, subdivisions, unit, limit, false, pixelLimit, m_ruler, [&](int64_t d, int32_t px) {
            if (d % subdivisions == 0)
                return;
            // With 4 subdivisions the tick at d % 4 == 2 is long; with 6 it is the one at d % 6 ==
            // 3.
            const bool isLong = longMiddle && d % subdivisions == subdivisions / 2;
            Tick(origin + sign * px, isLong ? m_metrics.LongTick : m_metrics.ShortTick);
        });
}

void TRulerPainter::CellBorders()
{
    // The borders are read in order until the first one whose start is RulerNoValue.
    for (int32_t i = 0; i < MaxRulerCellBorders; ++i) {
        const TRulerCellBorder& border = m_state.CellBorders[static_cast<size_t>(i)];
        if (border.Start == RulerNoValue)
            break;
        const int32_t left = m_origin + Pixels(border.Start);
        // Each border is at least OnePixel wide, even when its end lies before its start.
        const int32_t right = std::max(left + m_metrics.OnePixel, m_origin + Pixels(border.End));
        const TPixelRect rect { left, m_bandTop, right, m_bandBottom };
        m_dc.FillRect(rect, m_colours.Margin);
        // Each border's rectangle is also written back into the ruler's marker rectangles under
        // its index.
        m_ruler.MarkerRects[static_cast<size_t>(i)] = rect;
    }
}

void TRulerPainter::ColumnGaps()
{
    const TSectionFormat& format = m_state.SectionFormat;
    // Gaps are drawn only in view mode 0 and with at least two columns, with the count capped at
    // MaxTextColumns.
    const int32_t count = std::min(format.ColumnCount, MaxTextColumns);
    if (m_doc.ViewMode != 0 || count < 2)
        return;
    const int32_t strip = m_metrics.ColumnEdgeStrip;
    const int32_t grip = m_metrics.ColumnGapGrip;
    for (int32_t i = 0; i + 1 < count; ++i) {
        const TPixelRect gapRect = m_ruler.ColumnGapRect(i);
        const int32_t left = gapRect.Left;
        const int32_t right = gapRect.Right;
        m_dc.FillRect({ left, m_bandTop, right, m_bandBottom }, m_colours.Margin);
        // The edge strips lie outside the gap on each side.
        m_dc.FillRect({ left - strip, m_bandTop, left, m_bandBottom }, m_colours.Edge);
        m_dc.FillRect({ right, m_bandTop, right + strip, m_bandBottom }, m_colours.Edge);
        const int32_t gap = right - left;
        // The grip appears only when the column widths are not equal and the gap is wider than the
        // grip; a grip of 6 gives 3 by 3 dots.
        if (format.EqualWidths == 0 && gap > grip) {
            // Dots on every second pixel both ways: something to take hold of.
            const int32_t gripLeft = left + (gap - grip) / 2;
            const int32_t gripTop = m_bandTop + (m_metrics.BandHeight - grip) / 2;
            for (int32_t y = 0; y < grip; y += 2)
                for (int32_t x = 0; x < grip; x += 2)
                    m_dc.SetPixel(gripLeft + x, gripTop + y, m_colours.Text);
        }
        // The inner bars appear only when the gap is wider than twice the grip.
        if (gap > 2 * grip) {
            const int32_t barTop = m_bandTop + m_metrics.BandHeight / 4;
            const int32_t barBottom = m_bandBottom - m_metrics.BandHeight / 4;
            const int32_t one = m_metrics.OnePixel;
            m_dc.FillRect({ left + GapBarInset, barTop, left + GapBarInset + one, barBottom },
                          m_colours.Edge);
            m_dc.FillRect({ right - GapBarInset - one, barTop, right - GapBarInset, barBottom },
                          m_colours.Edge);
        }
    }
}

TIndentPositions TRulerPainter::Positions(const TParFormat& format, bool firstAndLeft,
                                          bool right) const
{
    // Only the markers drawn are placed: the others may be mixed (RulerNoValue), and
    // large indents must not wrap when added up.
    TIndentPositions at { 0, 0, 0 };
    if (firstAndLeft) {
        // Sums are made in 64 bits and clamped before conversion.
        const int64_t left = int64_t { m_state.CellLeftOffset } + format[TParAttr::LeftIndent];
        at.FirstLine = m_origin + Pixels(ClampToInt32(left + format[TParAttr::FirstIndent]));
        at.Left = m_origin + Pixels(ClampToInt32(left));
    }
    if (right) {
        const int64_t rightIndent =
            int64_t { m_state.CellRightOffset } + format[TParAttr::RightIndent];
        // The right marker is measured leftwards from the text area's right edge, less the
        // column's right offset.
        at.Right = m_ruler.TextArea.Right - m_rightPx - Pixels(ClampToInt32(rightIndent));
    }
    return at;
}

void TRulerPainter::Markers(const TIndentPositions& at, bool firstAndLeft, bool right, bool greyed)
{
    // The marker width is odd, so a width of 11 gives 5 on each side of x.
    const int32_t half = m_metrics.IndentMarkerWidth / 2;
    const int32_t triangle = m_metrics.IndentTriangleHeight;
    const int32_t top = m_metrics.FirstLineMarkerTop;
    const int32_t bottom = m_bandBottom;
    // A marker whose tip points up from the band's bottom edge.
    const auto upward = [&](int32_t x) {
        return std::vector<TPixelPoint> { { x - half, bottom - 1 },
                                          { x, bottom - triangle },
                                          { x + half, bottom - 1 } };
    };
    if (firstAndLeft) {
        // The first-line marker is a triangle that hangs from FirstLineMarkerTop with its tip
        // pointing down.
        DrawMarkerShape(m_dc,
                        { { at.FirstLine - half, top },
                          { at.FirstLine + half, top },
                          { at.FirstLine, top + triangle - 1 } },
                        greyed, m_colours);
        DrawMarkerShape(m_dc, upward(at.Left), greyed, m_colours);
        // Under the left indent's triangle, a box hangs below the band for LeftIndentBoxHeight
        // pixels.
        const int32_t boxBottom = bottom + m_metrics.LeftIndentBoxHeight - 1;
        DrawMarkerShape(m_dc,
                        { { at.Left - half, bottom },
                          { at.Left + half, bottom },
                          { at.Left + half, boxBottom },
                          { at.Left - half, boxBottom } },
                        greyed, m_colours);
    }
    if (right)
        DrawMarkerShape(m_dc, upward(at.Right), greyed, m_colours);
}

void TRulerPainter::IndentMarkers()
{
    const TRulerModeInfo& mode = m_ruler.ModeInfo;
    // While indents are dragged, both sets of markers are drawn from the drag's start and current
    // formats, not from the selection.
    if (mode.Mode == rmIndent) {
        // The places before the drag stay in grey under the dragged markers.
        Markers(Positions(mode.IndentStart, true, true), true, true, true);
        Markers(Positions(mode.IndentDragged, true, true), true, true, false);
        return;
    }
    const TParFormat& common = m_state.ParFormat;
    // When any value is RulerNoValue, that side is drawn greyed from the first paragraph's format.
    // The left and right sides are decided separately.
    const bool mixedLeft = common[TParAttr::FirstIndent] == RulerNoValue ||
                           common[TParAttr::LeftIndent] == RulerNoValue;
    const bool mixedRight = common[TParAttr::RightIndent] == RulerNoValue;
    const TParFormat& first = m_state.FirstParFormat;
    Markers(Positions(mixedLeft ? first : common, true, false), true, false, mixedLeft);
    Markers(Positions(mixedRight ? first : common, false, true), false, true, mixedRight);
}

void TRulerPainter::TabStops()
{
    const int32_t index = m_state.ParFormat[TParAttr::TabTable];
    // A table index of RulerNoValue means there is no table, and no stops are drawn.
    const TTabTable* table = index == RulerNoValue ? nullptr : GetTabManager().Table(index);
    const TRulerModeInfo& mode = m_ruler.ModeInfo;
    const bool dragging = mode.Mode == rmTabStop;
    if (table) {
        for (int32_t i = 0; i < table->Count(); ++i) {
            const TTabStop stop = UnpackTabStop((*table)[i]);
            // The stop being dragged stays greyed at its old place and is drawn again in the tab
            // colour at its current place, unless it has been removed.
            const bool dragged = dragging && i == mode.TabIndex;
            DrawTabGlyph(m_dc, stop.Alignment, TabX(stop.Position), m_bandBottom,
                         dragged ? m_colours.GreyedTab : m_colours.Tab);
            if (dragged && !mode.TabRemoved)
                DrawTabGlyph(m_dc, stop.Alignment, TabX(mode.TabCurrent), m_bandBottom,
                             m_colours.Tab);
        }
    }
    // The preview uses the alignment chosen in the tab selector.
    if (m_ruler.AddTabPreview)
        DrawTabGlyph(m_dc, TabSelector(), TabX(m_ruler.AddTabPreviewPos), m_bandBottom,
                     m_colours.PreviewTab);
}

void TRulerPainter::DefaultTabMarks()
{
    const int32_t index = m_state.ParFormat[TParAttr::TabTable];
    const int32_t interval = m_state.DefaultTabInterval;
    // Nothing is drawn when there is no table, no interval, or when the marks would be too close
    // together in pixels.
    if (index == RulerNoValue || interval <= 0 || Pixels(interval) < m_metrics.DefaultTabMinPixels)
        return;
    int64_t position = 0;
    if (const TTabTable* table = GetTabManager().Table(index)) {
        for (int32_t i = 0; i < table->Count(); ++i)
            position = std::max<int64_t>(position, UnpackTabStop((*table)[i]).Position);
    }
    const int64_t limit = int64_t { m_columnWidth } - m_state.CellLeftOffset;
    const int32_t width = m_metrics.DefaultTabMarkWidth;
    const int32_t length = m_ruler.Host().Width();
    // Marks start at the first multiple of the interval after the last explicit stop: a last stop
    // of 1000 with an interval of 720 starts at 1440, and no stops start at 720. They stop at the
    // column width less the cell's left offset, or at the host's right edge.
    for (position = (position + interval) / interval * interval; position <= limit;
         position += interval) {
        const int32_t x = TabX(static_cast<int32_t>(position));
        if (x > length)
            break;
        m_dc.FillRect({ x - width / 2, m_bandBottom, x - width / 2 + width,
                        m_bandBottom + m_metrics.DefaultTabMarkHeight },
                      m_colours.Text);
    }
}

void TRulerPainter::Corner(int32_t height)
{
    const int32_t size = RulerCornerSize();
    m_dc.FillRect({ 0, 0, size, height }, m_colours.Background);
    const int32_t boxLeft = ScaleToUiFont(SelectorBoxLeft);
    // At the base scale the box starts 3 pixels from the left and 3 pixels down.
    const int32_t boxTop = ScaleToUiFont(SelectorBoxTopTwice) / 2;
    const int32_t boxSize = ScaleToUiFont(SelectorBoxSize);
    const TPixelRect box { boxLeft, boxTop, boxLeft + boxSize, boxTop + boxSize };
    m_dc.FillRect(box, m_colours.TextArea);
    m_dc.FrameRect(box, m_colours.Edge);
    const int32_t alignment = TabSelector();
    const TRulerMetrics::TTabGlyph& glyph = m_metrics.TabGlyphs[static_cast<size_t>(alignment)];
    const int32_t left = box.Left + (boxSize - glyph.Width) / 2;
    // The glyph is centred in the box, and its hot spot is passed as x so that DrawTabGlyph's left
    // edge lands at left.
    const int32_t bottom = box.Top + (boxSize + glyph.Height) / 2;
    DrawTabGlyph(m_dc, alignment, left + glyph.HotSpot, bottom, m_colours.Tab);
}

} // namespace

void TRuler::Draw(TDeviceContext& dc)
{
    // The painter reads the rectangles from the last layout, so LayOut is expected to have run
    // since the state changed.
    const int32_t width = m_host.Width();
    const int32_t height = m_host.Height();
    TRulerPainter painter(*this, dc);
    painter.Backgrounds(width, height);
    painter.Scale();
    // The vertical ruler draws only its backgrounds and scale.
    if (Vertical)
        return;
    painter.CellBorders();
    painter.ColumnGaps();
    // RowMarksOnly leaves out the indent markers and all tab marks, but keeps the cell borders and
    // column gaps.
    if (!State.RowMarksOnly) {
        painter.IndentMarkers();
        painter.TabStops();
        painter.DefaultTabMarks();
    }
    // The corner is painted last, over anything drawn in its square.
    painter.Corner(height);
}
