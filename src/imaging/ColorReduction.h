#pragma once

#include <cstdint>

// Colour helpers of the picture code that painting shares. Colour references are
// 0x00BBGGRR.

// The colour moved towards white by the current lightening amount (tenths of the way;
// 7 normally): each channel c becomes c + amount * (255 - c) / 10.
int32_t LightenColor(int32_t color);
