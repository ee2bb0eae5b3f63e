#pragma once

// Property lists of Word 97 documents spelled out byte by byte in tests (little-endian
// words and longs, properties as their two-byte code followed by their operand), and the
// tab stops that reading them leaves.

#include "model/TabManager.h"

#include <cstdint>
#include <vector>

using TBytes = std::vector<uint8_t>;

inline TBytes operator+(TBytes a, const TBytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline TBytes Word(int32_t v)
{
    return { static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8) };
}

inline TBytes Long(uint32_t v)
{
    return Word(static_cast<int32_t>(v & 0xFFFF)) + Word(static_cast<int32_t>(v >> 16));
}

// A property: its two-byte code, then the operand as given.
inline TBytes Sprm(uint16_t code, const TBytes& operand = {})
{
    return Word(code) + operand;
}

// A property of variable length: the length byte precedes the operand.
inline TBytes VarSprm(uint16_t code, const TBytes& operand)
{
    return Word(code) + TBytes { static_cast<uint8_t>(operand.size()) } + operand;
}

// The positions of a shared tab table's stops, in table order; none for -1.
inline std::vector<int32_t> StopPositions(int32_t table)
{
    std::vector<int32_t> positions;
    if (const TTabTable* tabs = table >= 0 ? GetTabManager().Table(table) : nullptr) {
        for (uint32_t stop : tabs->Stops())
            positions.push_back(UnpackTabStop(stop).Position);
    }
    return positions;
}
