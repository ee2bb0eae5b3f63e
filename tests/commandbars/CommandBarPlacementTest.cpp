#include "commandbars/CommandBarPlacement.h"

#include <gtest/gtest.h>

namespace {

const TPixelRect Monitor { 0, 0, 1280, 1024 };

// A text of textWidth pixels on one line, wrapped into more lines as the width shrinks.
int32_t LinesOf(int32_t textWidth, int32_t width)
{
    return (textWidth + width - 1) / width;
}

TEST(CommandBarPlacement, TheTooltipIsNarrowedUntilTheNextStepWouldWrap)
{
    struct Case
    {
        int32_t textWidth;
        int32_t expected;
    };
    const Case cases[] = {
        { 212, 215 },  // one line: narrowed to the last width that keeps it on one line
        { 298, 300 },  // one line that only just fits: not narrowed at all
        { 40, 100 },   // never below the minimum
        { 450, 225 },  // two lines: the narrowest width that still holds it in two
        { 1000, 250 }, // four lines
    };
    for (const Case& c : cases) {
        int32_t calls = 0;
        const int32_t width = FitTooltipWidth(300, 100, [&](int32_t w) {
            EXPECT_GE(w, 100);
            ++calls;
            return LinesOf(c.textWidth, w);
        });
        EXPECT_EQ(width, c.expected) << c.textWidth;
        EXPECT_LE(calls, 42) << c.textWidth;
    }
}

TTooltipPlaceInputs BandBar()
{
    TTooltipPlaceInputs in;
    in.Bar = { 200, 50, 400, 100 };
    in.Monitor = Monitor;
    in.Cursor = { 250, 70 };
    in.Width = 150;
    in.Height = 60;
    in.CanExpand = true;
    return in;
}

TEST(CommandBarPlacement, TheClassicToolbarTooltipFollowsTheCursorWithOrWithoutBanners)
{
    for (const bool banners : { false, true }) {
        TTooltipPlaceInputs in = BandBar();
        in.ClassicBar = true;
        in.BannersOn = banners;
        in.OverflowHasControls = true;
        in.Overflow = TPixelRect { 200, 100, 400, 160 };
        EXPECT_EQ(PlaceRichTooltip(in).X, 250) << banners;
    }
}

TEST(CommandBarPlacement, BandTooltipBesideOrUnderTheBar)
{
    TTooltipPlaceInputs in = BandBar();
    in.BannersOn = true;
    // Below the bar, right of its end.
    EXPECT_EQ(PlaceRichTooltip(in), (TPixelPoint { 402, 103 }));

    // Banners off with an empty overflow: at the cursor.
    TTooltipPlaceInputs noBanner = in;
    noBanner.BannersOn = false;
    EXPECT_EQ(PlaceRichTooltip(noBanner).X, 250);

    // A wider banner of the expanded bar pushes it right.
    TTooltipPlaceInputs wideBanner = in;
    wideBanner.Expanded = wideBanner.BannerApplies = true;
    wideBanner.Banner = TPixelRect { 200, 160, 500, 190 };
    EXPECT_EQ(PlaceRichTooltip(wideBanner).X, 502);

    // Past the monitor's right edge: left of the bar; past the bottom: above it.
    TTooltipPlaceInputs corner = in;
    corner.Bar = { 1100, 960, 1270, 990 };
    EXPECT_EQ(PlaceRichTooltip(corner), (TPixelPoint { 1100 - 150 - 2, 960 - 60 - 3 }));

    // The dialog's own bar: at the bar's top edge.
    TTooltipPlaceInputs dialog = in;
    dialog.CustomizePlacement = true;
    EXPECT_EQ(PlaceRichTooltip(dialog).Y, 50);
}

TEST(CommandBarPlacement, VerticalBandTooltipBesideTheOpenedBar)
{
    TTooltipPlaceInputs in = BandBar();
    in.Side = TBandSide::Left;
    in.Bar = { 0, 300, 100, 400 };
    in.Cursor = { 50, 350 };
    in.BannersOn = true;
    in.Overflow = TPixelRect { 99, 300, 300, 500 };
    in.Banner = TPixelRect { 99, 500, 300, 530 };
    EXPECT_EQ(PlaceRichTooltip(in), (TPixelPoint { 103, 533 }));

    TTooltipPlaceInputs right = in;
    right.Side = TBandSide::Right;
    right.Bar = { 1180, 300, 1280, 400 };
    EXPECT_EQ(PlaceRichTooltip(right).X, 1180 - 150 - 3);

    // Under the banner would pass the reserve at the bottom: above the overflow window.
    TTooltipPlaceInputs low = in;
    low.Overflow = TPixelRect { 99, 700, 300, 910 };
    low.Banner = TPixelRect { 99, 910, 300, 940 };
    EXPECT_EQ(PlaceRichTooltip(low).Y, 700 - 60 - 3);

    // Customizing another bar: at the cursor's height, kept off the bottom.
    TTooltipPlaceInputs other = in;
    other.Customizing = true;
    EXPECT_EQ(PlaceRichTooltip(other).Y, 350);
    other.Cursor.Y = 1000;
    EXPECT_EQ(PlaceRichTooltip(other).Y, 1024 - 60 - 30);
}

TEST(CommandBarPlacement, OverflowWindowAndBanner)
{
    TOverflowPlaceInputs top;
    top.Bar = { 200, 50, 400, 100 };
    top.Monitor = Monitor;
    top.OverflowWidth = 300;
    top.OverflowHeight = 70;
    EXPECT_EQ(PlaceOverflowWindow(top), (TPixelRect { 200, 100, 400, 170 }));
    top.OverlapBottomRow = true;
    EXPECT_EQ(PlaceOverflowWindow(top).Top, 99);

    TOverflowPlaceInputs left = top;
    left.Side = TBandSide::Left;
    left.Bar = { 0, 980, 100, 1000 };
    left.BannersOn = true;
    // Kept above the bottom reserve and the banner's room.
    EXPECT_EQ(PlaceOverflowWindow(left), (TPixelRect { 99, 1024 - 70 - 60, 399, 1024 - 60 }));
    TOverflowPlaceInputs right = left;
    right.Side = TBandSide::Right;
    right.Bar = { 1180, 100, 1280, 200 };
    EXPECT_EQ(PlaceOverflowWindow(right).Left, 1180 + 1 - 300);
    // No overflow controls: only the banner's frame.
    right.OverflowHeight = 0;
    right.BannerTextWidth = 80;
    EXPECT_EQ(PlaceOverflowWindow(right).Width(), 130);

    const TPixelRect overflow { 200, 100, 400, 170 };
    EXPECT_EQ(BannerMeasureWidth(overflow, Monitor), 1080);
    EXPECT_EQ(PlaceBanner(overflow, Monitor, 50, 16), (TPixelRect { 200, 170, 400, 194 }));
    EXPECT_EQ(PlaceBanner(overflow, Monitor, 300, 16).Right, 512);
    const TPixelRect nearEdge { 1200, 100, 1260, 170 };
    EXPECT_EQ(PlaceBanner(nearEdge, Monitor, 120, 16), (TPixelRect { 1148, 170, 1280, 194 }));
}

TEST(CommandBarPlacement, ResizeLineRows)
{
    const TRowMetrics metrics { 30, 2 };
    for (const int32_t rows : { 1, 2, 5 })
        EXPECT_EQ(RowsAtResizeLine(ResizeLineY(100, rows, metrics), 100, metrics), rows);
    // Less than one row, or above the bar, gives one row.
    EXPECT_EQ(RowsAtResizeLine(105, 100, metrics), 1);
    EXPECT_EQ(RowsAtResizeLine(40, 100, metrics), 1);
    EXPECT_EQ(WantedRows(3, 0, metrics), 1);
    EXPECT_EQ(WantedRows(-200, 0, metrics), 1);
    EXPECT_EQ(WantedRows(2 + 2 * 32 + 10, 0, metrics), 2);
    EXPECT_EQ(WantedRows(2 + 2 * 32 + 17, 0, metrics), 3);
}

} // namespace
