/*
 * Holds a bitmap in 1, 4 or 8 bit palette formats or 24 and 32 bit direct formats, each row padded
 * to a multiple of 4 bytes. Colors are passed as 0xRRGGBB and stored as bytes B, G, R. Every pixel
 * access checks bounds, and reads outside give 0.
 */
#include "platform/Bitmap.h"

#include <algorithm>

int32_t TBitmap::BitsPerPixel() const
{
    switch (m_format) {
    case TPixelFormat::pf1bit:
        return 1;
    case TPixelFormat::pf4bit:
        return 4;
    case TPixelFormat::pf8bit:
        return 8;
    case TPixelFormat::pf24bit:
        return 24;
    case TPixelFormat::pf32bit:
        return 32;
    }
    // Reached only with a format value outside the enumeration, treated as 24 bits.
    return 24;
}

bool TBitmap::SetSize(int32_t width, int32_t height, TPixelFormat format)
{
    // The format is kept even when the size is refused, which leaves the bitmap empty.
    m_format = format;
    if (width < 1 || height < 1 || int64_t(width) * height > MaxPixels) {
        m_width = m_height = m_rowBytes = 0;
        m_bits.clear();
        return false;
    }
    m_width = width;
    m_height = height;
    // Rows are rounded up to whole 32-bit words: width 10 at 24 bits gives (240+31)/32*4 = 32
    // bytes, and at 1 bit (10+31)/32*4 = 4 bytes.
    m_rowBytes = static_cast<int32_t>((int64_t(width) * BitsPerPixel() + 31) / 32 * 4);
    m_bits.assign(static_cast<size_t>(m_rowBytes) * static_cast<size_t>(height), 0);
    return true;
}

uint32_t TBitmap::PaletteIndex(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    const uint8_t* row = ScanLine(y);
    switch (m_format) {
    case TPixelFormat::pf1bit:
        // The leftmost pixel sits in the byte's highest bit.
        return (row[x / 8] >> (7 - x % 8)) & 1;
    case TPixelFormat::pf4bit:
        // An even x uses the high nibble, an odd x the low one.
        return (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
    case TPixelFormat::pf8bit:
        return row[x];
    default:
        return 0;
    }
}

uint32_t TBitmap::Pixel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    if (m_format == TPixelFormat::pf24bit || m_format == TPixelFormat::pf32bit) {
        const uint8_t* p =
            ScanLine(y) + static_cast<size_t>(x) * (m_format == TPixelFormat::pf24bit ? 3 : 4);
        // The 32-bit format's fourth byte is ignored.
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    const uint32_t index = PaletteIndex(x, y);
    // An index past the palette gives black, and the palette entry's top byte is masked off.
    return index < Palette.size() ? Palette[index] & 0xFFFFFF : 0;
}

void TBitmap::SetPixel(int32_t x, int32_t y, uint32_t colorOrIndex)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    uint8_t* row = ScanLine(y);
    switch (m_format) {
    case TPixelFormat::pf1bit: {
        // Uses the same high-bit-first order as PaletteIndex.
        const uint8_t mask = static_cast<uint8_t>(0x80 >> (x % 8));
        row[x / 8] =
            static_cast<uint8_t>((colorOrIndex & 1) ? row[x / 8] | mask : row[x / 8] & ~mask);
        break;
    }
    case TPixelFormat::pf4bit: {
        const int shift = x % 2 == 0 ? 4 : 0;
        row[x / 2] = static_cast<uint8_t>((row[x / 2] & ~(0x0F << shift)) |
                                          ((colorOrIndex & 0x0F) << shift));
        break;
    }
    case TPixelFormat::pf8bit:
        // Only the low byte of the value is kept as the index.
        row[x] = static_cast<uint8_t>(colorOrIndex);
        break;
    case TPixelFormat::pf24bit:
    case TPixelFormat::pf32bit: {
        uint8_t* p = row + static_cast<size_t>(x) * (m_format == TPixelFormat::pf24bit ? 3 : 4);
        // Only the low three bytes are written; a 32-bit pixel's fourth byte keeps its value.
        p[0] = static_cast<uint8_t>(colorOrIndex);
        p[1] = static_cast<uint8_t>(colorOrIndex >> 8);
        p[2] = static_cast<uint8_t>(colorOrIndex >> 16);
        break;
    }
    }
}

bool TBitmap::ConvertTo(TPixelFormat format)
{
    if (format == m_format)
        return true;
    // Only the direct formats can be targets; converting to a palette format is refused.
    if (format != TPixelFormat::pf24bit && format != TPixelFormat::pf32bit)
        return false;
    TBitmap converted;
    converted.Transparent = Transparent;
    converted.TransparentColor = TransparentColor;
    // An empty bitmap only takes the new format.
    if (Empty()) {
        m_format = format;
        return true;
    }
    // Each pixel goes through Pixel, so palette formats are resolved to their colors.
    converted.SetSize(m_width, m_height, format);
    for (int32_t y = 0; y < m_height; ++y) {
        for (int32_t x = 0; x < m_width; ++x)
            converted.SetPixel(x, y, Pixel(x, y));
    }
    *this = std::move(converted);
    return true;
}
