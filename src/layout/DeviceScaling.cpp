#include "layout/DeviceScaling.h"

#include "foundation/MulDiv.h"
#include "model/Doc.h"
#include "platform/Screen.h"

namespace {

// a * b / c with the quotient rounded up when the remainder is at least half the
// divisor; a negative product is truncated toward zero. c is positive. The product
// may exceed 64 bits (twips times resolution times a percentage from a document);
// a result beyond 32 bits stays at the end of the range.
int32_t MulDivHalfUp(int64_t a, int64_t b, int64_t c)
{
    const __int128 product = static_cast<__int128>(a) * b;
    __int128 quotient = product / c;
    if (product % c >= (c + 1) / 2)
        ++quotient;
    return quotient > INT32_MAX   ? INT32_MAX
           : quotient < INT32_MIN ? INT32_MIN
                                  : static_cast<int32_t>(quotient);
}

// Negative values mirror the rule for positive ones around 1, so that a conversion and
// its inverse meet on whole pixels: 1 - f(1 - n).
template <typename F>
int32_t Mirrored(int32_t n, F rule)
{
    return n >= 0 ? rule(n) : ClampToInt32(1 - int64_t { rule(1 - int64_t { n }) });
}

bool Measuring(const TDoc* doc)
{
    return doc && doc->Flag(dfMeasuringLine);
}

int32_t ToLayoutUnits(int32_t n, const TDoc* doc, int32_t zoom)
{
    return Mirrored(n, [&](int64_t v) {
        return Measuring(doc) ? MulDivHalfUp(v, zoom, 100) : MulDivHalfUp(v, 8, 1);
    });
}

int32_t FromLayoutUnits(int32_t n, const TDoc* doc, int32_t zoom)
{
    // A zoom of zero or less from a broken device counts as 100 %.
    return Mirrored(n, [&](int64_t v) {
        return Measuring(doc) ? MulDivHalfUp(v, 100, zoom > 0 ? zoom : 100) : MulDivHalfUp(v, 1, 8);
    });
}

// A resolution of 0 from a broken device counts as the usual screen's.
int32_t Resolution(int32_t value)
{
    return value > 0 ? value : 96;
}

int64_t Magnitude(int32_t value)
{
    return value < 0 ? -int64_t { value } : value;
}

} // namespace

int32_t TDoc::TwipsToPixelsVert(int32_t twips) const
{
    return MulDivHalfUp(twips, VertResolution, 1440);
}

int32_t TDoc::TwipsToPixelsHorz(int32_t twips) const
{
    return MulDivHalfUp(twips, HorzResolution, 1440);
}

int32_t TDoc::TwipsToLayoutPixels(int32_t twips) const
{
    return MulDivHalfUp(twips, BaseResolution, 1440);
}

int32_t TDoc::ScaledTwipsToPixelsVert(int32_t twips, int32_t percent) const
{
    return MulDivHalfUp(static_cast<int64_t>(twips) * VertResolution, percent, 144000);
}

int32_t TDoc::ScaledTwipsToPixelsHorz(int32_t twips, int32_t percent) const
{
    return MulDivHalfUp(static_cast<int64_t>(twips) * HorzResolution, percent, 144000);
}

int32_t TDoc::ScaledTwipsToLayoutPixels(int32_t twips, int32_t percent) const
{
    return MulDivHalfUp(static_cast<int64_t>(twips) * BaseResolution, percent, 144000);
}

int32_t TDoc::LayoutPixelsToTwips(int32_t pixels) const
{
    return MulDiv(pixels, 1440, Resolution(BaseResolution));
}

int32_t TDoc::PixelsToTwipsHorz(int32_t pixels) const
{
    return MulDiv(pixels, 1440, Resolution(HorzResolution));
}

int32_t TDoc::PixelsToTwipsVert(int32_t pixels) const
{
    return MulDiv(pixels, 1440, Resolution(VertResolution));
}

int32_t TDoc::ScreenPixelsToTwips(int32_t pixels) const
{
    // Interface sizes are given at 96 dpi and drawn at the screen's resolution.
    const int64_t screenPixels = int64_t { pixels } * Resolution(ScreenPixelsPerInch());
    return MulDiv(ClampToInt32(screenPixels), 1440, Resolution(BaseResolution) * 96);
}

int32_t TDoc::ZoomScale(int32_t value) const
{
    return VertZoom == 100 ? value : MulDivHalfUp(value, VertZoom, 100);
}

int32_t TDoc::ZoomScaleHorz(int32_t value) const
{
    return HorzZoom == 100 ? value : MulDivHalfUp(value, HorzZoom, 100);
}

int32_t TDoc::FontHeightPixels(int32_t halfPoints) const
{
    return ClampToInt32(-int64_t { MulDivHalfUp(Magnitude(halfPoints), BaseResolution, 144) });
}

int32_t TDoc::FontHeightZoomedPixels(int32_t halfPoints) const
{
    const int32_t height =
        ClampToInt32(-int64_t { MulDivHalfUp(Magnitude(halfPoints), VertResolution, 144) });
    return height > -3 ? -3 : height;
}

int32_t ToLayoutUnitsV(int32_t n, const TDoc* doc)
{
    return ToLayoutUnits(n, doc, doc ? doc->VertZoom : 100);
}

int32_t FromLayoutUnitsV(int32_t n, const TDoc* doc)
{
    return FromLayoutUnits(n, doc, doc ? doc->VertZoom : 100);
}

int32_t ToLayoutUnitsH(int32_t n, const TDoc* doc)
{
    return ToLayoutUnits(n, doc, doc ? doc->HorzZoom : 100);
}

int32_t FromLayoutUnitsH(int32_t n, const TDoc* doc)
{
    return FromLayoutUnits(n, doc, doc ? doc->HorzZoom : 100);
}

int32_t LayoutUnitsToPixels(int32_t n)
{
    return Mirrored(n, [](int64_t v) { return MulDivHalfUp(v, 1, 8); });
}
