#include "imaging/PcdImage.h"

#include "foundation/Abort.h"
#include "foundation/Stream.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

// Every Photo CD image pack carries this mark; without it a large file of anything
// would pass for a picture when the loader tries each format in turn.
constexpr int64_t SignatureOffset = 0x800;
constexpr char Signature[] = "PCD_IPI";
constexpr int32_t SignatureLength = 7;
constexpr int64_t OrientationOffset = 72;
constexpr uint8_t LandscapeOrientation = 8;
constexpr int64_t BaseImageOffset = 0x30000;
constexpr int32_t BaseWidth = 768;
constexpr int32_t BaseHeight = 512;
// Two luma rows, then the chroma both rows share: half a row of C1, half a row of C2.
constexpr int32_t RowPairBytes = 3 * BaseWidth;
constexpr int32_t BaseImageBytes = BaseHeight / 2 * RowPairBytes;

uint8_t Clamped(double value)
{
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Photo YCC to RGB, in the bitmap's blue, green, red byte order.
void YccToBgr(uint8_t luma, uint8_t c1, uint8_t c2, uint8_t* bgr)
{
    const double y = 1.407488 * luma;
    const double chroma1 = c1 - 156.0;
    const double chroma2 = c2 - 137.0;
    bgr[2] = Clamped(y + 1.3230336 * chroma2);
    bgr[1] = Clamped(y - 0.3954176 * chroma1 - 0.67392 * chroma2);
    bgr[0] = Clamped(y + 2.0360448 * chroma1);
}

// A portrait picture is stored turned on its side: a quarter turn anticlockwise puts
// stored pixel (x, y) into column y, row 767 - x.
uint8_t* Target(TBitmap& bitmap, bool portrait, int32_t x, int32_t y)
{
    if (portrait)
        return bitmap.ScanLine(BaseWidth - 1 - x) + 3 * static_cast<size_t>(y);
    return bitmap.ScanLine(y) + 3 * static_cast<size_t>(x);
}

void DecodeRowPair(const uint8_t* pair, int32_t firstRow, bool portrait, TBitmap& bitmap)
{
    const uint8_t* chroma = pair + 2 * BaseWidth;
    for (int32_t row = 0; row < 2; ++row) {
        const uint8_t* luma = pair + row * BaseWidth;
        for (int32_t x = 0; x < BaseWidth; ++x)
            YccToBgr(luma[x], chroma[x / 2], chroma[BaseWidth / 2 + x / 2],
                     Target(bitmap, portrait, x, firstRow + row));
    }
}

TBitmap Decode(TStream& stream)
{
    const int64_t start = stream.Position();
    if (stream.Size() - start < BaseImageOffset + BaseImageBytes)
        throw EAbort();
    char signature[SignatureLength] = {};
    stream.Seek(start + SignatureOffset);
    stream.ReadExact(signature, SignatureLength);
    if (!std::equal(signature, signature + SignatureLength, Signature))
        throw EAbort();
    uint8_t orientation = 0;
    stream.Seek(start + OrientationOffset);
    stream.ReadExact(&orientation, 1);
    std::vector<uint8_t> base(BaseImageBytes);
    stream.Seek(start + BaseImageOffset);
    stream.ReadExact(base.data(), BaseImageBytes);

    const bool portrait = (orientation & 0x3F) != LandscapeOrientation;
    TBitmap bitmap;
    if (!bitmap.SetSize(portrait ? BaseHeight : BaseWidth, portrait ? BaseWidth : BaseHeight,
                        TPixelFormat::pf24bit))
        throw EAbort();
    for (int32_t pair = 0; pair < BaseHeight / 2; ++pair)
        DecodeRowPair(base.data() + static_cast<size_t>(pair) * RowPairBytes, 2 * pair, portrait,
                      bitmap);
    return bitmap;
}

} // namespace

void TPCDImage::LoadFromStream(TStream& stream)
{
    try {
        static_cast<TBitmap&>(*this) = Decode(stream);
    } catch (const std::bad_alloc&) {
        throw EAbort();
    }
}
