#pragma once

#include "foundation/Geometry.h"

#include <cstdint>

// Values packed into 32 bits the way window messages, colours and settings store them.

constexpr int32_t MakeLong(uint16_t low, uint16_t high)
{
    return static_cast<int32_t>(static_cast<uint32_t>(low) | static_cast<uint32_t>(high) << 16);
}

// A colour 0x00BBGGRR.
constexpr uint32_t MakeRGB(uint8_t red, uint8_t green, uint8_t blue)
{
    return red | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue) << 16;
}

constexpr uint8_t GetRValue(uint32_t colour)
{
    return static_cast<uint8_t>(colour);
}
constexpr uint8_t GetGValue(uint32_t colour)
{
    return static_cast<uint8_t>(colour >> 8);
}
constexpr uint8_t GetBValue(uint32_t colour)
{
    return static_cast<uint8_t>(colour >> 16);
}

// Both halves are signed 16-bit values, so a point left or above the origin survives.
constexpr TPoint LongToPoint(int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    return { static_cast<int16_t>(bits & 0xFFFF), static_cast<int16_t>(bits >> 16) };
}

// Keeps the low 16 bits of each coordinate.
constexpr int32_t PointToLong(TPoint point)
{
    return MakeLong(static_cast<uint16_t>(point.X), static_cast<uint16_t>(point.Y));
}
