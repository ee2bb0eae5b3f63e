#include "imaging/ColorReduction.h"

#include <initializer_list>

namespace {

// Tenths of the way to white that lightened pictures and colours move.
constexpr int32_t LighteningAmount = 7;

} // namespace

int32_t LightenColor(int32_t color)
{
    const auto value = static_cast<uint32_t>(color);
    uint32_t result = 0;
    for (const int shift : { 0, 8, 16 }) {
        const uint32_t c = value >> shift & 0xFF;
        result |= (c + LighteningAmount * (255 - c) / 10) << shift;
    }
    return static_cast<int32_t>(result);
}
