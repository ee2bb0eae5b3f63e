#pragma once

#include "platform/Bitmap.h"

class TStream;

// A Targa picture, read only, raw or run-length encoded. After loading it is an ordinary
// bitmap: 8-bit for colour-mapped and grey pictures (the colour map or a grey ramp as
// palette), 24-bit for true-colour pictures of 16, 24 or 32 bits (alpha is dropped).
class TTargaImage : public TBitmap
{
public:
    // Replaces the bitmap by the picture read from the stream's position. Throws EAbort
    // for a file that is not a Targa picture of a supported kind, or is cut short; the
    // bitmap is then unchanged.
    void LoadFromStream(TStream& stream);
};
