#include "model/CompoundFragment.h"

#include "RangeText.h"

#include <gtest/gtest.h>

namespace {

// A set of ranges given as text; released to the pool by the test's end.
TPooledFragment Set(const std::string& text)
{
    TPooledFragment set(NewFragment());
    SetRanges(*set, text);
    return set;
}

} // namespace

TEST(FragmentPool, ReusesLastReleasedFirstAndHandsItOutCleared)
{
    TCompoundFragment* first = NewFragment();
    TCompoundFragment* second = NewFragment();
    SetRanges(*second, "0:1-0:4 2:0-3:0 5:5-5:9");
    second->Block = true;
    const int32_t pooled = FragmentPoolCount();
    ReleaseFragment(first);
    ReleaseFragment(second);
    EXPECT_EQ(FragmentPoolCount(), pooled + 2);

    TCompoundFragment* again = NewFragment();
    EXPECT_EQ(again, second);
    EXPECT_EQ(FragmentText(*again), "0:0-0:0");
    EXPECT_FALSE(again->Block);
    EXPECT_EQ(NewFragment(), first);
    EXPECT_EQ(FragmentPoolCount(), pooled);

    ReleaseFragment(again);
    {
        TPooledFragment held(first);
    }
    EXPECT_EQ(FragmentPoolCount(), pooled + 2);
    EXPECT_EQ(NewFragment(), first);
    ReleaseFragment(first);
}

TEST(CompoundFragment, NewSetIsTheCaretAtTheStart)
{
    TCompoundFragment set;
    EXPECT_EQ(set.Count(), 1);
    EXPECT_EQ(set.Size(), 32);
    EXPECT_EQ(FragmentText(set), "0:0-0:0");
    EXPECT_EQ(&set.Last(), &set.Item(0));
    EXPECT_TRUE(IsCaretOnly(set));
}

TEST(CompoundFragment, InsertAndDeleteStayInsideTheSet)
{
    // Not from the pool: the test needs a block that is full after four ranges.
    auto owned = std::make_unique<TCompoundFragment>();
    TCompoundFragment* set = owned.get();
    SetRanges(*set, "1:0-1:1");
    set->Insert(0, ParseRange("0:0-0:1"));
    set->Insert(set->Count(), ParseRange("3:0-3:1"));
    set->Insert(2, ParseRange("2:0-2:1"));
    EXPECT_EQ(FragmentText(*set), "0:0-0:1 1:0-1:1 2:0-2:1 3:0-3:1");
    EXPECT_EQ(RangeText(set->Last()), "3:0-3:1");

    // A full block must grow while the inserted range is read from it.
    ASSERT_EQ(set->Size(), set->Capacity());
    set->Insert(0, set->Last());
    EXPECT_EQ(FragmentText(*set), "3:0-3:1 0:0-0:1 1:0-1:1 2:0-2:1 3:0-3:1");

    set->Insert(99, ParseRange("9:0-9:1"));
    set->Insert(-4, ParseRange("8:0-8:1"));
    EXPECT_EQ(FragmentText(*set), "8:0-8:1 3:0-3:1 0:0-0:1 1:0-1:1 2:0-2:1 3:0-3:1 9:0-9:1");

    set->Delete(7);
    set->Delete(-1);
    EXPECT_EQ(set->Count(), 7);
    set->Delete(6);
    set->Delete(0);
    set->Delete(0);
    EXPECT_EQ(FragmentText(*set), "0:0-0:1 1:0-1:1 2:0-2:1 3:0-3:1");

    auto single = Set("4:2-4:7");
    single->Delete(0);
    EXPECT_EQ(FragmentText(*single), "0:0-0:0");
}

TEST(CompoundFragment, SetCountZeroesNewRangesAndKeepsOne)
{
    auto set = Set("1:2-3:4");
    set->SetCount(3);
    EXPECT_EQ(FragmentText(*set), "1:2-3:4 0:0-0:0 0:0-0:0");
    set->SetCount(0);
    EXPECT_EQ(FragmentText(*set), "1:2-3:4");
}

TEST(CompoundFragment, AssignCopiesTheBlockFlagAndCopyRangesDoesNot)
{
    auto block = Set("0:1-0:4 1:1-1:4");
    block->Block = true;

    auto assigned = Set("5:0-5:1");
    assigned->Assign(*block);
    EXPECT_EQ(FragmentText(*assigned), "0:1-0:4 1:1-1:4");
    EXPECT_TRUE(assigned->Block);

    auto copied = Set("5:0-5:1");
    copied->CopyRanges(*block);
    EXPECT_TRUE(copied->Equals(*block));
    EXPECT_FALSE(copied->Block);

    // Through the buffer's interface too.
    TMemory& asBuffer = *copied;
    asBuffer.Assign(*block);
    EXPECT_TRUE(copied->Block);

    TMemory bytes;
    bytes.Append(&block->Item(1), sizeof(TTextRange));
    bytes.AppendWord(7); // an incomplete range
    copied->Assign(bytes);
    EXPECT_EQ(FragmentText(*copied), "1:1-1:4");
    bytes.Clear();
    copied->Assign(bytes);
    EXPECT_EQ(FragmentText(*copied), "0:0-0:0");
}

TEST(CompoundFragment, EqualsComparesParagraphsAndOffsetsOnly)
{
    auto a = Set("0:1-0:4 1:1-1:4");
    auto b = Set("0:1-0:4 1:1-1:4");
    b->Item(1).End.Page = 3;
    b->Block = true;
    EXPECT_TRUE(a->Equals(*b));
    EXPECT_FALSE(a->Equals(*Set("0:1-0:4")));
    EXPECT_FALSE(a->Equals(*Set("1:1-1:4 0:1-0:4")));
}

TEST(CompoundFragment, CaretOnlyIsOneEmptyRange)
{
    EXPECT_TRUE(IsCaretOnly(*Set("3:4-3:4")));
    EXPECT_FALSE(IsCaretOnly(*Set("3:4-3:4 5:0-5:0")));
    EXPECT_FALSE(IsCaretOnly(*Set("3:4-3:5")));
}

TEST(CompoundFragment, Queries)
{
    auto set = Set("0:2-0:8 1:0-2:3 4:0-4:0");
    TTextRange bounds;
    FragmentBounds(*set, bounds);
    EXPECT_EQ(RangeText(bounds), "0:2-4:0");

    EXPECT_TRUE(FragmentContainsPosition(Pos(1, 50), *set));
    EXPECT_FALSE(FragmentContainsPosition(Pos(2, 3), *set));
    EXPECT_TRUE(FragmentContainsPositionInclusive(Pos(2, 3), *set));
    EXPECT_FALSE(FragmentContainsPosition(Pos(4, 0), *set));
    EXPECT_TRUE(FragmentContainsPositionInclusive(Pos(4, 0), *set));
    EXPECT_FALSE(FragmentContainsPositionInclusive(Pos(3, 0), *set));

    auto nested = Set("0:0-5:0 1:0-2:0 3:0-3:9");
    EXPECT_EQ(nested->IndexOfContainingRange(ParseRange("1:2-1:5")), 1); // the last that holds it
    EXPECT_EQ(nested->IndexOfContainingRange(ParseRange("3:0-3:9")), 2);
    EXPECT_EQ(nested->IndexOfContainingRange(ParseRange("4:0-6:0")), -1);

    EXPECT_TRUE(set->ContainsFragment(*Set("0:2-0:3 1:5-2:3")));
    EXPECT_FALSE(set->ContainsFragment(*Set("0:2-0:3 0:7-1:1")));
}

TEST(CompoundFragment, Normalize)
{
    struct Case
    {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        { "0:5-0:9 0:9-0:12", "0:5-0:12" },                         // touching ranges merge
        { "0:3-0:3 0:5-0:9", "0:5-0:9" },                           // empty range dropped
        { "0:3-0:3", "0:3-0:3" },                                   // ... unless it is the only one
        { "2:3-2:3 0:7-0:7", "0:7-0:7" },                           // only empties: the first stays
        { "2:0-2:5 0:4-1:0 0:0-0:2", "0:0-0:2 0:4-1:0 2:0-2:5" },   // sorted
        { "0:0-0:9 0:2-0:4 0:3-0:12 1:0-1:1", "0:0-0:12 1:0-1:1" }, // nested and overlapping
        { "0:4-0:4 0:4-0:8", "0:4-0:8" },                           // a caret at a start joins it
        { "0:8-0:8 0:4-0:8", "0:4-0:8" },                           // ... and at an end
    };
    for (const Case& c : cases) {
        auto set = Set(c.before);
        set->Normalize();
        EXPECT_EQ(FragmentText(*set), c.after) << c.before;
    }

    auto set = Set("2:0-2:5 0:4-1:0");
    EXPECT_GT(set->CompareItems(0, 1), 0);
    set->SwapItems(0, 1);
    EXPECT_EQ(FragmentText(*set), "0:4-1:0 2:0-2:5");
    EXPECT_EQ(set->CompareItems(1, 1), 0);
}

TEST(CompoundFragment, Subtract)
{
    struct Case
    {
        const char* set;
        const char* minus;
        const char* result;
    };
    const Case cases[] = {
        { "0:0-0:10", "0:3-0:5", "0:0-0:3 0:5-0:10" },
        { "0:0-0:10", "0:0-0:20", "0:10-0:10" }, // all covered: caret at the old end
        { "0:0-0:10", "0:6-1:0", "0:0-0:6" },    // the tail
        { "0:5-0:10", "0:0-0:7", "0:7-0:10" },   // the head
        { "0:0-0:10", "0:10-0:12", "0:0-0:10" }, // touching only
        { "0:0-0:10 1:0-1:10", "0:2-0:3 0:5-1:5", "0:0-0:2 0:3-0:5 1:5-1:10" },
        { "0:0-0:10", "0:1-0:2 0:4-0:5 0:7-0:8", "0:0-0:1 0:2-0:4 0:5-0:7 0:8-0:10" },
    };
    for (const Case& c : cases) {
        auto set = Set(c.set);
        set->Subtract(*Set(c.minus));
        EXPECT_EQ(FragmentText(*set), c.result) << c.set << " minus " << c.minus;
    }

    auto self = Set("0:0-0:4 1:0-1:4");
    self->Subtract(*self);
    EXPECT_TRUE(IsCaretOnly(*self));
}

TEST(CompoundFragment, AdjustForEdit)
{
    struct Case
    {
        const char* before;
        const char* after;
    };
    // At (2, 4), 3 positions replaced by 1.
    const Case cases[] = {
        { "2:4-2:6", "2:4-2:4" },                 // an end inside the replaced part
        { "2:5-2:10", "2:4-2:8" },                // a start inside, an end after it
        { "2:7-2:10", "2:5-2:8" },                // at the replaced part's end: shifted
        { "1:6-2:4 3:0-3:9", "1:6-2:4 3:0-3:9" }, // at the edit and on other paragraphs
        { "2:5-2:5 2:9-2:12", "2:7-2:10" },       // normalised afterwards
    };
    for (const Case& c : cases) {
        auto set = Set(c.before);
        set->AdjustForEdit(Pos(2, 4), 3, 1);
        EXPECT_EQ(FragmentText(*set), c.after) << c.before;
    }

    // Growing text keeps an end inside the old part where it was.
    auto grown = Set("2:5-2:6");
    grown->AdjustForEdit(Pos(2, 4), 2, 5);
    EXPECT_EQ(FragmentText(*grown), "2:5-2:9");

    auto unchanged = Set("2:3-2:3 2:6-2:9");
    unchanged->AdjustForEdit(Pos(2, 4), 2, 2);
    EXPECT_EQ(FragmentText(*unchanged), "2:3-2:3 2:6-2:9");

    // The position may be one of the set's own.
    auto own = Set("2:4-2:9");
    own->AdjustForEdit(own->Item(0).Start, 1, 3);
    EXPECT_EQ(FragmentText(*own), "2:4-2:11");
}

TEST(CompoundFragment, AdjustForReplace)
{
    struct Case
    {
        const char* before;
        const char* after;
    };
    // [(1,2), (3,5)) replaced by text that now spans [(1,2), (1,7)).
    const Case cases[] = {
        { "3:9-4:1", "1:11-2:1" }, // after the removed text
        { "0:0-1:2", "0:0-1:7" },  // an end at the insertion point takes in the new text
        { "1:2-1:2", "1:2-1:7" },  // ... even for a caret: nothing normalises
        { "2:0-5:0", "1:2-3:0" },  // a start inside the removed text
        { "1:3-3:0", "1:2-1:7" },  // wholly inside: becomes the new text
        { "0:0-0:4 1:0-1:1", "0:0-0:4 1:0-1:1" }, // before: unmoved
    };
    const TTextRange removed = ParseRange("1:2-3:5");
    const TTextRange inserted = ParseRange("1:2-1:7");
    for (const Case& c : cases) {
        auto set = Set(c.before);
        set->AdjustForReplace(removed, inserted);
        EXPECT_EQ(FragmentText(*set), c.after) << c.before;
    }

    // Paragraphs inserted: later paragraphs move down.
    auto set = Set("1:2-1:5 2:0-2:1");
    set->AdjustForReplace(ParseRange("1:2-1:2"), ParseRange("1:2-3:1"));
    EXPECT_EQ(FragmentText(*set), "1:2-3:4 4:0-4:1");

    auto same = Set("1:3-1:4");
    same->AdjustForReplace(removed, removed);
    EXPECT_EQ(FragmentText(*same), "1:3-1:4");
}

// One position through one edit, as the pieces of a found text follow each step of its
// replacement: inside the removed text it collapses, later ones shift by both extents.
TEST(CompoundFragment, FollowReplaceMovesOnePosition)
{
    struct Case
    {
        const char* Name;
        const char* Removed;
        const char* Inserted;
        TTextPosition Before;
        TInsertionSide Side;
        TTextPosition After;
    };
    constexpr auto B = TInsertionSide::Before;
    constexpr auto A = TInsertionSide::After;
    const Case cases[] = {
        { "before the edit", "1:2-3:5", "1:2-1:7", Pos(1, 1), A, Pos(1, 1) },
        { "an earlier paragraph", "1:2-3:5", "1:2-1:7", Pos(0, 9), A, Pos(0, 9) },
        { "inside the removed text", "1:2-3:5", "1:2-1:7", Pos(2, 4), A, Pos(1, 7) },
        { "inside, kept before", "1:2-3:5", "1:2-1:7", Pos(2, 4), B, Pos(1, 2) },
        { "at the removed end", "1:2-3:5", "1:2-1:7", Pos(3, 5), A, Pos(1, 7) },
        { "same paragraph as the removed end", "1:2-3:5", "1:2-1:7", Pos(3, 9), A, Pos(1, 11) },
        { "a later paragraph", "1:2-3:5", "1:2-1:7", Pos(6, 3), A, Pos(4, 3) },
        { "at a pure insertion", "1:2-1:2", "1:2-1:5", Pos(1, 2), A, Pos(1, 5) },
        { "at a pure insertion, kept before", "1:2-1:2", "1:2-1:5", Pos(1, 2), B, Pos(1, 2) },
        { "after an inserted paragraph break", "1:2-1:2", "1:2-2:0", Pos(1, 6), A, Pos(2, 4) },
        { "a later paragraph, breaks inserted", "1:2-1:2", "1:2-3:1", Pos(4, 0), A, Pos(6, 0) },
        { "after a pure deletion", "0:3-0:8", "0:3-0:3", Pos(0, 10), A, Pos(0, 5) },
        { "after a deleted paragraph break", "0:3-1:0", "0:3-0:3", Pos(1, 4), A, Pos(0, 7) },
        { "same extents replaced", "0:3-0:5", "0:3-0:5", Pos(0, 9), A, Pos(0, 9) },
    };
    for (const Case& c : cases) {
        TTextPosition position = c.Before;
        FollowReplace(position, ParseRange(c.Removed), ParseRange(c.Inserted), c.Side);
        EXPECT_EQ(RangeText({ position, position }), RangeText({ c.After, c.After })) << c.Name;
    }
}
