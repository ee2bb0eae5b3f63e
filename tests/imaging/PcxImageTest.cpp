/*
 * Checks the PCX reader on fixtures covering true-colour, tail-palette, planar 1-bit and
 * monochrome layouts, and on headers built by MakePcx that probe run-length decoding. Fixture
 * tests compare every pixel against shared patterns from PictureFixtures.h. The bad-file table
 * damages one header field or cuts the data of a valid fixture and expects Rejects to see the
 * silent abort with the held picture unchanged.
 */
#include "imaging/PcxImage.h"

#include "PictureFixtures.h"

#include <gtest/gtest.h>

namespace {

// The defaults describe a 2 x 2 picture of three 8-bit planes with 2 bytes per plane line, which
// the run-length cases rely on.
struct TPcxFields
{
    uint8_t BitsPerPlane { 8 };
    uint8_t Planes { 3 };
    uint16_t Width { 2 };
    uint16_t Height { 2 };
    uint16_t BytesPerLine { 2 };
};

// A PCX file with the given header fields and run-length data.
std::vector<uint8_t> MakePcx(const TPcxFields& fields, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> bytes(128, 0);
    // Bytes 0 and 1 hold values the reader accepts; the bad-file table shows 11 at byte 0 and 3 at
    // byte 1 refused.
    bytes[0] = 10;
    bytes[1] = 5;
    bytes[2] = 1;
    bytes[3] = fields.BitsPerPlane;
    // The header stores the last column and row, little-endian, with the first at zero: width 2 is
    // written as bytes 1, 0.
    bytes[8] = static_cast<uint8_t>(fields.Width - 1);
    bytes[9] = static_cast<uint8_t>((fields.Width - 1) >> 8);
    bytes[10] = static_cast<uint8_t>(fields.Height - 1);
    bytes[11] = static_cast<uint8_t>((fields.Height - 1) >> 8);
    bytes[65] = fields.Planes;
    // BytesPerLine is the length of one plane's line and may exceed the width, as the padded case
    // shows.
    bytes[66] = static_cast<uint8_t>(fields.BytesPerLine);
    bytes[67] = static_cast<uint8_t>(fields.BytesPerLine >> 8);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

TEST(PcxImage, FixturesShowTheirColours)
{
    struct TCase
    {
        const char* File;
        TPixelFormat Format;
    };
    const TCase cases[] = {
        { "pcx-rgb.pcx", TPixelFormat::pf24bit },    // 3 planes of 8 bits, plane 0 red
        { "pcx-rgba.pcx", TPixelFormat::pf24bit },   // a fourth plane of alpha, dropped
        { "pcx-palette.pcx", TPixelFormat::pf8bit }, // the 256 colours at the end
        { "pcx-ega.pcx", TPixelFormat::pf4bit },     // 4 planes of 1 bit, header colours
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        const TPCXImage image = LoadPicture<TPCXImage>(ReadPictureFixture(c.File));
        EXPECT_EQ(image.PixelFormat(), c.Format);
        EXPECT_TRUE(HasPixels(image, FifteenColorPattern));
    }
}

TEST(PcxImage, EightColourPlanesIndexTheHeaderColours)
{
    const TPCXImage image = LoadPicture<TPCXImage>(ReadPictureFixture("pcx-8color.pcx"));
    EXPECT_EQ(image.PixelFormat(), TPixelFormat::pf4bit);
    EXPECT_TRUE(HasPixels(image, { { 0x000000, 0xFF0000, 0x00FF00, 0x0000FF },
                                   { 0xFFFF00, 0xFF00FF, 0x00FFFF, 0xFFFFFF } }));
}

TEST(PcxImage, MonochromeBitsCrossByteBoundaries)
{
    const TPCXImage image = LoadPicture<TPCXImage>(ReadPictureFixture("pcx-mono.pcx"));
    constexpr uint32_t B = 0x000000;
    constexpr uint32_t W = 0xFFFFFF;
    // Ten pixels per row span two bytes of the monochrome line, so the row must go on into the
    // bits of the second byte.
    EXPECT_TRUE(
        HasPixels(image, { { B, W, B, B, W, W, W, B, B, W }, { W, B, B, B, B, B, B, B, W, B } }));
}

TEST(PcxImage, ReadsFromTheStreamPosition)
{
    std::vector<uint8_t> bytes = { 1, 2, 3 };
    const std::vector<uint8_t> file = ReadPictureFixture("pcx-palette.pcx");
    bytes.insert(bytes.end(), file.begin(), file.end());
    TMemoryStream stream(bytes);
    stream.Seek(3);
    TPCXImage image;
    ASSERT_NO_THROW(image.LoadFromStream(stream));
    EXPECT_TRUE(HasPixels(image, FifteenColorPattern));
}

TEST(PcxImage, RunsGoOnIntoTheNextLineAndStopAtTheEnd)
{
    const uint32_t grey = 0x808080;
    // One run of 12 fills both lines of 3 planes x 2 bytes.
    EXPECT_TRUE(HasPixels(LoadPicture<TPCXImage>(MakePcx({}, { 0xCC, 0x80 })),
                          { { grey, grey }, { grey, grey } }));
    // A run longer than the picture is cut at its end.
    EXPECT_TRUE(HasPixels(LoadPicture<TPCXImage>(MakePcx({}, { 0xFF, 0x80 })),
                          { { grey, grey }, { grey, grey } }));
    // Padding bytes past the width belong to the line but not to the picture.
    const TPcxFields padded { .Width = 1, .Height = 1, .BytesPerLine = 2 };
    EXPECT_TRUE(
        HasPixels(LoadPicture<TPCXImage>(MakePcx(padded, { 0x10, 0xBF, 0x20, 0xBF, 0x30, 0xBF })),
                  { { 0x102030 } }));
}

TEST(PcxImage, RejectsBadAndUnsupportedFiles)
{
    const std::vector<uint8_t> palette = ReadPictureFixture("pcx-palette.pcx");
    const std::vector<uint8_t> rgb = ReadPictureFixture("pcx-rgb.pcx");
    // Each case damages one thing in an otherwise valid fixture, so the refusal can be traced to
    // it.
    const TBadFile cases[] = {
        { "empty", {} },
        { "header cut short", Cut(rgb, 100) },
        { "manufacturer", WithByte(rgb, 0, 11) },
        { "version 3", WithByte(rgb, 1, 3) },
        { "2 planes", WithByte(rgb, 65, 2) },
        { "2 bits per pixel", WithByte(WithByte(rgb, 3, 2), 65, 1) },
        { "3 planes of 4 bits", WithByte(rgb, 3, 4) },
        { "Xmax below Xmin", WithByte(rgb, 4, 9) },
        { "lines shorter than the width", WithByte(rgb, 66, 4) },
        { "pixel data cut short", Cut(rgb, rgb.size() - 10) },
        { "tail palette marker missing", WithByte(palette, palette.size() - 769, 0) },
        { "8-bit file without tail palette", Cut(palette, palette.size() - 769) },
        { "a few bytes claim a huge picture",
          MakePcx({ .Width = 65535, .Height = 65535, .BytesPerLine = 65535 },
                  { 0xFF, 0, 0xFF, 0 }) },
    };
    for (const TBadFile& c : cases)
        EXPECT_TRUE(Rejects<TPCXImage>(c.Bytes)) << c.What;
}

} // namespace
