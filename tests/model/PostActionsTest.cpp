/*
 * TPostActions holds the work left after an edit: where relayout starts, a page mark, a repaint
 * range, a selection and an anchor x. Reset returns every field to its empty value. The selection
 * is a fragment taken from the fragment pool on construction and returned to it on destruction.
 */
#include "model/PostActions.h"

#include "RangeText.h"

#include <gtest/gtest.h>

TEST(PostActions, ResetLeavesNothingPending)
{
    TPostActions actions;
    EXPECT_EQ(actions.RelayoutFrom, NoParagraph);
    EXPECT_FALSE(actions.HasPageMark());
    EXPECT_TRUE(IsCaretOnly(*actions.Selection));

    actions.RelayoutFrom = 4;
    actions.PageMark = 2;
    actions.RepaintRange = ParseRange("1:0-2:0");
    SetRanges(*actions.Selection, "1:0-1:3 2:0-2:1");
    actions.Selection->Block = true;
    actions.AnchorX = 120;
    actions.Reset();

    EXPECT_EQ(actions.RelayoutFrom, NoParagraph);
    EXPECT_EQ(actions.PageMark, TPostActions::NoPage);
    EXPECT_TRUE(RangesEqual(actions.RepaintRange, EmptyRange));
    EXPECT_EQ(FragmentText(*actions.Selection), "0:0-0:0");
    EXPECT_FALSE(actions.Selection->Block);
    EXPECT_EQ(actions.AnchorX, NoAnchor);
}

TEST(PostActions, SelectionComesFromThePoolAndGoesBack)
{
    // Releasing a fragment first ensures the pool is not empty, so construction visibly takes one
    // from it.
    ReleaseFragment(NewFragment()); // at least one waiting
    const int32_t pooled = FragmentPoolCount();
    TCompoundFragment* selection = nullptr;
    {
        TPostActions actions;
        selection = actions.Selection.get();
        EXPECT_EQ(FragmentPoolCount(), pooled - 1);
    }
    EXPECT_EQ(FragmentPoolCount(), pooled);
    TCompoundFragment* again = NewFragment();
    // The fragment just returned is the next one handed out.
    EXPECT_EQ(again, selection);
    ReleaseFragment(again);
}
