#pragma once

#include "platform/ServiceBitmap.h"

#include <QImage>

// A copy of the off-screen bitmap's pixels (0x??RRGGBB rows without gaps) that outlives
// the bitmap; a null image while the bitmap has no pixels.
inline QImage ServiceBitmapToImage(const TServiceBitmap& bitmap)
{
    if (!bitmap.Bits() || bitmap.Width() <= 0 || bitmap.Height() <= 0)
        return {};
    return QImage(reinterpret_cast<const uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
                  bitmap.Width() * static_cast<int>(sizeof(uint32_t)), QImage::Format_RGB32)
        .copy();
}
