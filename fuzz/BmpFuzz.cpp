// Feeds arbitrary bytes to the BMP reader; a picture it accepts must be a sound bitmap
// that the writer writes and the reader reads back unchanged.
#include "FuzzCheck.h"
#include "PictureFuzz.h"
#include "foundation/Abort.h"
#include "foundation/Stream.h"
#include "imaging/BmpFile.h"
#include "platform/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

void CheckRoundTrip(const TBitmap& image)
{
    if (!WorthARoundTrip(image))
        return;
    TMemoryStream out;
    SaveBmpToStream(image, out);
    out.Seek(0);
    TBitmap again;
    LoadBmpFromStream(out, again);
    Check(again.PixelFormat() == image.PixelFormat());
    CheckSamePixels(image, again);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream stream(std::span<const uint8_t>(data, size));
    TBitmap image;
    try {
        LoadBmpFromStream(stream, image);
    } catch (const EAbort&) {
        Check(image.Empty());
        return 0;
    }
    Check(!image.Empty());
    Check(int64_t(image.Width()) * image.Height() <= TBitmap::MaxPixels);
    if (image.BitsPerPixel() <= 8)
        Check(image.Palette.size() <= (size_t(1) << image.BitsPerPixel()));
    CheckRoundTrip(image);
    return 0;
}
