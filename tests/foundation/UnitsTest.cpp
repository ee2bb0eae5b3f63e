#include "foundation/Units.h"

#include "foundation/Options.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

TEST(Units, OneInchInEveryUnitAndBack)
{
    const struct
    {
        uint8_t Unit;
        int32_t Hundredths;
    } cases[] = {
        { muCentimetres, 254 }, { muInches, 100 },       { muPoints, 7200 },
        { muPicas, 600 },       { muMillimetres, 2540 }, { 7, 2540 }, // past the table: millimetres
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TwipsToUnits(1440, c.Unit), c.Hundredths) << int(c.Unit);
        EXPECT_EQ(UnitsToTwips(c.Hundredths, c.Unit), 1440) << int(c.Unit);
    }
}

TEST(Units, PointsAndMillimetresComeInTenths)
{
    EXPECT_EQ(TwipsToHundredthsPoint(15), 80);        // 7.5 tenths round to 8
    EXPECT_EQ(TwipsToHundredthsMillimetre(100), 180); // 1.764 mm
    // Far beyond any page: the ends of the range, not an overflow.
    EXPECT_EQ(TwipsToHundredthsPoint(INT32_MAX), INT32_MAX);
    EXPECT_EQ(TwipsToHundredthsMillimetre(INT32_MIN), INT32_MIN);
}

TEST(Units, TheOptionsChooseTheUnit)
{
    const uint8_t saved = GetOptions().General.Measurements;
    GetOptions().General.Measurements = muPoints;
    EXPECT_EQ(TwipsToUnits(20), 100);
    EXPECT_EQ(UnitsToTwips(100), 20);
    GetOptions().General.Measurements = saved;
}

} // namespace
