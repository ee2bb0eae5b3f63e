/*
 * Tests LoadBmpFromStream and SaveBmpToStream on fixture files and on BMP files built byte by byte
 * with MakeBmp. TBmpReader adapts the loader to the LoadPicture and Rejects fixture helpers, which
 * call its LoadFromStream. TBmpFields holds the header values a case may change; the rest default
 * to a 2 x 2 uncompressed 24-bit picture with a 40-byte info header. The checks cover pixel
 * formats, colour masks, round trips through a memory stream, top-down rows and run-length
 * decoding. They also cover a list of broken files, including every truncation of one fixture.
 */
#include "imaging/BmpFile.h"

#include "PictureFixtures.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// The BMP functions behind the reader interface that the fixture helpers take.
struct TBmpReader : TBitmap
{
    // Loads straight into the TBitmap base, so the reader itself is the decoded picture.
    void LoadFromStream(TStream& stream) { LoadBmpFromStream(stream, *this); }
};

struct TBmpFields
{
    int32_t Width { 2 };
    int32_t Height { 2 };
    uint16_t Planes { 1 };
    uint16_t Bits { 24 };
    uint32_t Compression { 0 };
    uint32_t HeaderSize { 40 };
    int64_t PixelOffset { -1 }; // right after the colour table
};

// A BMP file of the given header fields, colour table and pixel bytes.
std::vector<uint8_t> MakeBmp(const TBmpFields& f, const std::vector<uint32_t>& palette,
                             const std::vector<uint8_t>& pixels)
{
    // The file header takes 14 bytes, then the info header, then 4 bytes per colour. For the
    // defaults that is 14 + 40 = 54.
    const uint32_t tableEnd = 14 + f.HeaderSize + 4 * static_cast<uint32_t>(palette.size());
    // A negative PixelOffset means the end of the table. Any other value is written as given, even
    // one inside the header or past the end of the file.
    const auto offset = static_cast<uint32_t>(f.PixelOffset < 0 ? tableEnd : f.PixelOffset);
    std::vector<uint8_t> out { 'B', 'M' };
    // The file size counts the pixel bytes after the table: 54 + 16 = 70 for the default picture
    // with 16 pixel bytes.
    PutLE32(out, tableEnd + static_cast<uint32_t>(pixels.size()));
    PutLE32(out, 0);
    PutLE32(out, offset);
    PutLE32(out, f.HeaderSize);
    // Width and height are written as their two's-complement bits, so a negative height reaches
    // the file as such.
    PutLE32(out, static_cast<uint32_t>(f.Width));
    PutLE32(out, static_cast<uint32_t>(f.Height));
    PutLE16(out, f.Planes);
    PutLE16(out, f.Bits);
    PutLE32(out, f.Compression);
    // Next come the image size as the pixel byte count, two zero resolution fields, the colour
    // count as the palette size, and zero important colours.
    PutLE32(out, static_cast<uint32_t>(pixels.size()));
    PutLE32(out, 0);
    PutLE32(out, 0);
    PutLE32(out, static_cast<uint32_t>(palette.size()));
    PutLE32(out, 0);
    // The info header is cut or zero-padded to HeaderSize. A 20-byte header loses the fields past
    // its end, and a 5000-byte one is mostly zeros.
    out.resize(14 + f.HeaderSize, 0);
    for (const uint32_t c : palette)
        PutLE32(out, c);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// Entry i is i times 0x111111, so 16 entries run from 0 to 0xFFFFFF in equal steps. The modulo
// keeps longer ramps within 24 bits.
std::vector<uint32_t> GreyRamp(size_t entries)
{
    std::vector<uint32_t> palette;
    for (size_t i = 0; i < entries; ++i)
        palette.push_back(static_cast<uint32_t>(i * 0x111111 % 0x1000000));
    return palette;
}

// Rows of palette colours for index rows.
std::vector<std::vector<uint32_t>> Colors(const std::vector<std::vector<uint32_t>>& indexes,
                                          const std::vector<uint32_t>& palette)
{
    // Replaces each palette index by its colour. Every index must lie within the palette.
    auto rows = indexes;
    for (auto& row : rows) {
        for (auto& v : row)
            v = palette[v];
    }
    return rows;
}

TEST(BmpFile, FixturesDecodeToTheirPixels)
{
    struct TCase
    {
        const char* File;
        TPixelFormat Format;
    };
    const TCase cases[] = {
        { "bmp-rgb24.bmp", TPixelFormat::pf24bit },
        { "bmp-palette4.bmp", TPixelFormat::pf4bit },
        { "bmp-rle8.bmp", TPixelFormat::pf8bit },
        { "bmp-os2.bmp", TPixelFormat::pf24bit },    // the 12-byte header
        { "bmp-rgba32.bmp", TPixelFormat::pf32bit }, // 124-byte header, masks, alpha dropped
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        const auto image = LoadPicture<TBmpReader>(ReadPictureFixture(c.File));
        EXPECT_EQ(image.PixelFormat(), c.Format);
        // Every fixture must decode to the same FifteenColorPattern, whatever its stored format.
        EXPECT_TRUE(HasPixels(image, FifteenColorPattern));
    }
    const auto mono = LoadPicture<TBmpReader>(ReadPictureFixture("bmp-mono.bmp"));
    EXPECT_EQ(mono.PixelFormat(), TPixelFormat::pf1bit);
    const uint32_t k = 0x000000;
    const uint32_t w = 0xFFFFFF;
    // The 1-bit fixture is compared pixel by pixel with its two rows of black and white.
    EXPECT_TRUE(
        HasPixels(mono, { { k, w, k, k, w, w, w, k, k, w }, { w, k, k, k, k, k, k, k, w, k } }));
}

TEST(BmpFile, SixteenBitMasksScaleToEightBits)
{
    const auto image = LoadPicture<TBmpReader>(ReadPictureFixture("bmp-rgb565.bmp"));
    ASSERT_EQ(image.PixelFormat(), TPixelFormat::pf24bit);
    ASSERT_EQ(image.Width(), 5);
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            const uint32_t got = image.Pixel(x, y);
            const uint32_t want = FifteenColorPattern[y][x];
            // Channels of 5 or 6 bits do not map exactly onto 8 bits, so each channel may differ
            // from the pattern by up to 8.
            for (int shift : { 0, 8, 16 })
                EXPECT_LE(std::abs(int(got >> shift & 0xFF) - int(want >> shift & 0xFF)), 8)
                    << x << "," << y;
        }
    }
    // 5-5-5 without masks: the top bit is unused.
    const auto plain = LoadPicture<TBmpReader>(
        MakeBmp({ .Width = 2, .Height = 1, .Bits = 16 }, {}, { 0x1F, 0x80, 0xE0, 0x03 }));
    EXPECT_TRUE(HasPixels(plain, { { 0x0000FF, 0x00FF00 } }));
}

TEST(BmpFile, RoundTripsEachFormat)
{
    struct TCase
    {
        TPixelFormat Format;
        size_t Colors;
    };
    const TCase cases[] = {
        { TPixelFormat::pf1bit, 2 },  { TPixelFormat::pf4bit, 9 },  { TPixelFormat::pf8bit, 256 },
        { TPixelFormat::pf24bit, 0 }, { TPixelFormat::pf32bit, 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Format));
        TBitmap bitmap;
        ASSERT_TRUE(bitmap.SetSize(11, 3, c.Format));
        for (size_t i = 0; i < c.Colors; ++i)
            bitmap.Palette.push_back(static_cast<uint32_t>(i * 0x030507 + 0x102030) & 0xFFFFFF);
        for (int32_t y = 0; y < 3; ++y) {
            for (int32_t x = 0; x < 11; ++x) {
                // The multiplication scrambles the coordinates so that neighbouring pixels differ.
                // With a palette the value is reduced to a valid index; otherwise it is masked to
                // 24 bits.
                const uint32_t v = uint32_t(x * 13 + y * 71) * 2654435761u;
                bitmap.SetPixel(x, y, c.Colors ? v % c.Colors : v & 0xFFFFFF);
            }
        }
        // Written after other bytes: offsets count from the file's start.
        TMemoryStream stream;
        stream.Write("abc", 3);
        SaveBmpToStream(bitmap, stream);
        // Reading starts at byte 3, where the BMP begins, not at the stream's start.
        stream.Seek(3);
        TBitmap loaded;
        LoadBmpFromStream(stream, loaded);
        EXPECT_EQ(loaded.PixelFormat(), c.Format);
        EXPECT_EQ(loaded.Palette, bitmap.Palette);
        for (int32_t y = 0; y < 3; ++y) {
            for (int32_t x = 0; x < 11; ++x)
                EXPECT_EQ(loaded.Pixel(x, y), bitmap.Pixel(x, y)) << x << "," << y;
        }
    }
}

TEST(BmpFile, SavesAPaletteBitmapWithoutColoursAsBlack)
{
    TBitmap bitmap;
    bitmap.SetSize(3, 1, TPixelFormat::pf4bit);
    // Index 7 is set although the bitmap has no palette at all.
    bitmap.SetPixel(1, 0, 7);
    TMemoryStream stream;
    SaveBmpToStream(bitmap, stream);
    stream.Seek(0);
    TBitmap loaded;
    LoadBmpFromStream(stream, loaded);
    // Saved without colours, the 4-bit bitmap comes back with 16 black entries, so index 7 reads
    // as black like the rest.
    EXPECT_EQ(loaded.Palette, std::vector<uint32_t>(16, 0));
    EXPECT_TRUE(HasPixels(loaded, { { 0, 0, 0 } }));
    TBitmap empty;
    // A bitmap that was never given a size cannot be saved, and the attempt throws EAbort.
    EXPECT_THROW(SaveBmpToStream(empty, stream), EAbort);
}

TEST(BmpFile, ReadsTopDownRows)
{
    // 2 x 2 at 24 bits, first row on top: blue, green / red, white.
    const std::vector<uint8_t> rows {
        255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 0
    };
    // Height -2 marks rows stored top first. Each row holds 6 pixel bytes padded to 8.
    const auto image = LoadPicture<TBmpReader>(MakeBmp({ .Height = -2 }, {}, rows));
    EXPECT_TRUE(HasPixels(image, { { 0x0000FF, 0x00FF00 }, { 0xFF0000, 0xFFFFFF } }));
}

TEST(BmpFile, DecodesRunLengths)
{
    const auto palette = GreyRamp(16);
    // 4 bits, 6 x 3, bottom row first.
    const std::vector<uint8_t> rle4 {
        5, 0x12, 0,    0,                // run 1 2 1 2 1, end of line
        0, 3,    0x34, 0x50,             // absolute 3 4 5 (two bytes, no padding)
        0, 2,    1,    0,                // move one right
        2, 0x77, 0,    0,                // run 7 7, end of line
        0, 5,    0x9A, 0xBC, 0xD0, 0xFF, // absolute 9 A B C D, padded
        3, 0xEE, 0,    1,                // run E E E, two of them past the edge; end
    };
    // Compression 2 is RLE4 and compression 1 is RLE8.
    const auto image4 = LoadPicture<TBmpReader>(
        MakeBmp({ .Width = 6, .Height = 3, .Bits = 4, .Compression = 2 }, palette, rle4));
    EXPECT_EQ(image4.PixelFormat(), TPixelFormat::pf4bit);
    // Rows are listed top first. The bottom row is 1 2 1 2 1, with x 5 left at 0 by the end of
    // line. The middle row is 3 4 5, then 0 at the skipped x 3, then 7 7. The top row is 9 to D
    // and a single E, because the other two pixels of that run fall past the edge.
    EXPECT_TRUE(HasPixels(
        image4, Colors({ { 9, 10, 11, 12, 13, 14 }, { 3, 4, 5, 0, 7, 7 }, { 1, 2, 1, 2, 1, 0 } },
                       palette)));
    // 8 bits, 3 x 3: an odd absolute run is padded; a move up skips a whole row.
    const std::vector<uint8_t> rle8 { 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 1, 1, 1, 9, 0, 1 };
    const auto image8 = LoadPicture<TBmpReader>(
        MakeBmp({ .Width = 3, .Height = 3, .Bits = 8, .Compression = 1 }, palette, rle8));
    EXPECT_TRUE(HasPixels(image8, Colors({ { 0, 9, 0 }, { 0, 0, 0 }, { 1, 2, 3 } }, palette)));
}

TEST(BmpFile, RejectsBrokenFiles)
{
    // At 24 bits, each 2-pixel row is 6 bytes padded to 8, so the 16 bytes hold exactly two rows.
    const std::vector<uint8_t> pixels(16, 0x40); // 2 x 2 at 24 bits
    const auto palette = GreyRamp(16);
    const auto good = MakeBmp({}, {}, pixels);
    // Each case changes one thing in an otherwise valid file and must still be rejected.
    const TBadFile cases[] = {
        { "not BM", WithByte(good, 1, 'X') },
        { "header of 20 bytes", MakeBmp({ .HeaderSize = 20 }, {}, pixels) },
        { "header of 5000 bytes", MakeBmp({ .HeaderSize = 5000 }, {}, pixels) },
        { "width 0", MakeBmp({ .Width = 0 }, {}, pixels) },
        { "negative width", MakeBmp({ .Width = -2 }, {}, pixels) },
        { "height 0", MakeBmp({ .Height = 0 }, {}, pixels) },
        { "height -2^31", MakeBmp({ .Height = INT32_MIN }, {}, pixels) },
        { "2 planes", MakeBmp({ .Planes = 2 }, {}, pixels) },
        { "7 bits", MakeBmp({ .Bits = 7 }, {}, pixels) },
        { "RLE8 at 24 bits", MakeBmp({ .Compression = 1 }, {}, pixels) },
        { "RLE4 at 8 bits", MakeBmp({ .Bits = 8, .Compression = 2 }, palette, pixels) },
        { "JPEG inside", MakeBmp({ .Compression = 4 }, {}, pixels) },
        { "PNG inside", MakeBmp({ .Compression = 5 }, {}, pixels) },
        { "bit fields at 8 bits", MakeBmp({ .Bits = 8, .Compression = 3 }, palette, pixels) },
        { "top-down RLE",
          MakeBmp({ .Height = -2, .Bits = 8, .Compression = 1 }, palette, { 0, 1 }) },
        { "pixel offset past the end", MakeBmp({ .PixelOffset = 5000 }, {}, pixels) },
        { "pixel offset inside the header", MakeBmp({ .PixelOffset = 20 }, {}, pixels) },
        { "rows cut short", MakeBmp({}, {}, std::vector<uint8_t>(15, 0)) },
        { "more pixels than a bitmap holds",
          MakeBmp({ .Width = 1 << 15, .Height = 1 << 14, .Bits = 1 }, { 0, 0xFFFFFF }, pixels) },
        { "run lengths ending before the last row",
          MakeBmp({ .Width = 3, .Height = 3, .Bits = 8, .Compression = 1 }, palette,
                  { 3, 1, 0, 0 }) },
        { "run lengths cut inside an absolute run",
          MakeBmp({ .Width = 3, .Height = 1, .Bits = 8, .Compression = 1 }, palette, { 0, 3, 1 }) },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Rejects<TBmpReader>(c.Bytes)) << c.What;

    const auto file = ReadPictureFixture("bmp-palette4.bmp");
    // Every prefix of the fixture, from empty up to one byte short, must be rejected.
    for (size_t size = 0; size < file.size(); ++size)
        EXPECT_TRUE(Rejects<TBmpReader>({ file.begin(), file.begin() + size })) << size;
}

} // namespace
