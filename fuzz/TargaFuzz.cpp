// Feeds arbitrary bytes to the Targa reader.
#include "FuzzCheck.h"
#include "foundation/Abort.h"
#include "foundation/Stream.h"
#include "imaging/TargaImage.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream stream(std::span<const uint8_t>(data, size));
    TTargaImage image;
    try {
        image.LoadFromStream(stream);
    } catch (const EAbort&) {
        // A load that throws EAbort counts as a refused file, so the checks below are skipped.
        return 0;
    }
    Check(!image.Empty() && image.Width() <= 65535 && image.Height() <= 65535);
    // An accepted 8-bit image must carry a full 256-entry palette; any other accepted image must
    // be 24-bit.
    if (image.PixelFormat() == TPixelFormat::pf8bit)
        Check(image.Palette.size() == 256);
    else
        Check(image.PixelFormat() == TPixelFormat::pf24bit);
    // Reading the last pixel touches the far corner of the pixel storage, and its colour value
    // must fit in 24 bits.
    Check(image.Pixel(image.Width() - 1, image.Height() - 1) <= 0xFFFFFF);
    return 0;
}
