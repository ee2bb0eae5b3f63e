#pragma once

#include <string>
#include <string_view>

// Bytes as spaced hexadecimal ("C3 A9 "), so that a failed comparison shows them.
inline std::string Hex(std::string_view bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
        hex += ' ';
    }
    return hex;
}
