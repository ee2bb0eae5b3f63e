#pragma once

#include <cstdint>

// A point in whatever unit its user works in (pixels, twips, layout units).
struct TPoint
{
    int32_t X { 0 };
    int32_t Y { 0 };

    friend bool operator==(const TPoint&, const TPoint&) = default;
};
