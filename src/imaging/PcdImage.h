#pragma once

#include "platform/Bitmap.h"

class TStream;

// The base image (768 x 512, or 512 x 768 for a portrait picture) of a Photo CD file,
// read only. After loading it is an ordinary 24-bit bitmap.
class TPCDImage : public TBitmap
{
public:
    // Replaces the bitmap by the base image of the file at the stream's position. Throws
    // EAbort when the file is too short to hold the base image; the bitmap is then
    // unchanged.
    void LoadFromStream(TStream& stream);
};
