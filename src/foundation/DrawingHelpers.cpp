#include "foundation/DrawingHelpers.h"

#include "foundation/MulDiv.h"
#include "platform/DeviceContext.h"
#include "platform/SystemColors.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

int32_t Channel(int32_t color, int shift)
{
    return (color >> shift) & 0xFF;
}

// One channel from the background's channel a and the inverted colour channel v.
// surplus collects what light backgrounds could not give up; the second pass takes it
// from the channels that still have some to spare.
int32_t ContrastChannel(int32_t a, int32_t v, bool dark, bool secondPass, int32_t& surplus)
{
    if (dark && a + v <= 255) {
        // A nearly black channel gets more of the colour, or the text stays too dim.
        return a >= 32 ? a + v : std::min(255, a + MulDiv(v, 250, 100));
    }
    if (a >= v) {
        int32_t result = a - v;
        if (secondPass && surplus > 0 && result != 0) {
            const int32_t taken = std::min(result, surplus);
            result -= taken;
            surplus -= taken;
        }
        return result;
    }
    if (a > 128) {
        surplus += v - a;
        return 0;
    }
    const int32_t result = std::min(255, a + v);
    surplus += a + v - result;
    return result;
}

} // namespace

int32_t ContrastColor(int32_t color, int32_t background)
{
    const bool dark =
        Channel(background, 0) + Channel(background, 8) + Channel(background, 16) < 384;
    int32_t surplus = 0;
    int32_t result = 0;
    for (const bool secondPass : { false, true }) {
        result = 0;
        // Blue, green, red: in the second pass the surplus comes off blue first.
        for (const int shift : { 16, 8, 0 }) {
            const int32_t v = 255 - Channel(color, shift);
            result |= ContrastChannel(Channel(background, shift), v, dark, secondPass, surplus)
                      << shift;
        }
        if (surplus < 1)
            break;
    }
    return result;
}

// --- Regions and rectangles -----------------------------------------------------

void AddRectToRegion(const TPixelRect& rect, TRegion& region)
{
    region.AddRect(rect);
}

void ExcludeRectFromRegion(const TPixelRect& rect, TRegion& region)
{
    region.SubtractRect(rect);
}

bool IntersectRectInPlace(TPixelRect& rect, const TPixelRect& clip)
{
    rect.Left = std::max(rect.Left, clip.Left);
    rect.Right = std::min(rect.Right, clip.Right);
    if (rect.Left >= rect.Right)
        return false;
    rect.Top = std::max(rect.Top, clip.Top);
    rect.Bottom = std::min(rect.Bottom, clip.Bottom);
    return rect.Top < rect.Bottom;
}

// --- Lines and frames ---------------------------------------------------------------

void FillRectColor(TDeviceContext& dc, const TPixelRect& rect, int32_t color)
{
    dc.FillRect(rect, color);
}

namespace {

int32_t FloorMod(int64_t value, int32_t period)
{
    const auto rest = static_cast<int32_t>(value % period);
    return rest < 0 ? rest + period : rest;
}

// One buffer for the points of every wavy line: underlines draw many of them while a
// view is painted, and the buffer only ever grows to the longest line.
std::vector<TPixelPoint>& WavePoints()
{
    static auto* points = new std::vector<TPixelPoint>();
    return *points;
}

} // namespace

void DrawWavyLine(TDeviceContext& dc, int32_t x1, int32_t x2, int32_t y, int32_t phaseOrigin,
                  int32_t period, int32_t amplitude, int32_t penWidth, int32_t color)
{
    if (x1 >= x2)
        return;
    // A period below 2 has no half period to step by.
    period = std::max(period, 2);
    const std::optional<TRegion> savedClip = dc.ClipRegion();
    dc.IntersectClipRect(
        { x1, y - 2 * amplitude - penWidth - 1, x2, y + 2 * amplitude + penWidth + 2 });

    // Whole periods counted from the phase origin, so that the wave reaches both ends
    // and pieces drawn apart line up. The phase is taken downwards also left of 0.
    const int64_t start = int64_t { x1 } - FloorMod(int64_t { x1 } + phaseOrigin, period);
    const int64_t end = int64_t { x2 } + period - FloorMod(int64_t { x2 } + phaseOrigin, period);
    // Thick zigzags get flat tips: each point becomes a short level stretch, pulled
    // towards the baseline by half the pen.
    const bool flatTips = penWidth >= 3 && period >= 3 && amplitude >= 3;
    const int32_t halfPen = penWidth / 2;

    std::vector<TPixelPoint>& points = WavePoints();
    points.clear();
    for (int64_t x = start; x <= end; x += period / 2) {
        const bool low = FloorMod(x + phaseOrigin, period) == 0;
        const int32_t px = static_cast<int32_t>(x);
        if (!flatTips) {
            points.push_back({ px, low ? y + amplitude : y - amplitude });
            continue;
        }
        const int32_t tipY = low ? y + amplitude - halfPen : y - amplitude + halfPen;
        points.push_back({ px + 1 - halfPen, tipY });
        points.push_back({ px + penWidth - 1, tipY });
    }
    dc.Polyline(points, penWidth, color);
    dc.SetClipRegion(savedClip);
}

void DrawEtchedLine(TDeviceContext& dc, int32_t x1, int32_t x2, int32_t y)
{
    dc.FillRect({ x1, y, x2, y + 1 }, GetSystemColor(scButtonShadow));
    dc.FillRect({ x1, y + 1, x2, y + 2 }, GetSystemColor(scButtonHighlight));
}

void DrawFrame3D(TDeviceContext& dc, const TPixelRect& rect, int32_t topLeftColor,
                 int32_t bottomRightColor)
{
    if (rect.IsEmpty())
        return;
    const auto [left, top, right, bottom] = rect;
    dc.FillRect({ left, top, left + 1, bottom - 1 }, topLeftColor);
    dc.FillRect({ left, top, right - 1, top + 1 }, topLeftColor);
    dc.FillRect({ right - 1, top, right, bottom }, bottomRightColor);
    dc.FillRect({ left, bottom - 1, right, bottom }, bottomRightColor);
}

namespace {

// A repeating stroke pattern: per step, bars of the given offsets and lengths.
struct TBarPattern
{
    int32_t Step { 0 };
    int32_t Count { 0 };
    struct
    {
        int32_t Offset;
        int32_t Length;
    } Bars[3] {};
};

// The pattern of a patterned underline kind; Step 0 when the kind has none.
TBarPattern PatternOf(int32_t kind)
{
    switch (kind) {
    case 4: // dotted
    case 20:
        return { 4, 1, { { 0, 2 } } };
    case 7: // dashed
    case 23:
        return { 12, 1, { { 0, 8 } } };
    case 39: // long dashes
    case 55:
        return { 20, 1, { { 0, 12 } } };
    case 9: // dash-dot
    case 25:
        return { 14, 2, { { 0, 8 }, { 10, 2 } } };
    case 10: // dash-dot-dot
    case 26:
        return { 18, 3, { { 0, 8 }, { 10, 2 }, { 14, 2 } } };
    default:
        return {};
    }
}

bool IsHeavyKind(int32_t kind)
{
    return kind == 20 || kind == 23 || kind == 25 || kind == 26 || kind == 55;
}

// A bar from x over length pixels, cut at the right edge of the sample.
void DrawBar(TDeviceContext& dc, int32_t x, int32_t length, int32_t y, int32_t thickness,
             int32_t right, int32_t color)
{
    const int32_t end = std::min(x + length, right);
    if (x < end)
        dc.FillRect({ x, y, end, y + thickness }, color);
}

void DrawSampleText(TDeviceContext& dc, const TPixelRect& rect, std::string_view text,
                    TSampleAlign align)
{
    const TDeviceContext::TTextExtent extent = dc.GetTextExtent(text);
    const int32_t x =
        align == TSampleAlign::Centre ? rect.Left + (rect.Width() - extent.Width) / 2 : rect.Left;
    dc.TextOut(x, rect.Top + (rect.Height() - extent.Height) / 2, text);
}

} // namespace

void DrawUnderlineSample(TDeviceContext& dc, const TPixelRect& rect, int32_t kind, int32_t color,
                         TSampleAlign align)
{
    const auto [l, t, r, b] = rect;
    const int32_t h = b - t;
    const int32_t middle = t + (h - 1) / 2;
    switch (kind) {
    case 0:
        DrawSampleText(dc, rect, "(None)", align);
        return;
    case 2:
        DrawSampleText(dc, rect, "Words only", align);
        return;
    case 1:
    case 6: {
        const int32_t thickness = kind == 1 ? 1 : 2;
        DrawBar(dc, l, r - l, t + (h - thickness) / 2, thickness, r, color);
        return;
    }
    case 3: {
        const int32_t y0 = t + (h - 3) / 2;
        DrawBar(dc, l, r - l, y0, 1, r, color);
        DrawBar(dc, l, r - l, y0 + 2, 1, r, color);
        return;
    }
    case 11:
    case 27:
        DrawWavyLine(dc, l, r, middle, l, 6, 1, kind == 11 ? 1 : 2, color);
        return;
    case 43:
        DrawWavyLine(dc, l, r, middle - 2, l, 6, 1, 1, color);
        DrawWavyLine(dc, l, r, middle + 2, l, 6, 1, 1, color);
        return;
    default:
        break;
    }
    const TBarPattern pattern = PatternOf(kind);
    if (pattern.Step == 0)
        return;
    const int32_t thickness = IsHeavyKind(kind) ? 2 : 1;
    const int32_t steps = (r - l) / pattern.Step;
    for (int32_t i = 0; i <= steps; ++i) {
        const int32_t x = l + i * pattern.Step;
        for (int32_t bar = 0; bar < pattern.Count; ++bar) {
            DrawBar(dc, x + pattern.Bars[bar].Offset, pattern.Bars[bar].Length, middle, thickness,
                    r, color);
        }
    }
}

void DrawDottedHLineDC(TDeviceContext& dc, int32_t x1, int32_t x2, int32_t y, int32_t color)
{
    for (int64_t x = x1; x <= x2; x += 5)
        dc.SetPixel(static_cast<int32_t>(x), y, color);
}

void DrawDottedVLineDC(TDeviceContext& dc, int32_t x, int32_t y1, int32_t y2, int32_t color)
{
    for (int64_t y = y1; y <= y2; y += 5)
        dc.SetPixel(x, static_cast<int32_t>(y), color);
}
