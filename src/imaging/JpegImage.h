#pragma once

#include "platform/Bitmap.h"

#include <cstdint>

class TStream;

// A JPEG picture over libjpeg: it decodes into a 24-bit bitmap it holds (grey, colour and
// CMYK files) and encodes its bitmap at quality 90.
class TJPEGImage
{
public:
    // Replaces the bitmap by the picture at the stream's position (the rest of the stream
    // is taken as the JPEG data). A picture of more than maxPixels is decoded at a half,
    // a quarter or an eighth of its size, the largest that fits. Bad or truncated data,
    // pictures larger than TBitmap::MaxPixels and pictures that do not fit maxPixels
    // even at an eighth throw EAbort and leave the bitmap as it was.
    void LoadFromStream(TStream& stream, int64_t maxPixels = TBitmap::MaxPixels);
    // Writes the bitmap as a baseline JPEG of quality 90; an empty bitmap throws EAbort.
    void SaveToStream(TStream& stream) const;
    // Takes a copy of a bitmap of any format, as 24-bit.
    void Assign(const TBitmap& bitmap);

    const TBitmap& Bitmap() const { return m_bitmap; }
    int32_t Width() const { return m_bitmap.Width(); }
    int32_t Height() const { return m_bitmap.Height(); }

    static constexpr int Quality = 90;

private:
    TBitmap m_bitmap;
};
