/*
 * Checks the JPEG image class both ways against stored fixtures and pictures built in the test.
 * Decoding is checked against a reference PPM for each fixture. Encoding is checked at quality 90,
 * with the bytes read back. Damaged input must raise EAbort and leave the picture held before
 * untouched. A stream that fails on write must pass its own exception up to the caller. LoadJpeg,
 * RejectsJpeg and SaveJpeg move bytes through a TMemoryStream. LargestDifference and PpmPixel turn
 * pixel comparisons into a single per-channel bound.
 */
#include "imaging/JpegImage.h"

#include "PictureFixtures.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The largest difference of one channel between a bitmap and the colours of a function.
template <typename TColorOf>
uint32_t LargestDifference(const TBitmap& bitmap, TColorOf colorOf)
{
    // Only the three low bytes (blue, green, red of 0x00RRGGBB) are compared and the top byte is
    // ignored. The result is the worst channel over every pixel, so 0 means equal colours:
    // 0x102030 against 0x112230 gives 2.
    uint32_t largest = 0;
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        for (int32_t x = 0; x < bitmap.Width(); ++x) {
            const uint32_t a = bitmap.Pixel(x, y);
            const uint32_t b = colorOf(x, y);
            for (int shift : { 0, 8, 16 }) {
                const uint32_t ca = a >> shift & 0xFF;
                const uint32_t cb = b >> shift & 0xFF;
                // Channels are unsigned, so the smaller is taken from the larger to keep the
                // difference from wrapping.
                largest = std::max(largest, ca > cb ? ca - cb : cb - ca);
            }
        }
    }
    return largest;
}

// The colour of pixel (x, y) in a binary PPM of the fixtures.
uint32_t PpmPixel(const std::vector<uint8_t>& ppm, int32_t width, int32_t x, int32_t y)
{
    // The header of the fixtures' PPMs: "P6\n40 20\n255\n".
    const size_t at = 13 + (size_t(y) * width + x) * 3;
    // Three bytes a pixel in row order, red first: pixel (1, 0) of a 40-wide file starts at byte
    // 16. A position past the data gives 0xFF000000, whose colour channels read as 0.
    return at + 2 < ppm.size() ? uint32_t(ppm[at]) << 16 | uint32_t(ppm[at + 1]) << 8 | ppm[at + 2]
                               : 0xFF000000;
}

TJPEGImage LoadJpeg(const std::vector<uint8_t>& bytes)
{
    TJPEGImage image;
    TMemoryStream stream(bytes);
    // EXPECT_NO_THROW records a failure but still returns the image, so callers go on to check its
    // size and pixels.
    EXPECT_NO_THROW(image.LoadFromStream(stream));
    return image;
}

// Whether loading fails with the silent abort and keeps the picture held before.
::testing::AssertionResult RejectsJpeg(const std::vector<uint8_t>& bytes)
{
    // A known 1 x 1 picture is assigned first, so a rejected load can be told apart from one that
    // replaced or cleared it.
    TBitmap held;
    held.SetSize(1, 1, TPixelFormat::pf24bit);
    held.SetPixel(0, 0, 0x123456);
    TJPEGImage image;
    image.Assign(held);
    TMemoryStream stream(bytes);
    try {
        // Only EAbort counts as a rejection. Any other exception leaves this function and fails
        // the test through gtest, and returning normally means the damaged bytes loaded.
        image.LoadFromStream(stream);
    } catch (const EAbort&) {
        if (image.Width() != 1 || image.Bitmap().Pixel(0, 0) != 0x123456)
            return ::testing::AssertionFailure() << "the held picture changed";
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "loaded " << image.Width() << " x " << image.Height();
}

std::vector<uint8_t> SaveJpeg(const TJPEGImage& image)
{
    TMemoryStream stream;
    image.SaveToStream(stream);
    return stream.TakeBytes();
}

// A stream that takes a few bytes and then fails, like a full disk.
class TFailingStream : public TMemoryStream
{
public:
    void Write(const void* buffer, int32_t count) override
    {
        // Throws before writing whenever the total would pass 100 bytes, so the stream never holds
        // more than 100.
        if (Size() + count > 100)
            throw std::runtime_error("disk full");
        TMemoryStream::Write(buffer, count);
    }
};

} // namespace

TEST(JpegImage, DecodesColourGreyProgressiveAndCmykFiles)
{
    // Each against another program's decoding of the same file (the .ppm beside it).
    for (const char* name : { "jpeg-gradient", "jpeg-progressive", "jpeg-grey", "jpeg-cmyk" }) {
        SCOPED_TRACE(name);
        const TJPEGImage image = LoadJpeg(ReadPictureFixture(std::string(name) + ".jpg"));
        const std::vector<uint8_t> expected = ReadPictureFixture(std::string(name) + ".ppm");
        ASSERT_EQ(image.Width(), 40);
        ASSERT_EQ(image.Height(), 20);
        EXPECT_EQ(image.Bitmap().PixelFormat(), TPixelFormat::pf24bit);
        // A bound of 2 a channel against another decoder's output leaves room for rounding
        // differences between decoders.
        EXPECT_LE(
            LargestDifference(image.Bitmap(),
                              [&](int32_t x, int32_t y) { return PpmPixel(expected, 40, x, y); }),
            2u);
        // Grey comes out grey; colour stays near the picture the files were made from.
        if (std::string(name) == "jpeg-grey") {
            // The three channels of one inner pixel must be equal: 0x7F7F7F passes, since 0x7F *
            // 0x010101 rebuilds it, while 0x7F7F80 does not.
            const uint32_t p = image.Bitmap().Pixel(17, 9);
            EXPECT_EQ(p, (p & 0xFF) * 0x010101);
        } else {
            // This looser bound of 16 measures compression loss against the source gradient, not
            // decoding.
            EXPECT_LE(LargestDifference(image.Bitmap(), GradientPixel), 16u);
        }
    }
}

TEST(JpegImage, SavesAtQualityNinetyAndReadsBackClose)
{
    TBitmap source;
    // A 32-bit source shows that Assign converts to 24-bit. Red runs 0 to 252 across the 64
    // columns, green 0 to 235 down the 48 rows, and blue stays 0x80.
    source.SetSize(64, 48, TPixelFormat::pf32bit);
    for (int32_t y = 0; y < source.Height(); ++y) {
        for (int32_t x = 0; x < source.Width(); ++x)
            source.SetPixel(x, y, uint32_t(x * 4) << 16 | uint32_t(y * 5) << 8 | 0x80);
    }
    TJPEGImage image;
    image.Assign(source);
    EXPECT_EQ(image.Bitmap().PixelFormat(), TPixelFormat::pf24bit);
    const std::vector<uint8_t> bytes = SaveJpeg(image);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);
    EXPECT_EQ(bytes.back(), 0xD9);
    // Quality 90 scales the first luminance quantizer, 16, down to 3.
    const uint8_t quantizers[] = { 0xFF, 0xDB };
    // Finds the first DQT marker. A two-byte length and a precision/table byte follow it, so
    // table[5] is the first quantizer. With scaling of 200 - 2 * 90 = 20 percent, (16 * 20 + 50) /
    // 100 = 3.
    const auto table =
        std::search(bytes.begin(), bytes.end(), std::begin(quantizers), std::end(quantizers));
    // std::search gives end() when no marker is found, so this guards the read of table[5].
    ASSERT_LT(table + 5, bytes.end());
    EXPECT_EQ(table[5], 3);

    const TJPEGImage back = LoadJpeg(bytes);
    ASSERT_EQ(back.Width(), 64);
    ASSERT_EQ(back.Height(), 48);
    // A bound of 6 allows for quality-90 loss against the original 32-bit pixels.
    EXPECT_LE(
        LargestDifference(back.Bitmap(), [&](int32_t x, int32_t y) { return source.Pixel(x, y); }),
        6u);
}

TEST(JpegImage, AssignsPaletteBitmaps)
{
    TBitmap bilevel;
    // Nine pixels make a row cross a byte boundary in 1-bit packing. Pixel 8 of row 1 is the only
    // white one.
    bilevel.SetSize(9, 2, TPixelFormat::pf1bit);
    bilevel.Palette = { 0x000000, 0xFFFFFF };
    bilevel.SetPixel(8, 1, 1);
    TJPEGImage image;
    image.Assign(bilevel);
    EXPECT_EQ(image.Bitmap().PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(image.Bitmap().Pixel(8, 1), 0xFFFFFFu);
    EXPECT_EQ(image.Bitmap().Pixel(7, 1), 0x000000u);
    EXPECT_FALSE(SaveJpeg(image).empty());
}

TEST(JpegImage, RejectsDamagedFilesAndKeepsItsPicture)
{
    const std::vector<uint8_t> whole = ReadPictureFixture("jpeg-gradient.jpg");
    const std::vector<uint8_t> progressive = ReadPictureFixture("jpeg-progressive.jpg");
    EXPECT_TRUE(RejectsJpeg({}));
    EXPECT_TRUE(RejectsJpeg({ 'n', 'o', 't', ' ', 'J', 'P', 'E', 'G' }));
    // Only the first two bytes, the start-of-image marker.
    EXPECT_TRUE(RejectsJpeg({ whole.begin(), whole.begin() + 2 }));
    // Cut inside the scan: libjpeg would pad the rest with grey.
    EXPECT_TRUE(RejectsJpeg({ whole.begin(), whole.begin() + whole.size() * 2 / 3 }));
    // A progressive file cut in half, so its later scans are missing.
    EXPECT_TRUE(RejectsJpeg({ progressive.begin(), progressive.begin() + progressive.size() / 2 }));

    // A frame header claiming 65000 x 65000 pixels.
    std::vector<uint8_t> huge = whole;
    const uint8_t baselineFrame[] = { 0xFF, 0xC0 };
    const auto frame =
        std::search(huge.begin(), huge.end(), std::begin(baselineFrame), std::end(baselineFrame));
    ASSERT_LT(frame + 9, huge.end());
    // After the marker come a two-byte length and a precision byte, then height at frame[5..6] and
    // width at frame[7..8], each big-endian. 0xFDE8 is 65000.
    frame[5] = frame[7] = 0xFD;
    frame[6] = frame[8] = 0xE8;
    EXPECT_TRUE(RejectsJpeg(huge));

    // An image never given a picture cannot be saved, and aborts the same way a rejected load
    // does.
    EXPECT_THROW(SaveJpeg(TJPEGImage()), EAbort);
}

TEST(JpegImage, SaveReportsAFailingStream)
{
    TBitmap source;
    // 300 x 300 scrambled colours compress to far more than the stream's 100 bytes, so some write
    // must fail.
    source.SetSize(300, 300, TPixelFormat::pf24bit);
    for (int32_t y = 0; y < source.Height(); ++y) {
        for (int32_t x = 0; x < source.Width(); ++x)
            source.SetPixel(x, y, uint32_t(x * y * 2654435761u) & 0xFFFFFF);
    }
    TJPEGImage image;
    image.Assign(source);
    TFailingStream stream;
    // The stream's own exception type reaches the caller, not EAbort.
    EXPECT_THROW(image.SaveToStream(stream), std::runtime_error);
}
