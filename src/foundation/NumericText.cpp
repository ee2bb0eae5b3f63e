/*
 * Turns a numeric edit box's integer value into its shown text, and reads typed text back into the
 * decimal digits of a value. It handles decimal numbers with implied decimals as well as Roman,
 * letter and note-symbol list numbers. FormatFixedValue and NumberTextOf both choose their path by
 * the format's NumberStyle. The reading side yields digit text, not an integer; ParseInt32 reads
 * such text as a 32-bit value. SpinTarget and WholeUnitStep give the steps of a spin, and
 * IsSpecialWordText matches a box's special words.
 */
#include "foundation/NumericText.h"

#include "foundation/NumberTexts.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Implied decimals beyond any a 32-bit value can carry change nothing but the text's length.
constexpr int32_t MaxDigitsAfterSeparator = 32;

std::u16string Widen(std::string_view text)
{
    return { text.begin(), text.end() };
}

std::u16string DecimalDigits(int64_t value)
{
    return Widen(std::to_string(value));
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

char16_t AsciiUpper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

std::u16string FormatDecimal(int32_t value, const TNumericFormat& format)
{
    // Widened first so that negating INT32_MIN cannot overflow.
    const int64_t wide = value;
    std::u16string digits = DecimalDigits(wide < 0 ? -wide : wide);
    const auto n = static_cast<size_t>(
        std::clamp(format.NrOfDigitsAfterSeparator, 0, MaxDigitsAfterSeparator));
    if (n > 0) {
        // Pads so that at least one digit stays before the separator: value 5 with 2 decimals
        // becomes "005", then "0.05".
        if (digits.size() <= n)
            digits.insert(0, n + 1 - digits.size(), u'0');
        digits.insert(digits.size() - n, 1, format.DecimalSeparator);
        // Trailing zeros and then a bare separator are dropped: 1250 with 2 decimals goes from
        // "12.50" to "12.5", and 100 goes from "1.00" to "1".
        while (digits.back() == u'0')
            digits.pop_back();
        if (digits.back() == format.DecimalSeparator)
            digits.pop_back();
    }
    if (value < 0)
        digits.insert(0, 1, u'-');
    return digits + format.TailString;
}

std::u16string FormatNoteSymbols(int32_t value)
{
    if (value < 1)
        return {};
    // Each run of four values uses the four symbols in turn, and each later run repeats them once
    // more: 6 gives index 1 repeated twice, so two daggers.
    const int32_t repeat = (value - 1) / 4 + 1;
    if (repeat > MaxNoteSymbolRepeat)
        return DecimalDigits(value);
    return std::u16string(static_cast<size_t>(repeat), NoteSymbolChars[(value - 1) % 4]);
}

// A text of one character repeated: its length, or nothing.
std::optional<size_t> RepeatCount(std::u16string_view text)
{
    if (text.empty() || text.find_first_not_of(text.front()) != std::u16string_view::npos)
        return std::nullopt;
    return text.size();
}

std::u16string FromValue(int64_t value)
{
    // Empty for a value a 32-bit integer cannot hold, which a very long letters text can give.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return {};
    return DecimalDigits(value);
}

std::u16string NoteSymbolsNumberText(std::u16string_view text)
{
    const std::optional<size_t> length = RepeatCount(text);
    if (!length || *length > static_cast<size_t>(MaxNoteSymbolRepeat))
        return {};
    const auto* symbol = std::find(std::begin(NoteSymbolChars), std::end(NoteSymbolChars),
                                   text.front());
    if (symbol == std::end(NoteSymbolChars))
        return {};
    // The inverse of FormatNoteSymbols: the symbol's index plus one, plus four for each extra
    // repeat; two daggers give 1+1+4 = 6.
    return FromValue((symbol - std::begin(NoteSymbolChars)) + 1 +
                     static_cast<int64_t>(*length - 1) * 4);
}

std::u16string LettersNumberText(std::u16string_view text)
{
    const std::optional<size_t> length = RepeatCount(text);
    if (!length)
        return {};
    const char16_t upper = AsciiUpper(text.front());
    if (upper < u'A' || upper > u'Z')
        return {};
    // Letters count A=1 to Z=26, and each extra repeat adds 26: "A" is 65+26-90 = 1, "AA" is
    // 65+52-90 = 27.
    return FromValue(static_cast<int64_t>(upper) + static_cast<int64_t>(*length) * 26 - 90);
}

} // namespace

std::u16string FormatFixedValue(int32_t value, const TNumericFormat& format)
{
    switch (format.NumberStyle) {
    case TNumericFormat::nsDecimal:
        return FormatDecimal(value, format);
    case TNumericFormat::nsUpperRoman:
    case TNumericFormat::nsLowerRoman:
    case TNumericFormat::nsUpperLetters:
    case TNumericFormat::nsLowerLetters:
        return Widen(FormatNoteNumber(value, format.NumberStyle));
    case TNumericFormat::nsTwoDigits:
        // Only 0 to 9 get a leading zero; negative and larger values are plain digits.
        return (value >= 0 && value <= 9 ? u"0" : u"") + DecimalDigits(value);
    case TNumericFormat::nsNoteSymbols:
        return FormatNoteSymbols(value);
    default:
        return DecimalDigits(value);
    }
}

std::u16string DecimalTextToFixed(std::u16string_view text, int32_t digits,
                                  char16_t decimalSeparator)
{
    // A text with no digit, including an empty one, yields an empty result.
    if (std::none_of(text.begin(), text.end(), IsDigit))
        return {};
    std::u16string result(text);
    // With no implied decimals the text comes back as typed, separator and all.
    if (digits <= 0)
        return result;
    const auto n = static_cast<size_t>(std::min(digits, MaxDigitsAfterSeparator));
    size_t mark = std::u16string::npos;
    // The first of these found in the text is the separator: the box's own, then comma, then
    // point.
    for (const char16_t candidate : { decimalSeparator, u',', u'.' }) {
        mark = result.find(candidate);
        if (mark != std::u16string::npos)
            break;
    }
    // A whole number gets all n decimals as zeros: "12" with 2 decimals gives "1200".
    if (mark == std::u16string::npos)
        return result.append(n, u'0');
    // A separator at the front, or right after a minus, gets a zero before it: ".5" becomes "0.5".
    if (mark == 0 || (mark == 1 && result.front() == u'-'))
        result.insert(mark++, 1, u'0');
    // Keeps exactly n digits after the separator, by cutting or zero-padding, then removes the
    // separator: "3.14159" with 2 decimals gives "3.14", then "314"; "0.5" gives "050".
    const size_t wanted = mark + 1 + n;
    if (result.size() > wanted)
        result.resize(wanted);
    result.append(wanted - result.size(), u'0');
    result.erase(mark, 1);
    return result;
}

std::u16string NumberTextOf(std::u16string_view text, const TNumericFormat& format,
                            const TParseTextHandler& parseText)
{
    switch (format.NumberStyle) {
    case TNumericFormat::nsNoteSymbols:
        return NoteSymbolsNumberText(text);
    case TNumericFormat::nsUpperRoman:
    case TNumericFormat::nsLowerRoman: {
        std::u16string upper(text);
        std::transform(upper.begin(), upper.end(), upper.begin(), AsciiUpper);
        const std::optional<int32_t> value = ReadRomanNumeral(upper);
        return value ? DecimalDigits(*value) : std::u16string();
    }
    case TNumericFormat::nsUpperLetters:
    case TNumericFormat::nsLowerLetters:
        return LettersNumberText(text);
    default:
        break;
    }
    std::u16string rest(text);
    // The tail is matched without its leading blanks; the min keeps substr in range when the tail
    // is empty or all blanks, which leaves the tail empty.
    const std::u16string_view tail = std::u16string_view(format.TailString)
                                         .substr(std::min(format.TailString.size(),
                                                          format.TailString.find_first_not_of(u' ')));
    if (!tail.empty()) {
        // Only the first occurrence is removed, wherever it stands in the text.
        const size_t at = rest.find(tail);
        if (at != std::u16string::npos)
            rest.erase(at, tail.size());
    }
    while (!rest.empty() && rest.back() == u' ')
        rest.pop_back();
    int32_t special = 0;
    // The dialog's handler is asked first, so its special words win over any digits in the text.
    if (parseText && parseText(rest, special))
        return DecimalDigits(special);
    return DecimalTextToFixed(rest, format.NrOfDigitsAfterSeparator, format.DecimalSeparator);
}

std::optional<int32_t> ParseInt32(std::u16string_view text)
{
    size_t at = 0;
    bool negative = false;
    // One leading '+' or '-' is taken; a text that is empty or only a sign is rejected.
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        negative = text[at++] == u'-';
    if (at == text.size())
        return std::nullopt;
    int64_t value = 0;
    for (; at < text.size(); ++at) {
        if (!IsDigit(text[at]))
            return std::nullopt;
        value = value * 10 + (text[at] - u'0');
        // The running value may reach INT32_MAX+1 so that "-2147483648" parses; the check after
        // the sign rejects that value for a positive text, and stopping early keeps long digit
        // runs from overflowing.
        if (value > int64_t { std::numeric_limits<int32_t>::max() } + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<int32_t> ReadRomanNumeral(std::u16string_view text)
{
    if (text.empty() || text.size() > MaxNumberTextLength)
        return std::nullopt;
    std::string ascii;
    for (const char16_t c : text) {
        if (c > 0x7F)
            return std::nullopt;
        ascii += static_cast<char>(c);
    }
    const int32_t total = RomanToInt(ascii, 0);
    // Only the one spelling the formatter writes is a number: "IIII" or "IC" are not.
    if (total < 1 || Widen(FormatNumberInStyle(total, nsUpperRoman)) != text)
        return std::nullopt;
    return total;
}

std::optional<int32_t> SpinTarget(int32_t value, int32_t delta, int32_t min, int32_t max)
{
    if (delta == 0)
        return std::nullopt;
    const int64_t step = delta < 0 ? -int64_t { delta } : int64_t { delta };
    // % truncates toward zero, so negative values also round toward zero: 17 by 5 gives 15+5 = 20,
    // 17 by -5 gives 15-5 = 10, and -17 by 5 gives -15+5 = -10.
    int64_t target = int64_t { value } - int64_t { value } % step + delta;
    // Only the bound in the spin's direction is applied, so a value already past the other bound
    // can stay past it.
    if (delta < 0)
        target = std::max<int64_t>(target, min);
    else
        target = std::min<int64_t>(target, max);
    return static_cast<int32_t>(std::clamp<int64_t>(target, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t WholeUnitStep(int32_t digits)
{
    int32_t step = 1;
    // Digits are capped at 9 because 10^10 does not fit an int32: 2 digits give 100.
    for (int32_t i = 0; i < std::clamp(digits, 0, 9); ++i)
        step *= 10;
    return step;
}

bool IsSpecialWordText(std::u16string_view text, std::u16string_view word)
{
    // Only spaces are trimmed, and only from the text, not from the word.
    while (!text.empty() && text.front() == u' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    const auto lower = [](char16_t c) {
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    };
    // Compares after lower-casing A to Z on both sides; the lengths must match as well.
    return std::ranges::equal(text, word, {}, lower, lower);
}
