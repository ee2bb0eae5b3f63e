#pragma once

#include "FuzzCheck.h"
#include "foundation/Stream.h"
#include "platform/Bitmap.h"

#include <cstdint>

// Round trips of larger pictures only cost time.
inline constexpr int64_t RoundTripPixels = 1 << 16;

inline bool WorthARoundTrip(const TBitmap& image)
{
    return int64_t(image.Width()) * image.Height() <= RoundTripPixels;
}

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

// A picture written and read back shows the same pixels.
inline void CheckSamePixels(const TBitmap& image, const TBitmap& again)
{
    Check(SamePixels(image, again));
}

// For the reader classes that write too: a picture small enough is saved, read back by
// a fresh reader and compared.
template <typename TImage>
void CheckRoundTrip(const TImage& image)
{
    if (!WorthARoundTrip(image))
        return;
    TMemoryStream out;
    image.SaveToStream(out);
    const auto bytes = out.TakeBytes();
    TMemoryStream in(bytes);
    TImage again;
    again.LoadFromStream(in);
    CheckSamePixels(image, again);
}
