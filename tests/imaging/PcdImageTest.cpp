/*
 * Checks the Photo CD reader against files built in memory and against two gzip fixtures. MakePcd
 * writes a uniform grey picture of 256 row pairs, and SetPixelQuad overwrites the four pixels that
 * one chroma pair covers. Each test then loads the bytes through LoadPicture or a stream and
 * compares exact colours, sizes or placement. The generated files pin the colour conversion and
 * orientation; the fixtures only confirm hues, and the last test shows short or unsigned files
 * refused.
 */
#include "imaging/PcdImage.h"

#include "PictureFixtures.h"
#include "support/TestData.h"

#include <zlib.h>

#include <gtest/gtest.h>

namespace {

// Picture data starts at this offset; of the header before it the tests touch only the signature
// at 0x800 and the orientation byte at 72.
constexpr size_t BaseImageOffset = 0x30000;
// One row pair is two rows of 768 luma bytes followed by 384 bytes of each chroma channel: 2 x 768
// + 2 x 384 = 2304.
constexpr size_t RowPairBytes = 3 * 768;
// 0x30000 + 256 x 2304 = 786432 bytes; the reader needs every one of them, since dropping the last
// byte gets the file refused below.
constexpr size_t FileSize = BaseImageOffset + 256 * RowPairBytes;

// A gzip-compressed fixture, inflated.
std::vector<uint8_t> ReadCompressedFixture(const std::string& name)
{
    const std::string path = TestDataFolder() + "/imaging/" + name;
    gzFile file = gzopen(path.c_str(), "rb");
    // EXPECT rather than ASSERT because ASSERT_* can only return from a void function; a missing
    // fixture yields an empty vector, which the reader refuses.
    EXPECT_NE(file, nullptr) << name;
    std::vector<uint8_t> bytes;
    if (file == nullptr)
        return bytes;
    uint8_t chunk[65536];
    int read = 0;
    // gzread returns 0 at the end and a negative value on error, so either one ends the loop with
    // what was inflated so far.
    while ((read = gzread(file, chunk, sizeof chunk)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + read);
    gzclose(file);
    return bytes;
}

// A Photo CD file of mid grey (luma 100, neutral chroma) with the given orientation byte.
std::vector<uint8_t> MakePcd(uint8_t orientation)
{
    std::vector<uint8_t> bytes(FileSize, 0);
    const std::string signature = "PCD_IPI";
    std::copy(signature.begin(), signature.end(), bytes.begin() + 0x800);
    bytes[72] = orientation;
    // Every row pair gets luma 100, C1 156 and C2 137, the values the first conversion case maps
    // to grey 0x8D8D8D.
    for (size_t pair = 0; pair < 256; ++pair) {
        uint8_t* p = &bytes[BaseImageOffset + pair * RowPairBytes];
        std::fill_n(p, 2 * 768, 100);
        std::fill_n(p + 2 * 768, 384, 156);
        std::fill_n(p + 2 * 768 + 384, 384, 137);
    }
    return bytes;
}

// Sets the four pixels that share one chroma pair: stored columns 2i and 2i + 1 of the
// rows of a row pair.
void SetPixelQuad(std::vector<uint8_t>& bytes, size_t pair, size_t i, uint8_t y, uint8_t c1,
                  uint8_t c2)
{
    // Example: pair 0 with i = 3 writes luma at columns 6 and 7 of rows 0 and 1, and chroma at
    // byte 3 of each chroma block.
    uint8_t* p = &bytes[BaseImageOffset + pair * RowPairBytes];
    for (size_t row = 0; row < 2; ++row)
        p[row * 768 + 2 * i] = p[row * 768 + 2 * i + 1] = y;
    p[2 * 768 + i] = c1;
    p[2 * 768 + 384 + i] = c2;
}

bool IsBlue(uint32_t color)
{
    const int red = (color >> 16) & 0xFF;
    const int green = (color >> 8) & 0xFF;
    const int blue = color & 0xFF;
    return blue > red + 100 && blue > green + 100;
}

bool IsOrange(uint32_t color)
{
    const int red = (color >> 16) & 0xFF;
    const int green = (color >> 8) & 0xFF;
    const int blue = color & 0xFF;
    return red > green + 50 && green > blue + 50;
}

TEST(PcdImage, ConvertsPhotoYccAndSharesChroma)
{
    struct TCase
    {
        uint8_t Y;
        uint8_t C1;
        uint8_t C2;
        uint32_t Expected;
    };
    // Case i fills quad i of row pair 0, so it covers columns 2i and 2i + 1 of rows 0 and 1; the
    // clamped cases show where the conversion saturates.
    const TCase cases[] = {
        { 100, 156, 137, 0x8D8D8D }, // neutral chroma: grey
        { 255, 255, 255, 0xFFF0FF }, // red and blue clamped at 255
        { 0, 0, 0, 0x009A00 },       // red and blue clamped at 0
        { 50, 200, 100, 0x154EA0 },
    };
    std::vector<uint8_t> bytes = MakePcd(8);
    for (size_t i = 0; i < std::size(cases); ++i)
        SetPixelQuad(bytes, 0, i, cases[i].Y, cases[i].C1, cases[i].C2);
    const TPCDImage image = LoadPicture<TPCDImage>(bytes);
    ASSERT_EQ(image.Width(), 768);
    ASSERT_EQ(image.Height(), 512);
    EXPECT_EQ(image.PixelFormat(), TPixelFormat::pf24bit);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto x = static_cast<int32_t>(2 * i);
        // All four pixels of a quad must match, which shows the one chroma pair spans both columns
        // and both rows.
        for (const auto& [dx, dy] : { std::pair { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } })
            EXPECT_EQ(image.Pixel(x + dx, dy), cases[i].Expected)
                << "case " << i << " +" << dx << "," << dy;
    }
    // The opposite corner was never overwritten, so it still holds MakePcd's grey.
    EXPECT_EQ(image.Pixel(767, 511), 0x8D8D8Du);
}

TEST(PcdImage, OrientationByteTurnsPortraitPictures)
{
    // Green and Red are the colours the first test pins for the all-zero and all-255 quads.
    constexpr uint32_t Grey = 0x8D8D8D;
    constexpr uint32_t Green = 0x009A00;
    constexpr uint32_t Red = 0xFFF0FF;
    struct TCase
    {
        uint8_t Orientation;
        int32_t Width;
        // Where the stored first and last pixels land.
        std::pair<int32_t, int32_t> First;
        std::pair<int32_t, int32_t> Last;
    };
    // Orientation 8, and 0x48 whose low six bits are 8, keep the landscape; 0 and 9 give 512 x
    // 768, where stored (x, y) lands at (y, 767 - x): (0, 0) goes to (0, 767) and (767, 511) to
    // (511, 0).
    const TCase cases[] = {
        { 8, 768, { 0, 0 }, { 767, 511 } },
        { 0x48, 768, { 0, 0 }, { 767, 511 } }, // only the low 6 bits count
        { 0, 512, { 0, 767 }, { 511, 0 } },
        { 9, 512, { 0, 767 }, { 511, 0 } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Orientation));
        std::vector<uint8_t> bytes = MakePcd(c.Orientation);
        // The first quad gets all-zero and the last (pair 255, columns 766 and 767 of rows 510 and
        // 511) all-255, so the two corner colours show where the picture was turned.
        SetPixelQuad(bytes, 0, 0, 0, 0, 0);
        SetPixelQuad(bytes, 255, 383, 255, 255, 255);
        const TPCDImage image = LoadPicture<TPCDImage>(bytes);
        ASSERT_EQ(image.Width(), c.Width);
        ASSERT_EQ(image.Height(), 768 + 512 - c.Width);
        EXPECT_EQ(image.Pixel(c.First.first, c.First.second), Green);
        EXPECT_EQ(image.Pixel(c.Last.first, c.Last.second), Red);
        // The middle column at row 100 is far from both marked quads, so it stays grey in either
        // orientation.
        EXPECT_EQ(image.Pixel(c.Width / 2, 100), Grey);
    }
}

TEST(PcdImage, FixturesShowTheirPictures)
{
    // Orange with a blue quarter at the top left. The writer of the fixtures encodes Photo
    // YCC with constants of its own, so only the hues are compared; the generated files
    // above pin the conversion.
    const TPCDImage landscape =
        LoadPicture<TPCDImage>(ReadCompressedFixture("pcd-landscape.pcd.gz"));
    ASSERT_EQ(landscape.Width(), 768);
    ASSERT_EQ(landscape.Height(), 512);
    // In 768 x 512 the blue quarter is 384 x 256: (380, 250) lies just inside it, (390, 10) and
    // (10, 260) just outside.
    EXPECT_PRED1(IsBlue, landscape.Pixel(10, 10));
    EXPECT_PRED1(IsBlue, landscape.Pixel(380, 250));
    EXPECT_PRED1(IsOrange, landscape.Pixel(390, 10));
    EXPECT_PRED1(IsOrange, landscape.Pixel(10, 260));

    const TPCDImage portrait = LoadPicture<TPCDImage>(ReadCompressedFixture("pcd-portrait.pcd.gz"));
    ASSERT_EQ(portrait.Width(), 512);
    ASSERT_EQ(portrait.Height(), 768);
    // Turned to 512 x 768 the quarter is 256 x 384, so (250, 380) is inside and (260, 10) and (10,
    // 390) outside.
    EXPECT_PRED1(IsBlue, portrait.Pixel(10, 10));
    EXPECT_PRED1(IsBlue, portrait.Pixel(250, 380));
    EXPECT_PRED1(IsOrange, portrait.Pixel(260, 10));
    EXPECT_PRED1(IsOrange, portrait.Pixel(10, 390));
}

TEST(PcdImage, ReadsFromTheStreamPositionAndRejectsShortOrUnmarkedFiles)
{
    // Five junk bytes precede the file and the stream is moved past them, so the reader must count
    // offsets from where it starts; the green top-left pixel shows it found the picture data
    // there.
    std::vector<uint8_t> bytes = { 1, 2, 3, 4, 5 };
    std::vector<uint8_t> file = MakePcd(8);
    SetPixelQuad(file, 0, 0, 0, 0, 0);
    bytes.insert(bytes.end(), file.begin(), file.end());
    TMemoryStream stream(bytes);
    stream.Seek(5);
    TPCDImage image;
    ASSERT_NO_THROW(image.LoadFromStream(stream));
    EXPECT_EQ(image.Width(), 768);
    EXPECT_EQ(image.Pixel(0, 0), 0x009A00u);

    std::vector<uint8_t> unmarked = file;
    // Changing only the first signature byte is enough to be refused.
    unmarked[0x800] = 'X';
    EXPECT_TRUE(Rejects<TPCDImage>(unmarked));
    file.pop_back();
    EXPECT_TRUE(Rejects<TPCDImage>(file));
    // One hundred bytes are far short of the picture offset and carry no signature.
    EXPECT_TRUE(Rejects<TPCDImage>(std::vector<uint8_t>(100, 8)));
    EXPECT_TRUE(Rejects<TPCDImage>({}));
}

} // namespace
