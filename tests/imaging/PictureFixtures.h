#pragma once

#include "foundation/Abort.h"
#include "foundation/Stream.h"
#include "foundation/ByteOrder.h"
#include "platform/Bitmap.h"
#include "support/TestData.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// The bytes of a picture file in tests/data/imaging.
inline std::vector<uint8_t> ReadPictureFixture(const std::string& name)
{
    std::ifstream file(TestDataFolder() + "/imaging/" + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

// The first size bytes: a file cut short.
inline std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

// The bytes with the one at offset at replaced: a damaged field.
inline std::vector<uint8_t> WithByte(std::vector<uint8_t> bytes, size_t at, uint8_t value)
{
    bytes[at] = value;
    return bytes;
}

// A file a reader must refuse, and what is wrong with it.
struct TBadFile
{
    const char* What;
    std::vector<uint8_t> Bytes;
};

// Decodes bytes with a reader class; a failure is a test failure.
template <typename TImage>
TImage LoadPicture(const std::vector<uint8_t>& bytes)
{
    TImage image;
    TMemoryStream stream(bytes);
    EXPECT_NO_THROW(image.LoadFromStream(stream));
    return image;
}

// Whether a reader refuses the bytes with the silent abort and leaves the picture it held.
template <typename TImage>
::testing::AssertionResult Rejects(const std::vector<uint8_t>& bytes)
{
    TImage image;
    image.SetSize(1, 1, TPixelFormat::pf24bit);
    image.SetPixel(0, 0, 0x123456);
    TMemoryStream stream(bytes);
    try {
        image.LoadFromStream(stream);
    } catch (const EAbort&) {
        if (image.Width() != 1 || image.Height() != 1 || image.Pixel(0, 0) != 0x123456)
            return ::testing::AssertionFailure() << "the held picture changed";
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "loaded a " << image.Width() << " x " << image.Height() << " picture";
}

// Whether two bitmaps have the same size and colours.
inline bool SamePixels(const TBitmap& a, const TBitmap& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int32_t y = 0; y < a.Height(); ++y) {
        for (int32_t x = 0; x < a.Width(); ++x) {
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return false;
        }
    }
    return true;
}

// Pixel (x, y) of the 40 x 20 gradient fixtures (write_gradient_ppm in
// tests/data/imaging/fixture-pictures.sh).
inline uint32_t GradientPixel(int32_t x, int32_t y)
{
    return uint32_t((x * 6 + y) % 256) << 16 | uint32_t(y * 12 % 256) << 8 | uint32_t(x * y % 256);
}

// Every pixel of a bitmap against rows of expected 0x00RRGGBB colours.
inline ::testing::AssertionResult HasPixels(const TBitmap& bitmap,
                                            const std::vector<std::vector<uint32_t>>& rows)
{
    if (bitmap.Height() != static_cast<int32_t>(rows.size()) ||
        bitmap.Width() != static_cast<int32_t>(rows[0].size()))
        return ::testing::AssertionFailure()
               << "size " << bitmap.Width() << " x " << bitmap.Height();
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        for (int32_t x = 0; x < bitmap.Width(); ++x) {
            if (bitmap.Pixel(x, y) != rows[y][x])
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << std::hex << bitmap.Pixel(x, y)
                       << ", expected " << rows[y][x];
        }
    }
    return ::testing::AssertionSuccess();
}

// The 5 x 3 picture of fifteen colours that most fixtures hold.
inline const std::vector<std::vector<uint32_t>> FifteenColorPattern = {
    { 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000 },
    { 0x0A141E, 0xC86432, 0x808080, 0xFFFF00, 0x00FFFF },
    { 0xFF00FF, 0x1EC85A, 0xFAF0E6, 0x3C4650, 0x5A00B4 },
};
