#include "layout/SelectionTint.h"

#include "foundation/ScopeGuard.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "platform/ServiceBitmap.h"

#include <algorithm>
#include <utility>

namespace {

// The locked fragments' colour: the selection colour lightened to at least this.
constexpr int32_t LockedColorFloor = 208;
// Their stripes: 2 pixels in every 6 along each diagonal.
constexpr int32_t StripePeriod = 6;
constexpr int32_t StripeWidth = 2;
// The blinking frame of the selection preview.
constexpr int32_t PreviewFrameWidth = 2;
constexpr int32_t PreviewEnlargement = 2;

struct TRgb
{
    int32_t R { 0 };
    int32_t G { 0 };
    int32_t B { 0 };
};

// From 0x00BBGGRR.
TRgb Channels(int32_t color)
{
    const auto value = static_cast<uint32_t>(color);
    return { static_cast<int32_t>(value & 0xFF), static_cast<int32_t>(value >> 8 & 0xFF),
             static_cast<int32_t>(value >> 16 & 0xFF) };
}

TRgb Lightened(const TRgb& color)
{
    auto lighten = [](int32_t v) { return std::max(LockedColorFloor, v + (255 - v) / 3); };
    return { lighten(color.R), lighten(color.G), lighten(color.B) };
}

bool ShowsPreviewEnlarged(const TDoc& doc)
{
    return doc.SelectionPreviewState == 3 || doc.SelectionPreviewState == 5;
}

// Paper (255) takes the selection colour exactly. A darker pixel moves away from the
// colour by its darkness: towards black under a light colour, towards white under a
// dark one, so text stays readable on the tint.
int32_t TintChannel(int32_t color, int32_t pixel, bool darkColor)
{
    return darkColor ? std::min(255, color + (255 - pixel))
                     : std::max(0, color - (255 - pixel) * 2 / 3);
}

// A pixel word 0x..RRGGBB; the unused top byte stays.
uint32_t TintPixel(uint32_t pixel, const TRgb& color, bool darkColor)
{
    const auto r = static_cast<int32_t>(pixel >> 16 & 0xFF);
    const auto g = static_cast<int32_t>(pixel >> 8 & 0xFF);
    const auto b = static_cast<int32_t>(pixel & 0xFF);
    return (pixel & 0xFF000000) | static_cast<uint32_t>(TintChannel(color.R, r, darkColor)) << 16 |
           static_cast<uint32_t>(TintChannel(color.G, g, darkColor)) << 8 |
           static_cast<uint32_t>(TintChannel(color.B, b, darkColor));
}

int32_t FloorMod(int64_t value, int32_t period)
{
    const auto rest = static_cast<int32_t>(value % period);
    return rest < 0 ? rest + period : rest;
}

// Stripes keep their phase to the document (phase is the scroll origin's x + y), so
// that they do not crawl when the view scrolls.
void TintRegion(const TRegion& region, TServiceBitmap& bitmap, const TRgb& color, bool stripes,
                int32_t phase)
{
    uint32_t* bits = bitmap.Bits();
    if (!bits || region.IsEmpty())
        return;
    const bool darkColor = color.R + color.G + color.B < 3 * 128;
    const TPixelRect whole { 0, 0, bitmap.Width(), bitmap.Height() };
    for (const TPixelRect& part : region.Rects()) {
        const TPixelRect rect = part.Intersected(whole);
        for (int32_t y = rect.Top; y < rect.Bottom; ++y) {
            uint32_t* row = bits + static_cast<size_t>(y) * static_cast<size_t>(bitmap.Width());
            // Text and paper come in runs of equal pixels: each run is computed once.
            bool haveLast = false;
            uint32_t lastIn = 0;
            uint32_t lastOut = 0;
            for (int32_t x = rect.Left; x < rect.Right; ++x) {
                if (stripes && FloorMod(int64_t { x } + y + phase, StripePeriod) >= StripeWidth)
                    continue;
                if (!haveLast || row[x] != lastIn) {
                    lastIn = row[x];
                    lastOut = TintPixel(lastIn, color, darkColor);
                    haveLast = true;
                }
                row[x] = lastOut;
            }
        }
    }
}

TRegion Intersection(const TRegion& a, const TRegion& b)
{
    TRegion result;
    for (const TPixelRect& rect : b.Rects()) {
        TRegion part = a;
        part.IntersectRect(rect);
        result.Add(part);
    }
    return result;
}

// The band of the given width just inside the region's outline.
TRegion FrameOf(const TRegion& region, int32_t width)
{
    TRegion inner = region;
    for (const auto& [dx, dy] : { std::pair { width, 0 }, std::pair { -width, 0 },
                                  std::pair { 0, width }, std::pair { 0, -width } }) {
        TRegion shifted = region;
        shifted.Offset(dx, dy);
        inner = Intersection(inner, shifted);
    }
    TRegion frame = region;
    for (const TPixelRect& rect : inner.Rects())
        frame.SubtractRect(rect);
    return frame;
}

} // namespace

void TintSelection(TDoc& doc, TServiceBitmap& bitmap)
{
    const TColorPalette& palette = GetColorManager().ActivePalette();
    const TRgb color = Channels(palette.Color(psSelection));
    const int32_t phase = doc.ScrollOrigin.X + doc.ScrollOrigin.Y;
    TintRegion(doc.SelectionRegion, bitmap, color, false, phase);
    // The preview state alternates, so the frame blinks.
    if (ShowsPreviewEnlarged(doc)) {
        const int32_t frameColor = palette.Color(psRulerNewTabPosition);
        for (const TPixelRect& rect : FrameOf(doc.SelectionRegion, PreviewFrameWidth).Rects())
            bitmap.FillRect(rect, frameColor);
    }
    if (!doc.HasLockedFragments())
        return;
    doc.SwapSelectionSlots();
    TScopeGuard swapBack([&doc] { doc.SwapSelectionSlots(); });
    TintRegion(doc.SelectionRegion, bitmap, Lightened(color), true, phase);
}

void TDoc::AddSelectionRect(const TPixelRect& rect)
{
    TPixelRect added = rect;
    // In its framed states the selection preview shows the selection a little larger,
    // so that the blinking frame stands clear of the text.
    if (ShowsPreviewEnlarged(*this) && !Flag(dfLockedSlotActive)) {
        added = { added.Left - PreviewEnlargement, added.Top - PreviewEnlargement,
                  added.Right + PreviewEnlargement, added.Bottom + PreviewEnlargement };
    }
    const TServiceBitmap& bitmap = GetServiceBitmap();
    added =
        added.Intersected(bitmap.Bounds()).Intersected({ 0, 0, bitmap.Width(), bitmap.Height() });
    if (!added.IsEmpty())
        SelectionRegion.AddRect(added);
}
