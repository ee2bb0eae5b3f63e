#pragma once

#include "platform/Bitmap.h"

class TStream;

// A PCX picture, read only. After loading it is an ordinary bitmap: 4-bit with the
// header's 16 colours (1-bit pictures in 1, 3 or 4 planes, 4-bit pictures in one plane),
// 8-bit with the 256-colour palette at the end of the file, or 24-bit (3 or 4 planes of
// 8 bits; a fourth plane is alpha and is dropped).
class TPCXImage : public TBitmap
{
public:
    // Replaces the bitmap by the picture read from the stream's position. Throws EAbort
    // for a file that is not a PCX picture of a supported kind, or is cut short; the
    // bitmap is then unchanged.
    void LoadFromStream(TStream& stream);
};
