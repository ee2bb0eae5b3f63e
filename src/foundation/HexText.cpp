/*
 * Converts bytes, UTF-16 texts and numbers to and from hexadecimal text. Every conversion looks up
 * digit values in one table indexed by byte.
 */
#include "foundation/HexText.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint8_t NotHex = 255;

// Settings values of thousands of digits are decoded by indexing rather than testing.
constexpr std::array<uint8_t, 256> HexValues = [] {
    // Every byte that is not a hexadecimal digit keeps NotHex, so one comparison rejects it.
    std::array<uint8_t, 256> values {};
    values.fill(NotHex);
    for (int i = 0; i < 10; ++i)
        values[static_cast<size_t>('0' + i)] = static_cast<uint8_t>(i);
    for (int i = 0; i < 6; ++i) {
        values[static_cast<size_t>('a' + i)] = static_cast<uint8_t>(10 + i);
        values[static_cast<size_t>('A' + i)] = static_cast<uint8_t>(10 + i);
    }
    return values;
}();

} // namespace

uint8_t HexDigitValue(uint8_t code)
{
    return HexValues[code];
}

std::string BytesToHex(std::span<const uint8_t> bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::vector<uint8_t> HexToBytes(std::string_view text)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    // The condition i + 1 < size skips a lone last digit. A bad pair ends the result there, so
    // "0aZZ10" gives only 0x0A.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const uint8_t high = HexDigitValue(static_cast<uint8_t>(text[i]));
        const uint8_t low = HexDigitValue(static_cast<uint8_t>(text[i + 1]));
        if (high == NotHex || low == NotHex)
            break;
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return bytes;
}

std::string WideStringToHex(std::u16string_view text)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(text.size() * 4);
    for (const char16_t unit : text) {
        for (const uint8_t byte :
             { static_cast<uint8_t>(unit & 0xFF), static_cast<uint8_t>(unit >> 8) }) {
            hex += Digits[byte >> 4];
            hex += Digits[byte & 0x0F];
        }
    }
    return hex;
}

std::u16string HexToWideString(std::string_view text)
{
    std::u16string wide;
    wide.reserve(text.size() / 4);
    for (size_t at = 0; at + 4 <= text.size(); at += 4) {
        uint8_t digits[4];
        for (size_t d = 0; d < 4; ++d)
            digits[d] = HexDigitValue(static_cast<uint8_t>(text[at + d]));
        // One bad digit in a group of four ends the text at that group.
        if (std::ranges::find(digits, NotHex) != std::end(digits))
            break;
        const auto low = static_cast<uint32_t>(digits[0] << 4 | digits[1]);
        const auto high = static_cast<uint32_t>(digits[2] << 4 | digits[3]);
        wide += static_cast<char16_t>(high << 8 | low);
    }
    return wide;
}

int32_t ParseHexNumber(std::string_view text)
{
    constexpr auto Unset = static_cast<int32_t>(0x80000000u);
    if (text.empty())
        return Unset;
    uint32_t value = 0;
    int32_t place = 0;
    // Digits are read from the right, and place counts them. Every digit is checked, but only the
    // eight rightmost are added. Example: "100000001" gives 1, while "1FFFFFFFF" keeps FFFFFFFF,
    // which reaches the sign bit and gives Unset.
    for (size_t i = text.size(); i-- > 0;) {
        const uint8_t digit = HexDigitValue(static_cast<uint8_t>(text[i]));
        if (digit == NotHex)
            return Unset;
        if (place < 8)
            value |= uint32_t { digit } << (4 * place);
        ++place;
    }
    return value >= 0x80000000u ? Unset : static_cast<int32_t>(value);
}
