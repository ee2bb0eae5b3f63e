/*
 * Shared routines on byte strings and UTF-16 strings: linear searches, grouping digits in
 * thousands, escaping line breaks, folding accents, comparing by language case and trimming. Each
 * returns a new string except TrimTrailingDelimiters, which shortens its argument in place, and
 * AsciiLower, which changes and returns its by-value copy.
 */
#include "foundation/TextHelpers.h"

#include "foundation/CodePages.h"
#include "foundation/StartupTables.h"
#include "platform/Locale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t FrenchPrimaryLanguage = 12;

template <typename T>
int32_t FindIn(std::span<const T> buffer, T value)
{
    for (size_t i = 0; i < buffer.size(); ++i)
        if (buffer[i] == value)
            return static_cast<int32_t>(i);
    return -1;
}

// Matches are replaced from left to right without overlapping, so "|||" becomes CR LF followed by
// a single "|".
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    result.reserve(text.size());
    size_t at = 0;
    for (size_t found = text.find(from); found != std::string_view::npos;
         found = text.find(from, at)) {
        result.append(text.substr(at, found - at));
        result.append(to);
        at = found + from.size();
    }
    result.append(text.substr(at));
    return result;
}

} // namespace

int32_t FindByte(std::span<const uint8_t> buffer, uint8_t byte)
{
    return FindIn(buffer, byte);
}

int32_t FindWideChar(std::span<const char16_t> buffer, char16_t unit)
{
    return FindIn(buffer, unit);
}

// An empty buffer gives 0, which is its size.
int32_t IndexOfControlChar(std::span<const uint8_t> buffer)
{
    for (size_t i = 0; i < buffer.size(); ++i)
        if (buffer[i] < 32)
            return static_cast<int32_t>(i);
    return static_cast<int32_t>(buffer.size());
}

std::string GroupThousands(int64_t value)
{
    const bool negative = value < 0;
    // Through unsigned so that the smallest value has a magnitude too.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits;
    int32_t count = 0;
    // Digits are appended lowest first, with a blank before every fourth, seventh digit and so on,
    // and the string is reversed at the end. For example, 1234567 builds "765 432 1" and returns
    // "1 234 567". The minus is appended last so that it ends up first.
    do {
        if (count > 0 && count % 3 == 0)
            digits += ' ';
        digits += static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++count;
    } while (magnitude != 0);
    if (negative)
        digits += '-';
    return std::string(digits.rbegin(), digits.rend());
}

std::string FormatThousands(double value)
{
    if (std::isnan(value))
        return "0";
    // 2^63 is the first double past the range.
    if (value >= 9223372036854775808.0)
        return GroupThousands(INT64_MAX);
    // -2^63 is exactly INT64_MIN, so any value at or below it clamps there.
    if (value <= -9223372036854775808.0)
        return GroupThousands(INT64_MIN);
    // std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return GroupThousands(static_cast<int64_t>(std::round(value)));
}

std::string ReplaceChar(std::string_view text, char from, char to)
{
    std::string result(text);
    for (char& c : result)
        if (c == from)
            c = to;
    return result;
}

std::string UnescapeLineBreaks(std::string_view text)
{
    return ReplaceAll(text, "||", "\r\n");
}

std::string EscapeLineBreaks(std::string_view text)
{
    return ReplaceAll(text, "\r\n", "||");
}

std::string FoldCapitalAccents(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(FoldAccentedCapital(static_cast<uint8_t>(c)));
    return result;
}

std::u16string FoldCapitalAccentsW(std::u16string_view text)
{
    std::u16string result(text);
    for (char16_t& c : result)
        c = FoldAccentedCapital(c);
    return result;
}

bool SameTextUpperLang(int32_t langId, std::string_view text1, std::string_view text2,
                       bool acceptUnaccentedCapitals)
{
    if (text1.size() != text2.size())
        return false;
    int32_t codePage = GetLanguageCodePage(langId);
    // A language that has no code page is read as code page 1252.
    if (codePage == 0)
        codePage = 1252;
    std::u16string upper1 = ToUpperLocale(AnsiToWide(text1, codePage), langId);
    std::u16string upper2 = ToUpperLocale(AnsiToWide(text2, codePage), langId);
    // Folding comes after upper-casing, and only for French, so it also reaches letters that were
    // lower case in the input.
    if (acceptUnaccentedCapitals && PrimaryLanguage(langId) == FrenchPrimaryLanguage) {
        upper1 = FoldCapitalAccentsW(upper1);
        upper2 = FoldCapitalAccentsW(upper2);
    }
    return upper1 == upper2;
}

std::string RemoveControlBytes(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (const char c : text)
        if (static_cast<uint8_t>(c) >= 32)
            result += c;
    return result;
}

std::string AsciiLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

namespace {

bool IsTrailingDelimiter(char16_t c)
{
    // Units up to 0x20 are blanks and controls, 0xA0 is the no-break space, and the two ranges are
    // the General Punctuation and the CJK Symbols and Punctuation blocks.
    if (c <= 0x20 || c == 0xA0 || (c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F))
        return true;
    return c < 0x80 && std::u16string_view(u"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~").find(c) !=
                           std::u16string_view::npos;
}

} // namespace

void TrimTrailingDelimiters(std::u16string& text)
{
    while (!text.empty() && IsTrailingDelimiter(text.back()))
        text.pop_back();
}

std::u16string TrimBlanks(std::u16string_view text)
{
    const auto blank = [](char16_t c) { return c <= u' '; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    // For an empty or all-blank text, first lands at the end and last at the start. The check then
    // returns an empty string instead of building one from a reversed range.
    return first < last ? std::u16string(first, last) : std::u16string();
}
