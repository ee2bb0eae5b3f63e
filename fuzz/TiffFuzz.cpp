// Feeds arbitrary bytes to the TIFF reader; a picture it accepts must be a sound 1- or
// 24-bit bitmap that the writer writes and the reader reads back unchanged.
#include "FuzzCheck.h"
#include "PictureFuzz.h"
#include "foundation/Abort.h"
#include "foundation/Stream.h"
#include "imaging/TiffImage.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream stream(std::span<const uint8_t>(data, size));
    TTiffImage image;
    try {
        image.LoadFromStream(stream);
    } catch (const EAbort&) {
        // A rejected file leaves the picture as it was: empty.
        Check(image.Empty());
        return 0;
    }
    Check(!image.Empty());
    Check(int64_t(image.Width()) * image.Height() <= TBitmap::MaxPixels);
    if (image.PixelFormat() == TPixelFormat::pf1bit)
        Check(image.Palette.size() == 2);
    else
        Check(image.PixelFormat() == TPixelFormat::pf24bit);
    CheckRoundTrip(image);
    return 0;
}
