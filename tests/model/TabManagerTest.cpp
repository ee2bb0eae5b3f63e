/*
 * Tests for packed tab stop values, the TTabTable container of them, and TTabManager, which gives
 * equal tables one shared index and builds a working table for a paragraph. Each stop is a single
 * uint32_t that holds a clamped position plus an alignment and a leader, so tables are compared,
 * searched and deduplicated as plain integers. The helpers build tables from packed values in a
 * fixed order and reduce results to their positions. The fixture writes a table index and a right
 * indent into the first paragraph of a fresh TDoc, then asks the manager to prepare that paragraph
 * and reads back its working table.
 */
#include "model/TabManager.h"

#include "model/Doc.h"

#include <gtest/gtest.h>

namespace {

// Keeps only each stop's position, in stored order, so a comparison ignores alignment and leader.
std::vector<int32_t> Positions(const TTabTable& table)
{
    std::vector<int32_t> positions;
    for (uint32_t value : table.Stops())
        positions.push_back(UnpackTabStop(value).Position);
    return positions;
}

// Inclusive run of values; for example Multiples(720, 720, 2160) gives 720, 1440, 2160, and a
// start above upTo gives an empty vector.
std::vector<int32_t> Multiples(int32_t step, int32_t from, int32_t upTo)
{
    std::vector<int32_t> values;
    for (int32_t v = from; v <= upTo; v += step)
        values.push_back(v);
    return values;
}

// Adds the stops one by one through Add, so Add's duplicate and limit rules apply and the order
// given is the order kept.
TTabTable TableOf(std::initializer_list<uint32_t> stops)
{
    TTabTable table;
    for (uint32_t stop : stops)
        table.Add(stop);
    return table;
}

TEST(TabStop, PackingClampsThePositionAndKeepsLowBits)
{
    // Positions below 15, including negatives, are expected to be stored as 15, and positions
    // above 0xFFFFFF are expected to be stored as 0xFFFFFF.
    const struct
    {
        int32_t Position;
        int32_t Stored;
    } cases[] = {
        { 0, 15 },
        { 10, 15 },
        { 15, 15 },
        { 16, 16 },
        { 1440, 1440 },
        { -5, 15 },
        { 0xFFFFFF, 0xFFFFFF },
        { 0x1000005, 0xFFFFFF },
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnpackTabStop(PackTabStop(c.Position, taLeft, tlNone)).Position, c.Stored)
            << c.Position;

    // A position inside the range is kept unchanged in the low bits, and the kinds sit above it,
    // so 2000 survives packing exactly.
    const uint32_t value = PackTabStop(2000, taDecimal, tlUnderline);
    EXPECT_EQ(value, 0x33000000u | 2000);
    const TTabStop stop = UnpackTabStop(value);
    EXPECT_EQ(stop.Alignment, taDecimal);
    EXPECT_EQ(stop.Leader, tlUnderline);
    EXPECT_EQ(UnpackTabStop(PackTabStop(100, 0x12, 0x34)).Alignment, 2); // low 4 bits
}

TEST(TabTable, AddKeepsDistinctValuesUpToTheLimit)
{
    TTabTable table;
    table.Add(PackTabStop(720, taLeft, tlNone));
    table.Add(PackTabStop(720, taRight, tlNone)); // same place, another stop
    table.Add(PackTabStop(720, taLeft, tlNone));  // the same stop again
    table.Add(5);                                 // raw position 5 is stored as 15
    // Only the exact repeat is dropped; two stops at 720 with different alignments both stay.
    EXPECT_EQ(table.Count(), 3);
    // IndexOf(720) finds the right-aligned stop, and Remove(720) below takes out that same one,
    // leaving the left-aligned stop.
    EXPECT_EQ(table.IndexOf(720), 1);
    EXPECT_EQ(UnpackTabStop(table[1]).Alignment, taRight);
    // Contains matches the stored packed value, so the clamped 15 is found and the raw 5 is not.
    EXPECT_TRUE(table.Contains(15));
    EXPECT_FALSE(table.Contains(5));
    EXPECT_EQ(table.IndexOf(721), -1);

    table.Remove(720);
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(UnpackTabStop(table[table.IndexOf(720)]).Alignment, taLeft);

    TTabTable full;
    // Adds past the limit are expected to be dropped without error; TTabStopLimit::Lifted lets one
    // more in.
    for (int32_t i = 1; i <= MaxTabStops + 5; ++i)
        full.Add(PackTabStop(i * 100, taLeft, tlNone));
    EXPECT_EQ(full.Count(), MaxTabStops);
    full.Add(PackTabStop(99999, taLeft, tlNone), TTabStopLimit::Lifted);
    EXPECT_EQ(full.Count(), MaxTabStops + 1);
}

TEST(TabTable, SortIsByPositionAndStable)
{
    TTabTable table =
        TableOf({ PackTabStop(900, taRight, tlNone), PackTabStop(300, taLeft, tlNone),
                  PackTabStop(900, taLeft, tlDots), PackTabStop(100, taBar, tlNone) });
    // After sorting, the two stops at 900 must keep the order in which they were added:
    // right-aligned first, then the dotted stop.
    table.Sort();
    EXPECT_EQ(Positions(table), (std::vector<int32_t> { 100, 300, 900, 900 }));
    EXPECT_EQ(UnpackTabStop(table[2]).Alignment, taRight);
    EXPECT_EQ(UnpackTabStop(table[3]).Leader, tlDots);
}

TEST(TabTable, NextStopSkipsBarStops)
{
    const TTabTable table =
        TableOf({ PackTabStop(500, taBar, tlNone), PackTabStop(1000, taCenter, tlNone),
                  PackTabStop(2000, taLeft, tlNone) });
    // The bar at 500 is skipped; TInclusive::No wants a stop strictly after the position, and Yes
    // also accepts one exactly at it.
    EXPECT_EQ(UnpackTabStop(table.NextStop(0, TInclusive::No)).Position, 1000);
    EXPECT_EQ(UnpackTabStop(table.NextStop(1000, TInclusive::No)).Position, 2000);
    EXPECT_EQ(UnpackTabStop(table.NextStop(1000, TInclusive::Yes)).Position, 1000);

    // When no stop follows, including a table of bars only, NextStop returns a left stop at
    // MaxTabPosition instead of failing.
    const uint32_t none = PackTabStop(MaxTabPosition, taLeft, tlNone);
    EXPECT_EQ(table.NextStop(2000, TInclusive::No), none);
    const TTabTable bars = TableOf({ PackTabStop(500, taBar, tlNone) });
    EXPECT_EQ(bars.NextStop(0, TInclusive::Yes), none);
}

TEST(TabManager, EqualTablesShareOneIndex)
{
    TTabManager manager;
    // An empty table is not stored and gets -1, the same index that Prepare uses for "no table".
    EXPECT_EQ(manager.FindOrAddTable(TTabTable()), -1);

    const TTabTable a =
        TableOf({ PackTabStop(720, taLeft, tlNone), PackTabStop(1440, taRight, tlDots) });
    const TTabTable b =
        TableOf({ PackTabStop(720, taLeft, tlNone), PackTabStop(1440, taRight, tlDots) });
    const TTabTable reversed =
        TableOf({ PackTabStop(1440, taRight, tlDots), PackTabStop(720, taLeft, tlNone) });
    const int32_t index = manager.FindOrAddTable(a);
    EXPECT_EQ(manager.FindOrAddTable(b), index);
    // Equality depends on order, so the same stops in reverse order make a second table.
    EXPECT_NE(manager.FindOrAddTable(reversed), index);
    EXPECT_EQ(manager.TableCount(), 2);
    EXPECT_EQ(*manager.Table(index), a);
    // Only indexes 0 and 1 exist here, so both -1 and 2 give nullptr.
    EXPECT_EQ(manager.Table(-1), nullptr);
    EXPECT_EQ(manager.Table(2), nullptr);
}

// Working tables are built for the first paragraph of a fresh document.
class WorkingTabsTest : public testing::Test
{
protected:
    TPar& Paragraph() { return *m_doc.Par(0); }

    // Writes both attributes before rebuilding, because the working table depends on them.
    std::vector<int32_t> Prepare(int32_t tabTable, int32_t rightIndent)
    {
        Paragraph().Format[TParAttr::TabTable] = tabTable;
        Paragraph().Format[TParAttr::RightIndent] = rightIndent;
        m_manager.PrepareParagraphTabs(Paragraph());
        return Positions(m_manager.WorkingTable());
    }

    TDoc m_doc;
    TTabManager m_manager;
};

TEST_F(WorkingTabsTest, DefaultStopsUpToTheRightLimit)
{
    // The right limit is 31680 less the right indent: with no indent the stops run to 31680, and
    // with an indent of 1000 they stop at 30680.
    EXPECT_EQ(Prepare(-1, 0), Multiples(720, 720, 31680));
    EXPECT_EQ(Prepare(-1, 1000), Multiples(720, 720, 30680));
    // A right indent beyond 22 inches still leaves the first default stop.
    EXPECT_EQ(Prepare(-1, 40000), std::vector<int32_t> { 720 });

    m_doc.DefaultTabStop = 0; // damaged: treated as half an inch
    EXPECT_EQ(Prepare(-1, 0), Multiples(720, 720, 31680));
    m_doc.DefaultTabStop = 1000;
    // A default of 1000 gives 1000, 2000, … 31000, the last multiple not above 31680.
    EXPECT_EQ(Prepare(-1, 0), Multiples(1000, 1000, 31680));
}

TEST_F(WorkingTabsTest, DefaultStopsFollowTheLastExplicitStop)
{
    const int32_t index = m_manager.FindOrAddTable(TableOf({
        PackTabStop(300, taBar, tlNone),
        PackTabStop(1000, taCenter, tlDots),
        PackTabStop(2500, taRight, tlNone),
    }));
    // An indent of 1680 puts the limit at 30000. Default stops resume at the first multiple of 720
    // past the last explicit stop at 2500, which is 2880, and the bar at 300 is not counted as
    // that last stop.
    const std::vector<int32_t> positions = Prepare(index, 1680);
    std::vector<int32_t> expected { 1000, 2500 };
    const std::vector<int32_t> defaults = Multiples(720, 2880, 30000);
    expected.insert(expected.end(), defaults.begin(), defaults.end());
    EXPECT_EQ(positions, expected);
    // Explicit stops keep their kind; bar stops are left to the painter.
    EXPECT_EQ(UnpackTabStop(m_manager.WorkingTable()[0]).Leader, tlDots);
    EXPECT_FALSE(m_manager.WorkingTable().Contains(300));
}

TEST_F(WorkingTabsTest, ExplicitStopsBeyondTheLimit)
{
    const int32_t lone = m_manager.FindOrAddTable(TableOf({ PackTabStop(40000, taLeft, tlNone) }));
    // An explicit stop beyond the limit is still kept when it is the first one, and no default
    // stops follow it.
    EXPECT_EQ(Prepare(lone, 0), std::vector<int32_t> { 40000 });

    // A later stop beyond the limit ends the table, without default stops after it.
    const int32_t two = m_manager.FindOrAddTable(
        TableOf({ PackTabStop(31000, taLeft, tlNone), PackTabStop(32000, taLeft, tlNone) }));
    EXPECT_EQ(Prepare(two, 0), std::vector<int32_t> { 31000 });
    const int32_t one = m_manager.FindOrAddTable(TableOf({ PackTabStop(31000, taLeft, tlNone) }));
    // 31680 is 44 × 720 and equals the limit, so one default stop fits after 31000.
    EXPECT_EQ(Prepare(one, 0), (std::vector<int32_t> { 31000, 31680 }));

    // An index that names no table counts as none.
    EXPECT_EQ(Prepare(999, 0), Multiples(720, 720, 31680));
}

TEST_F(WorkingTabsTest, EveryPartOfTheKeyRebuildsTheTable)
{
    const int32_t index = m_manager.FindOrAddTable(TableOf({ PackTabStop(100, taLeft, tlNone) }));
    // The paragraph is left unchanged here and only the document's default changes, yet the table
    // must still be rebuilt.
    Prepare(-1, 0);
    m_doc.DefaultTabStop = 1440;
    m_manager.PrepareParagraphTabs(Paragraph());
    EXPECT_EQ(Positions(m_manager.WorkingTable()), Multiples(1440, 1440, 31680));
    // An indent of 10080 lowers the limit to 21600, and the doubled default spacing still applies.
    EXPECT_EQ(Prepare(-1, 10080), Multiples(1440, 1440, 21600));
    EXPECT_EQ(Prepare(index, 10080).front(), 100);
}

} // namespace
