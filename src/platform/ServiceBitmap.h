#pragma once

#include "platform/Region.h"

#include <cstdint>
#include <memory>

// Dot spacing of the dotted lines: every 2nd, 3rd or 5th pixel, or two dots
// (at 0 and 3) in every 8 pixels.
enum TDotPattern : int32_t
{
    dpEvery2 = 0,
    dpEvery3 = 1,
    dpEvery5 = 2,
    dpPairsOf8 = 3,
};

// The shared off-screen bitmap that views and controls paint into before the result
// is copied to the window. Pixels are 32-bit, rows top-down, each pixel 0x??RRGGBB
// (the top byte is unused and may hold anything);
// colours are passed in as 0x00BBGGRR. The engine writes the pixels directly, so
// every writer clips to the bounds. User-interface thread only.
class TServiceBitmap
{
public:
    TServiceBitmap();
    ~TServiceBitmap();
    TServiceBitmap(const TServiceBitmap&) = delete;
    TServiceBitmap& operator=(const TServiceBitmap&) = delete;

    // Replaces the pixels by width x height new ones (contents undefined) and resets
    // the bounds to the whole bitmap. A size below 1 leaves the bitmap without pixels.
    void Allocate(int32_t width, int32_t height);

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    // The first pixel of the top row; rows follow each other without gaps. Null before
    // the first allocation.
    uint32_t* Bits();
    const uint32_t* Bits() const;
    uint32_t Pixel(int32_t x, int32_t y) const;

    // Where the writers may draw; the whole bitmap after Allocate.
    const TPixelRect& Bounds() const { return m_bounds; }
    void SetBounds(const TPixelRect& bounds) { m_bounds = bounds; }
    // The point the dotted lines keep their phase to, so that dots do not move when a
    // line is drawn in pieces or the view scrolls.
    int32_t PatternOriginX() const { return m_patternOriginX; }
    int32_t PatternOriginY() const { return m_patternOriginY; }
    void SetPatternOrigin(int32_t x, int32_t y);

    void FillRect(const TPixelRect& rect, int32_t color);
    // A one-pixel frame just inside the rectangle.
    void FrameRect(const TPixelRect& rect, int32_t color);
    // Changes the colour bytes only; outside the bitmap nothing happens.
    void SetPixel(int32_t x, int32_t y, int32_t color);
    // Dots along row y from x1 to x2 (both inclusive).
    void DrawDottedHLine(int32_t x1, int32_t x2, int32_t pattern, int32_t color, int32_t y);
    // Dots along column x from y1 to y2 (both inclusive).
    void DrawDottedVLine(int32_t x, int32_t y1, int32_t pattern, int32_t color, int32_t y2);

    // The pixels as the drawing code of the platform layer sees them.
    struct TImage;
    TImage& Surface() { return *m_image; }
    const TImage& Surface() const { return *m_image; }

private:
    // The bounds narrowed to the pixels that exist.
    TPixelRect WritableArea() const;

    std::unique_ptr<TImage> m_image;
    int32_t m_width { 0 };
    int32_t m_height { 0 };
    TPixelRect m_bounds;
    int32_t m_patternOriginX { 0 };
    int32_t m_patternOriginY { 0 };
};

// The one off-screen bitmap of the program, which views and controls share; empty
// until its first user allocates it.
TServiceBitmap& GetServiceBitmap();
