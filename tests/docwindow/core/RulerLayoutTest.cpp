/*
 * Checks where the horizontal and vertical rulers place their bands, margin areas and text areas
 * in page view, draft view, with white space hidden and while a header is edited. It also covers
 * how the scale picks its number step and tick subdivisions for each unit and resolution, how the
 * caret column's offsets are measured, and how the shared metrics scale with the screen. Most
 * tests build text through the RulerTest fixture and call Show to lay out and render both rulers.
 * They then compare the rulers' rectangles with positions derived from the document's page rect,
 * view rect and scroll origin. Some re-render a changed copy of the state so that only one input
 * varies.
 */
#include "RulerFixture.h"
#include "model/Field.h"

#include <gtest/gtest.h>

namespace {

// At 100 %: one inch is 96 pixels, the margins' border strips 3.
constexpr int32_t Inch = 96;
// The strip separates each margin area from the text area, so a margin area ends 3 pixels short of
// the inch.
constexpr int32_t Strip = 3;

} // namespace

TEST_F(RulerTest, PageViewLaysTheMarginsAroundTheTextArea)
{
    AddText("plain");
    Show(0);
    const TPixelRect page = doc.GetPageRect(0);
    // The page's screen x is the view's offset plus the page's offset, less the horizontal scroll.
    const int32_t left = doc.ViewRect.Left + page.Left - doc.ScrollOrigin.X;
    const int32_t right = left + page.Width();
    EXPECT_EQ(horizontal.PageBand, (TPixelRect { left, BandTop(), right, BandBottom() }));
    EXPECT_EQ(horizontal.LeftMarginArea,
              (TPixelRect { left, BandTop(), left + Inch - Strip, BandBottom() }));
    EXPECT_EQ(horizontal.TextArea,
              (TPixelRect { left + Inch, BandTop(), right - Inch, BandBottom() }));
    EXPECT_EQ(horizontal.RightMarginArea,
              (TPixelRect { right - Inch + Strip, BandTop(), right, BandBottom() }));
    // The rows from 0 to 24, above the band, span only the text area; the tab drag area runs on to
    // the page's right edge.
    EXPECT_EQ(horizontal.OverTextArea, (TPixelRect { left + Inch, 0, right - Inch, 24 }));
    EXPECT_EQ(horizontal.TabDragArea, (TPixelRect { left + Inch, 0, right, 24 }));
    EXPECT_EQ(horizontal.MarkerOrigin(), left + Inch);

    // The vertical ruler: the top and bottom margins, less their strips.
    const int32_t top = doc.ViewRect.Top + page.Top - doc.ScrollOrigin.Y;
    const int32_t bandLeft = RulerMetrics().BandOffset;
    const int32_t bandRight = bandLeft + RulerMetrics().VerticalBandWidth;
    EXPECT_EQ(vertical.MarkerRects[TRuler::TopMarginRect],
              (TPixelRect { bandLeft, top, bandRight, top + Inch - Strip }));
    EXPECT_EQ(vertical.MarkerRects[TRuler::BottomMarginRect],
              (TPixelRect { bandLeft, top + 1056 - Inch + Strip, bandRight, top + 1056 }));
    EXPECT_EQ(vertical.TextArea,
              (TPixelRect { bandLeft, top + Inch, bandRight, top + 1056 - Inch }));
}

TEST_F(RulerTest, TheDraftViewTakesItsMarginFromTheDraftTextArea)
{
    AddText("plain");
    doc.ViewMode = 1;
    doc.SetFlag(dfDraftAreaValid, false);
    Show(0);
    int32_t draftLeft = 0;
    int32_t draftWidth = 0;
    // The expected edges come from the document's own draft area, converted from twips to pixels.
    doc.GetDraftTextArea(draftLeft, draftWidth);
    const int32_t left = horizontal.PageBand.Left;
    EXPECT_EQ(horizontal.TextArea.Left, left + doc.TwipsToPixelsHorz(draftLeft));
    EXPECT_EQ(horizontal.TextArea.Right, left + doc.TwipsToPixelsHorz(draftLeft + draftWidth));
    // The band is the text width (816 * 15 - 2 * 1440 = 9360 twips) with draftLeft on each side.
    EXPECT_EQ(horizontal.PageBand.Right,
              left + doc.TwipsToPixelsHorz(2 * draftLeft + 816 * 15 - 2 * 1440));
}

TEST_F(RulerTest, HiddenWhiteSpaceLeavesTheVerticalRulerWithoutMargins)
{
    AddText("plain");
    GetOptions().View.Flags |= TViewOptions::vfHideWhiteSpace;
    Show(0);
    const int32_t top = doc.ViewRect.Top + doc.GetPageRect(0).Top - doc.ScrollOrigin.Y;
    EXPECT_TRUE(vertical.MarkerRects[TRuler::TopMarginRect].IsEmpty());
    EXPECT_TRUE(vertical.MarkerRects[TRuler::BottomMarginRect].IsEmpty());
    // Without margins, the text area starts 100 twips below the page top and loses 100 twips at
    // each end.
    EXPECT_EQ(vertical.TextArea.Top, top + doc.TwipsToPixelsVert(100));
    EXPECT_EQ(vertical.TextArea.Height(), 1056 - doc.TwipsToPixelsVert(200));
}

TEST_F(RulerTest, WhileAHeaderIsEditedTheTopAreaEndsAtTheHeaderDistance)
{
    AddText("plain");
    Show(0);
    TField header;
    // Rendering a changed copy of the snapshot marks a header as edited without changing the
    // document.
    TRulerState state = vertical.State;
    state.EditedHeaderFooter = &header;
    vertical.Render(state);
    const int32_t top = doc.ViewRect.Top + doc.GetPageRect(0).Top - doc.ScrollOrigin.Y;
    EXPECT_EQ(vertical.MarkerRects[TRuler::TopMarginRect].Bottom, top + Inch / 2 - Strip);
    EXPECT_EQ(vertical.TextArea.Top, top + Inch / 2);
    // The bottom area starts below the larger of the top margin and the header distance.
    EXPECT_EQ(vertical.TextArea.Bottom, top + Inch);
    // The scale's top is the header distance in twips: Inch / 2 = 48 pixels, times 15 twips a
    // pixel, is 720.
    EXPECT_EQ(vertical.VerticalScaleTop(), 720);
}

TEST_F(RulerTest, TheScaleSpreadsItsNumbersAndThinsItsTicksByTheBaseStep)
{
    AddText("plain");
    Show(0);
    struct TCase
    {
        uint8_t Unit;
        int32_t Resolution;
        int32_t Step;
        int32_t Subdivisions;
    };
    const TCase cases[] = {
        { muCentimetres, 96, 100, 4 },
        // One centimetre is under 16 pixels: numbers every 2 cm, ticks every half.
        { muCentimetres, 38, 200, 2 },
        { muInches, 96, 100, 8 },
        { muInches, 38, 100, 4 },
        { muPoints, 96, 3600, 6 },
        { muPicas, 96, 600, 6 },
        { muMillimetres, 96, 2000, 10 },
        // Any other unit counts as millimetres.
        { 9, 96, 2000, 10 },
    };
    for (const TCase& c : cases) {
        // The resolution sets how many pixels one unit covers, and the step and the subdivisions
        // are chosen from that. For example, an inch at 96 has 8 ticks of 12 pixels, and at 38 it
        // has 4 ticks of 9.5.
        doc.HorzResolution = c.Resolution;
        TRulerState state = horizontal.State;
        state.OptionByte = c.Unit;
        horizontal.Render(state);
        EXPECT_EQ(horizontal.ScaleStep, c.Step) << int(c.Unit) << " at " << c.Resolution;
        EXPECT_EQ(horizontal.Subdivisions, c.Subdivisions) << int(c.Unit) << " at " << c.Resolution;
    }
}

TEST_F(RulerTest, AZeroPixelConversionEndsTheScaleInsteadOfLooping)
{
    AddText("plain");
    Show(0);
    // With no resolution, nothing converts to a pixel, so the scale must end by itself.
    doc.HorzResolution = 0;
    doc.VertResolution = 0;
    horizontal.Render(horizontal.State);
    vertical.Render(vertical.State);
    EXPECT_EQ(horizontal.ScaleStep, 100 << 16);
    EXPECT_EQ(horizontal.Subdivisions, 1);
    EXPECT_EQ(vertical.ScaleStep, 100 << 16);
    // Show presented once and this render once more, so the render finished.
    EXPECT_EQ(horizontalHost.Presents, 2);
}

TEST_F(RulerTest, ColumnOffsetsMeasureTheCaretColumn)
{
    AddText("plain");
    Show(0);
    int32_t leftPx = -1;
    int32_t rightPx = -1;
    int32_t width = -1;
    horizontal.GetColumnOffsets(leftPx, rightPx, width);
    // With a single column both offsets are 0 and the width is the whole text width in twips.
    EXPECT_EQ(leftPx, 0);
    EXPECT_EQ(rightPx, 0);
    EXPECT_EQ(width, 816 * 15 - 2 * 1440);

    // Two equal columns 720 twips apart in a text width of 9360: 4320 each.
    TSectionFormat& format = horizontal.State.SectionFormat;
    format.ColumnCount = 2;
    format.EqualWidths = 1;
    format.Spacing = 720;
    horizontal.State.ColumnIndex = 1;
    horizontal.GetColumnOffsets(leftPx, rightPx, width);
    // Column 1's left offset is one column and the gap, 4320 + 720 = 5040 twips, converted to
    // pixels.
    EXPECT_EQ(leftPx, doc.TwipsToPixelsHorz(5040));
    EXPECT_EQ(rightPx, 0);
    EXPECT_EQ(width, 4320);
    horizontal.State.ColumnIndex = 0;
    horizontal.GetColumnOffsets(leftPx, rightPx, width);
    EXPECT_EQ(leftPx, 0);
    // Column 0's right offset is the same 5040 twips, measured from the text area's right edge.
    EXPECT_EQ(rightPx, doc.TwipsToPixelsHorz(5040));

    // A column the section does not have counts as none.
    horizontal.State.ColumnIndex = 5;
    horizontal.GetColumnOffsets(leftPx, rightPx, width);
    EXPECT_EQ(leftPx, 0);
    EXPECT_EQ(width, 9360);
}

TEST(RulerMetricsScaling, TheSizesFollowTheScreen)
{
    ScaleRulerMetrics(192);
    // RulerMetrics returns the shared metrics, which the next scaling overwrites, so the doubled
    // sizes are kept as a copy; scaling back to 96 leaves normal sizes for the other tests.
    const TRulerMetrics doubled = RulerMetrics();
    ScaleRulerMetrics(96);
    const TRulerMetrics& normal = RulerMetrics();
    EXPECT_EQ(normal.BandHeight, 13);
    EXPECT_EQ(normal.IndentTriangleHeight, 8);
    EXPECT_EQ(normal.FirstLineMarkerTop, 2);
    EXPECT_EQ(doubled.BandHeight, 26);
    EXPECT_EQ(doubled.BandOffset, 10);
    // Glyphs stay even and keep their hot spot on the stroke; the bar keeps its width.
    EXPECT_EQ(doubled.TabGlyphs[tsCentre].Width, 16);
    EXPECT_EQ(doubled.TabGlyphs[tsCentre].HotSpot, 7);
    EXPECT_EQ(doubled.TabGlyphs[tsRight].HotSpot, 10);
    EXPECT_EQ(doubled.TabGlyphs[tsBar].Width, 2);
    // Markers have a middle pixel; the triangles share the band with the box.
    EXPECT_EQ(doubled.IndentMarkerWidth, 15);
    // At double size the triangles take (10 + 26 - 6) / 2 = 15 pixels.
    EXPECT_EQ(doubled.IndentTriangleHeight, (10 + 26 - 6) / 2);
    // The first line marker stacks two 15-pixel triangles: 36 - 30 = 6.
    EXPECT_EQ(doubled.FirstLineMarkerTop, 10 + 26 - 2 * 15);
    EXPECT_EQ(doubled.LeftIndentBoxHeight, 10);
}
