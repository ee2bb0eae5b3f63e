#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// How a numeric edit box shows and reads its integer value: the value stands for a
// decimal number with a fixed count of implied decimals, or for a list number in one of
// the list styles.
struct TNumericFormat
{
    // Number styles of the box.
    enum : int32_t
    {
        nsDecimal = 0,
        nsUpperRoman = 1,
        nsLowerRoman = 2,
        nsUpperLetters = 3,
        nsLowerLetters = 4,
        nsNoteSymbols = 9,
        nsTwoDigits = 22,
    };

    int32_t NumberStyle { nsDecimal };
    int32_t NrOfDigitsAfterSeparator { 2 };
    // Shown after a decimal number; parsing removes it without its leading blanks.
    std::u16string TailString;
    char16_t DecimalSeparator { u'.' };
};

// A dialog's own reading of special words: true when the text stands for the value.
using TParseTextHandler = std::function<bool(std::u16string_view text, int32_t& value)>;
// Its own showing of special values: true when the text stands for the value.
using TFormatTextHandler = std::function<bool(int32_t value, std::u16string& text)>;

// The note symbols: asterisk, dagger, double dagger, section sign.
inline constexpr char16_t NoteSymbolChars[4] { u'*', u'\u2020', u'\u2021', u'\u00A7' };

// A note-symbol text repeats its symbol at most this often; larger values are written
// as plain digits, so a huge value never builds a huge text.
inline constexpr int32_t MaxNoteSymbolRepeat = 255;

// The value as the box shows it.
std::u16string FormatFixedValue(int32_t value, const TNumericFormat& format);

// A typed decimal number turned into the digits of an integer with `digits` implied
// decimals: no rounding, surplus decimals are cut. Empty when the text has no digit.
std::u16string DecimalTextToFixed(std::u16string_view text, int32_t digits,
                                  char16_t decimalSeparator);

// The box's text as the digits of an integer in value units, empty when unreadable.
std::u16string NumberTextOf(std::u16string_view text, const TNumericFormat& format,
                            const TParseTextHandler& parseText = {});

// Whether a box's text is one of its special words ("Auto", "No limit"): blanks around it
// ignored, Latin letters in either case.
bool IsSpecialWordText(std::u16string_view text, std::u16string_view word);

// A signed 32-bit decimal integer with an optional sign and nothing else.
std::optional<int32_t> ParseInt32(std::u16string_view text);

// A Roman numeral in upper case as the list formatter writes it; nothing when it is not.
std::optional<int32_t> ReadRomanNumeral(std::u16string_view text);

// Where a spin by delta lands: the value rounded to a multiple of |delta| toward zero,
// plus delta, kept within min..max in the spin's direction. Nothing for a zero delta.
std::optional<int32_t> SpinTarget(int32_t value, int32_t delta, int32_t min, int32_t max);

// One whole unit in value units (10 to the power of digits, digits kept within 0..9).
int32_t WholeUnitStep(int32_t digits);
