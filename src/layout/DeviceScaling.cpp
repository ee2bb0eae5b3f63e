#include "layout/DeviceScaling.h"

#include "foundation/MulDiv.h"
#include "model/Doc.h"

namespace {

// a * b / c with the quotient rounded up when the remainder is at least half the
// divisor; a negative product is truncated toward zero. c is positive.
int32_t MulDivHalfUp(int64_t a, int64_t b, int64_t c)
{
    const int64_t product = a * b;
    int64_t quotient = product / c;
    if (product % c >= (c + 1) / 2)
        ++quotient;
    return static_cast<int32_t>(quotient);
}

// Negative values mirror the rule for positive ones around 1, so that a conversion and
// its inverse meet on whole pixels: 1 - f(1 - n).
template <typename F>
int32_t Mirrored(int32_t n, F rule)
{
    return n >= 0 ? rule(n) : 1 - rule(1 - n);
}

bool Measuring(const TDoc* doc)
{
    return doc && doc->Flag(dfMeasuringLine);
}

int32_t ToLayoutUnits(int32_t n, const TDoc* doc, int32_t zoom)
{
    return Mirrored(n, [&](int32_t v) { return Measuring(doc) ? MulDivHalfUp(v, zoom, 100) : v * 8; });
}

int32_t FromLayoutUnits(int32_t n, const TDoc* doc, int32_t zoom)
{
    return Mirrored(n, [&](int32_t v) {
        return Measuring(doc) ? MulDivHalfUp(v, 100, zoom > 0 ? zoom : 100) : MulDivHalfUp(v, 1, 8);
    });
}

// A resolution of 0 from a broken device counts as the usual screen's.
int32_t Resolution(int32_t value)
{
    return value > 0 ? value : 96;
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

int32_t TDoc::PixelsToTwipsVert(int32_t pixels) const
{
    return MulDiv(pixels, 1440, Resolution(VertResolution));
}

int32_t TDoc::ScreenPixelsToTwips(int32_t pixels) const
{
    // Interface sizes are given at 96 dpi; the screen here is taken to be the layout one.
    return MulDiv(pixels * Resolution(BaseResolution), 1440, Resolution(BaseResolution) * 96);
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
    return -MulDivHalfUp(halfPoints < 0 ? -halfPoints : halfPoints, BaseResolution, 144);
}

int32_t TDoc::FontHeightZoomedPixels(int32_t halfPoints) const
{
    const int32_t height = -MulDivHalfUp(halfPoints < 0 ? -halfPoints : halfPoints, VertResolution, 144);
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
    return Mirrored(n, [](int32_t v) { return MulDivHalfUp(v, 1, 8); });
}
