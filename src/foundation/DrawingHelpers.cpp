#include "foundation/DrawingHelpers.h"

#include "foundation/MulDiv.h"

#include <algorithm>

namespace {

int32_t Channel(int32_t color, int shift)
{
    return (color >> shift) & 0xFF;
}

// One channel from the background's channel a and the inverted colour channel v.
// surplus collects what light backgrounds could not give up; the second pass takes it
// from the channels that still have some to spare.
int32_t ContrastChannel(int32_t a, int32_t v, bool dark, bool secondPass, int32_t& surplus)
{
    if (dark && a + v <= 255) {
        // A nearly black channel gets more of the colour, or the text stays too dim.
        return a >= 32 ? a + v : std::min(255, a + MulDiv(v, 250, 100));
    }
    if (a >= v) {
        int32_t result = a - v;
        if (secondPass && surplus > 0 && result != 0) {
            const int32_t taken = std::min(result, surplus);
            result -= taken;
            surplus -= taken;
        }
        return result;
    }
    if (a > 128) {
        surplus += v - a;
        return 0;
    }
    const int32_t result = std::min(255, a + v);
    surplus += a + v - result;
    return result;
}

} // namespace

int32_t ContrastColor(int32_t color, int32_t background)
{
    const bool dark =
        Channel(background, 0) + Channel(background, 8) + Channel(background, 16) < 384;
    int32_t surplus = 0;
    int32_t result = 0;
    for (const bool secondPass : { false, true }) {
        result = 0;
        // Blue, green, red: in the second pass the surplus comes off blue first.
        for (const int shift : { 16, 8, 0 }) {
            const int32_t v = 255 - Channel(color, shift);
            result |= ContrastChannel(Channel(background, shift), v, dark, secondPass, surplus)
                      << shift;
        }
        if (surplus < 1)
            break;
    }
    return result;
}
