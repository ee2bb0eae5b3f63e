/*
 * Tests the tabs dialog logic, which edits a working copy of a shared tab table. The tests open
 * that copy from TTabManager, add, move, delete and retype its stops, read the state of the
 * dialog's buttons and format positions for the list. Stops are packed values holding a position,
 * an alignment and a leader. The working table keeps them sorted by position, with Selected
 * indexing the current stop or holding -1. FindOrAddTable returns the existing index for an equal
 * table and -1 for an empty one, so an edited copy is shared only when it matches.
 */
#include "dialogs/TabsCore.h"

#include "foundation/Units.h"

#include <gtest/gtest.h>

namespace {

// Adds each packed stop with the Lifted limit and sets Selected as given, without checking it.
TTabsWorkingTable Working(std::initializer_list<uint32_t> stops, int32_t selected = 0)
{
    TTabsWorkingTable working;
    for (uint32_t stop : stops)
        working.Table.Add(stop, TTabStopLimit::Lifted);
    working.Selected = selected;
    return working;
}

// Reduces a table to its stop positions, in stored order.
std::vector<int32_t> Positions(const TTabTable& table)
{
    std::vector<int32_t> positions;
    for (uint32_t stop : table.Stops())
        positions.push_back(UnpackTabStop(stop).Position);
    return positions;
}

TEST(TabsCoreTest, OpeningCopiesTheSharedTableAndSelectsThePresetOrTheFirstStop)
{
    TTabManager tabs;
    TTabTable shared;
    shared.Add(PackTabStop(720, taLeft, tlNone));
    shared.Add(PackTabStop(1440, taRight, tlDots));
    shared.Add(PackTabStop(2880, taBar, tlNone));
    // The three-stop table is registered first; its index is what each case opens.
    const int32_t index = tabs.FindOrAddTable(shared);
    const struct
    {
        int32_t Preset;
        int32_t Selected;
    } cases[] { { SelectFirstTabStop, 0 }, { 2, 2 }, { 3, 0 }, { -5, 0 } };
    // A preset inside the three stops is kept, while SelectFirstTabStop, 3 (past the end) and -5
    // all select stop 0.
    for (const auto& c : cases) {
        const TTabsWorkingTable working = OpenTabsWorkingTable(tabs, index, c.Preset);
        EXPECT_EQ(working.Table, shared);
        EXPECT_EQ(working.Selected, c.Selected) << c.Preset;
    }
    // No table, or an index that names none: an empty table without selection.
    for (const int32_t none : { -1, 7 }) {
        const TTabsWorkingTable working = OpenTabsWorkingTable(tabs, none, 0);
        EXPECT_EQ(working.Table.Count(), 0);
        EXPECT_EQ(working.Selected, -1);
    }
}

TEST(TabsCoreTest, AddKeepsTheTableSortedAndOnlySelectsAnExistingPosition)
{
    TTabsWorkingTable working =
        Working({ PackTabStop(720, taLeft, tlNone), PackTabStop(2880, taDecimal, tlHyphens) });
    // A new position gets a left stop without leader, is inserted in order and becomes the
    // selection.
    ASSERT_TRUE(AddTabStop(working, 1440));
    EXPECT_EQ(Positions(working.Table), (std::vector<int32_t> { 720, 1440, 2880 }));
    EXPECT_EQ(working.Selected, 1);
    EXPECT_EQ(working.Table[1], PackTabStop(1440, taLeft, tlNone));

    const TTabTable before = working.Table;
    // Adding a position that exists succeeds but only selects that stop.
    ASSERT_TRUE(AddTabStop(working, 2880));
    EXPECT_EQ(working.Table, before) << "the decimal stop stays as it is";
    EXPECT_EQ(working.Selected, 2);
}

TEST(TabsCoreTest, PositionsBelowSixteenTwipsAreStoredAsFifteen)
{
    for (const int32_t entered : { 0, 1, 15 }) {
        TTabsWorkingTable working;
        // Entered positions 0, 1 and 15 are each stored as 15.
        ASSERT_TRUE(AddTabStop(working, entered));
        EXPECT_EQ(Positions(working.Table), std::vector<int32_t> { 15 }) << entered;
        // A second entry below 16 finds the stored 15 and adds nothing.
        ASSERT_TRUE(AddTabStop(working, 3));
        EXPECT_EQ(working.Table.Count(), 1);
    }
    TTabsWorkingTable working;
    ASSERT_TRUE(AddTabStop(working, 16));
    EXPECT_EQ(Positions(working.Table), std::vector<int32_t> { 16 });
    // EnteredTabStop applies the same floor, so 7 becomes 15.
    EXPECT_EQ(UnpackTabStop(EnteredTabStop(7)).Position, 15);
}

TEST(TabsCoreTest, TheFiftyFirstStopIsRefusedAndChangesNothing)
{
    TTabsWorkingTable working;
    // Fills the table with MaxTabStops stops at 100, 200 and so on.
    for (int32_t i = 1; i <= MaxTabStops; ++i)
        ASSERT_TRUE(AddTabStop(working, i * 100));
    ASSERT_TRUE(TabTableFull(working.Table));
    const TTabsWorkingTable before = working;
    // A further stop, even at the new position 50, is refused, and both the table and the
    // selection stay as they were.
    EXPECT_FALSE(AddTabStop(working, 50));
    EXPECT_EQ(working.Table, before.Table);
    EXPECT_EQ(working.Selected, before.Selected);
    EXPECT_EQ(TabLimitMessage(), "The Number of Tab Positions in a Tab Table cannot exceed 50.");
}

TEST(TabsCoreTest, ModifyMovesTheStopWithItsKindOrDropsItOntoAnother)
{
    TTabsWorkingTable working =
        Working({ PackTabStop(720, taCenter, tlDots), PackTabStop(1440, taRight, tlNone),
                  PackTabStop(2880, taLeft, tlUnderline) });
    ModifyTabStop(working, 2000); // the centre stop moves past the right one
    EXPECT_EQ(Positions(working.Table), (std::vector<int32_t> { 1440, 2000, 2880 }));
    // The selection follows the moved stop to its new index.
    EXPECT_EQ(working.Selected, 1);
    EXPECT_EQ(working.Table[1], PackTabStop(2000, taCenter, tlDots));

    ModifyTabStop(working, 2880); // onto the left stop: it stays, the moved one goes
    EXPECT_EQ(Positions(working.Table), (std::vector<int32_t> { 1440, 2880 }));
    EXPECT_EQ(working.Table[1], PackTabStop(2880, taLeft, tlUnderline));
    EXPECT_EQ(working.Selected, 1);

    TTabsWorkingTable empty;
    // Modifying an empty table adds nothing.
    ModifyTabStop(empty, 100);
    EXPECT_EQ(empty.Table.Count(), 0);
}

TEST(TabsCoreTest, DeletingTheLastStopLeavesNothingToEditOrCheck)
{
    TTabsWorkingTable working =
        Working({ PackTabStop(720, taLeft, tlNone), PackTabStop(1440, taDecimal, tlDots) }, 1);
    // Deleting the selected stop at index 1 leaves one stop and selects the one before it.
    DeleteTabStop(working);
    EXPECT_EQ(Positions(working.Table), std::vector<int32_t> { 720 });
    EXPECT_EQ(working.Selected, 0);
    DeleteTabStop(working);
    EXPECT_EQ(working.Table.Count(), 0);
    EXPECT_EQ(working.Selected, -1);
    // With no stops, the stop and leader controls are off and no button is checked (-1).
    const TTabsControlState state = TabsControlState(working);
    EXPECT_FALSE(state.StopsEnabled);
    EXPECT_FALSE(state.LeaderEnabled);
    EXPECT_EQ(state.CheckedAlignment, -1);
    EXPECT_EQ(state.CheckedLeader, -1);
    DeleteTabStop(working); // nothing left to delete
    EXPECT_EQ(working.Selected, -1);
}

TEST(TabsCoreTest, ControlStateFollowsTheSelectedStop)
{
    const struct
    {
        uint32_t Stop;
        bool LeaderEnabled;
        int32_t Alignment;
        int32_t Leader;
    } cases[] {
        { PackTabStop(720, taDecimal, tlHyphens), true, taDecimal, tlHyphens },
        { PackTabStop(720, taBar, tlDots), false, taBar, -1 },
        // Kinds no button stands for, as a damaged file may hold them.
        { PackTabStop(720, 9, 12), true, -1, -1 },
    };
    // A bar stop disables the leader buttons and checks no leader even though tlDots is stored.
    // Other stops check the buttons for what they store, or none when no button matches.
    for (const auto& c : cases) {
        const TTabsControlState state = TabsControlState(Working({ c.Stop }));
        EXPECT_TRUE(state.StopsEnabled);
        EXPECT_EQ(state.LeaderEnabled, c.LeaderEnabled);
        EXPECT_EQ(state.CheckedAlignment, c.Alignment);
        EXPECT_EQ(state.CheckedLeader, c.Leader);
    }
}

TEST(TabsCoreTest, RadioChoiceRewritesTheStopAndABarStopKeepsItsLeader)
{
    const struct
    {
        uint32_t Before;
        int32_t Alignment;
        int32_t Leader;
        uint32_t After;
    } cases[] {
        { PackTabStop(720, taLeft, tlNone), taRight, tlDots, PackTabStop(720, taRight, tlDots) },
        // To a bar stop: the leader last checked is stored with it.
        { PackTabStop(720, taLeft, tlHyphens), taBar, tlHyphens,
          PackTabStop(720, taBar, tlHyphens) },
        // From a bar stop: the leader buttons were cleared, the stored leader stays.
        { PackTabStop(720, taBar, tlUnderline), taCenter, -1,
          PackTabStop(720, taCenter, tlUnderline) },
        { PackTabStop(720, taBar, tlUnderline), taDecimal, tlDots,
          PackTabStop(720, taDecimal, tlUnderline) },
    };
    for (const auto& c : cases) {
        TTabsWorkingTable working = Working({ PackTabStop(100, taLeft, tlNone), c.Before }, 1);
        // A leader of -1 means no leader button is checked, and the stop keeps its stored leader.
        // A stop leaving bar alignment also keeps its stored leader, as tlDots leaves tlUnderline
        // in place.
        SetTabStopKind(working, c.Alignment, c.Leader);
        ASSERT_EQ(working.Table.Count(), 2);
        EXPECT_EQ(working.Table[1], c.After);
        // Only the selected stop at index 1 changes.
        EXPECT_EQ(working.Table[0], PackTabStop(100, taLeft, tlNone));
    }
}

TEST(TabsCoreTest, AnEmptyTableHasNoSharedIndexAndEqualTablesShareOne)
{
    TTabManager tabs;
    TTabsWorkingTable working;
    // An empty table is not added, so the result is -1.
    EXPECT_EQ(tabs.FindOrAddTable(working.Table), -1);
    ASSERT_TRUE(AddTabStop(working, 720));
    const int32_t first = tabs.FindOrAddTable(working.Table);
    EXPECT_EQ(first, 0);
    TTabsWorkingTable again = OpenTabsWorkingTable(tabs, first, SelectFirstTabStop);
    // An unchanged copy finds its original index; once its stop is retyped to centre, the table
    // differs and is added as index 1.
    EXPECT_EQ(tabs.FindOrAddTable(again.Table), first);
    SetTabStopKind(again, taCenter, tlNone);
    EXPECT_EQ(tabs.FindOrAddTable(again.Table), 1);
}

TEST(TabsCoreTest, ListEntriesShowTwoDecimalsAndTheUnit)
{
    // Positions are in twips: 1440 is one inch or 72 points, 567 is one centimetre, and 15 rounds
    // to 0.03 cm. The character passed in separates the decimals.
    EXPECT_EQ(TabPositionText(1440, muInches, u'.'), "1.00\"");
    EXPECT_EQ(TabPositionText(567, muCentimetres, u','), "1,00 cm");
    EXPECT_EQ(TabPositionText(15, muCentimetres, u'.'), "0.03 cm");
    EXPECT_EQ(TabPositionText(1440, muPoints, u'.'), "72.00 pt");
}

} // namespace
