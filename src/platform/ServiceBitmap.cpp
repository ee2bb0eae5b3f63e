/*
 * Keeps a 32-bit RGB QImage and draws into it with plain pixel writes: filled and framed
 * rectangles, single pixels, and dotted lines whose dots keep a phase set by SetPatternOrigin.
 * Colors arrive as 0x00BBGGRR, and ToPixel reorders them into the image's 0x00RRGGBB words. Fills
 * and dotted lines are clipped to WritableArea, the part of m_bounds inside the image, while
 * SetPixel and Pixel check only the image size. Allocate must run before drawing, and it resets
 * the bounds to the whole image; GetServiceBitmap hands out one shared instance.
 */
#include "platform/ServiceBitmap.h"

#include "platform/ServiceBitmapImage.h"

#include <algorithm>

namespace {

// Dot spacing for each pattern; ForEachDot indexes this array directly with the pattern value
// after checking its range.
constexpr int32_t PatternPeriods[] = { 2, 3, 5, 8 };

// 0x00BBGGRR to the pixel word 0x00RRGGBB.
uint32_t ToPixel(int32_t color)
{
    const auto value = static_cast<uint32_t>(color);
    return (value & 0xFF) << 16 | (value & 0xFF00) | (value >> 16 & 0xFF);
}

// The result always lies in [0, period): -7 with period 3 gives -1 from %, which becomes 2.
int32_t FloorMod(int64_t value, int32_t period)
{
    const auto rest = static_cast<int32_t>(value % period);
    return rest < 0 ? rest + period : rest;
}

// Calls write(position) for each dot of the pattern between start and end (both
// inclusive), the dots counted from the origin so that a line cut anywhere keeps
// the phase of the whole one.
template <typename Write>
void ForEachDot(int32_t start, int32_t end, int32_t origin, int32_t pattern, Write write)
{
    if (pattern < dpEvery2 || pattern > dpPairsOf8)
        return;
    const int32_t period = PatternPeriods[pattern];
    // first is the last dot at or before start. With period 3, origin 0 and start 7, 7 mod 3 is 1,
    // so first is 6, which is skipped, and dots land on 9, 12 and so on.
    const int64_t first = int64_t { start } - FloorMod(int64_t { start } + origin, period);
    for (int64_t cell = first; cell <= end; cell += period) {
        if (cell >= start)
            write(static_cast<int32_t>(cell));
        // The pair pattern adds a second dot three pixels after each cell. It is range-checked on
        // its own, because the cell may lie before start while its partner does not.
        if (pattern == dpPairsOf8 && cell + 3 >= start && cell + 3 <= end)
            write(static_cast<int32_t>(cell + 3));
    }
}

} // namespace

TServiceBitmap::TServiceBitmap() : m_image(std::make_unique<TImage>()) {}

TServiceBitmap::~TServiceBitmap() = default;

void TServiceBitmap::Allocate(int32_t width, int32_t height)
{
    // A size below 1 gives a null image and zero dimensions, so Bits returns null and every bounds
    // and clip check rejects each drawing call.
    if (width < 1 || height < 1) {
        m_image->Image = QImage();
        width = 0;
        height = 0;
    } else {
        m_image->Image = QImage(width, height, QImage::Format_RGB32);
    }
    m_width = width;
    m_height = height;
    m_bounds = { 0, 0, width, height };
}

uint32_t* TServiceBitmap::Bits()
{
    if (m_image->Image.isNull())
        return nullptr;
    return reinterpret_cast<uint32_t*>(m_image->Image.bits());
}

const uint32_t* TServiceBitmap::Bits() const
{
    if (m_image->Image.isNull())
        return nullptr;
    return reinterpret_cast<const uint32_t*>(m_image->Image.constBits());
}

uint32_t TServiceBitmap::Pixel(int32_t x, int32_t y) const
{
    // Reads outside the image give 0 rather than failing.
    if (x < 0 || x >= m_width || y < 0 || y >= m_height)
        return 0;
    // Drawing through a painter sets the unused top byte; it means nothing.
    return Bits()[static_cast<size_t>(y) * m_width + x] & 0x00FFFFFF;
}

void TServiceBitmap::SetPatternOrigin(int32_t x, int32_t y)
{
    m_patternOriginX = x;
    m_patternOriginY = y;
}

TPixelRect TServiceBitmap::WritableArea() const
{
    return { std::max(m_bounds.Left, 0), std::max(m_bounds.Top, 0),
             std::min(m_bounds.Right, m_width), std::min(m_bounds.Bottom, m_height) };
}

void TServiceBitmap::FillRect(const TPixelRect& rect, int32_t color)
{
    const TPixelRect area = WritableArea();
    const int32_t left = std::max(rect.Left, area.Left);
    const int32_t top = std::max(rect.Top, area.Top);
    const int32_t right = std::min(rect.Right, area.Right);
    const int32_t bottom = std::min(rect.Bottom, area.Bottom);
    if (left >= right || top >= bottom)
        return;
    const uint32_t pixel = ToPixel(color);
    uint32_t* bits = Bits();
    for (int32_t y = top; y < bottom; ++y) {
        uint32_t* row = bits + static_cast<size_t>(y) * m_width;
        std::fill(row + left, row + right, pixel);
    }
}

void TServiceBitmap::FrameRect(const TPixelRect& rect, int32_t color)
{
    // The top and bottom edges stop at Right - 1 because the right edge fills the last column;
    // each edge is clipped by FillRect.
    FillRect({ rect.Left, rect.Top, rect.Right - 1, rect.Top + 1 }, color);
    FillRect({ rect.Left, rect.Top, rect.Left + 1, rect.Bottom }, color);
    FillRect({ rect.Right - 1, rect.Top, rect.Right, rect.Bottom }, color);
    FillRect({ rect.Left, rect.Bottom - 1, rect.Right - 1, rect.Bottom }, color);
}

void TServiceBitmap::SetPixel(int32_t x, int32_t y, int32_t color)
{
    if (x < 0 || x >= m_width || y < 0 || y >= m_height)
        return;
    uint32_t& pixel = Bits()[static_cast<size_t>(y) * m_width + x];
    // The existing top byte is kept here, whereas FillRect and the dotted lines write it as zero.
    pixel = (pixel & 0xFF000000) | ToPixel(color);
}

void TServiceBitmap::DrawDottedHLine(int32_t x1, int32_t x2, int32_t pattern, int32_t color,
                                     int32_t y)
{
    const TPixelRect area = WritableArea();
    if (y < area.Top || y >= area.Bottom)
        return;
    const int32_t start = std::max(x1, area.Left);
    if (start >= area.Right || x2 < area.Left)
        return;
    // x2 is inclusive, so it is clamped to the last writable column. The dot phase still comes
    // from m_patternOriginX, not from the clipped start.
    const int32_t end = std::min(x2, area.Right - 1);
    const uint32_t pixel = ToPixel(color);
    uint32_t* row = Bits() + static_cast<size_t>(y) * m_width;
    ForEachDot(start, end, m_patternOriginX, pattern, [&](int32_t x) { row[x] = pixel; });
}

void TServiceBitmap::DrawDottedVLine(int32_t x, int32_t y1, int32_t pattern, int32_t color,
                                     int32_t y2)
{
    const TPixelRect area = WritableArea();
    if (x < area.Left || x >= area.Right)
        return;
    const int32_t start = std::max(y1, area.Top);
    if (start >= area.Bottom || y2 < area.Top)
        return;
    const int32_t end = std::min(y2, area.Bottom - 1);
    const uint32_t pixel = ToPixel(color);
    uint32_t* bits = Bits();
    ForEachDot(start, end, m_patternOriginY, pattern,
               [&](int32_t y) { bits[static_cast<size_t>(y) * m_width + x] = pixel; });
}

TServiceBitmap& GetServiceBitmap()
{
    // Never destroyed: painting may run until the very end of the program.
    static auto* bitmap = new TServiceBitmap();
    return *bitmap;
}
