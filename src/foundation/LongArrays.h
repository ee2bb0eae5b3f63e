#pragma once

#include <cstddef>
#include <cstdint>

// Marks an attribute of a format record as not set (in a partial format such as a
// style's) or mixed (in the common format of a selection).
inline constexpr int32_t NotSet = INT32_MIN;

// Arrays of 32-bit values, as format records are kept (NotSet marks a value as unset).
void FillLongs(int32_t* destination, size_t count, int32_t value);
void FillUnset(int32_t* destination, size_t count);
// Copies count values; the two ranges may overlap either way.
void MoveLongs(const int32_t* source, int32_t* destination, size_t count);
