#pragma once

#include "platform/Bitmap.h"

class TStream;

// A TIFF picture. After loading it is an ordinary bitmap: 1-bit (black and white
// palette) for bilevel images, 24-bit for everything else. Reading covers the last image
// of the file in strips or tiles: bilevel, grey, palette, RGB, CMYK and CIE L*a*b*
// samples, uncompressed or compressed with CCITT (modified Huffman, T.4, T.6), LZW or
// PackBits. Saving writes a 24-bit RGB image in one LZW strip with horizontal
// differencing.
class TTiffImage : public TBitmap
{
public:
    // Replaces the bitmap by the picture at the stream's position. Bad, truncated or
    // unsupported data (JPEG-compressed images, sample layouts outside the ones above)
    // throws EAbort and leaves the bitmap as it was.
    void LoadFromStream(TStream& stream);
    // Writes the bitmap at the stream's position; an empty bitmap throws EAbort.
    void SaveToStream(TStream& stream) const;
};
