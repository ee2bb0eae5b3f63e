/*
 * Converts between numbers and the letter, roman and note-symbol texts of lists and notes, and
 * reads typed list labels back into numbers. Formatting goes through FormatNumberInStyle, which
 * falls back to decimal when a text would pass MaxNumberTextLength. ParseTypedListLabel strips the
 * label's brackets and tries ReadDecimal, then ReadLetters, on what is left; each of them records
 * every possible (type, number) reading into the parallel Types and Numbers vectors.
 */
#include "foundation/NumberTexts.h"

#include "foundation/TextHelpers.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace {

constexpr int32_t FirstBulletType = 23;
constexpr int32_t NoNumberingType = 255;
constexpr int32_t LevelCount = 9;

// List numbering types that typed labels can name.
constexpr int32_t DecimalType = 0;
constexpr int32_t UpperRomanType = 1;
constexpr int32_t LowerRomanType = 2;
constexpr int32_t UpperLetterType = 3;
constexpr int32_t LowerLetterType = 4;
constexpr int32_t LeadingZeroType = 22;

// Code page 1252: "*", dagger, double dagger, section sign.
constexpr std::array<char, 4> NoteSymbols { '*', '\x86', '\x87', '\xA7' };

struct TRomanDigit
{
    int32_t Value;
    std::string_view Text;
};
// A greedy table in falling order that includes the subtractive pairs, used both to write numerals
// and to read them; 1994 becomes M, CM, XC, IV.
constexpr std::array<TRomanDigit, 13> RomanDigits { {
    { 1000, "M" },
    { 900, "CM" },
    { 500, "D" },
    { 400, "CD" },
    { 100, "C" },
    { 90, "XC" },
    { 50, "L" },
    { 40, "XL" },
    { 10, "X" },
    { 9, "IX" },
    { 5, "V" },
    { 4, "IV" },
    { 1, "I" },
} };

// Below 1000 a roman numeral has at most 12 characters (DCCCLXXXVIII).
constexpr int32_t MaxRomanNumber = static_cast<int32_t>(MaxNumberTextLength - 12) * 1000;

std::string LetterForm(int32_t n)
{
    if (n < 1)
        return {};
    // The letter repeats once per full alphabet: 28 gives count 27 / 26 + 1 = 2 and letter 'A' +
    // 27 % 26 = 'B', so the text is "BB".
    const auto count = static_cast<size_t>((n - 1) / 26 + 1);
    return std::string(count, static_cast<char>('A' + (n - 1) % 26));
}

std::string RomanForm(int32_t n)
{
    std::string text;
    for (const TRomanDigit& digit : RomanDigits) {
        // No digit value is below 1, so zero and negative numbers give the empty text.
        while (n >= digit.Value) {
            text += digit.Text;
            n -= digit.Value;
        }
    }
    return text;
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool IsUpperLetter(char16_t c)
{
    return c >= u'A' && c <= u'Z';
}

bool IsLowerLetter(char16_t c)
{
    return c >= u'a' && c <= u'z';
}

// The value of a roman numeral in its one canonical spelling, either case; 0 for any
// other text.
int32_t RomanValue(std::u16string_view text)
{
    if (text.empty() || text.size() > MaxNumberTextLength)
        return 0;
    std::string upper;
    for (char16_t c : text) {
        if (!IsUpperLetter(c) && !IsLowerLetter(c))
            return 0;
        upper += static_cast<char>(IsLowerLetter(c) ? c - u'a' + u'A' : c);
    }
    int32_t value = 0;
    std::string_view rest = upper;
    for (const TRomanDigit& digit : RomanDigits) {
        while (rest.starts_with(digit.Text)) {
            value += digit.Value;
            rest.remove_prefix(digit.Text.size());
        }
    }
    // "IIII" or "IM" parse to a value but are no numerals.
    return rest.empty() && RomanForm(value) == upper ? value : 0;
}

void Record(TTypedListLabel& parsed, int32_t type, int32_t number)
{
    parsed.Types.push_back(type);
    parsed.Numbers.push_back(number);
}

bool ReadDecimal(std::u16string_view core, TTypedListLabel& parsed)
{
    std::string digits;
    for (char16_t c : core) {
        if (!IsDigit(c))
            return false;
        digits += static_cast<char>(c);
    }
    int32_t n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // An overflow records nothing but still returns true, so no letter reading is tried and the
    // label is rejected because it has no types.
    if (error != std::errc() || end != digits.data() + digits.size())
        return true; // too many digits for a list number: no reading
    // Exactly two digits with a leading zero ("05") read only as the zero-padded type; "12" reads
    // both as decimal and as zero-padded, and "7" reads only as decimal.
    if (core.size() == 2 && core[0] == u'0') {
        Record(parsed, LeadingZeroType, n);
        return true;
    }
    Record(parsed, DecimalType, n);
    if (core.size() > 1)
        Record(parsed, LeadingZeroType, n);
    return true;
}

void ReadLetters(std::u16string_view core, TTypedListLabel& parsed)
{
    // One text may carry both readings: "i" is lower roman 1 and lower letter 9, and "c" is lower
    // roman 100 and lower letter 3. Any upper-case letter makes the roman reading upper-case.
    if (const int32_t roman = RomanValue(core)) {
        bool hasUpper = false;
        for (char16_t c : core)
            hasUpper = hasUpper || IsUpperLetter(c);
        Record(parsed, hasUpper ? UpperRomanType : LowerRomanType, roman);
    }
    const char16_t first = core[0];
    if (!IsUpperLetter(first) && !IsLowerLetter(first))
        return;
    for (char16_t c : core)
        if (c != first)
            return;
    if (core.size() > MaxNumberTextLength)
        return;
    const int32_t index = IsUpperLetter(first) ? first - u'A' + 1 : first - u'a' + 1;
    // A repeated letter counts whole alphabets: "aa" is 1 + 26 * 1 = 27.
    const int32_t value = index + 26 * static_cast<int32_t>(core.size() - 1);
    Record(parsed, IsUpperLetter(first) ? UpperLetterType : LowerLetterType, value);
}

} // namespace

std::string FormatNumberInStyle(int32_t n, int32_t style)
{
    switch (style) {
    case nsDecimal:
        return std::to_string(n);
    case nsLowerLetters:
    case nsUpperLetters:
        // 255 * 26 = 6630 is the largest value whose letters fit, since it needs 6629 / 26 + 1 =
        // 255 of them.
        if (n > static_cast<int32_t>(MaxNumberTextLength) * 26)
            return std::to_string(n);
        return style == nsLowerLetters ? AsciiLower(LetterForm(n)) : LetterForm(n);
    case nsLowerRoman:
        if (n > MaxRomanNumber)
            return std::to_string(n);
        return AsciiLower(RomanForm(n));
    default:
        if (n > MaxRomanNumber)
            return std::to_string(n);
        return RomanForm(n);
    }
}

std::string FormatAlphaNumber(int32_t n)
{
    return FormatNumberInStyle(n, nsUpperLetters);
}

std::string FormatRomanNumber(int32_t n)
{
    return FormatNumberInStyle(n, nsUpperRoman);
}

int32_t RomanToInt(std::string_view text, int32_t defaultValue)
{
    auto letterValue = [](char c) -> int32_t {
        switch (c) {
        case 'I':
            return 1;
        case 'V':
            return 5;
        case 'X':
            return 10;
        case 'L':
            return 50;
        case 'C':
            return 100;
        case 'D':
            return 500;
        case 'M':
            return 1000;
        default:
            return 0;
        }
    };
    int64_t total = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const int32_t value = letterValue(text[i]);
        if (value == 0)
            return defaultValue;
        const int32_t next = i + 1 < text.size() ? letterValue(text[i + 1]) : 0;
        // The following character is checked as well, so a bad character right after a valid one
        // returns the default before anything is added.
        if (i + 1 < text.size() && next == 0)
            return defaultValue;
        // A smaller letter before a larger one consumes both: "MCMIV" adds 1000, then 900, then 4,
        // giving 1904.
        if (next > value) {
            total += next - value;
            ++i;
        } else {
            total += value;
        }
        // Clamping after each step keeps the total from growing without bound and holds long
        // numerals at INT32_MAX.
        total = std::min<int64_t>(total, INT32_MAX);
    }
    return static_cast<int32_t>(total);
}

std::string FormatNoteNumber(int32_t n, int32_t format)
{
    static constexpr std::array<int32_t, 5> styles { nsDecimal, nsUpperRoman, nsLowerRoman,
                                                     nsUpperLetters, nsLowerLetters };
    if (format >= 0 && format < static_cast<int32_t>(styles.size()))
        return FormatNumberInStyle(n, styles[static_cast<size_t>(format)]);
    if (n < 1)
        return {};
    // Each round uses four symbols: 6 gives count 5 / 4 + 1 = 2 copies of symbol 5 % 4 = 1, the
    // second one. Any n above 1020 would need more than 255 copies and falls back to decimal.
    const auto count = static_cast<size_t>((n - 1) / 4 + 1);
    if (count > MaxNumberTextLength)
        return std::to_string(n);
    return std::string(count, NoteSymbols[static_cast<size_t>((n - 1) % 4)]);
}

bool IsBulletNumberingType(int32_t type)
{
    // Every type from 23 up counts as a bullet except 255; types below 23, negative ones included,
    // count as numbered.
    return !(type < FirstBulletType || type == NoNumberingType);
}

bool IsNumberedNumberingType(int32_t type)
{
    return !IsBulletNumberingType(type);
}

std::u16string LevelNumberOffsets(std::u16string_view levelText)
{
    std::u16string offsets;
    for (int32_t level = 0; level < LevelCount; ++level) {
        const size_t at = levelText.find(static_cast<char16_t>(level));
        // Only the first occurrence of each code counts; for a text of code 0, '.', code 1, '.'
        // the offsets are the characters 1 and 3.
        if (at != std::u16string_view::npos)
            offsets += static_cast<char16_t>(at + 1);
    }
    return offsets;
}

bool ParseTypedListLabel(std::u16string_view label, TTypedListLabel& parsed)
{
    // The reset comes first, so a rejected label leaves parsed empty instead of holding an earlier
    // reading.
    parsed = TTypedListLabel();
    if (label.size() < 2)
        return false;
    const char16_t last = label.back();
    if (last != u')' && last != u'.')
        return false;
    // An opening bracket requires a closing one: "(a)", "a)" and "a." pass, while "(a." fails.
    const bool opened = label.front() == u'(';
    if (opened && last != u')')
        return false;

    const size_t coreStart = opened ? 1 : 0;
    const std::u16string_view core = label.substr(coreStart, label.size() - 1 - coreStart);
    if (core.empty())
        return false;

    // ReadDecimal returns false only on a non-digit, and only then are letter readings tried; "1a"
    // fails both and ends with no types.
    if (!ReadDecimal(core, parsed))
        ReadLetters(core, parsed);
    if (parsed.Types.empty())
        return false;
    // The number becomes code 0 between the kept brackets: "(a)" gives "(", code 0, ")".
    parsed.Template = std::u16string(label.substr(0, coreStart)) + u'\0' + last;
    return true;
}
