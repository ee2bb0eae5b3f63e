#include "foundation/Units.h"

#include "foundation/MulDiv.h"
#include "foundation/Options.h"

#include <algorithm>

namespace {

// Whole tenths of a unit as hundredths; lengths beyond the range stay at its ends.
int32_t TenthsToHundredths(int32_t tenths)
{
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t { tenths } * 10, INT32_MIN, INT32_MAX));
}

} // namespace

int32_t TwipsToTenthsMillimetre(int32_t twips)
{
    return MulDiv(twips, 25400, 144000);
}

int32_t TwipsToHundredthsInch(int32_t twips)
{
    return MulDiv(twips, 100, 1440);
}

int32_t TwipsToHundredthsPoint(int32_t twips)
{
    return TenthsToHundredths(MulDiv(twips, 100, 200));
}

int32_t TwipsToHundredthsPica(int32_t twips)
{
    return MulDiv(twips, 600, 1440);
}

int32_t TwipsToHundredthsMillimetre(int32_t twips)
{
    return TenthsToHundredths(MulDiv(twips, 25400, 144000));
}

int32_t HundredthsCmToTwips(int32_t n)
{
    return MulDiv(n, 1440, 254);
}

int32_t HundredthsInchToTwips(int32_t n)
{
    return MulDiv(n, 1440, 100);
}

int32_t HundredthsPointToTwips(int32_t n)
{
    return MulDiv(n, 20, 100);
}

int32_t HundredthsPicaToTwips(int32_t n)
{
    return MulDiv(n, 1440, 600);
}

int32_t HundredthsMmToTwips(int32_t n)
{
    return MulDiv(n, 1440, 2540);
}

int32_t TwipsToUnits(int32_t twips, uint8_t unit)
{
    switch (unit) {
    case muCentimetres:
        return TwipsToTenthsMillimetre(twips);
    case muInches:
        return TwipsToHundredthsInch(twips);
    case muPoints:
        return TwipsToHundredthsPoint(twips);
    case muPicas:
        return TwipsToHundredthsPica(twips);
    default:
        return TwipsToHundredthsMillimetre(twips);
    }
}

int32_t TwipsToUnits(int32_t twips)
{
    return TwipsToUnits(twips, GetOptions().General.Measurements);
}

int32_t UnitsToTwips(int32_t units, uint8_t unit)
{
    switch (unit) {
    case muCentimetres:
        return HundredthsCmToTwips(units);
    case muInches:
        return HundredthsInchToTwips(units);
    case muPoints:
        return HundredthsPointToTwips(units);
    case muPicas:
        return HundredthsPicaToTwips(units);
    default:
        return HundredthsMmToTwips(units);
    }
}

int32_t UnitsToTwips(int32_t units)
{
    return UnitsToTwips(units, GetOptions().General.Measurements);
}
