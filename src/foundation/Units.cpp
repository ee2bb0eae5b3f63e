/*
 * Converts lengths kept in twips, 1440 to the inch, to and from hundredths of the user's
 * measurement unit, formats them with the unit's suffix, and matches page dimensions against a
 * fixed table of paper and envelope sizes. Overloads without a unit read the Measurements option
 * at each call. The finders return indexes into the table that PredefinedPageSize, GetPageSizeText
 * and GetPaperSizeCode read, so the table's order must match FirstEnvelopeSize and CustomPageSize.
 */
#include "foundation/Units.h"

#include "foundation/DisplayText.h"
#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "platform/Locale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// Whole tenths of a unit as hundredths; lengths beyond the range stay at its ends.
int32_t TenthsToHundredths(int32_t tenths)
{
    // The product is taken in 64 bits and clamped: 300,000,000 tenths would give 3,000,000,000, so
    // INT32_MAX is returned instead of a wrapped value.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t { tenths } * 10, INT32_MIN, INT32_MAX));
}

} // namespace

int32_t TwipsToTenthsMillimetre(int32_t twips)
{
    // An inch is 254 tenths of a millimetre, and tenths of a millimetre are hundredths of a
    // centimetre: 1440 twips give 254, read as 2.54 cm.
    return MulDiv(twips, 25400, 144000);
}

int32_t TwipsToHundredthsInch(int32_t twips)
{
    return MulDiv(twips, 100, 1440);
}

int32_t TwipsToHundredthsPoint(int32_t twips)
{
    // 20 twips make a point, so twips x 100 / 200 are tenths of a point: 30 twips give 15 tenths,
    // widened to 150 hundredths, 1.5 pt.
    return TenthsToHundredths(MulDiv(twips, 100, 200));
}

int32_t TwipsToHundredthsPica(int32_t twips)
{
    return MulDiv(twips, 600, 1440);
}

int32_t TwipsToHundredthsMillimetre(int32_t twips)
{
    // The tenths of a millimetre of the centimetre case, widened to hundredths: 1440 twips give
    // 254, then 2540, read as 25.40 mm.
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

// muMillimetres and any value past it take the default branch and are read as millimetres.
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

// Points and millimetres lose anything below a tenth on the way to units, so converting twips to
// units and back need not give the same twips.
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

std::string_view GetUnitSuffix(uint8_t unit)
{
    switch (unit) {
    case muCentimetres:
        return " cm";
    case muInches:
        return "\"";
    case muPoints:
        return " pt";
    case muPicas:
        return " pi";
    default:
        return " mm";
    }
}

std::string_view GetUnitSuffix()
{
    return GetUnitSuffix(GetOptions().General.Measurements);
}

// Points and any unit past picas are shown whole: 1440 twips in millimetres give 2540 hundredths,
// 25.4, rounded to 25 and shown as "25 mm".
std::string FormatMeasurement(int32_t twips, uint8_t unit, char16_t decimalSeparator)
{
    const int32_t hundredths = TwipsToUnits(twips, unit);
    const bool wholeNumbers = unit == muPoints || unit > muPicas;
    std::string text =
        wholeNumbers ? std::to_string(static_cast<int64_t>(std::nearbyint(hundredths / 100.0)))
                     : FormatGeneralNumber(hundredths / 100.0, decimalSeparator);
    text += GetUnitSuffix(unit);
    return text;
}

std::string FormatMeasurement(int32_t twips)
{
    return FormatMeasurement(twips, GetOptions().General.Measurements, GetUserDecimalSeparator());
}

// 96 pixels to the inch: 1440 twips give 96.
int32_t TwipsToPixels96(int32_t twips)
{
    return MulDiv(96, twips, 1440);
}

namespace {

// Each entry is width and height in twips, paper code and description; US Letter's 12240 x 15840
// are 8.5 x 11 inches. Positions are tied to the header's constants, and the custom entry, last
// with -1 sizes, lies outside every search.
constexpr std::array<TPredefinedPageInfo, PredefinedPageSizeCount> PageSizes { {
    { 12240, 15840, 1, "US Letter, ^8 1/2^ x ^11^ in" },
    { 12240, 20160, 5, "US Legal, ^8 1/2^ x ^14^ in" },
    { 24480, 31680, 0, "C Sheet, ^17^ x ^22^ in" },
    { 15840, 24480, 3, "Tabloid, ^11^ x ^17^ in" },
    { 7920, 12240, 6, "Statement, ^5 1/2^ x ^8 1/2^ in" },
    { 10440, 15120, 7, "Executive, ^7 1/4^ x ^10 1/2^ in" },
    { 12240, 18720, 14, "Folio, ^8 1/2^ x ^13^ inch" },
    { 12189, 15591, 15, "Quarto, ^215^ x ^275^ mm" },
    { 16838, 23811, 8, "A3 sheet, ^297^ x ^420^ mm" },
    { 11905, 16838, 9, "A4 Sheet, ^210^ x ^297^ mm" },
    { 8391, 11905, 11, "A5 sheet, ^148^ x ^210^ mm" },
    { 14173, 20069, 12, "B4 sheet, ^250^ x ^354^ mm" },
    { 10318, 14570, 13, "B5 sheet, ^182^ x ^257^ mm" },
    { 5580, 12780, 19, "#9 Envelope, ^3 7/8^ x ^8 7/8^ in" },
    { 5940, 13680, 20, "#10 Envelope, ^4 1/8^ x ^9 1/2^ in" },
    { 6480, 14940, 21, "#11 Envelope, ^4 1/2^ x ^10 3/8^ in" },
    { 6840, 15840, 22, "#12 Envelope, ^4 3/4^ x ^11^ in" },
    { 7200, 16560, 23, "#14 Envelope, ^5^ x ^11 1/2^ in" },
    { 5220, 9360, 38, "6 3/4 Envelope, ^3 5/8^ x ^6 1/2^ in" },
    { 5580, 10800, 37, "Monarch Envelope, ^3 7/8^ x ^7 1/2^ in" },
    { 18369, 25965, 29, "C3 Envelope, ^324^ x ^458^ mm" },
    { 12983, 18369, 30, "C4 Envelope, ^229^ x ^324^ mm" },
    { 9184, 12983, 28, "C5 Envelope, ^162^ x ^229^ mm" },
    { 6463, 9184, 31, "C6 Envelope, ^114^ x ^162^ mm" },
    { 6463, 12983, 32, "C65 Envelope, ^114^ x ^229^ mm" },
    { 14173, 20013, 33, "B4 Envelope, ^250^ x ^353^ mm" },
    { 9978, 14173, 34, "B5 Envelope, ^176^ x ^250^ mm" },
    { 7087, 9978, 35, "B6 Envelope, ^125^ x ^176^ mm" },
    { 12472, 17575, 0, "E4 Envelope, ^220^ x ^310^ mm" },
    { 8787, 12472, 0, "E5 Envelope, ^155^ x ^220^ mm" },
    { 6236, 8787, 0, "E6 Envelope, ^110^ x ^155^ mm" },
    { 6236, 12472, 27, "E65 (or DL) Envelope, ^110^ x ^220^ mm" },
    { 8787, 12643, 0, "M5 Envelope, ^155^ x ^223^ mm" },
    { 6350, 12643, 0, "M65 Envelope, ^112^ x ^223^ mm" },
    { 6236, 13039, 36, "Italian Envelope, ^110^ x ^230^ mm" },
    { -1, -1, 0, "custom" },
} };

// Printer drivers report sizes rounded their own way; 20 twips is about a third of a
// millimetre.
constexpr int64_t PageSizeTolerance = 20;

bool Near(int32_t a, int32_t b)
{
    return std::abs(int64_t { a } - b) <= PageSizeTolerance;
}

// Both orientations are checked, so 15840 x 12240 also finds US Letter; the first match wins, so
// of two entries within tolerance the lower index is returned.
int32_t FindPageSizeIn(int32_t first, int32_t last, int32_t width, int32_t height)
{
    for (int32_t i = first; i <= last; ++i) {
        const TPredefinedPageInfo& size = PageSizes[static_cast<size_t>(i)];
        if ((Near(size.Width, width) && Near(size.Height, height)) ||
            (Near(size.Height, width) && Near(size.Width, height)))
            return i;
    }
    return -1;
}

} // namespace

const TPredefinedPageInfo& PredefinedPageSize(int32_t index)
{
    if (index < 0 || index >= PredefinedPageSizeCount)
        index = CustomPageSize;
    return PageSizes[static_cast<size_t>(index)];
}

std::string GetPageSizeText(int32_t index, bool landscape)
{
    if (index < 0 || index >= PredefinedPageSizeCount)
        return {};
    std::string text(PageSizes[static_cast<size_t>(index)].Description);
    // With four marks, the text from the first mark to the second and the text from the third to
    // the fourth trade places: "US Letter, ^8 1/2^ x ^11^ in" becomes "US Letter, ^11^ x ^8 1/2^
    // in". Fewer marks leave the order as it is.
    if (landscape) {
        size_t marks[4];
        size_t found = 0;
        for (size_t i = 0; i < text.size() && found < 4; ++i)
            if (text[i] == '^')
                marks[found++] = i;
        if (found == 4) {
            const std::string first = text.substr(marks[0], marks[1] - marks[0] + 1);
            const std::string second = text.substr(marks[2], marks[3] - marks[2] + 1);
            text = text.substr(0, marks[0]) + second +
                   text.substr(marks[1] + 1, marks[2] - marks[1] - 1) + first +
                   text.substr(marks[3] + 1);
        }
    }
    // The marks go in either orientation, giving "US Letter, 11 x 8 1/2 in" in the example above.
    std::erase(text, '^');
    return text;
}

int32_t FindPredefinedPageSize(int32_t width, int32_t height)
{
    // The custom entry is left out of the search, and no match becomes its index.
    const int32_t found = FindPageSizeIn(0, CustomPageSize - 1, width, height);
    return found < 0 ? CustomPageSize : found;
}

int32_t FindPredefinedEnvelopeSize(int32_t width, int32_t height)
{
    return FindPageSizeIn(FirstEnvelopeSize, CustomPageSize - 1, width, height);
}

int32_t GetPaperSizeCode(int32_t width, int32_t height)
{
    // An unmatched size reads the custom entry, whose code is 0; some predefined entries carry 0
    // too. 11905 x 16838 finds A4, index 9, code 9.
    return PageSizes[static_cast<size_t>(FindPredefinedPageSize(width, height))].PaperCode;
}
