/*
 * Tests the bitmap type's sizing, pixel access and format conversion, each starting from a fresh
 * bitmap. SetSize decides whether a size is accepted, empties the bitmap on refusal and pads each
 * row to whole 4-byte units. SetPixel and Pixel then go through the palette for indexed formats
 * and hold colours directly for 24- and 32-bit ones. ConvertTo is checked going from a palette to
 * colour and between colour formats, and it is refused going back to a palette or down to 1 bit.
 */
#include "platform/Bitmap.h"

#include <gtest/gtest.h>

namespace {

TEST(Bitmap, SetSizeKeepsWithinLimits)
{
    struct TCase
    {
        int32_t Width;
        int32_t Height;
        TPixelFormat Format;
        bool Accepted;
        // Bytes per row after padding to a multiple of 4: 5 pixels × 3 bytes = 15 → 16, 33 bits →
        // 5 bytes → 8, and 3 × 4 bits = 12 bits → 2 bytes → 4.
        int32_t RowBytes;
    };
    const TCase cases[] = {
        { 5, 3, TPixelFormat::pf24bit, true, 16 }, // 15 bytes padded to 16
        { 33, 1, TPixelFormat::pf1bit, true, 8 },
        { 3, 1, TPixelFormat::pf4bit, true, 4 },
        { 1, 1, TPixelFormat::pf32bit, true, 4 },
        { 0, 5, TPixelFormat::pf24bit, false, 0 },
        { 5, -1, TPixelFormat::pf24bit, false, 0 },
        { int32_t(TBitmap::MaxPixels), 1, TPixelFormat::pf1bit, true,
          int32_t(TBitmap::MaxPixels / 8) },
        { int32_t(TBitmap::MaxPixels) + 1, 1, TPixelFormat::pf1bit, false, 0 },
        { 1 << 16, 1 << 13, TPixelFormat::pf8bit, false, 0 }, // 2^29 pixels
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Width << " x " << c.Height);
        TBitmap bitmap;
        // Giving the bitmap a size first shows that a refused SetSize empties it, with RowBytes 0,
        // rather than keeping the old 2 × 2.
        bitmap.SetSize(2, 2, TPixelFormat::pf8bit);
        EXPECT_EQ(bitmap.SetSize(c.Width, c.Height, c.Format), c.Accepted);
        EXPECT_EQ(bitmap.Empty(), !c.Accepted);
        EXPECT_EQ(bitmap.RowBytes(), c.RowBytes);
        if (c.Accepted) {
            // The last byte of the last padded row can be reached and reads 0, so the new memory
            // covers the padding and starts zeroed.
            EXPECT_EQ(bitmap.ScanLine(c.Height - 1)[c.RowBytes - 1], 0);
        }
    }
}

TEST(Bitmap, PixelsRoundTripInEveryFormat)
{
    // Entry 0 is not black, so untouched pixels of an indexed bitmap (0x112233) can be told apart
    // from pixels read as black.
    const std::vector<uint32_t> palette { 0x112233, 0xFFFFFF, 0x000000, 0x808080 };
    struct TCase
    {
        TPixelFormat Format;
        std::vector<uint32_t> Values; // indexes or colours for pixels 0..8
        std::vector<uint32_t> Shown;
    };
    // Nine pixels make the 1- and 4-bit rows cross a byte boundary. Index 200 is far past the four
    // entries. In 32-bit, 0xFF010203 reads back as 0x010203, with its top byte dropped.
    const TCase cases[] = {
        { TPixelFormat::pf1bit,
          { 1, 0, 1, 1, 0, 0, 0, 1, 1 },
          { 0xFFFFFF, 0x112233, 0xFFFFFF, 0xFFFFFF, 0x112233, 0x112233, 0x112233, 0xFFFFFF,
            0xFFFFFF } },
        // Index 9 is past the palette: black.
        { TPixelFormat::pf4bit,
          { 3, 2, 1, 0, 9, 3, 2, 1, 0 },
          { 0x808080, 0, 0xFFFFFF, 0x112233, 0, 0x808080, 0, 0xFFFFFF, 0x112233 } },
        { TPixelFormat::pf8bit,
          { 0, 1, 2, 3, 200, 3, 2, 1, 0 },
          { 0x112233, 0xFFFFFF, 0, 0x808080, 0, 0x808080, 0, 0xFFFFFF, 0x112233 } },
        { TPixelFormat::pf24bit,
          { 0x010203, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0, 0xABCDEF, 0x123456, 0x7F7F7F },
          { 0x010203, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0, 0xABCDEF, 0x123456, 0x7F7F7F } },
        { TPixelFormat::pf32bit,
          { 0xFF010203, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0, 0xABCDEF, 0x123456, 0x7F7F7F },
          { 0x010203, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0, 0xABCDEF, 0x123456, 0x7F7F7F } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Format));
        TBitmap bitmap;
        ASSERT_TRUE(bitmap.SetSize(9, 2, c.Format));
        bitmap.Palette = palette;
        for (int32_t x = 0; x < 9; ++x)
            bitmap.SetPixel(x, 1, c.Values[static_cast<size_t>(x)]);
        for (int32_t x = 0; x < 9; ++x) {
            EXPECT_EQ(bitmap.Pixel(x, 1), c.Shown[static_cast<size_t>(x)]) << x;
            // Row 0 is never written, so indexed formats show palette entry 0 and colour formats
            // show black; the comparison relies on the colour formats coming after the indexed
            // ones in TPixelFormat.
            EXPECT_EQ(bitmap.Pixel(x, 0), c.Format >= TPixelFormat::pf24bit ? 0 : 0x112233u);
        }
        // Outside the bitmap: nothing written, black read.
        bitmap.SetPixel(9, 0, 1);
        bitmap.SetPixel(-1, 0, 1);
        EXPECT_EQ(bitmap.Pixel(9, 1), 0u);
        EXPECT_EQ(bitmap.Pixel(0, -1), 0u);
    }
}

TEST(Bitmap, ConvertsPalettesToColoursOnly)
{
    TBitmap bitmap;
    bitmap.SetSize(3, 1, TPixelFormat::pf4bit);
    bitmap.Palette = { 0xFF0000, 0x00FF00, 0x0000FF };
    bitmap.SetPixel(0, 0, 2);
    bitmap.SetPixel(1, 0, 1);
    // A refused conversion leaves the format as it was.
    EXPECT_FALSE(bitmap.ConvertTo(TPixelFormat::pf1bit));
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf4bit);
    ASSERT_TRUE(bitmap.ConvertTo(TPixelFormat::pf24bit));
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit);
    // Pixel 0 holds index 2 and pixel 1 index 1; pixel 2 was never set and so holds index 0. That
    // gives blue, green, red in that order.
    const uint32_t expected[] = { 0x0000FF, 0x00FF00, 0xFF0000 };
    for (int32_t x = 0; x < 3; ++x)
        EXPECT_EQ(bitmap.Pixel(x, 0), expected[x]);
    ASSERT_TRUE(bitmap.ConvertTo(TPixelFormat::pf32bit));
    ASSERT_TRUE(bitmap.ConvertTo(TPixelFormat::pf24bit));
    // Three pixels of 3 bytes make 9, padded to 12, so the round trip through 32-bit ends in the
    // 24-bit layout again.
    EXPECT_EQ(bitmap.RowBytes(), 12);
    for (int32_t x = 0; x < 3; ++x)
        EXPECT_EQ(bitmap.Pixel(x, 0), expected[x]);
    // Once in colour, the bitmap is not turned back into a paletted one.
    EXPECT_FALSE(bitmap.ConvertTo(TPixelFormat::pf8bit));
}

} // namespace
