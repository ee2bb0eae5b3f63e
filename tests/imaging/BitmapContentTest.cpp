#include "imaging/BitmapContent.h"

#include "platform/Bitmap.h"

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

namespace {

TBitmap Page(int32_t width, int32_t height, uint32_t rgb)
{
    TBitmap bitmap;
    bitmap.SetSize(width, height, TPixelFormat::pf24bit);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, rgb);
    }
    return bitmap;
}

TEST(BitmapContent, ABlankPictureGivesTheSquareAtItsBottomRight)
{
    for (const auto& [width, height] : { std::pair { 100, 60 }, { 11, 11 }, { 3, 2 } }) {
        const TBitmap blank = Page(width, height, 0xFFFFFF);
        const TPixelRect expected { std::max(0, width - 5), std::max(0, height - 5), width,
                                    height };
        EXPECT_EQ(GetBitmapContentRect(blank, 0xFFFFFF), expected) << width << "x" << height;
    }
}

TEST(BitmapContent, ContentKeepsAMarginOfBackground)
{
    // Five pixels before the content; after it the edge stops with the last blank row or
    // column tested five pixels in, so four pixels stay there.
    // Background in 0x00BBGGRR: pale blue, stored as 0xC0E0FF in the pixels.
    TBitmap page = Page(100, 80, 0xC0E0FF);
    for (int32_t y = 30; y < 40; ++y) {
        for (int32_t x = 20; x < 50; ++x)
            page.SetPixel(x, y, 0x000000);
    }
    EXPECT_EQ(GetBitmapContentRect(page, 0xFFE0C0), (TPixelRect { 15, 25, 54, 44 }));
    // A picture wholly covered keeps its size.
    EXPECT_EQ(GetBitmapContentRect(Page(40, 30, 0), 0xFFFFFF), (TPixelRect { 0, 0, 40, 30 }));
}

} // namespace
