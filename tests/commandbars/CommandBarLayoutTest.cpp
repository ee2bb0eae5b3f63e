/*
 * Checks LayOutCommandBar, which places the entries of a command list into rows for a given width
 * and row limit, and CommandBarHeight. LayoutBar builds a standard input with NormalMetrics,
 * 100-pixel combos and a drop-down part only on cmUndo, and each test then changes single fields.
 * Results are read through the placed controls' commands, positions, kinds and widths,
 * OverflowStart (the list index where an overflow bar continues) and ReachedEnd.
 */
#include "commandbars/CommandBarLayout.h"

#include "foundation/CommandNumbers.h"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Used as a row limit that never stops the layout.
constexpr int32_t Unlimited = std::numeric_limits<int32_t>::max();
// Numbers that stand for plain buttons: no command of the program, no drop-down part.
constexpr int32_t PlainCommand = 110;
constexpr int32_t OtherPlainCommand = 12100;

// Normal buttons with normal spacing at 96 dpi.
const TToolbarMetrics NormalMetrics { 24, 32, 4, 11, 9 };
constexpr int32_t Step = 32 + 2 * 4; // room of a plain button
// For example the second row starts at top 5 + 36 = 41.
constexpr int32_t RowHeight = 32 + 4;

TBarLayoutInput LayoutBar(const std::vector<int32_t>& list, int32_t width, int32_t rows)
{
    TBarLayoutInput in;
    in.List = list;
    in.Width = width;
    in.MaximumRows = rows;
    in.CanExpand = true;
    in.Metrics = NormalMetrics;
    // Every command gets the same combo width here. Only the palette test replaces this.
    in.ComboWidth = [](int32_t) { return 100; };
    in.HasDropDownPart = [](int32_t command) { return command == cmUndo; };
    return in;
}

std::vector<int32_t> Commands(const TBarLayout& layout)
{
    std::vector<int32_t> out;
    for (const TPlacedControl& c : layout.Controls)
        out.push_back(c.Command);
    return out;
}

} // namespace

// Width 77 wraps the second button to top 41 and left 5. Width 78 keeps it on the first row at
// left 1 + 40 - 4 + 4 = 41, so reaching the width exactly already counts as not fitting.
TEST(CommandBarLayoutTest, EntryThatExactlyReachesTheLengthWrapsToTheNextRow)
{
    // The first button leaves x at 1 + 36; the second then reaches 37 + 40 = 77.
    const std::vector<int32_t> list { PlainCommand, cmSave };
    struct TCase
    {
        int32_t Width;
        int32_t SecondTop;
    };
    for (const TCase c : { TCase { 77, 5 + RowHeight }, TCase { 78, 5 } }) {
        const TBarLayout layout = LayOutCommandBar(LayoutBar(list, c.Width, 2));
        ASSERT_EQ(layout.Controls.size(), 2u) << c.Width;
        EXPECT_EQ(layout.Controls[1].Top, c.SecondTop) << c.Width;
        EXPECT_EQ(layout.Controls[1].Left, c.SecondTop == 5 ? 1 + Step - 4 + 4 : 5) << c.Width;
    }
}

TEST(CommandBarLayoutTest, FirstEntryOfARowIsPlacedEvenWhenWiderThanTheBar)
{
    const std::vector<int32_t> list { vcStyle, PlainCommand };
    // The 100-pixel combo is wider than the 50-pixel bar but still takes the first row, and the
    // next entry moves to the second.
    const TBarLayout layout = LayOutCommandBar(LayoutBar(list, 50, 2));
    ASSERT_EQ(Commands(layout), (std::vector<int32_t> { vcStyle, PlainCommand }));
    EXPECT_EQ(layout.Controls[0].Kind, TBarControlKind::ValueCombo);
    EXPECT_EQ(layout.Controls[0].Width, 100);
    EXPECT_EQ(layout.Controls[1].Top, 5 + RowHeight);
    EXPECT_EQ(layout.RowCount, 2);
}

TEST(CommandBarLayoutTest, OverflowContinuesAtTheFirstEntryThatFindsNoRow)
{
    const std::vector<int32_t> list { PlainCommand, cmSave, OtherPlainCommand,
                                      cmUndo,       0,      PlainCommand };
    // At width 70 only the first button fits (x reaches 37, while cmSave would reach 77). With one
    // row, index 1 becomes the overflow start.
    const TBarLayout layout = LayOutCommandBar(LayoutBar(list, 70, 1));
    EXPECT_EQ(Commands(layout), (std::vector<int32_t> { PlainCommand }));
    ASSERT_TRUE(layout.OverflowStart.has_value());
    EXPECT_EQ(*layout.OverflowStart, 1u);
    EXPECT_FALSE(layout.ReachedEnd);

    // The overflow bar: unlimited rows from there, ending at the 0 entry.
    TBarLayoutInput overflow = LayoutBar(list, 70, Unlimited);
    // Laid out from index 1 as an overflow bar with unlimited rows, each remaining control takes
    // its own row at width 70. The 0 entry ends the list, so the last PlainCommand is never
    // placed.
    overflow.Start = 1;
    overflow.IsOverflowBar = true;
    const TBarLayout rest = LayOutCommandBar(overflow);
    EXPECT_EQ(Commands(rest), (std::vector<int32_t> { cmSave, OtherPlainCommand, cmUndo }));
    EXPECT_TRUE(rest.ReachedEnd);
    EXPECT_EQ(rest.RowCount, 3);
    EXPECT_EQ(rest.Controls[0].Top, 0) << "flush under the owner in a horizontal band";
    EXPECT_EQ(rest.Controls[0].ListIndex, 1u);
}

TEST(CommandBarLayoutTest, ABarThatCannotExpandWithOneRowKeepsEverything)
{
    const std::vector<int32_t> list { PlainCommand, cmSave, OtherPlainCommand, PlainCommand };
    // One row that cannot expand holds all four buttons on row 1, although the width fits only
    // one, and reports no overflow.
    TBarLayoutInput in = LayoutBar(list, Step, 1);
    in.CanExpand = false;
    const TBarLayout layout = LayOutCommandBar(in);
    EXPECT_EQ(layout.Controls.size(), 4u);
    EXPECT_EQ(layout.Controls.back().Top, 5);
    EXPECT_FALSE(layout.OverflowStart.has_value());
    EXPECT_TRUE(layout.ReachedEnd);

    // With two rows it wraps instead and loses what the rows do not hold.
    in.MaximumRows = 2;
    // Two rows make it wrap, and the two buttons that find no row are dropped without any
    // OverflowStart.
    const TBarLayout twoRows = LayOutCommandBar(in);
    EXPECT_EQ(twoRows.Controls.size(), 2u);
    EXPECT_FALSE(twoRows.ReachedEnd);
    EXPECT_FALSE(twoRows.OverflowStart.has_value());
}

TEST(CommandBarLayoutTest, PaletteModeMakesNoDropDownPartsAndCombosAtTheirGivenWidth)
{
    const std::vector<int32_t> list { cmUndo, vcFontName, PlainCommand };
    TBarLayoutInput in = LayoutBar(list, 1000, Unlimited);
    in.PaletteMode = true;
    // Only vcFontName gets a combo width, so the 77 checked below can only come from this
    // function.
    in.ComboWidth = [](int32_t command) { return command == vcFontName ? 77 : 0; };
    const TBarLayout palette = LayOutCommandBar(in);
    ASSERT_EQ(palette.Controls.size(), 3u);
    EXPECT_FALSE(palette.Controls[0].DropDownPart);
    EXPECT_EQ(palette.Controls[1].Left, 1 + Step - 4 + 4);
    EXPECT_EQ(palette.Controls[1].Width, 77);
    EXPECT_EQ(palette.Controls[2].Left, palette.Controls[1].Left + 77 + 4);

    in.PaletteMode = false;
    const TBarLayout normal = LayOutCommandBar(in);
    EXPECT_TRUE(normal.Controls[0].DropDownPart);
    EXPECT_EQ(normal.Controls[0].Width, 32);
    // Outside palette mode cmUndo keeps its 32-pixel button width, and the 11-pixel drop-down part
    // pushes the next control right instead.
    EXPECT_EQ(normal.Controls[1].Left, 1 + Step + 11 - 4 + 4);
}

TEST(CommandBarLayoutTest, SpecialEntries)
{
    // A separator is narrow, -1 leaves a gap, -2 starts a row, a row break ends one.
    const std::vector<int32_t> list {
        PlainCommand,      cmToolbarSeparator, -1,          cmSave, -2,
        OtherPlainCommand, cmToolbarRowBreak,  PlainCommand
    };
    TBarLayoutInput in = LayoutBar(list, 1000, Unlimited);
    const TBarLayout layout = LayOutCommandBar(in);
    // The -1 and -2 entries shape the layout but are never placed, while the separator and row
    // break are placed as controls.
    ASSERT_EQ(Commands(layout),
              (std::vector<int32_t> { PlainCommand, cmToolbarSeparator, cmSave, OtherPlainCommand,
                                      cmToolbarRowBreak, PlainCommand }));
    EXPECT_EQ(layout.Controls[1].Kind, TBarControlKind::Separator);
    EXPECT_EQ(layout.Controls[1].Width, 11);
    EXPECT_EQ(layout.Controls[1].Left, 1 + Step);
    // That is 1 + 36 + 15 + 36 + 4 = 92: the separator takes 11 + 8 - 4 and the -1 gap as much
    // room as a plain button.
    EXPECT_EQ(layout.Controls[2].Left, 1 + (Step - 4) + (11 + 8 - 4) + (Step - 4) + 4);
    EXPECT_EQ(layout.Controls[3].Top, 5 + RowHeight);
    EXPECT_EQ(layout.Controls[4].Kind, TBarControlKind::RowBreak);
    // After the row break the next entry starts a third row at top 5 + 72 = 77 and left 5.
    EXPECT_EQ(layout.Controls[5].Top, 5 + 2 * RowHeight);
    EXPECT_EQ(layout.Controls[5].Left, 5);
    EXPECT_EQ(layout.RowCount, 3);

    // A list that starts at its end places nothing and uses no row.
    in.Start = list.size();
    // Starting at list.size() leaves nothing to place, so even the first row is not counted.
    const TBarLayout empty = LayOutCommandBar(in);
    EXPECT_TRUE(empty.Controls.empty());
    EXPECT_TRUE(empty.ReachedEnd);
    EXPECT_EQ(empty.RowCount, 0);
}

TEST(CommandBarLayoutTest, RowBreakOnACustomizableBarAlwaysFitsAndEndsTheLastRow)
{
    const std::vector<int32_t> list { PlainCommand, cmToolbarRowBreak, cmSave };
    TBarLayoutInput in = LayoutBar(list, Step, 1);
    in.Customizable = true;
    // The bar is only one button wide, yet on a customizable bar the row break is still placed.
    // cmSave then starts the overflow at index 2.
    const TBarLayout layout = LayOutCommandBar(in);
    EXPECT_EQ(Commands(layout), (std::vector<int32_t> { PlainCommand, cmToolbarRowBreak }));
    ASSERT_TRUE(layout.OverflowStart.has_value());
    EXPECT_EQ(*layout.OverflowStart, 2u);
}

TEST(CommandBarLayoutTest, BarHeight)
{
    struct TCase
    {
        bool Overflow;
        bool Vertical;
        int32_t MaxRows;
        int32_t RowCount;
        int32_t Height;
    };
    // A band bar is sized by its allowed rows: 5 + 3 * 36 + 1 = 114, whatever its row count. A
    // horizontal overflow bar leaves out the top 5, a vertical one keeps it, and an overflow bar
    // with no rows has height 0.
    const TCase cases[] {
        { false, false, 3, 1, 114 }, // a band bar is as high as its allowed rows
        { false, false, Unlimited, 2, 5 + 2 * RowHeight + 1 },
        { true, false, Unlimited, 2, 2 * RowHeight + 1 },
        { true, true, Unlimited, 2, 5 + 2 * RowHeight + 1 },
        { true, false, Unlimited, 0, 0 },
        { true, true, Unlimited, 0, 0 },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(CommandBarHeight(NormalMetrics, c.Overflow, c.Vertical, c.MaxRows, c.RowCount),
                  c.Height)
            << c.Overflow << c.Vertical << " rows " << c.RowCount;
}
