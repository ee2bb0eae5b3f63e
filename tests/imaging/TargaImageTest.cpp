/*
 * Tests the Targa decoder on fixture files and on files built in memory. MakeTga writes the
 * 18-byte header from a TTgaFields value and appends the bytes that follow, so each case names
 * with designated initializers only the fields it changes. The tests check row order and
 * mirroring, 16-bit colour, grey palettes, run-length packets that cross rows or pass the
 * picture's end, colour maps with a first entry, and rejection of malformed or unsupported headers
 * and data.
 */
#include "imaging/TargaImage.h"

#include "PictureFixtures.h"

#include <algorithm>
#include <array>

#include <gtest/gtest.h>

namespace {

// The 7 x 4 picture with long runs that the run-length fixtures hold.
const std::vector<std::vector<uint32_t>> RunsPattern = {
    { 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00 },
    { 0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF },
    { 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0x000000 },
    { 0x0A141E, 0xC86432, 0x0A141E, 0xC86432, 0x0A141E, 0xC86432, 0x5A00B4 },
};

// The defaults describe a 2 x 2 uncompressed grey picture of depth 8 with no colour map, whose
// descriptor bit 0x20 stores the top row first; such a file needs 4 bytes of pixel data.
struct TTgaFields
{
    uint8_t IdLength { 0 };
    uint8_t MapType { 0 };
    uint8_t ImageType { 3 };
    uint16_t MapFirst { 0 };
    uint16_t MapLength { 0 };
    uint8_t MapEntryBits { 0 };
    uint16_t Width { 2 };
    uint16_t Height { 2 };
    uint8_t Depth { 8 };
    uint8_t Descriptor { 0x20 };
};

// A Targa file with the given header fields followed by the bytes after the header.
std::vector<uint8_t> MakeTga(const TTgaFields& f, const std::vector<uint8_t>& rest)
{
    // 16-bit fields are stored low byte first; the four zero bytes are the picture's x and y
    // origin, which no case sets.
    const std::array<uint8_t, 18> header = {
        f.IdLength,
        f.MapType,
        f.ImageType,
        static_cast<uint8_t>(f.MapFirst),
        static_cast<uint8_t>(f.MapFirst >> 8),
        static_cast<uint8_t>(f.MapLength),
        static_cast<uint8_t>(f.MapLength >> 8),
        f.MapEntryBits,
        0,
        0,
        0,
        0,
        static_cast<uint8_t>(f.Width),
        static_cast<uint8_t>(f.Width >> 8),
        static_cast<uint8_t>(f.Height),
        static_cast<uint8_t>(f.Height >> 8),
        f.Depth,
        f.Descriptor,
    };
    std::vector<uint8_t> bytes(header.size() + rest.size());
    // The inner copy returns the position just after the header, where the remaining bytes go.
    std::copy(rest.begin(), rest.end(), std::copy(header.begin(), header.end(), bytes.begin()));
    return bytes;
}

TEST(TargaImage, FixturesShowTheirColours)
{
    struct TCase
    {
        const char* File;
        TPixelFormat Format;
        // A reference is enough because every case refers to a namespace-level pattern that
        // outlives the array.
        const std::vector<std::vector<uint32_t>>& Pixels;
    };
    const TCase cases[] = {
        { "tga-rgb24.tga", TPixelFormat::pf24bit, FifteenColorPattern }, // bottom row first
        { "tga-rgb24-topdown.tga", TPixelFormat::pf24bit, FifteenColorPattern },
        { "tga-rgb32.tga", TPixelFormat::pf24bit, FifteenColorPattern },
        { "tga-mapped.tga", TPixelFormat::pf8bit, FifteenColorPattern },
        { "tga-rgb24-rle.tga", TPixelFormat::pf24bit, RunsPattern },
        { "tga-rgb32-rle.tga", TPixelFormat::pf24bit, RunsPattern },
        { "tga-mapped-rle.tga", TPixelFormat::pf8bit, RunsPattern },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        const TTargaImage image = LoadPicture<TTargaImage>(ReadPictureFixture(c.File));
        EXPECT_EQ(image.PixelFormat(), c.Format);
        EXPECT_TRUE(HasPixels(image, c.Pixels));
    }
}

TEST(TargaImage, RightToLeftRowsAreMirrored)
{
    std::vector<std::vector<uint32_t>> mirrored = FifteenColorPattern;
    // The expected rows are the pattern with each row reversed.
    for (std::vector<uint32_t>& row : mirrored)
        std::reverse(row.begin(), row.end());
    EXPECT_TRUE(HasPixels(LoadPicture<TTargaImage>(ReadPictureFixture("tga-rgb24-mirrored.tga")),
                          mirrored));
}

TEST(TargaImage, SixteenBitPixelsScaleFiveBitFields)
{
    // The corners of the colour cube: a full field of 31 comes out as 248.
    EXPECT_TRUE(HasPixels(LoadPicture<TTargaImage>(ReadPictureFixture("tga-rgb16.tga")),
                          { { 0x000000, 0xF80000, 0x00F800, 0x0000F8 },
                            { 0xF8F800, 0xF800F8, 0x00F8F8, 0xF8F8F8 } }));
}

TEST(TargaImage, GreyPicturesGetAFullGreyRamp)
{
    for (const char* file : { "tga-grey.tga", "tga-grey-rle.tga" }) {
        SCOPED_TRACE(file);
        const TTargaImage image = LoadPicture<TTargaImage>(ReadPictureFixture(file));
        ASSERT_EQ(image.PixelFormat(), TPixelFormat::pf8bit);
        ASSERT_EQ(image.Palette.size(), 256u);
        // Index i holds grey i, so a grey byte value shows unchanged as 0xiiiiii.
        for (uint32_t i = 0; i < 256; ++i)
            ASSERT_EQ(image.Palette[i], i * 0x010101) << i;
    }
    const TTargaImage grey = LoadPicture<TTargaImage>(ReadPictureFixture("tga-grey.tga"));
    EXPECT_EQ(grey.Pixel(3, 0), 0xFFFFFFu);
    EXPECT_EQ(grey.Pixel(4, 0), 0x000000u);
    EXPECT_EQ(grey.Pixel(2, 1), 0x808080u);
    const TTargaImage runs = LoadPicture<TTargaImage>(ReadPictureFixture("tga-grey-rle.tga"));
    EXPECT_EQ(runs.Pixel(2, 2), 0xFFFFFFu);
    EXPECT_EQ(runs.Pixel(3, 2), 0x000000u);
}

TEST(TargaImage, HandMadeLayouts)
{
    struct TCase
    {
        const char* What;
        std::vector<uint8_t> Bytes;
        std::vector<std::vector<uint32_t>> Pixels;
    };
    // In run-length data a header byte with the high bit set repeats one pixel (low 7 bits + 1)
    // times, and one without it precedes that many literal pixels: 0x82 repeats 0x40 three times,
    // filling row 0 and the first pixel of row 1, then 0x00 gives the literal 0x50. 0xFF asks for
    // 128 copies, of which only 4 fit. MapFirst 2 makes index 2 the first map entry: 16-bit
    // entries 0x7C1F and 0x03E0 give magenta and green. The 32-bit entry's fourth byte is dropped,
    // and 0x81 repeats index 0 twice.
    const TCase cases[] = {
        { "a packet goes on into the next row",
          MakeTga({ .ImageType = 11 }, { 0x82, 0x40, 0x00, 0x50 }),
          { { 0x404040, 0x404040 }, { 0x404040, 0x505050 } } },
        { "a packet longer than the picture is cut at its end",
          MakeTga({ .ImageType = 11 }, { 0xFF, 0x40 }),
          { { 0x404040, 0x404040 }, { 0x404040, 0x404040 } } },
        { "the image ID is skipped",
          MakeTga({ .IdLength = 3, .Width = 1, .Height = 1 }, { 'a', 'b', 'c', 0x60 }),
          { { 0x606060 } } },
        { "a colour map from a first entry on, in 16 and 32 bits",
          MakeTga({ .MapType = 1,
                    .ImageType = 1,
                    .MapFirst = 2,
                    .MapLength = 2,
                    .MapEntryBits = 16,
                    .Height = 1 },
                  { 0x1F, 0x7C, 0xE0, 0x03, 3, 2 }),
          { { 0x00F800, 0xF800F8 } } },
        { "a 32-bit colour map keeps every bit",
          MakeTga({ .MapType = 1, .ImageType = 9, .MapLength = 1, .MapEntryBits = 32, .Height = 1 },
                  { 0x03, 0x02, 0x01, 0x80, 0x81, 0x00 }),
          { { 0x010203, 0x010203 } } },
        { "the colour map of a true-colour picture is skipped",
          MakeTga({ .MapType = 1,
                    .ImageType = 2,
                    .MapLength = 1,
                    .MapEntryBits = 24,
                    .Width = 1,
                    .Height = 1,
                    .Depth = 24 },
                  { 9, 9, 9, 0x30, 0x20, 0x10 }),
          { { 0x102030 } } },
    };
    for (const TCase& c : cases)
        EXPECT_TRUE(HasPixels(LoadPicture<TTargaImage>(c.Bytes), c.Pixels)) << c.What;
}

TEST(TargaImage, RejectsBadAndUnsupportedFiles)
{
    const std::vector<uint8_t> rgb = ReadPictureFixture("tga-rgb24.tga");
    const std::vector<uint8_t> rle = ReadPictureFixture("tga-rgb24-rle.tga");
    const std::vector<uint8_t> mapped = ReadPictureFixture("tga-mapped.tga");
    // Cut(rgb, 17) leaves one byte short of the 18-byte header; MapFirst 250 plus 7 entries
    // reaches index 257; an ID length of 200 exceeds the 4 bytes present; and the 65535 x 65535
    // run-length case claims far more pixels than its 4 bytes can hold.
    const TBadFile cases[] = {
        { "empty", {} },
        { "header cut short", Cut(rgb, 17) },
        { "image type 0 (no picture)", MakeTga({ .ImageType = 0 }, { 1, 2, 3, 4 }) },
        { "image type 32", MakeTga({ .ImageType = 32 }, { 1, 2, 3, 4 }) },
        { "depth 1", MakeTga({ .Depth = 1 }, { 0xFF, 0xFF }) },
        { "depth 4", MakeTga({ .Depth = 4 }, { 0xFF, 0xFF }) },
        { "16-bit grey", MakeTga({ .Depth = 16 }, std::vector<uint8_t>(8, 0)) },
        { "8-bit true colour", MakeTga({ .ImageType = 2 }, { 1, 2, 3, 4 }) },
        { "colour-mapped without a map", MakeTga({ .ImageType = 1 }, { 1, 2, 3, 4 }) },
        { "colour map past 256 entries",
          MakeTga(
              { .MapType = 1, .ImageType = 1, .MapFirst = 250, .MapLength = 7, .MapEntryBits = 24 },
              std::vector<uint8_t>(25, 0)) },
        { "colour map of 8-bit entries",
          MakeTga({ .MapType = 1, .ImageType = 1, .MapLength = 2, .MapEntryBits = 8 },
                  { 0, 1, 0, 1, 0, 1 }) },
        { "colour-map type 2", MakeTga({ .MapType = 2 }, { 1, 2, 3, 4 }) },
        { "width 0", MakeTga({ .Width = 0 }, { 1, 2, 3, 4 }) },
        { "image ID past the end", MakeTga({ .IdLength = 200 }, { 1, 2, 3, 4 }) },
        { "colour map cut short", Cut(mapped, 18 + 20) },
        { "raw pixels cut short", Cut(rgb, rgb.size() - 1) },
        { "run-length pixels cut short", Cut(rle, rle.size() - 1) },
        { "a repeat packet without its pixel", MakeTga({ .ImageType = 11 }, { 0x83 }) },
        { "a few bytes claim a huge picture",
          MakeTga({ .ImageType = 10, .Width = 65535, .Height = 65535, .Depth = 24 },
                  { 0xFF, 1, 2, 3 }) },
    };
    for (const TBadFile& c : cases)
        EXPECT_TRUE(Rejects<TTargaImage>(c.Bytes)) << c.What;
}

} // namespace
