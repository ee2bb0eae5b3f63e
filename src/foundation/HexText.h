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

// A UTF-16 text as four upper-case digits per unit, its little-endian bytes in order
// (U+00E9 gives "E900"), as settings keep texts that the code page cannot hold.
std::string WideStringToHex(std::u16string_view text);
// The reverse: one unit per four characters (a shorter tail is ignored). A group holding a
// character that is no hexadecimal digit ends the text: a hand-edited setting must not
// turn into characters nobody wrote.
std::u16string HexToWideString(std::string_view text);

// A hexadecimal number of up to eight significant digits, either case. Only the last
// eight digits count. The unset marker 0x80000000 for an empty text, any other
// character, or a value that reaches the sign bit.
int32_t ParseHexNumber(std::string_view text);
