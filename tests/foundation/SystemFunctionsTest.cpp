/*
 * Tests small helpers: version text weighed into one number, filling and overlapping moves of
 * 32-bit arrays, rounded percentages, and physical memory capped at INT32_MAX.
 */
#include "foundation/LongArrays.h"
#include "foundation/MulDiv.h"
#include "foundation/PhysicalMemory.h"
#include "foundation/Versions.h"
#include "platform/SystemMemory.h"

#include <array>

#include <gtest/gtest.h>

namespace {

TEST(VersionTextToNumber, WeighsThePartsAndSaturates)
{
    // The parts weigh 10,000,000, 100,000, 1,000 and 1; a part that does not start with a digit
    // counts as 0, parts after the fourth are added at weight 1, and any overflow gives INT32_MAX
    // ("215" would be 2,150,000,000).
    const struct
    {
        const char* Text;
        int32_t Number;
    } cases[] = {
        { "1.4.2.1", 10'402'001 }, // the version the program writes as "LastRunVer"
        { "3", 30'000'000 },
        { "3.x", 30'000'000 },
        { "3.0.2", 30'002'000 },
        { "1.2.3.4.5.6", 10'203'015 },
        { "", 0 },
        { "x.1", 100'000 },
        { "1..5", 10'005'000 },
        { "-1.2", 200'000 },
        { "214.7", 2'140'700'000 },
        { "215", INT32_MAX },
        { "999999999999.9.9.9", INT32_MAX },
        { "0.0.0.99999999999999999999", INT32_MAX },
        { "1.99999.999.999", INT32_MAX },
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionTextToNumber(c.Text), c.Number) << c.Text;
}

TEST(LongArrays, FillAndMoveEvenOverlapping)
{
    std::array<int32_t, 8> values {};
    FillLongs(values.data() + 1, 3, -7);
    EXPECT_EQ(values, (std::array<int32_t, 8> { 0, -7, -7, -7, 0, 0, 0, 0 }));
    FillUnset(values.data() + 5, 2);
    EXPECT_EQ(values[5], INT32_MIN);
    EXPECT_EQ(values[7], 0);

    std::array<int32_t, 6> up { 1, 2, 3, 4, 5, 6 };
    // Overlapping moves act as if copied through a temporary: moving the first four up by two
    // gives 1 2 1 2 3 4.
    MoveLongs(up.data(), up.data() + 2, 4);
    EXPECT_EQ(up, (std::array<int32_t, 6> { 1, 2, 1, 2, 3, 4 }));
    std::array<int32_t, 6> down { 1, 2, 3, 4, 5, 6 };
    MoveLongs(down.data() + 2, down.data(), 4);
    EXPECT_EQ(down, (std::array<int32_t, 6> { 3, 4, 5, 6, 5, 6 }));
    // A zero count must not touch memory, even through null pointers.
    MoveLongs(nullptr, nullptr, 0);
}

TEST(PercentOf, RoundsToTheNearest)
{
    // 7 percent of 50 is 3.5, which rounds away from zero to 4, and -3.5 to -4; 3.3 rounds down to
    // 3.
    EXPECT_EQ(PercentOf(7, 50), 4);
    EXPECT_EQ(PercentOf(-7, 50), -4);
    EXPECT_EQ(PercentOf(1000, 3), 30);
    EXPECT_EQ(PercentOf(33, 10), 3);
}

TEST(PhysicalMemory, TwoGigabytesOrMoreGiveTheLargestPositiveNumber)
{
    const int64_t bytes = PhysicalMemoryBytes();
    EXPECT_EQ(GetTotalPhysicalMemory(), bytes >= INT32_MAX ? INT32_MAX : bytes);
}

} // namespace
