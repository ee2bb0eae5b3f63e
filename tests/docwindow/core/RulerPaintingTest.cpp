#include "RulerFixture.h"
#include "foundation/Units.h"
#include "platform/SystemColors.h"

#include <gtest/gtest.h>

// Pixel probes of the pictures the rulers present.

class RulerPaintingTest : public RulerTest
{
protected:
    // Pixels from the marker origin to hundredths of the unit.
    int32_t UnitX(int32_t hundredths, uint8_t unit) const
    {
        return horizontal.MarkerOrigin() + doc.TwipsToPixelsHorz(UnitsToTwips(hundredths, unit));
    }
    int32_t TwipsX(int32_t twips) const
    {
        return horizontal.MarkerOrigin() + doc.TwipsToPixelsHorz(twips);
    }
    // Shows the document with another unit and resolution on the horizontal ruler.
    void RenderWith(uint8_t unit, int32_t resolution)
    {
        doc.HorzResolution = resolution;
        TRulerState state = horizontal.State;
        state.OptionByte = unit;
        horizontal.Render(state);
    }
    // Pixels within three of x, over the band, that are not the text area's colour.
    int InkAround(int32_t x) const
    {
        int ink = 0;
        for (int32_t y = BandTop(); y < BandBottom(); ++y)
            for (int32_t dx = -3; dx <= 3; ++dx)
                ink += horizontalHost.Pixel(x + dx, y) != AsPixel(RulerCoreColor) ? 1 : 0;
        return ink;
    }
    // The left edge of the left indent marker's box, under the band.
    int32_t LeftBoxEdge(int32_t indentTwips) const
    {
        return TwipsX(indentTwips) - RulerMetrics().IndentMarkerWidth / 2;
    }
};

TEST_F(RulerPaintingTest, MarginsTextAreaAndCornerHaveTheirColours)
{
    AddText("plain");
    Show(0);
    const int32_t textX = horizontal.TextArea.Left + 20;
    EXPECT_TRUE(HorizontalIs(horizontal.LeftMarginArea.Left + 30, BandTop(), RulerMarginColor));
    EXPECT_TRUE(HorizontalIs(horizontal.RightMarginArea.Right - 2, BandTop(), RulerMarginColor));
    EXPECT_TRUE(HorizontalIs(textX, BandTop(), RulerCoreColor));
    EXPECT_TRUE(HorizontalIs(textX, 1, RulerBackgroundColor));
    // The tab selector's framed box in the corner.
    EXPECT_TRUE(HorizontalIs(1, 1, RulerBackgroundColor));
    EXPECT_TRUE(HorizontalIs(3, 6, GetSystemColor(scButtonShadow)));
    // The vertical ruler's margins.
    const TPixelRect top = vertical.MarkerRects[TRuler::TopMarginRect];
    EXPECT_EQ(verticalHost.Pixel(top.Left + 1, top.Top + 2), AsPixel(RulerMarginColor));
    EXPECT_EQ(verticalHost.Pixel(top.Left + 1, vertical.TextArea.Top + 2), AsPixel(RulerCoreColor));

    // The draft view has no page margins to show.
    doc.ViewMode = 1;
    doc.SetFlag(dfDraftAreaValid, false);
    Show(0);
    ASSERT_FALSE(horizontal.LeftMarginArea.IsEmpty());
    EXPECT_TRUE(HorizontalIs(horizontal.LeftMarginArea.Left + 1, BandTop(), RulerBackgroundColor));
}

TEST_F(RulerPaintingTest, TicksAreLongOnlyAtTheMiddleOfMetricAndInchSteps)
{
    AddText("plain");
    Show(0);
    const int32_t longTop = BandTop() + (RulerMetrics().BandHeight - RulerMetrics().LongTick) / 2;
    const int32_t shortTop = BandTop() + (RulerMetrics().BandHeight - RulerMetrics().ShortTick) / 2;
    struct TCase
    {
        uint8_t Unit;
        int32_t Hundredths;
        bool Long;
    };
    const TCase cases[] = {
        { muMillimetres, 1000, true }, // 10 mm: the fifth tick
        { muMillimetres, 200, false }, // 2 mm
        { muMillimetres, 800, false }, // 8 mm
        { muCentimetres, 50, true },   // half a centimetre
        { muCentimetres, 25, false },  { muInches, 50, true }, { muInches, 25, false },
        { muPoints, 1800, false }, // 18 pt: points have no long ticks
        { muPoints, 600, false },
    };
    for (const TCase& c : cases) {
        RenderWith(c.Unit, 96);
        const int32_t x = UnitX(c.Hundredths, c.Unit);
        EXPECT_TRUE(HorizontalIs(x, shortTop, RulerTextColor))
            << int(c.Unit) << " " << c.Hundredths;
        EXPECT_EQ(HorizontalIs(x, longTop, RulerTextColor), c.Long)
            << int(c.Unit) << " " << c.Hundredths;
    }
}

TEST_F(RulerPaintingTest, AtSmallZoomTheNumbersSkipEveryOtherCentimetre)
{
    AddText("plain");
    Show(0);
    RenderWith(muCentimetres, 38);
    // "2" stands at 2 cm; at 1 cm there is only the long tick of the half step.
    EXPECT_GT(InkAround(UnitX(200, muCentimetres)), RulerMetrics().LongTick + 2);
    EXPECT_EQ(InkAround(UnitX(100, muCentimetres)), RulerMetrics().LongTick);
    EXPECT_GT(InkAround(UnitX(400, muCentimetres)), RulerMetrics().LongTick + 2);
    // At full size every centimetre has its number.
    RenderWith(muCentimetres, 96);
    EXPECT_GT(InkAround(UnitX(100, muCentimetres)), RulerMetrics().LongTick + 2);
}

TEST_F(RulerPaintingTest, MixedIndentsShowTheFirstParagraphGreyed)
{
    AddText("half").Format[TParAttr::LeftIndent] = 720;
    AddText("whole").Format[TParAttr::LeftIndent] = 1440;
    Show(0);
    const int32_t y = BandBottom() + 2;
    EXPECT_TRUE(HorizontalIs(LeftBoxEdge(720), y, RulerTextColor));

    doc.SetSelection(0, 1, 1, 2, 0);
    horizontal.UpdateFromDocument();
    EXPECT_TRUE(HorizontalIs(LeftBoxEdge(720), y, RulerGreyedColor));
    EXPECT_FALSE(HorizontalIs(LeftBoxEdge(1440), y, RulerGreyedColor));
    // The right indent is common: its marker stays normal.
    const int32_t right = horizontal.TextArea.Right - RulerMetrics().IndentMarkerWidth / 2;
    EXPECT_TRUE(HorizontalIs(right, BandBottom() - 1, RulerTextColor));
}

// Mixed values have no position: every marker group shows the first paragraph's, and a
// drag of the right marker keeps the mixed left markers where that paragraph has them.
TEST_F(RulerPaintingTest, MixedIndentsOnBothSidesAndARightDragOverMixedLeftIndents)
{
    TParFormat& half = AddText("half").Format;
    half[TParAttr::LeftIndent] = 720;
    half[TParAttr::RightIndent] = 360;
    TParFormat& whole = AddText("whole").Format;
    whole[TParAttr::LeftIndent] = 1440;
    whole[TParAttr::RightIndent] = 720;
    Show(0);
    doc.SetSelection(0, 1, 1, 2, 0);
    horizontal.UpdateFromDocument();
    ASSERT_EQ(horizontal.State.ParFormat[TParAttr::LeftIndent], RulerNoValue);
    ASSERT_EQ(horizontal.State.ParFormat[TParAttr::RightIndent], RulerNoValue);
    const int32_t y = BandBottom() + 2;
    const int32_t rightX = horizontal.TextArea.Right - doc.TwipsToPixelsHorz(360);
    EXPECT_TRUE(HorizontalIs(LeftBoxEdge(720), y, RulerGreyedColor));
    const int32_t markerHalf = RulerMetrics().IndentMarkerWidth / 2;
    EXPECT_TRUE(HorizontalIs(rightX - markerHalf, BandBottom() - 1, RulerGreyedColor));

    // The right indent in common, the left ones mixed: drag the right marker.
    whole[TParAttr::RightIndent] = 360;
    doc.SetCursorPos(0, 0, 0, TDoc::scRemoveSelection);
    doc.SetSelection(0, 1, 1, 2, 0);
    horizontal.UpdateFromDocument();
    ASSERT_EQ(horizontal.State.ParFormat[TParAttr::RightIndent], 360);
    TMouseInput input;
    input.LeftButton = true;
    input.Point = { rightX, BandBottom() - 2 };
    horizontal.LeftButtonDown(input);
    ASSERT_EQ(horizontal.ModeInfo.Mode, rmIndent);
    ASSERT_EQ(horizontal.ModeInfo.IndentKind, ikRight);
    input.Point.X -= 30;
    horizontal.MouseMove(input);
    EXPECT_EQ(horizontal.ModeInfo.IndentStart[TParAttr::LeftIndent], 720);
    EXPECT_TRUE(HorizontalIs(LeftBoxEdge(720), y, RulerTextColor));
    horizontal.CancelMode();
}

TEST_F(RulerPaintingTest, ADraggedIndentShowsWhereItWasInGrey)
{
    AddText("plain");
    Show(0);
    TRulerModeInfo& mode = horizontal.ModeInfo;
    mode.Mode = rmIndent;
    mode.IndentStart = horizontal.State.ParFormat;
    mode.IndentDragged = mode.IndentStart;
    mode.IndentDragged[TParAttr::LeftIndent] = 1440;
    horizontal.Render(horizontal.State);
    const int32_t y = BandBottom() + 2;
    EXPECT_TRUE(HorizontalIs(LeftBoxEdge(0), y, RulerGreyedColor));
    EXPECT_TRUE(HorizontalIs(LeftBoxEdge(1440), y, RulerTextColor));
    mode = {};
}

TEST_F(RulerPaintingTest, TabStopsAndDefaultMarksFollowTheTabTable)
{
    AddText("plain");
    Show(0);
    const int32_t below = BandBottom();
    const int32_t stroke = BandBottom() - 3;
    // No tab table: default marks from the start.
    EXPECT_TRUE(HorizontalIs(TwipsX(720), below, RulerTextColor));
    EXPECT_TRUE(HorizontalIs(TwipsX(2160), below, RulerTextColor));

    // A stop at 1 inch: its glyph, and default marks only after it.
    TRulerState state = horizontal.State;
    state.ParFormat[TParAttr::TabTable] = TabTableOf({ 1440 });
    horizontal.Render(state);
    EXPECT_TRUE(HorizontalIs(TwipsX(1440), stroke, RulerTabColor));
    EXPECT_FALSE(HorizontalIs(TwipsX(720), below, RulerTextColor));
    EXPECT_TRUE(HorizontalIs(TwipsX(2160), below, RulerTextColor));

    // A mixed tab table: neither stops nor default marks.
    state.ParFormat[TParAttr::TabTable] = RulerNoValue;
    horizontal.Render(state);
    EXPECT_FALSE(HorizontalIs(TwipsX(1440), stroke, RulerTabColor));
    EXPECT_FALSE(HorizontalIs(TwipsX(2160), below, RulerTextColor));

    // The preview of a click's new stop.
    state.ParFormat[TParAttr::TabTable] = -1;
    horizontal.AddTabPreview = true;
    horizontal.AddTabPreviewPos = 2880;
    horizontal.Render(state);
    EXPECT_TRUE(HorizontalIs(TwipsX(2880), stroke, RulerPreviewColor));
    horizontal.AddTabPreview = false;
}

TEST_F(RulerPaintingTest, OnRowMarksOnlyTheCellBordersShow)
{
    AddTableBetweenParagraphs();
    Show(1);
    const int32_t y = BandBottom() + 2;
    const int32_t cellLeft = horizontal.State.CellLeftOffset;
    EXPECT_TRUE(HorizontalIs(LeftBoxEdge(cellLeft), y, RulerTextColor));
    const TPixelRect border = horizontal.MarkerRects[1];
    ASSERT_NE(border.Left, RulerNoValue);
    EXPECT_TRUE(HorizontalIs(border.Left, BandTop(), RulerMarginColor));

    PlaceCaret(3, 0);
    horizontal.UpdateFromDocument();
    ASSERT_EQ(horizontal.State.RowMarksOnly, 1);
    EXPECT_FALSE(HorizontalIs(LeftBoxEdge(0), y, RulerTextColor));
    EXPECT_FALSE(HorizontalIs(LeftBoxEdge(cellLeft), y, RulerTextColor));
    EXPECT_TRUE(HorizontalIs(horizontal.MarkerRects[1].Left, BandTop(), RulerMarginColor));
}

TEST_F(RulerPaintingTest, ColumnGapsShowBetweenUnequalColumnsInPageView)
{
    AddText("plain");
    Show(0);
    TRulerState state = horizontal.State;
    state.SectionFormat.ColumnCount = 2;
    state.SectionFormat.EqualWidths = 0;
    state.SectionFormat.Columns[0] = { 0, 4320, 720 };
    state.SectionFormat.Columns[1] = { 0, 4320, 0 };
    horizontal.Render(state);
    const int32_t gapLeft = horizontal.TextArea.Left + doc.TwipsToPixelsHorz(4320);
    EXPECT_TRUE(HorizontalIs(gapLeft + 1, BandTop(), RulerMarginColor));
    EXPECT_TRUE(HorizontalIs(gapLeft - 1, BandTop(), GetSystemColor(scButtonShadow)));
    // The grip's dots in the gap's middle.
    const int32_t gap = doc.TwipsToPixelsHorz(720);
    const int32_t grip = RulerMetrics().ColumnGapGrip;
    const int32_t gripLeft = gapLeft + (gap - grip) / 2;
    const int32_t gripTop = BandTop() + (RulerMetrics().BandHeight - grip) / 2;
    EXPECT_TRUE(HorizontalIs(gripLeft, gripTop, RulerTextColor));
    EXPECT_FALSE(HorizontalIs(gripLeft + 1, gripTop, RulerTextColor));

    // The draft views have no columns to show.
    doc.ViewMode = 1;
    horizontal.Render(state);
    EXPECT_FALSE(HorizontalIs(gapLeft + 1, BandTop(), RulerMarginColor));
    doc.ViewMode = 0;
}

TEST_F(RulerPaintingTest, ABorderListWithoutItsEndStopsAtTheRowsLimit)
{
    AddText("plain");
    Show(0);
    TRulerState state = horizontal.State;
    // A damaged snapshot: every slot, the last one too, holds a zone.
    for (size_t i = 0; i < state.CellBorders.size(); ++i)
        state.CellBorders[i] = { static_cast<int32_t>(i) * 100,
                                 static_cast<int32_t>(i) * 100 + 50 };
    horizontal.Render(state);
    EXPECT_NE(horizontal.MarkerRects[MaxRulerCellBorders - 1].Left, RulerNoValue);
    EXPECT_EQ(horizontal.MarkerRects[TRuler::TopMarginRect].Left, RulerNoValue);
    EXPECT_EQ(horizontal.MarkerRects[TRuler::BottomMarginRect].Left, RulerNoValue);
}
