#pragma once

#include <cstdint>
#include <string>

// The 4 bytes of a little-endian 32-bit value, for hand-made data files in tests.
inline std::string Uint32Bytes(uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return bytes;
}
