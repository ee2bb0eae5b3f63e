#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Pixel layouts of a TBitmap, as device-independent bitmaps have them.
enum class TPixelFormat : uint8_t
{
    pf1bit,  // palette indexes, 8 pixels a byte, the leftmost in the high bit
    pf4bit,  // palette indexes, 2 pixels a byte, the leftmost in the high nibble
    pf8bit,  // palette indexes, one byte a pixel
    pf24bit, // blue, green, red bytes
    pf32bit, // blue, green, red and one unused byte
};

// A device-independent bitmap in memory: the picture codecs decode into it and encode
// from it, the colour helpers reduce it, and the canvas draws it. Rows are stored top
// down, each padded to a multiple of 4 bytes. Palette entries and colours read from
// pixels are 0x00RRGGBB. Plain C++: no toolkit type shows in its interface.
class TBitmap
{
public:
    TBitmap() = default;
    virtual ~TBitmap() = default;
    TBitmap(const TBitmap&) = default;
    TBitmap& operator=(const TBitmap&) = default;
    // Moving hands the pixels over instead of copying them (a decoded picture may be
    // hundreds of megabytes) and leaves the source empty.
    TBitmap(TBitmap&& other) noexcept { *this = std::move(other); }
    TBitmap& operator=(TBitmap&& other) noexcept
    {
        if (this == &other)
            return *this;
        Palette = std::exchange(other.Palette, {});
        Transparent = std::exchange(other.Transparent, false);
        TransparentColor = std::exchange(other.TransparentColor, 0);
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
        m_rowBytes = std::exchange(other.m_rowBytes, 0);
        m_format = other.m_format;
        m_bits = std::exchange(other.m_bits, {});
        return *this;
    }

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    TPixelFormat PixelFormat() const { return m_format; }
    int32_t BitsPerPixel() const;
    bool Empty() const { return m_width <= 0 || m_height <= 0; }
    // Bytes of one row, padding included.
    int32_t RowBytes() const { return m_rowBytes; }

    // Replaces the pixels by width x height zero pixels of the format; the palette stays.
    // A size out of range (below 1, or more pixels than MaxPixels) leaves an empty bitmap
    // and returns false.
    bool SetSize(int32_t width, int32_t height, TPixelFormat format);
    // Converts the pixels to another format: palette formats to 24 or 32 bits through
    // the palette; 24 and 32 bits to each other. Any other change (to fewer colours)
    // belongs to the colour helpers; it returns false and changes nothing.
    bool ConvertTo(TPixelFormat format);

    uint8_t* ScanLine(int32_t row) { return m_bits.data() + static_cast<size_t>(row) * m_rowBytes; }
    const uint8_t* ScanLine(int32_t row) const
    {
        return m_bits.data() + static_cast<size_t>(row) * m_rowBytes;
    }
    // The colour of a pixel, 0x00RRGGBB; a palette index past the palette gives black.
    uint32_t Pixel(int32_t x, int32_t y) const;
    // The palette index stored for a pixel of a palette bitmap; 0 outside the bitmap or
    // for 24- and 32-bit pixels.
    uint32_t PaletteIndex(int32_t x, int32_t y) const;
    // Sets a pixel of a 24- or 32-bit bitmap, or the index of a palette bitmap.
    void SetPixel(int32_t x, int32_t y, uint32_t colorOrIndex);

    // Palette entries, 0x00RRGGBB; palette formats hold up to 2, 16 or 256.
    std::vector<uint32_t> Palette;
    // The transparent colour (0x00RRGGBB) of a transparent bitmap; painting and the
    // colour helpers replace it by white.
    bool Transparent { false };
    uint32_t TransparentColor { 0 };

    // The largest picture the program decodes: 2^28 pixels (a gigabyte at 32 bits).
    static constexpr int64_t MaxPixels = int64_t(1) << 28;

private:
    int32_t m_width { 0 };
    int32_t m_height { 0 };
    int32_t m_rowBytes { 0 };
    TPixelFormat m_format { TPixelFormat::pf24bit };
    std::vector<uint8_t> m_bits;
};
