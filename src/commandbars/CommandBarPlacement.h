#pragma once

#include "platform/Region.h"

#include <cstdint>
#include <functional>
#include <optional>

// Where the windows a command bar opens go, in screen pixels: its overflow window, the
// banner under it and the rich tooltip, and the width the tooltip's text is fitted to.
// Pure arithmetic on rectangles, so that every rule can be tested without a screen.

// Where the band holds its bars.
enum class TBandSide : uint8_t
{
    Top,
    Left,
    Right,
};

// Space kept free above the monitor's bottom edge (a task bar).
inline constexpr int32_t BottomReserve = 30;
// Gap between a bar and the windows it opens beside or below it.
inline constexpr int32_t TooltipGap = 3;

// The rich tooltip's text width: from startWidth, narrowed in steps while that adds no
// line, never below minWidth. lineCount answers how many lines the text takes at a width.
inline constexpr int32_t TooltipWidthStep = 5;
int32_t FitTooltipWidth(int32_t startWidth, int32_t minWidth,
                        const std::function<int32_t(int32_t width)>& lineCount);

struct TOverflowPlaceInputs
{
    TPixelRect Bar; // screen rectangle
    TPixelRect Monitor;
    TBandSide Side { TBandSide::Top };
    int32_t OverflowWidth { 0 };
    int32_t OverflowHeight { 0 };
    bool BannersOn { false };
    int32_t BannerTextWidth { 0 };
    // The Document Bar with a non-empty overflow bar: the window overlaps its last row.
    bool OverlapBottomRow { false };
};

// The screen rectangle of an expanded bar's overflow window.
TPixelRect PlaceOverflowWindow(const TOverflowPlaceInputs& inputs);

// The width the banner's text is wrapped to under an overflow window.
int32_t BannerMeasureWidth(const TPixelRect& overflow, const TPixelRect& monitor);
// The banner's rectangle under the overflow window for a text measured (wrapped to
// BannerMeasureWidth) at textWidth × textHeight.
TPixelRect PlaceBanner(const TPixelRect& overflow, const TPixelRect& monitor, int32_t textWidth,
                       int32_t textHeight);

struct TTooltipPlaceInputs
{
    TPixelRect Bar; // screen rectangle
    TPixelRect Monitor;
    TPixelPoint Cursor;
    int32_t Width { 0 }; // the viewer's size
    int32_t Height { 0 };
    TBandSide Side { TBandSide::Top };
    bool CanExpand { false };
    bool Expanded { false };
    bool CustomizePlacement { false };
    // The ShowBanners setting, and whether banners apply to this bar.
    bool BannersOn { false };
    bool BannerApplies { false };
    // Toolbar 7 of the classic layout.
    bool ClassicBar { false };
    bool OverflowHasControls { false };
    bool Customizing { false };
    bool SelectedForCustomization { false };
    // The banner and the overflow window where they are (or would be) shown.
    std::optional<TPixelRect> Banner;
    std::optional<TPixelRect> Overflow;
};

// The top left corner of the rich tooltip.
TPixelPoint PlaceRichTooltip(const TTooltipPlaceInputs& inputs);

// Rows of a toolbar in a vertical band while its bottom border is dragged.
struct TRowMetrics
{
    int32_t ButtonSize { 0 };
    int32_t Gap { 0 };
};
// The rows the resize line at screen y stands for; at least 1.
int32_t RowsAtResizeLine(int32_t lineY, int32_t barTop, const TRowMetrics& metrics);
// The rows the mouse at bar y (plus the grab offset) asks for; at least 1.
int32_t WantedRows(int32_t y, int32_t grabOffset, const TRowMetrics& metrics);
// The screen y of the resize line for rows.
int32_t ResizeLineY(int32_t barTop, int32_t rows, const TRowMetrics& metrics);
