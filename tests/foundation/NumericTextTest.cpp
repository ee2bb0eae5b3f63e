/*
 * Checks how integer values are converted to and from display text under a TNumericFormat.
 * FormatFixedValue writes a value in one of several styles. DecimalTextToFixed and NumberTextOf
 * turn typed text back into digit text, which ParseInt32 then reads into an optional int32.
 * SpinTarget and WholeUnitStep cover spin-button arithmetic. The two helpers build the decimal and
 * styled formats the cases use.
 */
#include "foundation/NumericText.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace {

// A decimal format whose values carry the given number of implied fraction digits, with an
// optional tail such as a unit and a chosen separator.
TNumericFormat Decimal(int32_t digits, std::u16string tail = {}, char16_t separator = u',')
{
    TNumericFormat format;
    format.NrOfDigitsAfterSeparator = digits;
    format.TailString = std::move(tail);
    format.DecimalSeparator = separator;
    return format;
}

// A style format with no fraction digits, so the value is counted as a whole number.
TNumericFormat Style(int32_t style)
{
    TNumericFormat format;
    format.NumberStyle = style;
    format.NrOfDigitsAfterSeparator = 0;
    return format;
}

// Values are fixed-point: with 2 digits, 1250 is 12,50 shown as 12,5 and 1200 drops the separator.
// 5 is padded to 0,05, and the int32 minimum is printed without overflow. Letter styles repeat one
// letter, so 27 is AA. Note symbols repeat one symbol per round: 6 gives two daggers and 0 gives
// nothing. An unknown style number writes plain digits.
TEST(NumericText, FormatsValuesInEveryStyle)
{
    const struct
    {
        int32_t Value;
        TNumericFormat Format;
        std::u16string Text;
    } cases[] {
        { 1250, Decimal(2), u"12,5" },
        { 1200, Decimal(2), u"12" },
        { 5, Decimal(2), u"0,05" },
        { -5, Decimal(2), u"-0,05" },
        { 0, Decimal(2), u"0" },
        { 15840, Decimal(1, u" pt"), u"1584 pt" },
        { 123, Decimal(0, u" %"), u"123 %" },
        { std::numeric_limits<int32_t>::min(), Decimal(2), u"-21474836,48" },
        { 4, Style(TNumericFormat::nsUpperRoman), u"IV" },
        { 14, Style(TNumericFormat::nsLowerRoman), u"xiv" },
        { 27, Style(TNumericFormat::nsUpperLetters), u"AA" },
        { 2, Style(TNumericFormat::nsLowerLetters), u"b" },
        { 7, Style(TNumericFormat::nsTwoDigits), u"07" },
        { 10, Style(TNumericFormat::nsTwoDigits), u"10" },
        { 1, Style(TNumericFormat::nsNoteSymbols), u"*" },
        { 6, Style(TNumericFormat::nsNoteSymbols), u"\u2020\u2020" },
        { 0, Style(TNumericFormat::nsNoteSymbols), u"" },
        { 5, Style(7), u"5" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixedValue(c.Value, c.Format), c.Text) << c.Value;
}

// At 4 * MaxNoteSymbolRepeat, exactly MaxNoteSymbolRepeat section signs are still written. The
// int32 maximum, far beyond that, comes out as digits.
TEST(NumericText, AHugeNoteSymbolValueIsWrittenAsDigitsNotAHugeText)
{
    EXPECT_EQ(FormatFixedValue(std::numeric_limits<int32_t>::max(),
                               Style(TNumericFormat::nsNoteSymbols)),
              u"2147483647");
    EXPECT_EQ(FormatFixedValue(4 * MaxNoteSymbolRepeat, Style(TNumericFormat::nsNoteSymbols)),
              std::u16string(MaxNoteSymbolRepeat, u'\u00A7'));
}

// The fraction is padded or cut to Digits places without rounding: 3,456 gives 345, and ,5 gives
// 050. Both ',' and '.' are taken as the mark here. Text before the mark is kept as given, so
// 1.234,5 gives 1.23450. Invalid or empty text gives an empty result, and 0 digits returns the
// text unchanged.
TEST(NumericText, DecimalTextToFixedCutsWithoutRounding)
{
    const struct
    {
        std::u16string Text;
        int32_t Digits;
        std::u16string Fixed;
    } cases[] {
        { u"12,5", 2, u"1250" },   { u"12.5", 2, u"1250" }, { u",5", 2, u"050" },
        { u"-,5", 2, u"-050" },    { u"1,234", 2, u"123" }, { u"7", 2, u"700" },
        { u"3,456", 2, u"345" },   { u"abc", 2, u"" },      { u"", 2, u"" },
        { u"12,5", 0, u"12,5" },   { u"1.234,5", 2, u"1.23450" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecimalTextToFixed(c.Text, c.Digits, u','), c.Fixed)
            << std::string(c.Text.begin(), c.Text.end());
    // The locale's own mark is looked for first.
    EXPECT_EQ(DecimalTextToFixed(u"1,5\u066B2", 1, u'\u066B'), u"1,52");
}

// The tail may stand with or without its space, or be left off, but a tail alone is rejected.
// Grouped thousands and values too large for int32 also fail. Symbol and letter texts must repeat
// a single character, so *dagger and AB fail. Roman numerals must be in the usual form, which
// rules out IIII and IC.
TEST(NumericText, ReadsTextsIntoValueDigits)
{
    TNumericFormat points = Decimal(1, u" pt");
    const struct
    {
        std::u16string Text;
        TNumericFormat Format;
        std::optional<int32_t> Value;
    } cases[] {
        { u"12,5 pt", points, 125 },
        { u"12,5pt", points, 125 },
        { u"12,5", points, 125 },
        { u" pt", points, std::nullopt },
        { u"", points, std::nullopt },
        { u"1.234,5", points, std::nullopt }, // no thousands separators
        { u"99999999999", points, std::nullopt },
        { u"\u2020\u2020", Style(TNumericFormat::nsNoteSymbols), 6 },
        { u"*\u2020", Style(TNumericFormat::nsNoteSymbols), std::nullopt },
        { u"", Style(TNumericFormat::nsNoteSymbols), std::nullopt },
        { u"AA", Style(TNumericFormat::nsUpperLetters), 27 },
        { u"aa", Style(TNumericFormat::nsLowerLetters), 27 },
        { u"AB", Style(TNumericFormat::nsUpperLetters), std::nullopt },
        { u"1", Style(TNumericFormat::nsUpperLetters), std::nullopt },
        { u"xiv", Style(TNumericFormat::nsLowerRoman), 14 },
        { u"MCMXCIX", Style(TNumericFormat::nsUpperRoman), 1999 },
        { u"IIII", Style(TNumericFormat::nsUpperRoman), std::nullopt },
        { u"IC", Style(TNumericFormat::nsUpperRoman), std::nullopt },
        { u"ABC", Style(TNumericFormat::nsUpperRoman), std::nullopt },
        { u"07", Style(TNumericFormat::nsTwoDigits), 7 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseInt32(NumberTextOf(c.Text, c.Format)), c.Value)
            << std::string(c.Text.begin(), c.Text.end());
}

// A million repeats and ten thousand M's are expected to be rejected rather than counted into an
// overflowing value.
TEST(NumericText, LongRepeatedTextsDoNotOverflow)
{
    const std::u16string daggers(1'000'000, u'\u2020');
    EXPECT_EQ(NumberTextOf(daggers, Style(TNumericFormat::nsNoteSymbols)), u"");
    EXPECT_EQ(ReadRomanNumeral(std::u16string(10'000, u'M')), std::nullopt);
}

// The handler is given the text without its tail. When it returns true, its value is used as the
// result, so Auto reads as -1. When it returns false, normal parsing goes on, and 2 pt with one
// fraction digit gives 20.
TEST(NumericText, ASpecialWordReadsThroughTheDialogsHandler)
{
    const TParseTextHandler autoWord = [](std::u16string_view text, int32_t& value) {
        if (text != u"Auto")
            return false;
        value = -1;
        return true;
    };
    EXPECT_EQ(NumberTextOf(u"Auto pt", Decimal(1, u" pt"), autoWord), u"-1");
    EXPECT_EQ(NumberTextOf(u"2 pt", Decimal(1, u" pt"), autoWord), u"20");
}

// The whole int32 range is accepted with an optional sign. A lone sign, 2147483648, inner spaces
// and trailing letters are all rejected.
TEST(NumericText, ParseInt32TakesOnlyWholeSignedIntegers)
{
    EXPECT_EQ(ParseInt32(u"-2147483648"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(ParseInt32(u"+42"), 42);
    for (const std::u16string_view bad : { u"", u"-", u"2147483648", u"1 2", u"12a" })
        EXPECT_EQ(ParseInt32(bad), std::nullopt);
}

// The expected targets fit adding Delta and then cutting toward zero to a multiple of it.
// 123+10=133 gives 130, 123-10=113 gives 110, and -123+10=-113 gives -110. Results are then held
// within Min and Max, so 995 gives 1000 and 0 less 10 stays 0. Steps past the int32 limits end at
// the limit, and a zero Delta gives no target.
TEST(NumericText, SpinsToMultiplesWithinTheRange)
{
    constexpr int32_t Lo = std::numeric_limits<int32_t>::min();
    constexpr int32_t Hi = std::numeric_limits<int32_t>::max();
    const struct
    {
        int32_t Value, Delta, Min, Max;
        std::optional<int32_t> Target;
    } cases[] {
        { 123, 10, 0, 1000, 130 },
        { 123, -10, 0, 1000, 110 },
        { 120, -10, 0, 1000, 110 },
        { 0, -10, 0, 1000, 0 },
        { 995, 10, 0, 1000, 1000 },
        { -123, 10, -1000, 1000, -110 },
        { 5, 0, 0, 100, std::nullopt },
        { Hi - 1, 10, Lo, Hi, Hi },
        { Lo + 1, -10, Lo, Hi, Lo },
        { 5, Lo, Lo, Hi, Lo },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpinTarget(c.Value, c.Delta, c.Min, c.Max), c.Target)
            << c.Value << " by " << c.Delta;
}

// The step is 10 to the power of the digit count. 50 digits are held to 1000000000, the largest
// power of ten an int32 holds, and a negative count acts like 0.
TEST(NumericText, AWholeUnitStaysWithinRange)
{
    EXPECT_EQ(WholeUnitStep(0), 1);
    EXPECT_EQ(WholeUnitStep(2), 100);
    EXPECT_EQ(WholeUnitStep(50), 1'000'000'000);
    EXPECT_EQ(WholeUnitStep(-3), 1);
}

} // namespace
