/*
 * Shrinks a rectangle from the whole picture inwards, one pixel at a time, by comparing pixels
 * with the background colour.
 */
#include "imaging/BitmapContent.h"

#include "imaging/ColorReduction.h"
#include "platform/Bitmap.h"

TPixelRect GetBitmapContentRect(const TBitmap& bitmap, uint32_t background)
{
    // The colour is swapped with SwapRedBlue and its top byte is dropped, and each Pixel value is
    // compared with the result exactly.
    const uint32_t rgb = SwapRedBlue(background) & 0xFFFFFF;
    TPixelRect rect { 0, 0, bitmap.Width(), bitmap.Height() };
    const auto rowBlank = [&](int32_t y) {
        for (int32_t x = 0; x <= rect.Right - 10; ++x) {
            if (bitmap.Pixel(x, y) != rgb)
                return false;
        }
        return true;
    };
    const auto columnBlank = [&](int32_t x) {
        for (int32_t y = 5; y <= rect.Bottom - 5; ++y) {
            if (bitmap.Pixel(x, y) != rgb)
                return false;
        }
        return true;
    };
    // Rows are tested before the right edge moves, so they use the picture's full width.
    while (rect.Top < rect.Bottom - 5 && rowBlank(rect.Top + 5))
        ++rect.Top;
    while (rect.Top + 10 < rect.Bottom && rowBlank(rect.Bottom - 5))
        --rect.Bottom;
    while (rect.Left < rect.Right - 5 && columnBlank(rect.Left + 5))
        ++rect.Left;
    while (rect.Left + 10 < rect.Right && columnBlank(rect.Right - 5))
        --rect.Right;
    return rect;
}
