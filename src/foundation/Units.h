#pragma once

#include <cstdint>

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
