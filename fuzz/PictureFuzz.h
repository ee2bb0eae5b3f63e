#pragma once

#include "FuzzCheck.h"
#include "platform/Bitmap.h"

#include <cstdint>

// Round trips of larger pictures only cost time.
inline constexpr int64_t RoundTripPixels = 1 << 16;

inline bool WorthARoundTrip(const TBitmap& image)
{
    return int64_t(image.Width()) * image.Height() <= RoundTripPixels;
}

// A picture written and read back shows the same pixels.
inline void CheckSamePixels(const TBitmap& image, const TBitmap& again)
{
    Check(again.Width() == image.Width() && again.Height() == image.Height());
    for (int32_t y = 0; y < image.Height(); ++y) {
        for (int32_t x = 0; x < image.Width(); ++x)
            Check(again.Pixel(x, y) == image.Pixel(x, y));
    }
}
