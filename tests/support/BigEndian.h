#pragma once

#include <cstdint>
#include <vector>

// Builders of big-endian binary data, for hand-made font files in tests.

inline void PutU16(std::vector<uint8_t>& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
}

inline void PutU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    PutU16(bytes, static_cast<uint16_t>(value >> 16));
    PutU16(bytes, static_cast<uint16_t>(value));
}
