// Feeds arbitrary bytes to the GIF reader. Every frame that decodes must be a palette
// bitmap of its descriptor's size; writing the image back and reading it again must show
// the same first frame, and so must a GIF encoded afresh from that frame's bitmap; the
// colour helpers reduce and pack it.
#include "FuzzCheck.h"
#include "PictureFuzz.h"
#include "foundation/Abort.h"
#include "foundation/Stream.h"
#include "imaging/ColorReduction.h"
#include "imaging/GifImage.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

// Saves the image and reads the bytes back into another; whether the reader took what
// the writer wrote. A refusal is a finding of its own, not an exception out of the target.
bool RoundTrip(TGIFImage& image, TGIFImage& again)
{
    try {
        TMemoryStream written;
        image.SaveToStream(written);
        const std::vector<uint8_t> bytes = written.TakeBytes();
        TMemoryStream read(bytes);
        again.LoadFromStream(read);
        return true;
    } catch (const EAbort&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TGIFImage image;
    TMemoryStream stream(std::span<const uint8_t>(data, size));
    try {
        image.LoadFromStream(stream);
    } catch (const EAbort&) {
        Check(image.FrameCount() == 0);
        return 0;
    }

    for (int32_t i = 0; i < image.FrameCount(); ++i) {
        TGIFFrame& frame = image.Frame(i);
        try {
            const TBitmap& bitmap = frame.Bitmap();
            Check(bitmap.Width() == frame.Item().Width && bitmap.Height() == frame.Item().Height);
            Check(bitmap.BitsPerPixel() <= 8);
            Check(bitmap.Palette.size() == size_t(1) << bitmap.BitsPerPixel());
        } catch (const EAbort&) {
        }
    }
    if (image.FrameCount() == 0)
        return 0;

    const TBitmap& first = image.Frame(0).Bitmap();
    TGIFImage again;
    Check(RoundTrip(image, again));
    Check(again.FrameCount() == image.FrameCount() && SamePixels(again.GetFrameBitmap(), first));

    if (int64_t(first.Width()) * first.Height() <= 100000) {
        TGIFImage fresh;
        fresh.Assign(first);
        TGIFImage decoded;
        Check(RoundTrip(fresh, decoded));
        Check(decoded.FrameCount() == 1 && SamePixels(decoded.GetFrameBitmap(), first));

        // The colour helpers take decoded pictures too.
        const TBitmap reduced = ReduceBitmapColors(first, static_cast<int32_t>(size % 8));
        Check(reduced.Width() == first.Width() && reduced.Height() == first.Height());
        Check(reduced.Palette.size() == size_t(2) << size % 8);
        TBitmap packed = first;
        PackBitmapColors(packed);
        Check(SamePixels(packed, first));
    }
    return 0;
}
