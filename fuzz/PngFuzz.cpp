// Feeds arbitrary bytes to the PNG reader; a picture it accepts must be a sound bitmap
// that the writer writes and the reader reads back unchanged.
#include "FuzzCheck.h"
#include "PictureFuzz.h"
#include "foundation/Abort.h"
#include "foundation/Stream.h"
#include "imaging/PngImage.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

void CheckSound(const TBitmap& image)
{
    Check(!image.Empty());
    Check(int64_t(image.Width()) * image.Height() <= TBitmap::MaxPixels);
    const TPixelFormat format = image.PixelFormat();
    Check(format != TPixelFormat::pf32bit);
    if (format != TPixelFormat::pf24bit)
        Check(image.Palette.size() <= (size_t(1) << image.BitsPerPixel()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream stream(std::span<const uint8_t>(data, size));
    TPNGImage image;
    try {
        image.LoadFromStream(stream);
    } catch (const EAbort&) {
        Check(image.Empty());
        return 0;
    }
    CheckSound(image);
    CheckRoundTrip(image);
    return 0;
}
