// Feeds arbitrary bytes to the metafile reader and plays what it accepts into a small
// off-screen bitmap: both read sizes, counts and offsets that come from picture files.
#include "FontconfigLeaks.h"
#include "FuzzCheck.h"
#include "foundation/Abort.h"
#include "foundation/Stream.h"
#include "imaging/Metafile.h"
#include "imaging/MetafilePlayer.h"
#include "platform/DeviceContext.h"
#include "platform/ServiceBitmap.h"

#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    TMetafile metafile;
    TMemoryStream stream(bytes);
    try {
        metafile.LoadFromStream(stream);
    } catch (const EAbort&) {
        Check(metafile.Empty());
        return 0;
    }
    // Kept exactly, and a size that is never negative.
    Check(metafile.Bytes().size() == size);
    Check(metafile.Width() >= 0 && metafile.Height() >= 0);

    static TServiceBitmap canvas;
    if (canvas.Width() == 0)
        canvas.Allocate(64, 48);
    canvas.FillRect({ 0, 0, 64, 48 }, 0xFFFFFF);
    {
        TDeviceContext dc(canvas);
        PlayMetafile(metafile, dc, { 4, 4, 60, 44 });
        dc.Flush();
    }
    // Drawing stays within the rectangle.
    for (int32_t y = 0; y < 48; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            if (x < 4 || x >= 60 || y < 4 || y >= 44)
                Check((canvas.Pixel(x, y) & 0xFFFFFF) == 0xFFFFFF);
        }
    }
    return 0;
}
