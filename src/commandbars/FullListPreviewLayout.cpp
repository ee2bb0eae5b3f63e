/*
 * Computes the preview button's sizes and the preview window's rectangle in plain pixel
 * arithmetic, and chooses what the idle work does with the button. Sizes designed at 96 pixels per
 * inch are scaled with MulDiv. The preview rectangle frames the item at its screen point and is
 * then fitted into a work area one axis at a time. DecideListPreviewButton chooses to keep, show
 * or hide the button.
 */
#include "commandbars/FullListPreviewLayout.h"

#include "foundation/MulDiv.h"

#include <algorithm>

namespace {

constexpr int32_t DesignPixelsPerInch = 96;
constexpr int32_t GlyphWidth = 20;
constexpr int32_t GlyphHeight = 19;
constexpr int32_t ButtonSide = 26;

int32_t Scaled(int32_t size, int32_t pixelsPerInch)
{
    // Example: 20 at 144 pixels per inch gives 20 * 144 / 96 = 30.
    return MulDiv(size, pixelsPerInch, DesignPixelsPerInch);
}

// Moves [start, start + length) into [low, high): back from the high end first, then
// never before the low end.
int32_t FitAxis(int32_t start, int32_t length, int32_t low, int32_t high)
{
    // Example: start 950, length 100, area 0 to 1000 moves back to 900. A length of 1200 gives
    // max(0, -200) = 0: the low edge wins and the high end overflows.
    if (start + length > high)
        start = std::max(low, high - length);
    return std::max(start, low);
}

} // namespace

TPreviewButtonMetrics FullPreviewButtonMetrics(int32_t pixelsPerInch)
{
    TPreviewButtonMetrics metrics;
    metrics.GlyphWidth = Scaled(GlyphWidth, pixelsPerInch);
    metrics.GlyphHeight = Scaled(GlyphHeight, pixelsPerInch);
    metrics.ButtonSide = Scaled(ButtonSide, pixelsPerInch);
    // Example at 144 pixels per inch: glyph 30, side 39; 39 - 30 is odd, so the side becomes 40,
    // with 5 pixels on each side of the glyph.
    if ((metrics.ButtonSide - metrics.GlyphWidth) % 2 != 0)
        ++metrics.ButtonSide;
    return metrics;
}

TPixelRect FullPreviewRect(const TPixelPoint& itemScreenPoint, const TListPreviewItem& item)
{
    const int32_t left = itemScreenPoint.X - FullListPreviewFrame;
    // Example: item at (100, 200), offset 4, 50 by 30 gives (99, 195) to (151, 227).
    const int32_t top = itemScreenPoint.Y - item.PlacementOffset - FullListPreviewFrame;
    return { left, top, left + item.ItemWidth + 2 * FullListPreviewFrame,
             top + item.ItemHeight + 2 * FullListPreviewFrame };
}

TPixelRect KeepInsideWorkArea(const TPixelRect& rect, const TPixelRect& workArea)
{
    const int32_t left = FitAxis(rect.Left, rect.Width(), workArea.Left, workArea.Right);
    const int32_t top = FitAxis(rect.Top, rect.Height(), workArea.Top, workArea.Bottom);
    return rect.Offset(left - rect.Left, top - rect.Top);
}

TPreviewButtonDecision DecideListPreviewButton(bool cursorOnButton,
                                               std::span<const TListPreviewProbe> hosts)
{
    if (hosts.empty())
        return {};
    // The cursor on the button outranks every host; host 0 and an empty item go with Keep.
    if (cursorOnButton)
        return { TPreviewButtonStep::Keep, 0, {} };
    // Counts down from the last index to 0 without the unsigned index wrapping in the test; an
    // empty probe is skipped.
    for (size_t i = hosts.size(); i-- > 0;) {
        if (!hosts[i])
            continue;
        if (const std::optional<TListPreviewItem> item = hosts[i]())
            return { TPreviewButtonStep::Show, i, *item };
    }
    return {};
}
