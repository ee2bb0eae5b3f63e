/*
 * Checks ReadPictureSize, which takes a width and height from a file's bytes, against the size
 * each codec really decodes, and lists damaged headers that must give no size. Huge claims are
 * returned unchanged, so limits are left to the caller. The last test shows how the JPEG reader
 * handles a pixel budget: it decodes at a reduced size that fits, or throws EAbort when none does.
 */
#include "imaging/PictureSize.h"

#include "PictureFixtures.h"
#include "imaging/BmpFile.h"
#include "imaging/GifImage.h"
#include "imaging/JpegImage.h"
#include "imaging/PcxImage.h"
#include "imaging/PngImage.h"
#include "imaging/TargaImage.h"
#include "imaging/TiffImage.h"
#include "support/PictureFiles.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Serves any reader class with LoadFromStream, Width and Height; a failed load is already reported
// inside LoadPicture.
template <typename TImage>
TPictureSize DecodedSizeOf(const std::vector<uint8_t>& bytes)
{
    TImage image = LoadPicture<TImage>(bytes);
    return { image.Width(), image.Height() };
}

// BMP loads through a free function into a plain bitmap, so it needs its own adapter; a throw here
// is not caught.
TPictureSize DecodedBmpSize(const std::vector<uint8_t>& bytes)
{
    TBitmap bitmap;
    TMemoryStream stream(bytes);
    LoadBmpFromStream(stream, bitmap);
    return { bitmap.Width(), bitmap.Height() };
}

// The size compared is the GIF's logical screen, not one frame, which also covers the animated
// fixture.
TPictureSize DecodedGifSize(const std::vector<uint8_t>& bytes)
{
    TGIFImage gif;
    TMemoryStream stream(bytes);
    gif.LoadFromStream(stream);
    return { gif.ScreenWidth(), gif.ScreenHeight() };
}

} // namespace

// The header gives the size the codec decodes, for every format the program reads.
TEST(PictureSize, HeaderGivesTheDecodedSizeOfEachFormat)
{
    struct TCase
    {
        const char* File;
        // std::function lets the template instances and both adapters share one table.
        std::function<TPictureSize(const std::vector<uint8_t>&)> Decode;
    };
    const std::vector<TCase> cases = {
        { "png-rgb.png", DecodedSizeOf<TPNGImage> },
        { "png-rgb-interlaced.png", DecodedSizeOf<TPNGImage> },
        { "png-palette-trns.png", DecodedSizeOf<TPNGImage> },
        { "jpeg-gradient.jpg", DecodedSizeOf<TJPEGImage> },
        { "jpeg-progressive.jpg", DecodedSizeOf<TJPEGImage> },
        { "jpeg-cmyk.jpg", DecodedSizeOf<TJPEGImage> },
        { "gif-pattern.gif", DecodedGifSize },
        { "gif-animated.gif", DecodedGifSize },
        { "bmp-rgb24.bmp", DecodedBmpSize },
        { "bmp-os2.bmp", DecodedBmpSize },
        { "bmp-rle8.bmp", DecodedBmpSize },
        { "tiff-rgb-bigendian.tif", DecodedSizeOf<TTiffImage> },
        { "tiff-tiled.tif", DecodedSizeOf<TTiffImage> },
        { "tiff-grey8.tif", DecodedSizeOf<TTiffImage> },
        { "pcx-rgb.pcx", DecodedSizeOf<TPCXImage> },
        { "pcx-mono.pcx", DecodedSizeOf<TPCXImage> },
        { "tga-grey.tga", DecodedSizeOf<TTargaImage> },
        { "tga-mapped-rle.tga", DecodedSizeOf<TTargaImage> },
    };
    for (const TCase& c : cases) {
        const std::vector<uint8_t> bytes = ReadPictureFixture(c.File);
        const std::optional<TPictureSize> size = ReadPictureSize(bytes);
        // ASSERT ends the test at the first header that gives nothing, since the dereference below
        // needs a value.
        ASSERT_TRUE(size) << c.File;
        const TPictureSize decoded = c.Decode(bytes);
        // A positive width rules out both sides agreeing on an empty picture.
        EXPECT_GT(decoded.Width, 0) << c.File;
        EXPECT_EQ(*size, decoded) << c.File << ": " << size->Width << " x " << size->Height;
    }
}

TEST(PictureSize, HugeClaimsAreReadAndBrokenHeadersGiveNothing)
{
    // A picture's claim is read as it stands, however large: deciding what to decode
    // is the caller's.
    EXPECT_EQ(ReadPictureSize(PngClaiming(60000, 60000)), (TPictureSize { 60000, 60000 }));
    // 60000 x 60000 = 3600000000 exceeds the int32 range, so Pixels must count in 64 bits.
    EXPECT_EQ(ReadPictureSize(PngClaiming(60000, 60000))->Pixels(), int64_t { 3600000000 });

    const std::vector<uint8_t> jpeg = ReadPictureFixture("jpeg-gradient.jpg");
    const std::vector<uint8_t> png = PngClaiming(5, 7);
    // Each must give an empty optional. Byte 20 of a PNG lies inside the IHDR width and height,
    // byte 12 starts the first chunk's type after the 8-byte signature and 4-byte length, and
    // 0x80000000 is one past the largest int32; JPEG bytes 4 and 5 hold the length of the first
    // segment after the start marker.
    const std::vector<TBadFile> bad = {
        { "nothing", {} },
        { "PNG cut inside IHDR", Cut(png, 20) },
        { "PNG of width 0", PngClaiming(0, 7) },
        { "PNG wider than any bitmap", PngClaiming(0x80000000u, 7) },
        { "PNG whose first chunk is no IHDR", WithByte(png, 12, 'X') },
        { "JPEG cut before its frame header", Cut(jpeg, 4) },
        { "JPEG with a segment of length 0", WithByte(WithByte(jpeg, 4, 0), 5, 0) },
        { "BMP cut inside its info header", Cut(ReadPictureFixture("bmp-rgb24.bmp"), 20) },
        { "TIFF whose directory lies past the end",
          WithByte(ReadPictureFixture("tiff-grey8.tif"), 7, 0x7F) },
        { "text",
          { 'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', ' ', 't', 'h', 'e', 'r', 'e',
            '!' } },
    };
    for (const TBadFile& file : bad)
        EXPECT_FALSE(ReadPictureSize(file.Bytes)) << file.What;
}

// A JPEG larger than the caller allows is decoded at the largest of its reduced sizes that
// fits, and refused when even an eighth is too large.
TEST(PictureSize, LargeJpegIsDecodedReduced)
{
    const std::vector<uint8_t> bytes = ReadPictureFixture("jpeg-gradient.jpg");
    const TPictureSize full = *ReadPictureSize(bytes);
    const auto decode = [&bytes](int64_t maxPixels) {
        TJPEGImage jpeg;
        TMemoryStream stream(bytes);
        jpeg.LoadFromStream(stream, maxPixels);
        return TPictureSize { jpeg.Width(), jpeg.Height() };
    };
    // side rounds up, so a reduced picture keeps a partial last row and column: side(41, 2) = 21
    // and side(20, 8) = 3.
    const auto side = [](int32_t n, int32_t d) { return (n + d - 1) / d; };
    // A budget of exactly the full pixel count loads full size, while one pixel fewer already
    // drops to half.
    EXPECT_EQ(decode(full.Pixels()), full);
    EXPECT_EQ(decode(full.Pixels() - 1),
              (TPictureSize { side(full.Width, 2), side(full.Height, 2) }));
    // A budget of exactly the eighth-size pixel count is enough for the eighth.
    EXPECT_EQ(decode(int64_t { side(full.Width, 8) } * side(full.Height, 8)),
              (TPictureSize { side(full.Width, 8), side(full.Height, 8) }));
    TJPEGImage jpeg;
    TMemoryStream stream(bytes);
    // A one-pixel budget is below even the eighth size here, so the load is refused with EAbort
    // instead of giving a picture.
    EXPECT_THROW(jpeg.LoadFromStream(stream, 1), EAbort);
}
