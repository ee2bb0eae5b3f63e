/*
 * Works out the geometry of the hover windows in rectangles with exclusive right and bottom edges.
 * The overflow window hangs under a top-band bar or beside a bar in a left or right band, the
 * banner goes under the overflow window, and the rich tooltip goes below, beside or above the bar
 * depending on band and state. It also searches the tooltip's narrowest width and does the row
 * arithmetic of a vertical toolbar's resize drag. Where the rules allow, each result is kept on
 * the monitor.
 */
#include "commandbars/CommandBarPlacement.h"

#include <algorithm>
#include <cmath>

namespace {

// Spacing around the banner's text.
constexpr int32_t BannerTextRightMargin = 12;
constexpr int32_t BannerTextBottomMargin = 8;
// A tooltip beside the bar keeps this far from its right edge.
constexpr int32_t TooltipSideGap = 2;
// An empty overflow window in a vertical band is only the banner's frame: room around
// the banner's text.
constexpr int32_t EmptyOverflowBannerMargin = 50;

int32_t RoundedRows(int32_t span, const TRowMetrics& metrics)
{
    // The pitch is at least 1, so a zero size and gap cannot divide by zero.
    const int32_t pitch = std::max(1, metrics.ButtonSize + metrics.Gap);
    // Rounds to the nearest row: with pitch 24, a span of 35 gives 1 and a span of 36 gives 2.
    return static_cast<int32_t>(std::lround(static_cast<double>(span) / pitch));
}

int32_t VerticalBandTooltipY(const TTooltipPlaceInputs& in)
{
    // Beside an opened bar the tooltip goes under the banner when banners are on, else under the
    // overflow window. It flips above the overflow window when it would reach into the bottom
    // reserve. Otherwise it follows the cursor's y, raised to stay above the reserve.
    const bool besideOpenedBar = (in.BannersOn || in.OverflowHasControls) &&
                                 (!in.Customizing || in.SelectedForCustomization);
    const std::optional<TPixelRect>& under = in.BannersOn ? in.Banner : in.Overflow;
    if (besideOpenedBar && under) {
        const int32_t y = under->Bottom + TooltipGap;
        if (y + in.Height <= in.Monitor.Bottom - BottomReserve || !in.Overflow)
            return y;
        return in.Overflow->Top - in.Height - TooltipGap;
    }
    return std::min(in.Cursor.Y, in.Monitor.Bottom - in.Height - BottomReserve);
}

TPixelPoint VerticalBandTooltip(const TTooltipPlaceInputs& in)
{
    // In a left band the tooltip goes past the bar's right edge, in a right band before its left
    // edge.
    const int32_t x = in.Side == TBandSide::Left ? in.Bar.Left + in.Bar.Width() + TooltipGap
                                                 : in.Bar.Left - in.Width - TooltipGap;
    return { x, VerticalBandTooltipY(in) };
}

int32_t TooltipX(const TTooltipPlaceInputs& in)
{
    // Classic bars, and expandable bars with banners off and no overflow content, put the tooltip
    // at the cursor's x. All others put it just past the bar's right edge, or past the wider
    // banner when the bar is open.
    const bool emptyOverflow = !in.Overflow || !in.OverflowHasControls;
    if (in.ClassicBar || (in.CanExpand && !in.BannersOn && emptyOverflow))
        return in.Cursor.X;
    int32_t width = in.Bar.Width();
    if (in.Expanded && in.BannerApplies && in.Banner && in.Banner->Width() > width)
        width = in.Banner->Width();
    return in.Bar.Left + TooltipSideGap + width;
}

TPixelPoint BandTooltip(const TTooltipPlaceInputs& in)
{
    int32_t x = TooltipX(in);
    // Flips to the bar's left side when it would pass the monitor's right edge, then is clamped to
    // the monitor's left edge.
    if (x + in.Width > in.Monitor.Right)
        x = in.Bar.Left - in.Width - TooltipSideGap;
    x = std::max(x, in.Monitor.Left);

    int32_t y = in.Bar.Top;
    // With CustomizePlacement the tooltip starts at the bar's top instead of under it.
    if (!in.CustomizePlacement)
        y += in.Bar.Height() + TooltipGap;
    if (in.ClassicBar && in.Expanded && in.Overflow)
        y = std::max(y, in.Overflow->Bottom + TooltipGap);
    // Flips above the bar when it would reach into the bottom reserve.
    if (y + in.Height > in.Monitor.Bottom - BottomReserve)
        y = in.Bar.Top - in.Height - TooltipGap;
    return { x, y };
}

} // namespace

int32_t FitTooltipWidth(int32_t startWidth, int32_t minWidth,
                        const std::function<int32_t(int32_t width)>& lineCount)
{
    // Narrows in TooltipWidthStep steps while the line count stays that of startWidth, never going
    // under minWidth. With step 20, start 300, min 200 and an extra line at 240, it tries 280, 260
    // and 240 and returns 260.
    int32_t width = startWidth;
    const int32_t lines = lineCount(width);
    while (width >= minWidth + TooltipWidthStep) {
        width -= TooltipWidthStep;
        if (lineCount(width) > lines)
            return width + TooltipWidthStep;
    }
    return width;
}

TPixelRect PlaceOverflowWindow(const TOverflowPlaceInputs& in)
{
    const int32_t height = in.OverflowHeight;
    if (in.Side == TBandSide::Top) {
        // In the top band the window spans the bar's width directly below it, one pixel higher
        // when OverlapBottomRow is set.
        const int32_t top = in.Bar.Top + in.Bar.Height() - (in.OverlapBottomRow ? 1 : 0);
        return { in.Bar.Left, top, in.Bar.Left + in.Bar.Width(), top + height };
    }
    int32_t width = in.OverflowWidth;
    // An empty overflow window with banners on is only the banner's frame, sized from the banner
    // text.
    if (height <= 0 && in.BannersOn)
        width = in.BannerTextWidth + EmptyOverflowBannerMargin;
    // The window overlaps the bar's outer edge by one pixel on either side.
    const int32_t left =
        in.Side == TBandSide::Left ? in.Bar.Left + in.Bar.Width() - 1 : in.Bar.Left + 1 - width;
    const int32_t bannerReserve = in.BannersOn ? BottomReserve : 0;
    // The top lines up with the bar, raised when needed so that the window and the bottom reserve
    // (twice when banners are on) fit above the monitor's bottom.
    const int32_t top =
        std::min(in.Bar.Top, in.Monitor.Bottom - height - bannerReserve - BottomReserve);
    return { left, top, left + width, top + height };
}

int32_t BannerMeasureWidth(const TPixelRect& overflow, const TPixelRect& monitor)
{
    // The room from the overflow window's left edge to the monitor's right edge, never negative.
    return std::max(0, monitor.Right - overflow.Left);
}

TPixelRect PlaceBanner(const TPixelRect& overflow, const TPixelRect& monitor, int32_t textWidth,
                       int32_t textHeight)
{
    // Worked example: overflow left 100, right 200, bottom 50, text 150x16, monitor right 220. The
    // right edge is max(262, 200) = 262, which is shifted back to left 58 and right 220, and the
    // bottom is 50 + 24 = 74.
    TPixelRect banner { overflow.Left, overflow.Bottom, 0, 0 };
    banner.Right = std::max(banner.Left + textWidth + BannerTextRightMargin, overflow.Right);
    banner.Bottom = banner.Top + textHeight + BannerTextBottomMargin;
    if (banner.Right > monitor.Right) {
        banner.Left -= banner.Right - monitor.Right;
        banner.Right = monitor.Right;
    }
    banner.Left = std::max(banner.Left, monitor.Left);
    return banner;
}

TPixelPoint PlaceRichTooltip(const TTooltipPlaceInputs& inputs)
{
    const bool vertical = inputs.Side != TBandSide::Top;
    // Expandable bars in a left or right band go beside the bar unless CustomizePlacement is set;
    // every other case uses the band rule.
    if (vertical && inputs.CanExpand && !inputs.CustomizePlacement)
        return VerticalBandTooltip(inputs);
    return BandTooltip(inputs);
}

int32_t RowsAtResizeLine(int32_t lineY, int32_t barTop, const TRowMetrics& metrics)
{
    // At least 1 row: with bar top 0, gap 2 and button 22, a line at 72 gives 70 / 24 ≈ 2.92,
    // which rounds to 3.
    return std::max(1, RoundedRows(lineY - barTop - metrics.Gap, metrics));
}

int32_t WantedRows(int32_t y, int32_t grabOffset, const TRowMetrics& metrics)
{
    // The pointer y plus the grab offset counts rows the same way, never fewer than 1.
    return std::max(1, RoundedRows(y + grabOffset - metrics.Gap, metrics));
}

// The inverse of RowsAtResizeLine: with top 0, gap 2, button 22 and 3 rows the line sits at 2 + 72
// - 2 = 72.
int32_t ResizeLineY(int32_t barTop, int32_t rows, const TRowMetrics& metrics)
{
    // The 2-pixel line covers the gap under the last row.
    return barTop + metrics.Gap + rows * (metrics.ButtonSize + metrics.Gap) - 2;
}
