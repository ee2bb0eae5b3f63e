#pragma once

#include <cstddef>
#include <cstdint>

// Arrays of 32-bit values, as format records are kept (NotSet, 0x80000000, marks a value
// as unset).
void FillLongs(int32_t* destination, size_t count, int32_t value);
void FillUnset(int32_t* destination, size_t count);
// Copies count values; the two ranges may overlap either way.
void MoveLongs(const int32_t* source, int32_t* destination, size_t count);
