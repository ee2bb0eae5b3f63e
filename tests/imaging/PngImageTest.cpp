/*
 * Tests the PNG decoder and writer by loading fixture files and PNG files built byte by byte in
 * memory, then comparing the decoded pixels with expected 0xRRGGBB rows. The helpers at the top
 * frame chunks (length, type, data, then a CRC from PngCrc), zlib-compress row data, and filter
 * rows as an encoder would, so each test controls exactly which feature the decoder meets. The
 * tests cover filters, interlacing, gamma, transparency, round trips through PngFileBytes, filter
 * choice, small decoding helpers, rejection of broken or truncated files, and reduced decoding
 * when a pixel limit is passed to LoadFromStream.
 */
#include "imaging/PngImage.h"

#include "PictureFixtures.h"
#include "support/PictureFiles.h"

#include <array>
#include <cstring>
#include <string>
#include <zlib.h>

#include <gtest/gtest.h>

namespace {

// Writes the value most significant byte first, the byte order PNG uses for every 32-bit field;
// for example 0x00000102 appends 0, 0, 1, 2.
void Append32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// type must point at four or more characters; only the first four are copied.
std::vector<uint8_t> Chunk(const char* type, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> out;
    // The length field counts only the data, not the type or CRC.
    Append32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers type and data but not the length field, so the decoder can check a chunk
    // without trusting its length.
    Append32(out, PngCrc(reinterpret_cast<const uint8_t*>(type), data.data(), data.size()));
    return out;
}

// IHDR data is 13 bytes: width, height, bit depth, colour type, compression and filter methods
// (always 0 here), then the interlace method, which the tests set to 1 for Adam7.
std::vector<uint8_t> Ihdr(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType,
                          uint8_t interlace = 0)
{
    std::vector<uint8_t> data;
    Append32(data, width);
    Append32(data, height);
    data.insert(data.end(), { depth, colorType, 0, 0, interlace });
    return Chunk("IHDR", data);
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& raw)
{
    // compressBound gives the worst-case output size, so compress2 cannot run out of room; it then
    // lowers size to the length actually written, and the vector is shrunk to match.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> out(size);
    // compress2 writes a full zlib stream with header and Adler-32 checksum, which is what IDAT
    // data must hold; EXPECT_EQ records a failure without stopping the test.
    EXPECT_EQ(compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9), Z_OK);
    out.resize(size);
    return out;
}

// A PNG file of the given chunks after the signature.
std::vector<uint8_t> Png(std::initializer_list<std::vector<uint8_t>> chunks)
{
    std::vector<uint8_t> out { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A };
    for (const auto& chunk : chunks)
        out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

std::vector<uint8_t> Idat(const std::vector<uint8_t>& raw)
{
    return Chunk("IDAT", Deflate(raw));
}

std::vector<uint8_t> Iend()
{
    return Chunk("IEND", {});
}

// A one-row 8-bit grey picture of one pixel of value 128, with extra chunks before IDAT.
std::vector<uint8_t> GreyPixel(std::initializer_list<std::vector<uint8_t>> before = {})
{
    // The picture's IDAT data {0, 128} is one row: filter byte 0 (None), then the single sample.
    std::vector<uint8_t> out = Png({ Ihdr(1, 1, 8, 0) });
    for (const auto& chunk : before)
        out.insert(out.end(), chunk.begin(), chunk.end());
    const auto rest = Png({ Idat({ 0, 128 }), Iend() });
    // The second Png call prepends its own 8-byte signature, so skipping 8 bytes keeps only the
    // IDAT and IEND chunks.
    out.insert(out.end(), rest.begin() + 8, rest.end());
    return out;
}

std::vector<uint8_t> Gama(uint32_t value)
{
    std::vector<uint8_t> data;
    Append32(data, value);
    // The value is gamma scaled by 100000, so Gama(100000) below stands for gamma 1.0.
    return Chunk("gAMA", data);
}

// Filters a raw row the way an encoder would, for building test files.
std::vector<uint8_t> FilterRow(TPngFilter filter, const std::vector<uint8_t>& row,
                               const std::vector<uint8_t>& prior, size_t distance)
{
    // The first byte of each filtered row names its filter, taken from TPngFilter's underlying
    // value.
    std::vector<uint8_t> out { static_cast<uint8_t>(filter) };
    for (size_t i = 0; i < row.size(); ++i) {
        // distance is the byte count of one whole pixel; the bytes of the first pixel have no left
        // or upper-left neighbour and use 0.
        const int left = i >= distance ? row[i - distance] : 0;
        const int upperLeft = i >= distance ? prior[i - distance] : 0;
        int predicted = 0;
        switch (filter) {
        case TPngFilter::None:
            break;
        case TPngFilter::Sub:
            predicted = left;
            break;
        case TPngFilter::Up:
            predicted = prior[i];
            break;
        case TPngFilter::Average:
            // Computed in int so that the sum cannot wrap before halving; the division floors,
            // e.g. left 5 and above 2 predict 3.
            predicted = (left + prior[i]) / 2;
            break;
        case TPngFilter::Paeth:
            predicted = PaethPredictor(static_cast<uint8_t>(left), prior[i],
                                       static_cast<uint8_t>(upperLeft));
            break;
        }
        // The cast wraps modulo 256, e.g. raw 3 with prediction 10 stores 249; a decoder adds the
        // prediction back modulo 256.
        out.push_back(static_cast<uint8_t>(row[i] - predicted));
    }
    return out;
}

struct TWrittenHeader
{
    uint8_t Depth;
    uint8_t ColorType;
    size_t PaletteEntries;
};

TWrittenHeader ReadWrittenHeader(const std::vector<uint8_t>& png)
{
    // Depth and colour type sit at bytes 24 and 25: the 8-byte signature, IHDR's length and type
    // (8 bytes) and width and height (8 bytes) come first; this assumes IHDR is the first chunk.
    TWrittenHeader h { png[24], png[25], 0 };
    // IHDR spans 25 bytes (12 of framing, 13 of data), so the next chunk's length starts at byte
    // 33 and its type at 37.
    const size_t next = 8 + 25;
    // A PLTE length of 33 gives 11 entries; any other chunk there leaves PaletteEntries at 0.
    if (std::memcmp(&png[next + 4], "PLTE", 4) == 0)
        h.PaletteEntries = (size_t(png[next]) << 24 | size_t(png[next + 1]) << 16 |
                            size_t(png[next + 2]) << 8 | png[next + 3]) /
                           3;
    return h;
}

TEST(PngImage, FixturesDecodeToTheirPixels)
{
    struct TCase
    {
        const char* File;
        TPixelFormat Format;
        std::vector<std::vector<uint32_t>> Pixels;
    };
    // 2-bit grey loads as pf4bit, 16-bit samples load as 8-bit formats, and colour with alpha
    // loads as pf24bit.
    const TCase cases[] = {
        { "png-rgb.png", TPixelFormat::pf24bit, FifteenColorPattern },
        { "png-rgb-interlaced.png", TPixelFormat::pf24bit, FifteenColorPattern },
        { "png-rgb16.png", TPixelFormat::pf24bit, FifteenColorPattern },
        { "png-palette.png", TPixelFormat::pf8bit, FifteenColorPattern },
        { "png-grey2.png",
          TPixelFormat::pf4bit,
          { { 0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF }, { 0xFFFFFF, 0xAAAAAA, 0x555555, 0 } } },
        { "png-grey16.png",
          TPixelFormat::pf8bit,
          { { 0x000000, 0x121212, 0xFFFFFF }, { 0xABABAB, 0x010101, 0x808080 } } },
        // Alpha 0 shows white, 255 the colour, 128 halfway to white.
        { "png-rgba.png", TPixelFormat::pf24bit, { { 0xFFFFFF, 0xFF0000, 0x7F7FFF } } },
        { "png-grey-alpha.png", TPixelFormat::pf8bit, { { 0xFFFFFF, 0x000000, 0x9F9F9F } } },
        // The transparent pixel has a tRNS entry of 0.
        { "png-palette-trns.png", TPixelFormat::pf8bit, { { 0xFFFFFF, 0xFF0000, 0x0000FF } } },
    };
    for (const TCase& c : cases) {
        // Adds the file name to every failure reported in this loop pass.
        SCOPED_TRACE(c.File);
        const auto image = LoadPicture<TPNGImage>(ReadPictureFixture(c.File));
        EXPECT_EQ(image.PixelFormat(), c.Format);
        EXPECT_TRUE(HasPixels(image, c.Pixels));
    }
}

TEST(PngImage, TwoBitSamplesBecomeFiveTimesTheirValue)
{
    const auto image = LoadPicture<TPNGImage>(ReadPictureFixture("png-grey2.png"));
    ASSERT_EQ(image.PixelFormat(), TPixelFormat::pf4bit);
    // Two 4-bit pixels share a byte, the first in the high nibble: samples 0 and 1 become indices
    // 0 and 5.
    EXPECT_EQ(image.ScanLine(0)[0], 0x05); // 0, 5
    EXPECT_EQ(image.ScanLine(0)[1], 0xAF); // 10, 15
    ASSERT_EQ(image.Palette.size(), 16u);
    // Index 5 holds grey 0x55 and index 10 grey 0xAA, so each 2-bit sample still shows its own
    // grey.
    EXPECT_EQ(image.Palette[5], 0x555555u);
    EXPECT_EQ(image.Palette[10], 0xAAAAAAu);
}

TEST(PngImage, SixteenBitGreyUsesTwoBytesAsFilterDistance)
{
    // Samples 0x1234 0x2345 0xFF00; with a distance of 1 the high bytes come out wrong.
    const std::vector<uint8_t> row { 0x12, 0x34, 0x23, 0x45, 0xFF, 0x00 };
    // Sub with distance 2 subtracts the same byte of the previous sample; the filtered row is 0x12
    // 0x34 0x11 0x11 0xDC 0xBB.
    const auto filtered = FilterRow(TPngFilter::Sub, row, std::vector<uint8_t>(6), 2);
    const auto image = LoadPicture<TPNGImage>(Png({ Ihdr(3, 1, 16, 0), Idat(filtered), Iend() }));
    EXPECT_EQ(image.PixelFormat(), TPixelFormat::pf8bit);
    // Each 16-bit sample keeps its high byte, e.g. 0x1234 shows as 0x121212.
    EXPECT_TRUE(HasPixels(image, { { 0x121212, 0x232323, 0xFFFFFF } }));
}

TEST(PngImage, DecodesEveryFilterType)
{
    // 8-bit RGB, 2 x 5: each row with another filter against the row above.
    const std::vector<std::vector<uint8_t>> rows {
        { 10, 20, 30, 200, 100, 50 }, { 11, 22, 33, 201, 99, 48 }, { 0, 255, 7, 13, 250, 3 },
        { 90, 80, 70, 60, 50, 40 },   { 255, 255, 255, 0, 0, 0 },
    };
    // Row y uses filters[y], so the five rows exercise all five filter types once.
    const TPngFilter filters[] = { TPngFilter::None, TPngFilter::Sub, TPngFilter::Up,
                                   TPngFilter::Average, TPngFilter::Paeth };
    std::vector<uint8_t> raw;
    // The row above the first row is all zeros, as the decoder also assumes.
    std::vector<uint8_t> prior(6, 0);
    for (size_t y = 0; y < rows.size(); ++y) {
        const auto f = FilterRow(filters[y], rows[y], prior, 3);
        raw.insert(raw.end(), f.begin(), f.end());
        // The next row is filtered against this unfiltered row, which is what the decoder rebuilds
        // before using it as the row above.
        prior = rows[y];
    }
    // Colour type 2 is 8-bit RGB, three bytes per pixel, which matches the distance of 3 passed
    // above.
    const auto image = LoadPicture<TPNGImage>(Png({ Ihdr(2, 5, 8, 2), Idat(raw), Iend() }));
    std::vector<std::vector<uint32_t>> expected;
    for (const auto& r : rows)
        expected.push_back(
            { uint32_t(r[0]) << 16 | r[1] << 8 | r[2], uint32_t(r[3]) << 16 | r[4] << 8 | r[5] });
    EXPECT_TRUE(HasPixels(image, expected));
}

// Adam7 rows of an 8-bit grey picture, each pass row Up-filtered against the pass row
// above it (zeros above a pass's first row).
std::vector<uint8_t> InterlacedGrey(const std::vector<std::vector<uint8_t>>& pixels)
{
    // Each entry holds start row, start column, row step and column step of one Adam7 pass; e.g.
    // the first pass takes every eighth pixel of every eighth row from (0, 0).
    const int starts[7][4] = { { 0, 0, 8, 8 }, { 0, 4, 8, 8 }, { 4, 0, 8, 4 }, { 0, 2, 4, 4 },
                               { 2, 0, 4, 2 }, { 0, 1, 2, 2 }, { 1, 0, 2, 1 } };
    const int height = static_cast<int>(pixels.size());
    const int width = static_cast<int>(pixels[0].size());
    std::vector<uint8_t> raw;
    for (const auto& p : starts) {
        std::vector<uint8_t> prior;
        // prior is the previous row of the same pass, not the picture row above it.
        for (int y = p[0]; y < height; y += p[2]) {
            std::vector<uint8_t> row;
            for (int x = p[1]; x < width; x += p[3])
                row.push_back(pixels[y][x]);
            // A pass whose start column lies beyond the width yields no rows, so no filter byte is
            // written for it; with width 3 the second pass (start column 4) is skipped.
            if (row.empty())
                break;
            // Only the first row of a pass starts from an empty prior, which becomes zeros; later
            // rows have the same length, so the resize changes nothing.
            prior.resize(row.size(), 0);
            const auto f = FilterRow(TPngFilter::Up, row, prior, 1);
            raw.insert(raw.end(), f.begin(), f.end());
            prior = row;
        }
    }
    return raw;
}

TEST(PngImage, DecodesInterlacedPicturesNarrowerThanAPass)
{
    // 3 pixels wide: the second pass (from column 4) is empty and reads nothing.
    const std::vector<std::vector<uint8_t>> pixels {
        { 1, 2, 3 }, { 4, 5, 6 }, { 7, 8, 9 }, { 10, 11, 12 }, { 13, 14, 15 },
    };
    const auto image =
        LoadPicture<TPNGImage>(Png({ Ihdr(3, 5, 8, 0, 1), Idat(InterlacedGrey(pixels)), Iend() }));
    std::vector<std::vector<uint32_t>> expected;
    for (const auto& row : pixels) {
        expected.emplace_back();
        for (const uint8_t v : row)
            expected.back().push_back(uint32_t(v) * 0x010101);
    }
    EXPECT_TRUE(HasPixels(image, expected));
}

TEST(PngImage, SkipsUnknownChunksAndCrcsAndStopsAtIend)
{
    auto idat = Idat({ 0, 128 });
    // The last byte of the chunk is the last CRC byte; the test expects the decoder to ignore
    // CRCs, skip the unknown chunk and still decode.
    idat.back() ^= 0xFF; // a wrong CRC
    auto bytes = Png({ Ihdr(1, 1, 8, 0), Chunk("zzZz", { 1, 2, 3 }), idat, Iend() });
    // After IEND: a chunk that would fail if it were read.
    const auto tail = Chunk("IDAT", { 0xFF, 0xFF });
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    const auto image = LoadPicture<TPNGImage>(bytes);
    // The single grey sample 128 shows as 0x808080.
    EXPECT_TRUE(HasPixels(image, { { 0x808080 } }));
}

TEST(PngImage, AppliesOnlyUsableGamma)
{
    // gAMA 1.0: 128 becomes 255 * (128/255)^(1/2.2), rounded.
    EXPECT_TRUE(HasPixels(LoadPicture<TPNGImage>(GreyPixel({ Gama(100000) })), { { 0xBABABA } }));
    // Zero, absurd and short values, and a gAMA after the picture data, change nothing.
    std::vector<uint8_t> late = Png({ Ihdr(1, 1, 8, 0), Idat({ 0, 128 }), Gama(100000), Iend() });
    const std::vector<std::vector<uint8_t>> ignored {
        GreyPixel({ Gama(0) }), GreyPixel({ Gama(1) }), GreyPixel({ Gama(0xFFFFFFFF) }),
        GreyPixel({ Chunk("gAMA", { 1, 0 }) }), late
    };
    for (size_t i = 0; i < ignored.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(HasPixels(LoadPicture<TPNGImage>(ignored[i]), { { 0x808080 } }));
    }
}

TEST(PngImage, PaletteTakesTransparencyOnWhite)
{
    // 2-bit palette picture of three pixels with PLTE red, blue, black; tRNS gives entry 0 alpha 0
    // and entry 1 alpha 255, and entry 2 has no alpha, so it stays opaque. The IDAT byte
    // 0b00011000 holds indices 0, 1, 2 and a padding 0.
    const auto bytes = Png({ Ihdr(3, 1, 2, 3), Chunk("PLTE", { 255, 0, 0, 0, 0, 255, 0, 0, 0 }),
                             Chunk("tRNS", { 0, 255 }), Idat({ 0, 0b00011000 }), Iend() });
    const auto image = LoadPicture<TPNGImage>(bytes);
    EXPECT_EQ(image.PixelFormat(), TPixelFormat::pf4bit);
    // Entry 0, fully transparent, shows white.
    EXPECT_TRUE(HasPixels(image, { { 0xFFFFFF, 0x0000FF, 0x000000 } }));
}

TEST(PngImage, RoundTripsEachWrittenKind)
{
    struct TCase
    {
        TPixelFormat Format;
        size_t Colors;
        uint8_t Depth;
        uint8_t ColorType;
    };
    // Each case gives the bitmap format, the palette size to fill (0 for none), and the depth and
    // colour type the written IHDR must have; both 24- and 32-bit bitmaps are written as 8-bit
    // RGB.
    const TCase cases[] = {
        { TPixelFormat::pf1bit, 2, 1, 3 },   { TPixelFormat::pf4bit, 11, 4, 3 },
        { TPixelFormat::pf8bit, 200, 8, 3 }, { TPixelFormat::pf24bit, 0, 8, 2 },
        { TPixelFormat::pf32bit, 0, 8, 2 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Format));
        TBitmap bitmap;
        ASSERT_TRUE(bitmap.SetSize(13, 7, c.Format));
        for (size_t i = 0; i < c.Colors; ++i)
            bitmap.Palette.push_back(static_cast<uint32_t>(i * 0x010307 + 0x402010) & 0xFFFFFF);
        std::vector<std::vector<uint32_t>> expected(7);
        for (int32_t y = 0; y < 7; ++y) {
            for (int32_t x = 0; x < 13; ++x) {
                // Flat runs in the upper rows, noise below, so that filters vary.
                const uint32_t v =
                    y < 3 ? uint32_t(x / 5) : uint32_t(x * 37 + y * 91) * 2654435761u;
                // For palette formats the value becomes an index below Colors; otherwise it is a
                // 24-bit colour.
                bitmap.SetPixel(x, y, c.Colors ? v % c.Colors : v & 0xFFFFFF);
                // The expectation is read back through Pixel, so it is the colour the bitmap
                // itself shows for the value set.
                expected[static_cast<size_t>(y)].push_back(bitmap.Pixel(x, y));
            }
        }
        const auto bytes = PngFileBytes(bitmap);
        const TWrittenHeader h = ReadWrittenHeader(bytes);
        EXPECT_EQ(h.Depth, c.Depth);
        EXPECT_EQ(h.ColorType, c.ColorType);
        EXPECT_EQ(h.PaletteEntries, c.Colors);
        const auto loaded = LoadPicture<TPNGImage>(bytes);
        // Palette files reload in their own format; truecolour, including pf32bit, reloads as
        // pf24bit.
        EXPECT_EQ(loaded.PixelFormat(), c.Colors ? c.Format : TPixelFormat::pf24bit);
        EXPECT_TRUE(HasPixels(loaded, expected));
    }
}

TEST(PngImage, WritesAPaletteThatFitsItsDepth)
{
    // Without colours: one black entry, so that the file stays readable; with more
    // colours than the depth holds: only those the depth can reach.
    for (const size_t colors : { size_t(0), size_t(5) }) {
        TBitmap bitmap;
        bitmap.SetSize(3, 1, TPixelFormat::pf1bit);
        bitmap.Palette.assign(colors, 0xFFFFFF);
        const auto bytes = PngFileBytes(bitmap);
        // A 1-bit depth reaches two entries, so five colours are cut to 2, and an empty palette
        // becomes one entry.
        EXPECT_EQ(ReadWrittenHeader(bytes).PaletteEntries, colors ? 2u : 1u);
        EXPECT_TRUE(HasPixels(LoadPicture<TPNGImage>(bytes),
                              { std::vector<uint32_t>(3, colors ? 0xFFFFFF : 0) }));
    }
}

TEST(PngImage, SavingAnEmptyBitmapFails)
{
    TPNGImage empty;
    TMemoryStream stream;
    // Saving a bitmap with no size throws EAbort instead of writing a file.
    EXPECT_THROW(empty.SaveToStream(stream), EAbort);
}

TEST(PngImage, ChoosesTheFilterWithMostRuns)
{
    struct TCase
    {
        std::vector<uint8_t> Row;
        std::vector<uint8_t> Prior;
        int32_t Distance;
        TPngFilter Expected;
    };
    const TCase cases[] = {
        // A flat palette row: None ties with Paeth below a flat row, and comes first.
        { std::vector<uint8_t>(12, 5), std::vector<uint8_t>(12, 0), 1, TPngFilter::None },
        { std::vector<uint8_t>(12, 5), std::vector<uint8_t>(12, 5), 1, TPngFilter::None },
        // A ramp: Sub turns it into ones.
        { { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }, std::vector<uint8_t>(10, 0), 1, TPngFilter::Sub },
        // Rows shorter than 5 bytes have no runs at all.
        { { 1, 2, 3, 4 }, std::vector<uint8_t>(4, 0), 1, TPngFilter::None },
        // A row that repeats the one above: Paeth (Up is never tried) gives zeros.
        { { 9, 40, 3, 77, 12, 60, 1, 200 },
          { 9, 40, 3, 77, 12, 60, 1, 200 },
          1,
          TPngFilter::Paeth },
    };
    for (const TCase& c : cases) {
        std::vector<uint8_t> filtered(c.Row.size());
        // filtered must already have the row's length; ChooseRowFilter fills it with the chosen
        // filter's output.
        EXPECT_EQ(ChooseRowFilter(c.Row, c.Prior, c.Distance, filtered), c.Expected);
        const auto reference =
            FilterRow(c.Expected, c.Row, c.Prior, static_cast<size_t>(c.Distance));
        // FilterRow's first byte is the filter type, which ChooseRowFilter's output lacks.
        EXPECT_EQ(filtered, std::vector<uint8_t>(reference.begin() + 1, reference.end()));
    }
}

TEST(PngImage, PaethPredictorBreaksTiesLeftAboveUpperLeft)
{
    struct TCase
    {
        uint8_t Left, Above, UpperLeft, Expected;
    };
    // Paeth forms p = left + above - upperLeft and picks the neighbour nearest p, ties in the
    // order left, above, upper-left; e.g. 30, 60, 50 gives p 40 with distances 10, 20, 10, so left
    // wins.
    const TCase cases[] = {
        { 10, 10, 10, 10 }, // all equal
        { 30, 60, 50, 30 }, // left and upper-left equally near: left
        { 60, 30, 50, 30 }, // above and upper-left equally near: above
        { 10, 20, 15, 15 }, // upper-left exact
        { 10, 20, 0, 20 },  // above nearest
        { 0, 255, 255, 0 }, // left exact
        { 255, 0, 255, 0 }, // above exact
    };
    for (const TCase& c : cases)
        EXPECT_EQ(PaethPredictor(c.Left, c.Above, c.UpperLeft), c.Expected)
            << int(c.Left) << " " << int(c.Above) << " " << int(c.UpperLeft);
}

TEST(PngImage, BlendOnWhiteKeepsOpaqueAndWhitensTransparent)
{
    uint8_t r = 255, g = 0, b = 0;
    // Alpha 255 keeps the colour; alpha 0 turns it white.
    BlendOnWhite(255, r, g, b);
    EXPECT_EQ((std::array<int, 3> { r, g, b }), (std::array<int, 3> { 255, 0, 0 }));
    BlendOnWhite(0, r, g, b);
    EXPECT_EQ((std::array<int, 3> { r, g, b }), (std::array<int, 3> { 255, 255, 255 }));
    r = 0, g = 100, b = 200;
    // Alpha 128 moves each channel about halfway to 255: 0 becomes 127, 100 becomes 177, 200
    // becomes 227.
    BlendOnWhite(128, r, g, b);
    EXPECT_EQ((std::array<int, 3> { r, g, b }), (std::array<int, 3> { 127, 177, 227 }));
}

TEST(PngImage, ExpandPackedPixelsPlacesPassColumns)
{
    // 2-bit samples 1, 2, 3, 0 into the odd columns of an 8-pixel 4-bit row (pass 6).
    uint8_t row[4] = { 0xFF, 0xFF, 0xFF, 0xFF };
    const uint8_t source[1] = { 0b01101100 };
    // The mask marks, high bit first, the columns of each group of eight that receive samples;
    // 0x55 marks the odd columns. Each 2-bit sample is scaled by 5 into its nibble (1, 2, 3, 0
    // become 5, A, F, 0) and the even columns keep their 0xF.
    ExpandPackedPixels(source, row, 2, 0x55, 8);
    EXPECT_EQ(row[0], 0xF5);
    EXPECT_EQ(row[1], 0xFA);
    EXPECT_EQ(row[2], 0xFF);
    EXPECT_EQ(row[3], 0xF0);
    // 1-bit samples into columns 0 and 4 of each 8 (pass 3), 12 pixels.
    uint8_t bits[2] = { 0, 0 };
    const uint8_t ones[1] = { 0b11100000 };
    // Mask 0x88 marks columns 0 and 4 of each eight; a width of 12 leaves columns 0, 4 and 8, so
    // three of the source bits are used.
    ExpandPackedPixels(ones, bits, 1, 0x88, 12);
    EXPECT_EQ(bits[0], 0x88);
    EXPECT_EQ(bits[1], 0x80);
}

// Returns a copy with one byte replaced, used to damage a signature byte or a chunk length.
std::vector<uint8_t> WithChunkData(std::vector<uint8_t> bytes, size_t offset, uint8_t value)
{
    bytes[offset] = value;
    return bytes;
}

TEST(PngImage, RejectsBrokenFiles)
{
    // Builds a file with one IDAT; the default raw data is one row of filter None holding sample
    // 0.
    const auto pixel = [](std::vector<uint8_t> ihdr, std::vector<uint8_t> raw = { 0, 0 }) {
        return Png({ ihdr, Idat(raw), Iend() });
    };
    // The IDAT bytes begin like a zlib stream, but what follows cannot be inflated.
    auto damagedZlib = Png({ Ihdr(1, 1, 8, 0), Chunk("IDAT", { 0x78, 0xDA, 0xFF, 0xFF }), Iend() });
    auto checksum = Deflate({ 0, 128 });
    // Flipping a bit of the last byte spoils the Adler-32 checksum while the deflate data still
    // inflates.
    checksum.back() ^= 1;
    // One filter byte and two samples, while a 4-pixel row needs four samples.
    auto shortData = Deflate({ 0, 1, 2 });
    // The chunk after IHDR has its length at byte 33; setting that byte to 0x80 makes the length
    // at least 2^31, and setting byte 34 to 0x10 makes it far longer than the file. PLTE of 771
    // bytes is 257 entries, and 2^15 x 2^14 is 2^29 pixels.
    const TBadFile cases[] = {
        { "signature", WithChunkData(pixel(Ihdr(1, 1, 8, 0)), 1, 'Q') },
        { "nothing after the signature", Png({}) },
        { "IDAT before IHDR", Png({ Idat({ 0, 0 }), Ihdr(1, 1, 8, 0), Iend() }) },
        { "no IDAT", Png({ Ihdr(1, 1, 8, 0), Iend() }) },
        { "palette type without PLTE", pixel(Ihdr(1, 1, 8, 3)) },
        { "PLTE not a multiple of 3",
          Png({ Ihdr(1, 1, 8, 3), Chunk("PLTE", { 1, 2, 3, 4 }), Idat({ 0, 0 }), Iend() }) },
        { "PLTE over 256 entries", Png({ Ihdr(1, 1, 8, 3), Chunk("PLTE", std::vector<uint8_t>(771)),
                                         Idat({ 0, 0 }), Iend() }) },
        { "colour type 5", pixel(Ihdr(1, 1, 8, 5)) },
        { "RGB at 4 bits", pixel(Ihdr(1, 1, 4, 2)) },
        { "palette at 16 bits", pixel(Ihdr(1, 1, 16, 3)) },
        { "grey at 3 bits", pixel(Ihdr(1, 1, 3, 0)) },
        { "interlace method 2", pixel(Ihdr(1, 1, 8, 0, 2)) },
        { "filter type 5", pixel(Ihdr(1, 1, 8, 0), { 5, 0 }) },
        { "width 0", pixel(Ihdr(0, 1, 8, 0)) },
        { "height 0", pixel(Ihdr(1, 0, 8, 0)) },
        { "width past 2^31", pixel(Ihdr(0x80000000u, 1, 8, 0)) },
        { "more pixels than a bitmap holds", pixel(Ihdr(1 << 15, 1 << 14, 1, 0)) },
        { "far more pixels than the data holds", pixel(Ihdr(16000, 16000, 8, 0)) },
        { "IHDR of 12 bytes",
          Png({ Chunk("IHDR", std::vector<uint8_t>(12, 1)), Idat({ 0, 0 }), Iend() }) },
        { "chunk longer than the file", WithChunkData(pixel(Ihdr(1, 1, 8, 0)), 8 + 25 + 1, 0x10) },
        { "chunk length past 2^31", WithChunkData(pixel(Ihdr(1, 1, 8, 0)), 8 + 25, 0x80) },
        { "damaged zlib stream", damagedZlib },
        { "zlib checksum wrong", Png({ Ihdr(1, 1, 8, 0), Chunk("IDAT", checksum), Iend() }) },
        { "fewer rows than the height", pixel(Ihdr(1, 2, 8, 0)) },
        { "row data cut short", Png({ Ihdr(4, 1, 8, 0), Chunk("IDAT", shortData), Iend() }) },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Rejects<TPNGImage>(c.Bytes)) << c.What;
}

TEST(PngImage, RejectsEveryTruncationBeforeThePictureEnds)
{
    // The interlaced fixture makes truncation also cut through the Adam7 passes.
    const auto bytes = ReadPictureFixture("png-rgb-interlaced.png");
    // The IEND chunk is the last 12 bytes: a file cut anywhere before it lacks data.
    for (size_t size = 0; size + 12 < bytes.size(); ++size)
        EXPECT_TRUE(Rejects<TPNGImage>({ bytes.begin(), bytes.begin() + size })) << size;
}

TEST(PngImage, ReadsFromTheStreamPosition)
{
    std::vector<uint8_t> bytes { 'x', 'y', 'z' };
    const auto png = ReadPictureFixture("png-palette.png");
    bytes.insert(bytes.end(), png.begin(), png.end());
    TMemoryStream stream(bytes);
    // Three junk bytes precede the PNG, so the decoder must start at the current stream position
    // rather than at byte 0.
    stream.Seek(3);
    TPNGImage image;
    image.LoadFromStream(stream);
    EXPECT_TRUE(HasPixels(image, FifteenColorPattern));
}

} // namespace

namespace {

TPNGImage LoadReduced(const std::vector<uint8_t>& bytes, int64_t maxPixels)
{
    TPNGImage image;
    TMemoryStream stream(bytes);
    // A failure is only recorded, and the image is returned in whatever state the load left it.
    EXPECT_NO_THROW(image.LoadFromStream(stream, maxPixels));
    return image;
}

} // namespace

// A picture of more pixels than the caller allows is decoded row by row into a 24-bit
// bitmap reduced by a whole factor: each pixel the average of its box in a plain picture,
// the box's top-left pixel in an interlaced one.
TEST(PngImage, PictureOverTheLimitIsDecodedReduced)
{
    for (const char* name :
         { "png-palette.png", "png-grey2.png", "png-rgb-interlaced.png", "png-rgba.png" }) {
        SCOPED_TRACE(name);
        const auto bytes = ReadPictureFixture(name);
        const TPNGImage full = LoadPicture<TPNGImage>(bytes);
        ASSERT_FALSE(full.Empty());
        // A limit equal to the pixel count causes no reduction.
        EXPECT_EQ(LoadReduced(bytes, full.Width() * full.Height()).Width(), full.Width());

        const TPNGImage half = LoadReduced(bytes, full.Width() * full.Height() - 1);
        // One pixel under the limit forces factor 2; odd sizes round up, e.g. 5 pixels become 3.
        ASSERT_EQ(half.Width(), (full.Width() + 1) / 2);
        ASSERT_EQ(half.Height(), (full.Height() + 1) / 2);
        EXPECT_EQ(half.PixelFormat(), TPixelFormat::pf24bit);
        const bool interlaced = std::string(name).find("interlaced") != std::string::npos;
        for (int32_t y = 0; y < half.Height(); ++y) {
            for (int32_t x = 0; x < half.Width(); ++x) {
                uint32_t expected = full.Pixel(2 * x, 2 * y);
                if (!interlaced) {
                    uint32_t sums[3] = {};
                    uint32_t count = 0;
                    // At an odd right or bottom edge the box is cut short, so count can be 1 or 2
                    // and only pixels present are averaged.
                    for (int32_t sy = 2 * y; sy < std::min(2 * y + 2, full.Height()); ++sy)
                        for (int32_t sx = 2 * x; sx < std::min(2 * x + 2, full.Width()); ++sx) {
                            for (int32_t k = 0; k < 3; ++k)
                                sums[k] += full.Pixel(sx, sy) >> (8 * k) & 0xFF;
                            ++count;
                        }
                    expected = 0;
                    for (int32_t k = 0; k < 3; ++k)
                        expected |= (sums[k] + count / 2) / count << (8 * k);
                }
                ASSERT_EQ(half.Pixel(x, y), expected) << x << "," << y;
            }
        }
        // A limit of 1 drives the factor up until only one pixel remains.
        const TPNGImage one = LoadReduced(bytes, 1);
        EXPECT_EQ(one.Width(), 1);
        EXPECT_EQ(one.Height(), 1);
    }
}

// A picture larger than any bitmap may be (so that it cannot have been held at its full
// size) is decoded reduced when its rows are there. Claimed rows that are not there are
// refused before anything is allocated.
TEST(PngImage, PictureLargerThanAnyBitmapDecodesReducedWhenItsRowsAreThere)
{
    constexpr uint32_t side = 17000; // 289 million pixels
    // 17000 x 17000 is 289,000,000 pixels, more than TBitmap::MaxPixels.
    ASSERT_GT(int64_t { side } * side, TBitmap::MaxPixels);
    // A 1-bit grey row of 17000 pixels fills exactly 2125 bytes, plus the filter byte.
    std::vector<uint8_t> row(1 + side / 8, 0xFF); // filter None, all ones: white
    row[0] = 0;
    // Compresses side copies of the row into one zlib stream, keeping the test file small.
    const std::vector<uint8_t> compressed = DeflateRepeatedRow(row, side);
    ASSERT_FALSE(compressed.empty());
    const auto bytes = Png({ Ihdr(side, side, 1, 0), Chunk("IDAT", compressed), Iend() });

    const TPNGImage reduced = LoadReduced(bytes, int64_t { 6600 } * 6600);
    // Factor 2 would give 8500 x 8500, over the 43,560,000 limit; factor 3 gives 5667 x 5667,
    // about 32.1 million, which fits.
    EXPECT_EQ(reduced.Width(), 6600 - 933); // 17000 / 3, the least factor that fits
    EXPECT_EQ(reduced.Height(), 5667);
    EXPECT_EQ(reduced.Pixel(100, 100), 0xFFFFFFu);
    EXPECT_EQ(reduced.Pixel(5666, 5666), 0xFFFFFFu);

    // 60000 x 60000 RGB claims 3.6 billion pixels from a few bytes of data; the load must throw
    // EAbort even with reduction allowed.
    const auto missing = Png({ Ihdr(60000, 60000, 8, 2), Idat({ 0, 1, 2, 3 }), Iend() });
    TPNGImage refused;
    TMemoryStream stream(missing);
    EXPECT_THROW(refused.LoadFromStream(stream, int64_t { 6600 } * 6600), EAbort);
}
