#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The measurement unit the user sees lengths in ("Measurements" option). Any value
// past the table counts as millimetres.
enum TMeasurementUnit : uint8_t
{
    muCentimetres = 0,
    muInches = 1,
    muPoints = 2,
    muPicas = 3,
    muMillimetres = 4,
};

// Twips to hundredths of a unit. Points and millimetres come in steps of a tenth.
int32_t TwipsToTenthsMillimetre(int32_t twips); // hundredths of a centimetre
int32_t TwipsToHundredthsInch(int32_t twips);
int32_t TwipsToHundredthsPoint(int32_t twips);
int32_t TwipsToHundredthsPica(int32_t twips);
int32_t TwipsToHundredthsMillimetre(int32_t twips);

int32_t HundredthsCmToTwips(int32_t n);
int32_t HundredthsInchToTwips(int32_t n);
int32_t HundredthsPointToTwips(int32_t n);
int32_t HundredthsPicaToTwips(int32_t n);
int32_t HundredthsMmToTwips(int32_t n);

// Hundredths of a unit, as the number fields of the dialogs show lengths. Without a
// unit, the one of the options.
int32_t TwipsToUnits(int32_t twips, uint8_t unit);
int32_t TwipsToUnits(int32_t twips);
int32_t UnitsToTwips(int32_t units, uint8_t unit);
int32_t UnitsToTwips(int32_t units);

// The suffix shown after a length in the unit: " cm", a double quote alone for inches,
// " pt", " pi", and " mm" for every other value.
std::string_view GetUnitSuffix(uint8_t unit);
std::string_view GetUnitSuffix();

// A length as the user reads it, followed by the unit's suffix: centimetres, inches and
// picas with up to two decimals (as many as needed), points and millimetres as whole
// numbers (halves to even). The decimal separator is the user's unless one is given.
std::string FormatMeasurement(int32_t twips, uint8_t unit, char16_t decimalSeparator);
std::string FormatMeasurement(int32_t twips);

int32_t TwipsToPixels96(int32_t twips);

// A predefined paper or envelope size: twips, the printer paper code (0 when the printer
// has none) and a description whose two measures are enclosed in "^" marks.
struct TPredefinedPageInfo
{
    int32_t Width { 0 };
    int32_t Height { 0 };
    int16_t PaperCode { 0 };
    std::string_view Description;
};

// Entries 0-12 are paper sizes, 13-34 envelopes, 35 the custom size.
inline constexpr int32_t PredefinedPageSizeCount = 36;
inline constexpr int32_t FirstEnvelopeSize = 13;
inline constexpr int32_t CustomPageSize = 35;
const TPredefinedPageInfo& PredefinedPageSize(int32_t index);

// The description without the "^" marks, the two measures swapped for landscape. Empty
// for an index outside the table.
std::string GetPageSizeText(int32_t index, bool landscape);
// The first entry within 20 twips of the size in either orientation: 0-34, or
// CustomPageSize when none.
int32_t FindPredefinedPageSize(int32_t width, int32_t height);
// The same over the envelopes only; -1 when none.
int32_t FindPredefinedEnvelopeSize(int32_t width, int32_t height);
// The printer paper code of the size; 0 for a custom size.
int32_t GetPaperSizeCode(int32_t width, int32_t height);
