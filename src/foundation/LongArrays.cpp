/*
 * Fills and moves arrays of 32-bit format values: FillUnset writes NotSet into each slot, and
 * MoveLongs copies possibly overlapping ranges through memmove.
 */
#include "foundation/LongArrays.h"

#include <algorithm>
#include <cstring>

void FillLongs(int32_t* destination, size_t count, int32_t value)
{
    std::fill_n(destination, count, value);
}

void FillUnset(int32_t* destination, size_t count)
{
    FillLongs(destination, count, NotSet);
}

void MoveLongs(const int32_t* source, int32_t* destination, size_t count)
{
    if (count > 0)
        std::memmove(destination, source, count * sizeof(int32_t));
}
