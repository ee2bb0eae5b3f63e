#include "commandbars/ToolbarMetrics.h"

#include "commandbars/ToolbarManager.h"
#include "foundation/MulDiv.h"

#include <algorithm>
#include <array>

namespace {

// The pixel sizes are drawn for 96 dots per inch.
constexpr int32_t DesignPixelsPerInch = 96;
// The pictures are designed in cells of this side; the arrow and drop-down widths are
// given for it and follow the picture size.
constexpr int32_t DesignCellSide = 24;
constexpr int32_t ArrowWidthInCell = 9;

// The picture side by ButtonSize: Small, Normal, Large.
constexpr std::array<int32_t, 3> PictureSides { 20, 24, 28 };
constexpr uint8_t NormalButtonSize = 1;

// By CompactSpacing: the margin added to the picture for the button side, the gap, and
// the drop-down width in a design cell.
struct TSpacingSizes
{
    int32_t ButtonMargin;
    int32_t Gap;
    int32_t DropDownBase;
};
constexpr std::array<TSpacingSizes, 2> SpacingSizes { { { 8, 4, 13 }, { 6, 2, 11 } } };

constexpr int32_t ColorChannelMax = 255;
constexpr int32_t ChannelSumMax = 3 * ColorChannelMax;

TToolbarMetrics CurrentMetrics;
TToolbarColors CurrentColors;
int32_t ScrollBarWidth = 16;

} // namespace

// A stored setting out of range picks Normal buttons; any non-zero spacing is compact.
TToolbarMetrics ComputeToolbarMetrics(uint8_t spacing, uint8_t size, int32_t pixelsPerInch)
{
    const int32_t ppi = pixelsPerInch > 0 ? pixelsPerInch : DesignPixelsPerInch;
    const auto scale = [ppi](int32_t pixels) { return MulDiv(pixels, ppi, DesignPixelsPerInch); };
    const TSpacingSizes& sizes = SpacingSizes[spacing != 0 ? 1 : 0];
    const int32_t pictureSide = PictureSides[size < PictureSides.size() ? size : NormalButtonSize];

    TToolbarMetrics metrics;
    metrics.ImageSize = scale(pictureSide);
    metrics.ButtonSize = scale(sizes.ButtonMargin) + metrics.ImageSize;
    metrics.ButtonGap = scale(sizes.Gap);
    metrics.ArrowWidth = metrics.ImageSize * ArrowWidthInCell / DesignCellSide;
    // The base is already in picture proportion: it follows the scaled picture, not the dpi.
    metrics.DropDownWidth = sizes.DropDownBase * metrics.ImageSize / DesignCellSide;
    return metrics;
}

const TToolbarMetrics& ToolbarMetrics()
{
    return CurrentMetrics;
}

void SetToolbarMetrics(const TToolbarMetrics& metrics)
{
    CurrentMetrics = metrics;
}

// The colour is lightened in proportion to its own lightness: white stays white, black
// stays black, and a mid grey becomes a light one.
TToolbarColors ComputeToolbarColors(uint32_t backgroundColor)
{
    TToolbarColors colors;
    colors.Red = static_cast<uint8_t>(backgroundColor & 0xFF);
    colors.Green = static_cast<uint8_t>((backgroundColor >> 8) & 0xFF);
    colors.Blue = static_cast<uint8_t>((backgroundColor >> 16) & 0xFF);
    const int32_t sum = colors.Red + colors.Green + colors.Blue;
    colors.BlendFactor = 1.0f - static_cast<float>(sum) / static_cast<float>(ChannelSumMax);

    // (1 - f) * 255 + c * f, written as 255 - f * (255 - c) so that a channel at either end
    // of the range stays exactly there instead of falling a rounding error short of it.
    const double f = colors.BlendFactor;
    const auto lighten = [f](uint8_t channel) -> uint32_t {
        const double value = ColorChannelMax - f * (ColorChannelMax - channel);
        return static_cast<uint32_t>(std::clamp(static_cast<int32_t>(value), 0, ColorChannelMax));
    };
    colors.BackColor =
        lighten(colors.Red) | (lighten(colors.Green) << 8) | (lighten(colors.Blue) << 16);
    return colors;
}

const TToolbarColors& ToolbarColors()
{
    return CurrentColors;
}

void UpdateToolbarColors()
{
    TToolbarManager* manager = GetToolbarManager();
    if (!manager)
        return;
    CurrentColors = ComputeToolbarColors(manager->CurrentSettings().BackgroundColor);
}

int32_t SystemScrollBarWidth()
{
    return ScrollBarWidth;
}

void SetSystemScrollBarWidth(int32_t width)
{
    ScrollBarWidth = width;
}
