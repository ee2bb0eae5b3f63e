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

TEST(Units, MeasurementsReadInTheUnitWithItsSuffix)
{
    const struct
    {
        int32_t Twips;
        uint8_t Unit;
        char16_t Separator;
        const char* Text;
    } cases[] = {
        { 1440, muPoints, u'.', "72 pt" },
        { 1440, muInches, u'.', "1\"" },
        { 720, muInches, u',', "0,5\"" },
        { 1440, muCentimetres, u'.', "2.54 cm" },
        { 1440, muCentimetres, u',', "2,54 cm" },
        { -1440, muCentimetres, u',', "-2,54 cm" },
        { 1440, muPicas, u'.', "6 pi" },
        { 1440, muMillimetres, u'.', "25 mm" }, // 25.4 shows whole
        { 30, muPoints, u'.', "2 pt" },         // 1.5 and 2.5 both give the even 2
        { 50, muPoints, u'.', "2 pt" },
        { 1440, 7, u'.', "25 mm" }, // past the table: millimetres
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMeasurement(c.Twips, c.Unit, c.Separator), c.Text)
            << c.Twips << " in unit " << int(c.Unit);
    EXPECT_EQ(GetUnitSuffix(7), " mm");
    EXPECT_EQ(TwipsToPixels96(1440), 96);
}

TEST(Units, PageSizeTextsSwapTheMeasuresForLandscape)
{
    EXPECT_EQ(GetPageSizeText(0, false), "US Letter, 8 1/2 x 11 in");
    EXPECT_EQ(GetPageSizeText(0, true), "US Letter, 11 x 8 1/2 in");
    EXPECT_EQ(GetPageSizeText(31, true), "E65 (or DL) Envelope, 220 x 110 mm");
    EXPECT_EQ(GetPageSizeText(CustomPageSize, true), "custom");
    EXPECT_EQ(GetPageSizeText(36, false), "");
}

TEST(Units, PageSizeSearchesAllowTwentyTwipsEitherWay)
{
    const struct
    {
        int32_t Width, Height;
        int32_t Page, Envelope, PaperCode;
    } cases[] = {
        { 11906, 16838, 9, -1, 9 },  // A4 as drivers report it
        { 16838, 11906, 9, -1, 9 },  // landscape
        { 11925, 16818, 9, -1, 9 },  // at the tolerance
        { 11950, 16838, 35, -1, 0 }, // beyond it: custom
        { 5940, 13680, 14, 14, 20 }, // #10 envelope
        { 13039, 6236, 34, 34, 36 }, // Italian envelope, landscape
        { 12472, 17575, 28, 28, 0 }, // an envelope without a printer code
        { -1, -1, 35, -1, 0 },       // the custom entry itself is never found
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindPredefinedPageSize(c.Width, c.Height), c.Page) << c.Width << "x" << c.Height;
        EXPECT_EQ(FindPredefinedEnvelopeSize(c.Width, c.Height), c.Envelope)
            << c.Width << "x" << c.Height;
        EXPECT_EQ(GetPaperSizeCode(c.Width, c.Height), c.PaperCode) << c.Width << "x" << c.Height;
    }
    // Letter comes before the larger sizes that share its width.
    EXPECT_EQ(FindPredefinedPageSize(12240, 15840), 0);
}

} // namespace
