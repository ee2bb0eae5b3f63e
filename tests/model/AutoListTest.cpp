/*
 * Checks a new TAutoList's defaults, which numbering types make a level numbered or a bullet, and
 * how a single-level list answers for every level from level zero.
 */
#include "model/AutoList.h"

#include <gtest/gtest.h>

namespace {

TEST(AutoList, NewListStartsAtOneWithUnsetFormats)
{
    const TAutoList list;
    for (const TListLevel& level : list.Levels) {
        EXPECT_EQ(level.StartNumber, 1);
        EXPECT_EQ(level.CharFormat, UnsetCharFormat());
        EXPECT_EQ(level.ParFormat, UnsetParFormat());
    }
}

TEST(AutoList, LevelKindsByNumberingType)
{
    // The boundaries tested: types 0 and 22 and 255 are numbered, 23 and 254 are bullets.
    const struct
    {
        int32_t Type;
        bool Numbered;
        bool Bullet;
    } cases[] = { { 0, true, false },
                  { 22, true, false },
                  { 23, false, true },
                  { 254, false, true },
                  { 255, true, false } };
    for (const auto& c : cases) {
        TAutoList list;
        list.Levels[4].NumberingType = c.Type;
        EXPECT_EQ(list.LevelIsNumbered(4), c.Numbered) << c.Type;
        EXPECT_EQ(list.LevelIsBullet(4), c.Bullet) << c.Type;
    }
}

TEST(AutoList, SingleLevelListServesEveryLevelFromLevelZero)
{
    TAutoList list;
    list.Levels[0].NumberingType = 23;
    EXPECT_FALSE(list.LevelIsBullet(5));
    // Without single level, an out-of-range level gives null; with it, level 9 gives level zero.
    EXPECT_EQ(list.Level(9), nullptr);
    EXPECT_EQ(list.Level(-1), nullptr);
    list.SingleLevel = 1;
    EXPECT_TRUE(list.LevelIsBullet(5));
    EXPECT_EQ(list.Level(9), &list.Levels[0]);
}

} // namespace
