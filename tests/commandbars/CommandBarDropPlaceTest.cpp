#include "commandbars/CommandBarDropPlace.h"

#include "commandbars/ToolbarSettings.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

// Buttons 30 pixels square, 2 pixels apart: A, B with an 11-pixel drop-down part, C on
// the first row, D on the second.
constexpr int32_t Size = 30;
constexpr int32_t Gap = 2;

const std::vector<TDropControl> Controls {
    { { 2, 2, 32, 32 }, 0, false },   // A
    { { 34, 2, 64, 32 }, 1, true },   // B, its drop-down part to 75
    { { 77, 2, 107, 32 }, 2, false }, // C
    { { 2, 34, 32, 64 }, 3, false },  // D
};

TDropBarGeometry Bar()
{
    return { 300, 66, 2, Size, Gap, 11, 4, std::nullopt };
}

TEST(CommandBarDropPlace, PlaceForAPoint)
{
    struct Case
    {
        TPixelPoint point;
        int32_t listIndex;
        TPixelPoint mark;
    };
    const Case cases[] = {
        { { 5, 10 }, 0, { 1, 2 } },     // left half of A: before A
        { { 25, 10 }, 1, { 33, 2 } },   // right half of A: after A, that is before B
        { { 70, 10 }, 2, { 76, 2 } },   // on B's drop-down part: after B
        { { 200, 10 }, 3, { 108, 2 } }, // right of C: after C (the next control is D)
        { { 0, 0 }, 0, { 1, 2 } },      // in the gap before A
        { { 5, 40 }, 3, { 1, 34 } },    // second row: only its controls count
        { { 200, 40 }, 4, { 33, 34 } }, // after the last control: the end
    };
    for (const Case& c : cases) {
        const auto place = FindDropPlace(c.point, Controls, Bar());
        ASSERT_TRUE(place) << c.point.X << "," << c.point.Y;
        EXPECT_EQ(*place, (TDropPlace { c.listIndex, c.mark })) << c.point.X << "," << c.point.Y;
    }
}

TEST(CommandBarDropPlace, OutsideTheBarAnEmptyRowAndTheOverflow)
{
    for (const TPixelPoint outside : { TPixelPoint { 300, 10 }, TPixelPoint { 5, 66 },
                                       TPixelPoint { -1, 10 }, TPixelPoint { 5, -1 } })
        EXPECT_FALSE(FindDropPlace(outside, Controls, Bar())) << outside.X << "," << outside.Y;

    // A third row without controls: the end, marked at the row's start.
    TDropBarGeometry threeRows = Bar();
    threeRows.Height = 98;
    threeRows.RowCount = 3;
    EXPECT_EQ(FindDropPlace({ 100, 80 }, Controls, threeRows), (TDropPlace { 4, { 2, 66 } }));
    // No rows laid out yet still means one row.
    TDropBarGeometry noRows = Bar();
    noRows.RowCount = 0;
    EXPECT_EQ(FindDropPlace({ 5, 50 }, Controls, noRows)->ListIndex, 0);

    // The end of a bar whose overflow bar holds controls is before the first of them.
    TDropBarGeometry overflowing = Bar();
    overflowing.ListLength = 9;
    overflowing.OverflowFirstIndex = 4;
    EXPECT_EQ(FindDropPlace({ 200, 40 }, Controls, overflowing)->ListIndex, 4);
}

TEST(CommandBarDropPlace, OnlyAChangeOfOrderIsAccepted)
{
    const int32_t source = 1;
    EXPECT_FALSE(IsDropAccepted(false, 1, source)); // before itself
    EXPECT_FALSE(IsDropAccepted(false, 2, source)); // one place right of itself
    EXPECT_TRUE(IsDropAccepted(false, 0, source));
    EXPECT_TRUE(IsDropAccepted(false, 3, source));
    EXPECT_TRUE(IsDropAccepted(true, 2, source)); // from the dialog's list: always

    // Dragging B one place right of itself: the place found is not accepted.
    const auto place = FindDropPlace({ 25 + 34, 10 }, Controls, Bar());
    ASSERT_TRUE(place);
    EXPECT_FALSE(IsDropAccepted(false, place->ListIndex, source));
}

TEST(CommandBarDropPlace, MovingAnEntry)
{
    struct Case
    {
        int32_t from;
        int32_t place;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        { 1, 3, { 10, 30, 20, 40 } }, { 1, 0, { 20, 10, 30, 40 } }, { 1, 4, { 10, 30, 40, 20 } },
        { 3, 0, { 40, 10, 20, 30 } }, { 1, 2, { 10, 20, 30, 40 } }, // no change of order
        { 4, 0, { 10, 20, 30, 40 } },                               // no such entry
    };
    for (const Case& c : cases) {
        std::vector<int32_t> list { 10, 20, 30, 40 };
        const bool changed = MoveCommand(list, c.from, c.place);
        const std::vector<int32_t> original { 10, 20, 30, 40 };
        EXPECT_EQ(changed, list != original);
        EXPECT_EQ(list, c.expected) << c.from << " to " << c.place;
    }
    std::vector<int32_t> list { 10, 20 };
    InsertCommandAt(list, 99, 50);
    InsertCommandAt(list, 0, 5);
    EXPECT_EQ(list, (std::vector<int32_t> { 5, 10, 20, 50 }));
}

TEST(CommandBarDropPlace, ADragOffTheToolbarRemovesItsButtonEscDoesNot)
{
    struct Case
    {
        TDragEnd end;
        bool onPalette;
        bool overSourceBars;
        bool removes;
    };
    const Case cases[] = {
        { TDragEnd::OnNothing, false, false, true },  // released over the document
        { TDragEnd::Cancelled, false, false, false }, // Esc
        { TDragEnd::OnNothing, false, true, false },  // still over its own bar
        { TDragEnd::OnNothing, true, false, false },  // from the dialog's list
        { TDragEnd::Dropped, false, false, false },
    };
    for (const Case& c : cases) {
        TToolbarSettings settings;
        settings.CommandLists[tbEdit] = std::vector<int32_t> { 10, 20, 30 };
        if (DragRemovesSource(c.end, c.onPalette, c.overSourceBars))
            RemoveToolbarCommand(settings, tbEdit, 1);
        const std::vector<int32_t> expected =
            c.removes ? std::vector<int32_t> { 10, 30 } : std::vector<int32_t> { 10, 20, 30 };
        EXPECT_EQ(*settings.CommandLists[tbEdit], expected) << static_cast<int>(c.end);
        EXPECT_EQ(settings.Customized, c.removes) << static_cast<int>(c.end);
    }
}

TEST(CommandBarDropPlace, ADropFromTheListStoresTheListAndAtLeastTheMinimumLength)
{
    TToolbarSettings settings;
    std::vector<int32_t> expected = settings.ToolbarButtons(tbFont);
    expected.push_back(777);
    EXPECT_TRUE(DropCommandOnToolbar(settings, tbFont, 1000, 777, 60, 100));
    ASSERT_TRUE(settings.CommandLists[tbFont]);
    EXPECT_EQ(*settings.CommandLists[tbFont], expected);
    EXPECT_EQ(settings.BarLengths[tbFont], 100);
    EXPECT_TRUE(settings.Customized);

    // A length at or above the minimum stays.
    settings.BarLengths[tbFont] = 150;
    DropCommandOnToolbar(settings, tbFont, 0, 778, 60, 100);
    EXPECT_EQ(settings.BarLengths[tbFont], 150);
    EXPECT_EQ(settings.CommandLists[tbFont]->front(), 778);
    TToolbarSettings wide;
    DropCommandOnToolbar(wide, tbFont, 0, 778, 120, 100);
    EXPECT_EQ(wide.BarLengths[tbFont], 0);

    // A move that changes nothing leaves the settings uncustomized.
    TToolbarSettings unchanged;
    unchanged.CommandLists[tbFont] = std::vector<int32_t> { 1, 2 };
    EXPECT_FALSE(MoveToolbarCommand(unchanged, tbFont, 0, 1));
    EXPECT_FALSE(unchanged.Customized);
    EXPECT_TRUE(MoveToolbarCommand(unchanged, tbFont, 0, 2));
    EXPECT_EQ(*unchanged.CommandLists[tbFont], (std::vector<int32_t> { 2, 1 }));
}

} // namespace
