/*
 * Draws glyphs cut from a shared strip picture held in g_strip, which is loaded once on first need
 * and freed on request. DrawSharedGlyph checks the index, paints the glyph at 96 pixels per inch
 * with PaintGlyph, where olive strip pixels take the caller's colour, and at other resolutions
 * stretches that copy nearest-neighbour into the caller's bitmap.
 */
#include "imaging/SharedGlyphs.h"

#include "imaging/ColorReduction.h"
#include "imaging/PictureResources.h"
#include "imaging/PngImage.h"
#include "platform/Screen.h"

#include <memory>

namespace {

constexpr int32_t GlyphHeight = 16;
constexpr int32_t BaseResolution = 96;
constexpr uint32_t OliveRgb = 0x808000;

std::unique_ptr<TPNGImage> g_strip;

int32_t GlyphLeft(int32_t index)
{
    // Glyphs 0 to 24 start at 16 * index; later ones follow on 21 wide, so glyph 25 starts at 525
    // - 125 = 400 and glyph 35 ends at 610 + 21 = 631.
    return index < 25 ? 16 * index : 21 * index - 125;
}

int32_t GlyphWidth(int32_t index)
{
    return index < 25 ? 16 : 21;
}

// Paints the glyph onto a bitmap of its own size filled with the colour (0x00RRGGBB).
void PaintGlyph(int32_t index, TBitmap& target, uint32_t rgb)
{
    const int32_t width = GlyphWidth(index);
    if (!target.SetSize(width, GlyphHeight, TPixelFormat::pf24bit))
        return;
    const int32_t left = GlyphLeft(index);
    for (int32_t y = 0; y < GlyphHeight; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const int32_t sx = left + x;
            // A missing or too small strip reads as olive, so those pixels take the colour.
            const bool inside = g_strip && sx < g_strip->Width() && y < g_strip->Height();
            const uint32_t pixel = inside ? g_strip->Pixel(sx, y) : OliveRgb;
            target.SetPixel(x, y, pixel == OliveRgb ? rgb : pixel);
        }
    }
}

// Nearest-neighbour stretch of a 24-bit bitmap.
void Stretch(const TBitmap& source, TBitmap& target, int32_t width, int32_t height)
{
    if (!target.SetSize(width, height, TPixelFormat::pf24bit))
        return;
    for (int32_t y = 0; y < height; ++y) {
        // Taken in 64 bits; 24 target rows over 16 source rows map row 23 to 23 * 16 / 24 = 15.
        const int32_t sy = static_cast<int32_t>(int64_t(y) * source.Height() / height);
        for (int32_t x = 0; x < width; ++x) {
            const int32_t sx = static_cast<int32_t>(int64_t(x) * source.Width() / width);
            target.SetPixel(x, y, source.Pixel(sx, sy));
        }
    }
}

} // namespace

void LoadSharedGlyphs()
{
    if (g_strip)
        return;
    auto strip = std::make_unique<TPNGImage>();
    // Without the resource the glyphs draw as plain colour rather than failing.
    LoadPngResource("SHAREDGLYPHS", *strip);
    // Once set, later calls return at once until ReleaseSharedGlyphs, even when the strip came out
    // empty.
    g_strip = std::move(strip);
}

void ReleaseSharedGlyphs()
{
    g_strip.reset();
}

void DrawSharedGlyph(int32_t index, TBitmap& bitmap, uint32_t color)
{
    DrawSharedGlyph(index, bitmap, color, ScreenPixelsPerInch());
}

void DrawSharedGlyph(int32_t index, TBitmap& bitmap, uint32_t color, int32_t pixelsPerInch)
{
    if (index < 0 || index >= SharedGlyphCount)
        return;
    LoadSharedGlyphs();
    const uint32_t rgb = SwapRedBlue(color) & 0xFFFFFF;
    // A resolution of zero or below is treated as 96.
    if (pixelsPerInch == BaseResolution || pixelsPerInch <= 0) {
        PaintGlyph(index, bitmap, rgb);
        return;
    }
    TBitmap glyph;
    PaintGlyph(index, glyph, rgb);
    // At 144 pixels per inch a 21-wide glyph becomes 31 (31.5 truncated) by 24; at 5, 16 * 5 / 96
    // is 0 and the bitmap is left alone.
    const int32_t width = GlyphWidth(index) * pixelsPerInch / BaseResolution;
    const int32_t height = GlyphHeight * pixelsPerInch / BaseResolution;
    if (width < 1 || height < 1)
        return;
    Stretch(glyph, bitmap, width, height);
}
