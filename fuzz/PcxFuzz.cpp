// Feeds arbitrary bytes to the PCX reader.
#include "FuzzCheck.h"
#include "foundation/Abort.h"
#include "foundation/Stream.h"
#include "imaging/PcxImage.h"

#include <cstdint>
#include <span>

// A load that returns must give a picture with pixels, and neither side may exceed 65536.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream stream(std::span<const uint8_t>(data, size));
    TPCXImage image;
    try {
        image.LoadFromStream(stream);
    } catch (const EAbort&) {
        return 0;
    }
    Check(!image.Empty() && image.Width() <= 65536 && image.Height() <= 65536);
    // Only three formats pass; an indexed one needs a full palette, e.g. 16 entries for 4 bits,
    // and any other format aborts.
    switch (image.PixelFormat()) {
    case TPixelFormat::pf4bit:
        Check(image.Palette.size() == 16);
        break;
    case TPixelFormat::pf8bit:
        Check(image.Palette.size() == 256);
        break;
    case TPixelFormat::pf24bit:
        break;
    default:
        Check(false);
    }
    // The bottom-right pixel is the last one stored, and its value must fit in 24 bits.
    Check(image.Pixel(image.Width() - 1, image.Height() - 1) <= 0xFFFFFF);
    return 0;
}
