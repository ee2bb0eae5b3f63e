#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Bytes as text of hexadecimal digit pairs, high nibble first, as settings keep binary
// values.

// The value 0-15 of a hexadecimal digit of either case; 255 for any other code.
uint8_t HexDigitValue(uint8_t code);

// Lower-case digits.
std::string BytesToHex(std::span<const uint8_t> bytes);
// Accepts either case; stops at the first pair that is not two hexadecimal digits (and
// ignores a lone last digit).
std::vector<uint8_t> HexToBytes(std::string_view text);
