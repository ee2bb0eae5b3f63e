/*
 * Checks the packing helpers: two 16-bit halves into a 32-bit long with the low half first, three
 * colour bytes with red in the lowest byte, and points whose x and y are the signed low and high
 * halves of a long, so a round trip through both directions gives back the same bits.
 */
#include "foundation/PackedValues.h"

#include <gtest/gtest.h>

TEST(PackedValues, MakeLongPutsLowHalfFirst)
{
    EXPECT_EQ(MakeLong(0x5678, 0x1234), 0x12345678);
    // Both halves all ones give every bit set, which reads as -1 in the signed 32-bit result.
    EXPECT_EQ(MakeLong(0xFFFF, 0xFFFF), -1);
}

TEST(PackedValues, ColourComponents)
{
    const uint32_t colour = MakeRGB(0x11, 0x22, 0x33);
    // Red lands in bits 0-7 and blue in bits 16-23, so 0x11, 0x22, 0x33 pack to 0x332211.
    EXPECT_EQ(colour, 0x332211u);
    EXPECT_EQ(GetRValue(colour), 0x11);
    EXPECT_EQ(GetGValue(colour), 0x22);
    EXPECT_EQ(GetBValue(colour), 0x33);
    // The special colours keep their flag byte out of the components.
    EXPECT_EQ(GetBValue(0xFF000000u), 0);
}

TEST(PackedValues, PointHalvesAreSigned16Bit)
{
    struct Case
    {
        uint32_t packed;
        TPoint point;
    };
    // Each case is checked in both directions; 0x80007FFF shows the high half turning negative
    // (-32768) while the low half 0x7FFF stays positive.
    const Case cases[] = {
        { 0xFFFF0001u, { 1, -1 } },
        { 0x0001FFFFu, { -1, 1 } },
        { 0x80007FFFu, { 32767, -32768 } },
        { 0x00000000u, { 0, 0 } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LongToPoint(static_cast<int32_t>(c.packed)), c.point) << std::hex << c.packed;
        EXPECT_EQ(static_cast<uint32_t>(PointToLong(c.point)), c.packed) << std::hex << c.packed;
    }
    // Coordinates beyond 16 bits keep their low half only.
    EXPECT_EQ(PointToLong({ 0x12345, -0x10001 }), MakeLong(0x2345, 0xFFFF));
}
