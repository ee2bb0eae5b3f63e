/*
 * Checks that TRevealedFormatting gets a pooled range fragment for each Add and gives every
 * fragment back on Clear and on destruction.
 */
#include "model/RevealedFormatting.h"

#include <gtest/gtest.h>

namespace {

TEST(RevealedFormatting, GivesItsRangesBackToThePoolWhenClearedOrFreed)
{
    const int32_t pooled = FragmentPoolCount();
    {
        TRevealedFormatting table;
        table.Add(22, 1033).SetRange(0, 0, 0, 4);
        table.Add(9, 9);
        ASSERT_EQ(table.Count(), 2);
        EXPECT_EQ(table.Ranges[0]->Item(0).End.Offset, 4);
        table.Clear();
        EXPECT_EQ(table.Count(), 0);
        EXPECT_TRUE(table.Values.empty());
        // Both fragments are returned, so the pool ends with its earlier count, or with 2 if fewer
        // were waiting and new ones had to be made.
        EXPECT_EQ(FragmentPoolCount(), std::max(pooled, 2));
        table.Add(1, 720);
    }
    EXPECT_EQ(FragmentPoolCount(), std::max(pooled, 2));
}

} // namespace
