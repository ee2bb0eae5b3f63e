#include "foundation/DrawingHelpers.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

TEST(ContrastColor, KeepsColoursOnWhiteAndAdaptsThemElsewhere)
{
    const struct
    {
        int32_t Color;
        int32_t Background;
        int32_t Result;
    } cases[] = {
        { 0x000000, 0xFFFFFF, 0x000000 }, // on white a colour stays as it is
        { 0x3000FF, 0xFFFFFF, 0x3000FF },
        { 0x000000, 0x000000, 0xFFFFFF }, // black on black turns white
        { 0x808080, 0x404040, 0xBFBFBF }, // dark: the inverse added to the background
        { 0x808080, 0x101010, 0xFFFFFF }, // nearly black channels get 2.5 times as much
        // Light grey: blue and green cannot go below 0; what they lack comes off red
        // in a second pass.
        { 0x3000FF, 0xC8C8C8, 0x00004C },
        { 0x0000FF, 0xC8C8C8, 0x000000 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ContrastColor(c.Color, c.Background), c.Result)
            << std::hex << c.Color << " on " << c.Background;
    }
}

} // namespace
