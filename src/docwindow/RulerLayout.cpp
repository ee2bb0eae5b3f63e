/*
 * Computes where a ruler's parts lie and how its scale is stepped, and holds one shared set of
 * size metrics scaled to the screen. LayOut first clears every area, then builds either the
 * horizontal or the vertical geometry from the ruler state (page parameters, view and page
 * rectangles, scroll, host origin), and then ChooseScale sets the number step and tick spacing.
 * ScaleRulerMetrics overwrites the shared metrics that RulerMetrics hands out, so layout and
 * drawing see its values only after it has run. The column helpers turn the section's column
 * geometry into pixel offsets from the text area's left edge.
 */
#include "docwindow/Ruler.h"
#include "foundation/Options.h"
#include "foundation/UiScale.h"
#include "foundation/Units.h"
#include "layout/Page.h"
#include "model/Doc.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// Where the parts of a ruler lie (the rectangles that drawing and hit testing share),
// its scale, and the sizes everything is drawn in.

namespace {

// The number step doubles at most this often: beyond it the scale shows no numbers
// rather than overflowing or looping on a conversion that gives no pixels.
constexpr int MaxScaleDoublings = 16;
// Above and below the page in the vertical ruler when white space is hidden.
constexpr int32_t HiddenWhiteSpaceTop = 100;
// The corner square of the tab selector before interface scaling.
constexpr int32_t CornerSize = 24;
// The resolution at which the default metrics are given; ScaleRulerMetrics multiplies each one by
// dpi / BaseDpi and uses this value itself when the screen reports none.
constexpr int32_t BaseDpi = 96;

// Per unit (TMeasurementUnit order, millimetres last).
constexpr TRulerUnitScale UnitScales[] = {
    { 100, 16, 4, 6 },   // centimetres: 1 cm
    { 100, 16, 8, 6 },   // inches: 1 in
    { 3600, 20, 6, 6 },  // points: 36 pt
    { 600, 16, 6, 6 },   // picas: 6 pi
    { 2000, 16, 10, 6 }, // millimetres: 20 mm
};

// One instance for the whole process, built with default values on first use; ScaleRulerMetrics
// replaces it whole and RulerMetrics hands it out read-only.
TRulerMetrics& MutableMetrics()
{
    static TRulerMetrics metrics;
    return metrics;
}

// Odd values grow by one and even ones stay: 7 becomes 8 and 8 stays 8.
int32_t RoundUpToEven(int32_t value)
{
    return value + (value & 1);
}

// An area of the band with its edge next to the text area pulled back by the strip
// that belongs to the margin border's hit code.
void PullBack(TPixelRect& area, bool leftOrTop, bool horizontal, int32_t strip)
{
    // An empty area is left as it is, so it cannot be turned inside out.
    if (area.IsEmpty())
        return;
    // The inner edge is Right or Bottom for a left or top area, and Left or Top for a right or
    // bottom one; limit is the opposite edge.
    int32_t& edge =
        horizontal ? (leftOrTop ? area.Right : area.Left) : (leftOrTop ? area.Bottom : area.Top);
    const int32_t limit =
        horizontal ? (leftOrTop ? area.Left : area.Right) : (leftOrTop ? area.Top : area.Bottom);
    // The move stops at the opposite edge: a left area from 10 to 40 with a strip of 3 ends at 37,
    // but with a strip of 50 it ends at 10 and becomes empty.
    edge = leftOrTop ? std::max(limit, edge - strip) : std::min(limit, edge + strip);
}

} // namespace

// An out-of-range unit falls back to the last row, so any value reads a real entry.
const TRulerUnitScale& RulerUnitScale(uint8_t unit)
{
    constexpr size_t last = std::size(UnitScales) - 1;
    return UnitScales[std::min<size_t>(unit, last)];
}

const TRulerMetrics& RulerMetrics()
{
    return MutableMetrics();
}

// Scaled with the interface font, not with the screen resolution that ScaleRulerMetrics uses.
int32_t RulerCornerSize()
{
    return ScaleToUiFont(CornerSize);
}

void ScaleRulerMetrics(int32_t screenPixelsPerInch)
{
    // A zero or negative resolution counts as the base one, so the metrics keep their default
    // values.
    const int32_t dpi = screenPixelsPerInch > 0 ? screenPixelsPerInch : BaseDpi;
    // Nothing shrinks away on a screen coarser than the base one.
    const auto scaled = [dpi](int32_t value) { return std::max(1, value * dpi / BaseDpi); };
    // Each field is scaled from the defaults and not from the current values, so calling this
    // again with the same resolution gives the same metrics.
    const TRulerMetrics base;
    TRulerMetrics m = base;
    for (size_t i = 0; i < m.TabGlyphs.size(); ++i) {
        TRulerMetrics::TTabGlyph& glyph = m.TabGlyphs[i];
        const bool bar = i == tsBar;
        // The bar glyph keeps its base width; the others are made even so their middle falls on
        // whole pixels.
        glyph.Width = bar ? base.TabGlyphs[i].Width : RoundUpToEven(scaled(glyph.Width));
        glyph.Height = scaled(glyph.Height);
        // The hot spot is where the glyph's stroke stands.
        switch (i) {
        case tsCentre:
        case tsDecimal:
            // This is the left column of the stroke that DrawTabGlyph draws at left + (Width - 2)
            // / 2: a width of 8 gives 3 for both.
            glyph.HotSpot = (glyph.Width - 2) / 2;
            break;
        case tsRight:
            // This matches the right glyph's stroke, drawn over the last two columns.
            glyph.HotSpot = glyph.Width - 2;
            break;
        default:
            glyph.HotSpot = 0;
        }
    }
    m.LongTick = scaled(base.LongTick);
    m.ShortTick = scaled(base.ShortTick);
    m.DefaultTabMarkWidth = scaled(base.DefaultTabMarkWidth);
    m.DefaultTabMarkHeight = scaled(base.DefaultTabMarkHeight);
    m.DefaultTabMinPixels = scaled(base.DefaultTabMinPixels);
    m.BandOffset = scaled(base.BandOffset);
    m.BandHeight = scaled(base.BandHeight);
    m.VerticalBandWidth = scaled(base.VerticalBandWidth);
    m.MarginBorderStrip = scaled(base.MarginBorderStrip);
    m.ColumnEdgeStrip = scaled(base.ColumnEdgeStrip);
    m.ColumnGapGrip = scaled(base.ColumnGapGrip);
    // OnePixel never drops below its default.
    m.OnePixel = std::max(base.OnePixel, scaled(base.OnePixel));
    // The markers are centred on their position: an odd width has a middle pixel.
    constexpr int32_t MarkerWidth = 7;
    constexpr int32_t TriangleInset = 3;
    constexpr int32_t BoxHeight = 5;
    // Example at 144 dpi: 7 * 144 / 96 = 10, which is even and so becomes 11, giving a marker with
    // a middle pixel and five pixels on each side.
    m.IndentMarkerWidth = std::max(base.IndentMarkerWidth, scaled(MarkerWidth));
    if (m.IndentMarkerWidth % 2 == 0)
        ++m.IndentMarkerWidth;
    // Two triangles must fit between the band's bottom and the inset, so each gets half of that
    // height, and never less than the default.
    m.IndentTriangleHeight = std::max(base.IndentTriangleHeight,
                                      (m.BandOffset + m.BandHeight - scaled(TriangleInset)) / 2);
    // The first-line marker starts two triangle heights above the band's bottom, so it sits on top
    // of the left indent's upward triangle.
    m.FirstLineMarkerTop = m.BandOffset + m.BandHeight - 2 * m.IndentTriangleHeight;
    m.LeftIndentBoxHeight = std::max(base.LeftIndentBoxHeight, scaled(BoxHeight));
    // All the new values are stored in one assignment.
    MutableMetrics() = m;
}

int32_t TRuler::RulerPixels(int32_t twips) const
{
    // The vertical ruler uses the document's vertical twip conversion and the horizontal ruler its
    // horizontal one.
    return Vertical ? Document().TwipsToPixelsVert(twips) : Document().TwipsToPixelsHorz(twips);
}

int32_t TRuler::RulerTwips(int32_t pixels) const
{
    return Vertical ? Document().PixelsToTwipsVert(pixels) : Document().PixelsToTwipsHorz(pixels);
}

bool TRuler::EditingFooter() const
{
    const TDoc& doc = Document();
    // False when no header or footer is being edited or when the caret's page index is outside the
    // document.
    if (!State.EditedHeaderFooter || State.Caret.Page < 0 || State.Caret.Page >= doc.PageCount())
        return false;
    const TPage* page = doc.Pages[static_cast<size_t>(State.Caret.Page)];
    // Only a footer whose field matches the one being edited counts; a header, or a missing page,
    // gives false.
    return page && page->FooterField == State.EditedHeaderFooter;
}

int32_t TRuler::VerticalScaleTop() const
{
    const TPageParams& params = State.PageParams;
    if (!State.EditedHeaderFooter)
        return params[TPageParams::ppTopMargin];
    if (EditingFooter())
        return params[TPageParams::ppHeight] -
               std::max(params[TPageParams::ppBottomMargin], params[TPageParams::ppFooterDistance]);
    return params[TPageParams::ppHeaderDistance];
}

int32_t TRuler::MarkerOrigin() const
{
    int32_t leftPx = 0;
    int32_t rightPx = 0;
    int32_t width = 0;
    GetColumnOffsets(leftPx, rightPx, width);
    // The markers' origin is the text area's left edge moved right by the current column's offset.
    return TextArea.Left + leftPx;
}

TColumnInfo TRuler::ColumnGeometry(int32_t column) const
{
    return ColumnGeometry(State.SectionFormat, column);
}

TColumnInfo TRuler::ColumnGeometry(const TSectionFormat& format, int32_t column) const
{
    // The columns share the width between the margins as shown, mirrored or dragged.
    TPageParams params = State.PageParams;
    // Only the text width is replaced, with page width minus both margins; the other parameters
    // are copied unchanged.
    params[TPageParams::ppTextWidth] = TextWidth();
    return GetColumnGeometry(format, params, column);
}

TPixelRect TRuler::ColumnGapRect(int32_t column) const
{
    // The gap runs from the end of this column to the start of the next one, in pixels from the
    // text area's left edge.
    const TColumnInfo left = ColumnGeometry(column);
    const TColumnInfo next = ColumnGeometry(column + 1);
    const int32_t gapLeft = TextArea.Left + RulerPixels(left.Left + left.Width);
    // When the next column starts before this one ends, the right edge is held at the left edge
    // and the gap is empty.
    const int32_t gapRight = std::max(gapLeft, TextArea.Left + RulerPixels(next.Left));
    return { gapLeft, TextArea.Top, gapRight, TextArea.Bottom };
}

int32_t TRuler::TextWidth() const
{
    const TPageParams& params = State.PageParams;
    // In twips.
    return params[TPageParams::ppWidth] - params[TPageParams::ppLeftMargin] -
           params[TPageParams::ppRightMargin];
}

void TRuler::GetColumnOffsets(int32_t& leftPx, int32_t& rightPx, int32_t& widthTwips) const
{
    const int32_t textWidth = TextWidth();
    const TSectionFormat& format = State.SectionFormat;
    // With no current column, a single column or an index out of range, the whole text width
    // counts as one column with no offsets.
    if (State.ColumnIndex < 0 || format.ColumnCount < 2 ||
        State.ColumnIndex >= format.ColumnCount || State.ColumnIndex >= MaxTextColumns) {
        leftPx = rightPx = 0;
        widthTwips = textWidth;
        return;
    }
    const TColumnInfo column = ColumnGeometry(State.ColumnIndex);
    // leftPx is the column's start and rightPx the space from its end to the text width's end:
    // with a text width of 9000, Left 4600 and Width 4400, rightPx is the pixels for 0.
    leftPx = RulerPixels(column.Left);
    rightPx = RulerPixels(textWidth - (column.Left + column.Width));
    widthTwips = column.Width;
}

void TRuler::LayOut()
{
    // Marker rectangles start as RulerNoValue and areas as empty, so anything one orientation does
    // not set is never left over from an earlier layout.
    MarkerRects.fill({ RulerNoValue, RulerNoValue, RulerNoValue, RulerNoValue });
    LeftMarginArea = RightMarginArea = TextArea = OverTextArea = TabDragArea = {};
    if (Vertical)
        LayOutVertical();
    else
        LayOutHorizontal();
    // The scale is chosen again on every layout, because the pixel length of a unit depends on the
    // document's current conversion.
    ChooseScale();
}

void TRuler::LayOutHorizontal()
{
    TDoc& doc = Document();
    const TRulerMetrics& m = RulerMetrics();
    const TPageParams& params = State.PageParams;
    const int32_t top = m.BandOffset;
    const int32_t bottom = top + m.BandHeight;
    // The page's left edge in host coordinates: the page's place in the view, less the scroll and
    // less the host's origin in the window.
    const int32_t left =
        State.ViewRect.Left + State.PageRect.Left - State.ScrollX - Host().OriginInWindow().X;
    int32_t right = left + State.PageRect.Width();
    int32_t leftMargin = RulerPixels(params[TPageParams::ppLeftMargin]);
    int32_t rightMarginLeft = right - RulerPixels(params[TPageParams::ppRightMargin]);
    // In any view mode other than 0, the margins come from the document's draft text area and not
    // from the page's margins.
    if (doc.ViewMode != 0) {
        int32_t draftLeft = 0;
        int32_t draftWidth = 0;
        doc.GetDraftTextArea(draftLeft, draftWidth);
        if (doc.ViewMode == 1) {
            // In view mode 1 the band is the text width widened by draftLeft on both sides; this
            // is worked out in 64 bits and clamped to 0 through INT32_MAX before conversion.
            const int64_t width = int64_t { 2 } * draftLeft + params[TPageParams::ppWidth] -
                                  params[TPageParams::ppLeftMargin] -
                                  params[TPageParams::ppRightMargin];
            right = left + RulerPixels(static_cast<int32_t>(
                               std::clamp<int64_t>(width, 0, std::numeric_limits<int32_t>::max())));
        }
        leftMargin = RulerPixels(draftLeft);
        rightMarginLeft = left + RulerPixels(draftLeft + draftWidth);
    }
    PageBand = { left, top, right, bottom };
    // The max keeps the left margin area from running backwards when its margin converts to a
    // negative width.
    LeftMarginArea = { left, top, std::max(left, left + leftMargin), bottom };
    // The right margin area starts no earlier than the left one ends and no later than the band's
    // end. Example: left 0, leftMargin 100, right 80 gives a left area ending at 100 and an empty
    // right area at 100, so the text area is empty and not inverted.
    RightMarginArea = { std::clamp(rightMarginLeft, LeftMarginArea.Right,
                                   std::max(right, LeftMarginArea.Right)),
                        top, std::max(right, LeftMarginArea.Right), bottom };
    // The text area is taken before pulling back, so it spans the whole space between the margins;
    // only the margin areas give up the border strip.
    TextArea = { LeftMarginArea.Right, top, RightMarginArea.Left, bottom };
    PullBack(LeftMarginArea, true, true, m.MarginBorderStrip);
    PullBack(RightMarginArea, false, true, m.MarginBorderStrip);
    const int32_t height = Host().Height();
    // Both areas take the host's full height; the tab drag area also reaches over the right
    // margin.
    OverTextArea = { TextArea.Left, 0, TextArea.Right, height };
    TabDragArea = { TextArea.Left, 0, RightMarginArea.Right, height };
}

void TRuler::LayOutVertical()
{
    TDoc& doc = Document();
    const TRulerMetrics& m = RulerMetrics();
    const TPageParams& params = State.PageParams;
    const int32_t left = m.BandOffset;
    const int32_t right = left + m.VerticalBandWidth;
    const int32_t pageTop =
        State.ViewRect.Top + State.PageRect.Top - State.ScrollY - Host().OriginInWindow().Y;
    const int32_t height = params[TPageParams::ppHeight];
    TPixelRect& topArea = MarkerRects[TopMarginRect];
    TPixelRect& bottomArea = MarkerRects[BottomMarginRect];
    // With this option set outside print preview, the band starts HiddenWhiteSpaceTop twips below
    // the page top and is shortened by HiddenWhiteSpaceShortening. It has no margin areas and is
    // all text area; the max keeps its bottom from rising above its top.
    if (State.OptionBit != 0 && State.PrintPreview == 0) {
        const int32_t top = pageTop + RulerPixels(HiddenWhiteSpaceTop);
        PageBand = { left, top, right,
                     std::max(top, top + RulerPixels(height) -
                                       RulerPixels(HiddenWhiteSpaceShortening)) };
        topArea = bottomArea = {};
        TextArea = PageBand;
        return;
    }
    // Otherwise the band covers the whole page height.
    PageBand = { left, pageTop, right, pageTop + RulerPixels(height) };
    // Header and footer distances convert as layout places them.
    const auto layoutPixels = [&doc](int32_t twips) {
        return doc.ZoomScale(doc.TwipsToLayoutPixels(twips));
    };
    const int32_t topMargin = params[TPageParams::ppTopMargin];
    const int32_t bottomMargin = params[TPageParams::ppBottomMargin];
    const int32_t header = params[TPageParams::ppHeaderDistance];
    const int32_t footer = params[TPageParams::ppFooterDistance];
    int32_t topEnd = 0;
    int32_t bottomStart = 0;
    // Body: the margins. Footer: the top area ends at the earlier of the bottom margin and the
    // footer line, and the bottom area starts at the footer line. Header: the top area ends at the
    // header line, and the bottom area starts at the later of the top margin and the header line.
    if (!State.EditedHeaderFooter) {
        topEnd = RulerPixels(topMargin);
        bottomStart = RulerPixels(height - bottomMargin);
    } else if (EditingFooter()) {
        topEnd = layoutPixels(std::min(height - bottomMargin, height - footer));
        bottomStart = layoutPixels(height - footer);
    } else {
        topEnd = layoutPixels(header);
        bottomStart = layoutPixels(std::max(topMargin, header));
    }
    const int32_t bandBottom = PageBand.Bottom;
    // Both ends are clamped into the band, and the bottom area starts no earlier than the top area
    // ends, so the text area between them never has a negative height.
    topArea = { left, pageTop, right, std::clamp(pageTop + topEnd, pageTop, bandBottom) };
    bottomArea = { left, std::clamp(pageTop + bottomStart, topArea.Bottom, bandBottom), right,
                   bandBottom };
    TextArea = { left, topArea.Bottom, right, bottomArea.Top };
    PullBack(topArea, true, false, m.MarginBorderStrip);
    PullBack(bottomArea, false, false, m.MarginBorderStrip);
}

void TRuler::ChooseScale()
{
    // The unit index comes from State.OptionByte; RulerUnitScale clamps it into the table.
    const TRulerUnitScale& unit = RulerUnitScale(State.OptionByte);
    const auto stepPixels = [&](int32_t hundredths) {
        return RulerPixels(UnitsToTwips(hundredths, State.OptionByte));
    };
    ScaleStep = unit.BaseStep;
    // The number step doubles until its pixels reach the minimum, up to MaxScaleDoublings times.
    // Example: a base step of 100 that comes to 20 pixels against a minimum of 30 doubles once, to
    // 200, which comes to 40 pixels.
    for (int i = 0; i < MaxScaleDoublings && stepPixels(ScaleStep) < unit.MinNumberPixels; ++i)
        ScaleStep *= 2;
    ScaleStepPx = stepPixels(ScaleStep);
    // The ticks are thinned on the base step, whatever the numbers' step became.
    Subdivisions = unit.Subdivisions;
    // Six or four subdivisions drop to 2, eight drop to 4, and any other count halves. This
    // repeats until a tick reaches the minimum spacing or the count falls below 2.
    while (Subdivisions >= 2 && stepPixels(unit.BaseStep / Subdivisions) < unit.MinTickPixels) {
        if (Subdivisions == 4 || Subdivisions == 6)
            Subdivisions = 2;
        else if (Subdivisions == 8)
            Subdivisions = 4;
        else
            Subdivisions /= 2;
    }
    // The max keeps a count of 0 from dividing by zero.
    SubdivisionPx = stepPixels(unit.BaseStep / std::max(1, Subdivisions));
}
