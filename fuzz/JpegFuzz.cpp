// Feeds arbitrary bytes to the JPEG decoder (libjpeg behind our error handling); a
// picture it accepts must be a sound 24-bit bitmap that encodes again.
#include "FuzzCheck.h"
#include "PictureFuzz.h"
#include "foundation/Abort.h"
#include "foundation/Stream.h"
#include "imaging/JpegImage.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream stream(std::span<const uint8_t>(data, size));
    TJPEGImage image;
    try {
        image.LoadFromStream(stream);
    } catch (const EAbort&) {
        Check(image.Bitmap().Empty());
        return 0;
    }
    const TBitmap& bitmap = image.Bitmap();
    Check(!bitmap.Empty());
    Check(bitmap.PixelFormat() == TPixelFormat::pf24bit);
    Check(int64_t(bitmap.Width()) * bitmap.Height() <= TBitmap::MaxPixels);
    if (WorthARoundTrip(bitmap)) {
        TMemoryStream out;
        image.SaveToStream(out);
        const auto bytes = out.TakeBytes();
        Check(bytes.size() > 4 && bytes[0] == 0xFF && bytes[1] == 0xD8);
    }
    return 0;
}
