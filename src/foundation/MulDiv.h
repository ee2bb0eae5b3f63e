#pragma once

#include <cstdint>

// a * b / c with a 64-bit intermediate, rounded half away from zero: the scaling that
// layout, pagination and painting use for every percentage and zoom. A zero divisor
// gives -1 instead of failing, and a result beyond 32 bits also gives -1.
constexpr int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return -1;
    const int64_t product = static_cast<int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const uint64_t magnitude =
        product < 0 ? static_cast<uint64_t>(-product) : static_cast<uint64_t>(product);
    const uint64_t divisor =
        c < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(c)) : static_cast<uint64_t>(c);
    const uint64_t quotient = (magnitude + divisor / 2) / divisor;
    if (quotient > static_cast<uint64_t>(INT32_MAX) + (negative ? 1 : 0))
        return -1;
    return negative ? static_cast<int32_t>(-static_cast<int64_t>(quotient))
                    : static_cast<int32_t>(quotient);
}

// A 64-bit result brought into 32 bits: values beyond the range stay at its ends.
constexpr int32_t ClampToInt32(int64_t value)
{
    return value < INT32_MIN   ? INT32_MIN
           : value > INT32_MAX ? INT32_MAX
                               : static_cast<int32_t>(value);
}

// n percent of a value, rounded to the nearest (MulDiv(n, percent, 100)).
constexpr int32_t PercentOf(int32_t value, int32_t percent)
{
    return MulDiv(value, percent, 100);
}
