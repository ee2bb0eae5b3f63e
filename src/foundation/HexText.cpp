#include "foundation/HexText.h"

#include <array>

namespace {

constexpr uint8_t NotHex = 255;

// Settings values of thousands of digits are decoded by indexing rather than testing.
constexpr std::array<uint8_t, 256> HexValues = [] {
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
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const uint8_t high = HexDigitValue(static_cast<uint8_t>(text[i]));
        const uint8_t low = HexDigitValue(static_cast<uint8_t>(text[i + 1]));
        if (high == NotHex || low == NotHex)
            break;
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return bytes;
}
