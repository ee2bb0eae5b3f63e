/*
 * Unit tests for the table-borders dialog core, run against small tables that the helpers below
 * build in memory. Each grid cell starts with single 10-width borders on all four sides, so a test
 * changes only the borders it checks. The usual flow is that CollectEdgeRecords snapshots a scope
 * into a preview model. EdgeClickChange, PresetChange or RunBorderMenuItem then turn that model
 * into a TBorderChange, and ApplyBorders writes the change back into the rows. Because the model
 * is a snapshot, a test re-collects it after every apply.
 */
#include "dialogs/TableBordersCore.h"

#include "foundation/LongArrays.h"
#include "model/Formats.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Two distinct colour values, so a test can tell which side's border survived a comparison.
constexpr int32_t Red = 0x0000FF;
constexpr int32_t Blue = 0xFF0000;

// Wraps SingleBorder with automatic colour as the default.
TBorder Single(int32_t width, int32_t color = ColorAuto)
{
    return SingleBorder(width, color);
}

// Rows of cells with the given right boundaries, every border a single half-point line.
std::vector<TTableRow> Rows(const std::vector<std::vector<int32_t>>& rights)
{
    std::vector<TTableRow> rows(rights.size());
    for (size_t r = 0; r < rights.size(); ++r) {
        // CellCount follows the length of each inner list, so rows of a table may hold different
        // numbers of cells.
        rows[r].CellCount = static_cast<int32_t>(rights[r].size());
        for (size_t c = 0; c < rights[r].size(); ++c) {
            TTableCell& cell = rows[r].Cells[c];
            cell.Right = rights[r][c];
            cell.Borders = { Single(10), Single(10), Single(10), Single(10) };
        }
    }
    return rows;
}

// Column c ends at c * 1000, so Grid(3, 2) gives every row the boundaries {1000, 2000} and all
// vertical boundaries line up across rows.
std::vector<TTableRow> Grid(int32_t rowCount, int32_t columnCount)
{
    std::vector<int32_t> rights;
    for (int32_t c = 1; c <= columnCount; ++c)
        rights.push_back(c * 1000);
    return Rows(std::vector<std::vector<int32_t>>(static_cast<size_t>(rowCount), rights));
}

// Mutable shorthand for one cell, used to edit borders, merge flags and shading in place.
TTableCell& At(std::vector<TTableRow>& rows, int32_t row, int32_t cell)
{
    return rows[static_cast<size_t>(row)].Cells[static_cast<size_t>(cell)];
}

// "edge:cells" for each edge with neighbours, the cells as "row.cell".
std::string NeighboursText(const TCellSet& set, const TCellNeighbors& neighbours)
{
    // The order L, T, R, B follows the edge indices 0 to 3 that On(edge) is queried with.
    static constexpr const char* Names[] = { "L", "T", "R", "B" };
    std::string text;
    for (int32_t edge = 0; edge < 4; ++edge) {
        if (neighbours.On(edge).empty())
            continue;
        text += text.empty() ? "" : " ";
        text += Names[edge];
        for (const int32_t n : neighbours.On(edge)) {
            // A neighbour is stored as an index into the cell set, so it is turned back into row
            // and cell here; in a 2x2 grid cell 0.0 gets index 1 on its right, printed as "R:0.1".
            const TCellRef& ref = set[static_cast<size_t>(n)];
            text += ":" + std::to_string(ref.Row) + "." + std::to_string(ref.Cell);
        }
    }
    return text;
}

TEST(TableBordersCore, NeighboursFollowBoundariesAndMergeBlocks)
{
    struct TCase
    {
        const char* Name;
        std::vector<TTableRow> Rows;
        std::vector<std::string> Expected; // per cell of the whole table
    };
    // Column 0 of rows 0 and 1 forms a vertical merge block: 0.0 starts it and 1.0 continues it.
    // The block start answers for both rows, so 0.0 sees 0.1 and 1.1 on its right, and the
    // continuation cell 1.0 gets an empty neighbour text.
    std::vector<TTableRow> merged = Grid(3, 2);
    At(merged, 0, 0).MergeStart = 1;
    At(merged, 0, 0).MergeContinuation = 1;
    At(merged, 1, 0).MergeContinuation = 1;
    // Here all three rows of column 0 belong to one block, so its start must also reach 2.1, two
    // rows below.
    std::vector<TTableRow> tall = Grid(3, 2);
    At(tall, 0, 0).MergeStart = 1;
    for (int32_t row = 0; row < 3; ++row)
        At(tall, row, 0).MergeContinuation = 1;
    // The middle row splits at 1000, while the last row ends at 1002. The 2-twip difference counts
    // as the same boundary, so 2.0 lies below 1.0 only, and 1.1 gets no bottom neighbour.
    std::vector<TTableRow> ragged = Rows({ { 2000 }, { 1000, 2000 }, { 1002 } });
    const std::vector<TCase> cases = {
        { "2x2", Grid(2, 2), { "R:0.1 B:1.0", "L:0.0 B:1.1", "T:0.0 R:1.1", "L:1.0 T:0.1" } },
        { "merge block stands for its rows",
          merged,
          { "R:0.1:1.1 B:2.0", "L:0.0 B:1.1", "", "L:0.0 T:0.1 B:2.1", "T:0.0 R:2.1", "L:2.0 T:1.1" } },
        { "a block reaches cells more than a row below its start",
          tall,
          { "R:0.1:1.1:2.1", "L:0.0 B:1.1", "", "L:0.0 T:0.1 B:2.1", "", "L:0.0 T:1.1" } },
        { "different boundaries, within 3 twips",
          ragged,
          { "B:1.0:1.1", "T:0.0 R:1.1 B:2.0", "L:1.0 T:0.0", "T:1.0" } },
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        // AllTableCells is listed row by row, which is the order of the Expected strings.
        const TCellSet table = AllTableCells(test.Rows);
        const std::vector<TCellNeighbors> neighbours = CollectNeighbours(test.Rows, table);
        ASSERT_EQ(neighbours.size(), test.Expected.size());
        for (size_t i = 0; i < table.size(); ++i)
            EXPECT_EQ(NeighboursText(table, neighbours[i]), test.Expected[i]) << "cell " << i;
    }
}

TEST(TableBordersCore, NeighboursOnlyWithinTheSet)
{
    const std::vector<TTableRow> rows = Grid(2, 3);
    // Cell 0.1 is left out, so 0.0 and 0.2 are not adjacent; only 0.0 and 1.0 meet, along the
    // bottom of the first and the top of the second.
    const TCellSet set { { 0, 0 }, { 0, 2 }, { 1, 0 } };
    const std::vector<TCellNeighbors> neighbours = CollectNeighbours(rows, set);
    EXPECT_EQ(neighbours[0].Mask(), EdgeBit(teBottom));
    EXPECT_EQ(neighbours[1].Mask(), 0);
    EXPECT_EQ(neighbours[2].Mask(), EdgeBit(teTop));
}

TEST(TableBordersCore, EdgeRecordsShowTheStrongerBorderAndMixes)
{
    struct TCase
    {
        const char* Name;
        std::vector<TTableRow> Rows;
        TCellSet Scope;
        TPreviewLayout Layout;
        int32_t Edge;
        TBorder Expected;
    };
    // The shared boundary carries 30 Red on the left cell and 10 Blue on the right cell; the
    // preview is expected to show the thicker one.
    std::vector<TTableRow> stronger = Grid(1, 2);
    At(stronger, 0, 0).Borders.Right = Single(30, Red);
    At(stronger, 0, 1).Borders.Left = Single(10, Blue);
    // The same rows with only 0.1 in scope: its left edge is compared with the cell beyond, so the
    // outside 30 Red wins over the cell's own 10 Blue.
    std::vector<TTableRow> outside = stronger;
    // A tie keeps the cell's own border: equal to draw, they differ only where borders meet.
    std::vector<TTableRow> tie = Grid(1, 2);
    // Both sides are single 10-width lines that differ only in JointWidth; the expected record
    // carries 3, the value of 0.1, the cell in scope.
    At(tie, 0, 0).Borders.Right.JointWidth = 7;
    At(tie, 0, 1).Borders.Left.JointWidth = 3;
    std::vector<TTableRow> undefined = Grid(1, 1);
    // A default-constructed TBorder counts as undefined and is expected to show as NoBorder.
    At(undefined, 0, 0).Borders.Top = TBorder {};
    TBorder tieOwn = Single(10);
    tieOwn.JointWidth = 3;
    const std::vector<TCase> cases = {
        { "inside edge, thicker wins", stronger, { { 0, 0 }, { 0, 1 } }, { 1, 2 }, teInsideVertical, Single(30, Red) },
        { "outside edge against the cell beyond", outside, { { 0, 1 } }, { 1, 1 }, teLeft, Single(30, Red) },
        { "tie keeps the cell's own", tie, { { 0, 1 } }, { 1, 1 }, teLeft, tieOwn },
        { "an undefined border shows none", undefined, { { 0, 0 } }, { 1, 1 }, teTop, NoBorder() },
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        const TBorderPreviewModel model = CollectEdgeRecords(test.Rows, test.Scope);
        EXPECT_EQ(model.Layout, test.Layout);
        // Edges is indexed by the edge constants, outside and inside edges alike.
        const TBorder& shown = model.Edges[static_cast<size_t>(test.Edge)];
        EXPECT_EQ(shown.Style, test.Expected.Style);
        EXPECT_EQ(shown.Width, test.Expected.Width);
        EXPECT_EQ(shown.Color, test.Expected.Color);
        EXPECT_EQ(shown.JointWidth, test.Expected.JointWidth);
    }
}

// Boundary 0|1 is 30 on both sides and boundary 1|2 is 10 on both, so the inside vertical edge
// disagrees and shows as mixed. A mixed edge cannot be copied, while the agreeing left edge can.
TEST(TableBordersCore, ThreeCellsWithDifferentInsideBordersShowAMix)
{
    std::vector<TTableRow> rows = Grid(1, 3);
    At(rows, 0, 0).Borders.Right = Single(30);
    At(rows, 0, 1).Borders.Left = Single(30);
    const TBorderPreviewModel model = CollectEdgeRecords(rows, AllTableCells(rows));
    EXPECT_EQ(model.Layout.Code(), 2);
    EXPECT_EQ(model.Edges[teInsideVertical].Style, BorderStyleMixed);
    EXPECT_EQ(BorderHintText(model.Edges[teInsideVertical]), "Mix of different border types");
    const TBorderMenuEnabling menu = BorderMenuEnabling(TBorderClipboard {}, model.Edges, teInsideVertical);
    EXPECT_FALSE(menu.Enabled[bmCopyBorder]);
    EXPECT_TRUE(BorderMenuEnabling(TBorderClipboard {}, model.Edges, teLeft).Enabled[bmCopyBorder]);
    // The outside edges agree.
    EXPECT_EQ(model.Edges[teTop].Style, BorderStyleSingle);
}

// One cell in scope has no inside edges, so their records stay undetermined and their hit strips
// are empty. A point in the middle of the rectangle hits nothing, and x = 22, three pixels left of
// the rectangle at 25, still lands on the left strip.
TEST(TableBordersCore, OneCellHasNoInsideEdgesToHover)
{
    const std::vector<TTableRow> rows = Grid(2, 2);
    const TBorderPreviewModel model = CollectEdgeRecords(rows, { { 1, 1 } });
    EXPECT_EQ(model.Layout.Code(), 0);
    EXPECT_EQ(model.Edges[teInsideHorizontal].Style, BorderStyleUndetermined);
    EXPECT_EQ(PresetGlyph(0, 1), 0);
    EXPECT_EQ(PresetGlyph(0, 2), 0);
    const THitStrips strips = EdgeHitStrips(model.Layout, { 25, 25, 125, 95 });
    EXPECT_TRUE(strips[teInsideHorizontal].IsEmpty());
    EXPECT_TRUE(strips[teInsideVertical].IsEmpty());
    EXPECT_EQ(HitTestEdge(strips, NoTableEdge, { 75, 60 }), NoTableEdge);
    EXPECT_EQ(HitTestEdge(strips, NoTableEdge, { 22, 60 }), teLeft);
}

TEST(TableBordersCore, HitTestKeepsTheHoveredEdgeOnePixelFurther)
{
    // For a 2x2 layout in the rectangle spanning x 20 to 120, the inside vertical strip is 9
    // pixels wide from 66, covering 66 to 74 around the midline at 70. So 75 misses unless that
    // edge is already hovered, which widens the hit by one pixel.
    const THitStrips strips = EdgeHitStrips({ 2, 2 }, { 20, 20, 120, 100 });
    EXPECT_EQ(strips[teInsideVertical].Left, 66);
    EXPECT_EQ(strips[teInsideVertical].Width(), 9);
    EXPECT_EQ(HitTestEdge(strips, NoTableEdge, { 70, 40 }), teInsideVertical);
    EXPECT_EQ(HitTestEdge(strips, NoTableEdge, { 75, 40 }), NoTableEdge);
    EXPECT_EQ(HitTestEdge(strips, teInsideVertical, { 75, 40 }), teInsideVertical);
    // Where strips cross, the lower edge number wins unless one is hovered.
    EXPECT_EQ(HitTestEdge(strips, NoTableEdge, { 20, 20 }), teLeft);
    EXPECT_EQ(HitTestEdge(strips, teTop, { 20, 20 }), teTop);
}

TEST(TableBordersCore, ClickTogglesTheChosenBorder)
{
    std::vector<TTableRow> rows = Grid(1, 1);
    const TCellSet scope { { 0, 0 } };
    const TBorder chosen = Single(10);
    TBorderPreviewModel model = CollectEdgeRecords(rows, scope);
    // The cell already has exactly the chosen border on top, so the click removes it.
    ApplyBorders(rows, scope, TBorderScope::SelectedCells, EdgeClickChange(model.Edges[teTop], teTop, chosen));
    EXPECT_EQ(At(rows, 0, 0).Borders.Top.Style, BorderStyleAbsent);
    // Re-collected because the earlier model still shows the top border that was just removed; the
    // second click then puts it back.
    model = CollectEdgeRecords(rows, scope);
    ApplyBorders(rows, scope, TBorderScope::SelectedCells, EdgeClickChange(model.Edges[teTop], teTop, chosen));
    EXPECT_EQ(At(rows, 0, 0).Borders.Top.Style, BorderStyleSingle);
    // Another width or colour replaces the border rather than removing it.
    const TBorderChange other = EdgeClickChange(CollectEdgeRecords(rows, scope).Edges[teTop], teTop, Single(10, Red));
    EXPECT_EQ(other.Set, EdgeBit(teTop));
    EXPECT_EQ(other.Remove, 0);
}

// A row of one cell A over a row of B (and maybe D): A's bottom edge adjoins them.
TEST(TableBordersCore, NeighbourRules)
{
    // Row 0 holds cell A. Row 1 holds B and, when its list has two entries, D to the right. B's
    // top always takes the new width; each case checks whether A's shared bottom follows.
    struct TCase
    {
        const char* Name;
        std::vector<std::vector<int32_t>> Rights;
        TCellSet Scope;
        TBorderScope Kind;
        TEdgeMask Edges;
        int32_t BottomOfA;
        int32_t TopOfD;
        int32_t NewWidth;
        int32_t Expected; // A's bottom border width afterwards
    };
    const TBorderScope selected = TBorderScope::SelectedCells;
    const std::vector<std::vector<int32_t>> twoBelow { { 2000 }, { 1000, 2000 } };
    const std::vector<TCase> cases = {
        { "(a) whole table", twoBelow, {}, TBorderScope::WholeTable, EdgeBit(teInsideHorizontal), 30, 60, 5, 5 },
        { "(b) every adjoining cell selected", twoBelow, { { 1, 0 }, { 1, 1 } }, selected, EdgeBit(teTop), 30, 10, 60, 60 },
        { "(c) gives way to a border that beats none of its others", twoBelow, { { 1, 0 } }, selected,
          EdgeBit(teTop), 30, 60, 5, 5 },
        { "not (c): the new border would beat D's", twoBelow, { { 1, 0 } }, selected, EdgeBit(teTop), 30, 1, 5, 30 },
        { "neither: A faces an unselected D", twoBelow, { { 1, 0 } }, selected, EdgeBit(teTop), 30, 10, 60, 30 },
        { "(b) when A reaches no further than B", { { 1000 }, { 1000 } }, { { 1, 0 } }, selected, EdgeBit(teTop), 5, 0, 60, 60 },
        { "not (b): A reaches beyond B", { { 2000 }, { 1000 } }, { { 1, 0 } }, selected, EdgeBit(teTop), 5, 0, 60, 5 },
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        std::vector<TTableRow> rows = Rows(test.Rights);
        At(rows, 0, 0).Borders.Bottom = Single(test.BottomOfA);
        // Only ragged rows with two cells have a D; TopOfD is ignored otherwise.
        if (rows[1].CellCount > 1)
            At(rows, 1, 1).Borders.Top = Single(test.TopOfD);
        ApplyBorders(rows, test.Scope, test.Kind, { .Set = test.Edges, .Chosen = Single(test.NewWidth) });
        EXPECT_EQ(At(rows, 1, 0).Borders.Top.Width, test.NewWidth);
        EXPECT_EQ(At(rows, 0, 0).Borders.Bottom.Width, test.Expected);
    }
}

TEST(TableBordersCore, InsideAndOutsideEdgesOfASelection)
{
    std::vector<TTableRow> rows = Grid(3, 3);
    const TCellSet scope { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 } };
    // Preset 1 over a 2x2 block of a 3x3 grid, with a 30 Red border.
    ApplyBorders(rows, scope, TBorderScope::SelectedCells, PresetChange(1, Single(30, Red)));
    // Inside borders set, outside ones removed; the cells beyond follow by rule (b).
    EXPECT_EQ(At(rows, 0, 0).Borders.Right.Width, 30);
    EXPECT_EQ(At(rows, 0, 1).Borders.Left.Width, 30);
    EXPECT_EQ(At(rows, 0, 0).Borders.Bottom.Color, Red);
    EXPECT_EQ(At(rows, 0, 0).Borders.Left.Style, BorderStyleAbsent);
    EXPECT_EQ(At(rows, 0, 1).Borders.Right.Style, BorderStyleAbsent);
    EXPECT_EQ(At(rows, 0, 2).Borders.Left.Style, BorderStyleAbsent);
    EXPECT_EQ(At(rows, 2, 0).Borders.Top.Style, BorderStyleAbsent);
    // Cells outside the selection keep the borders they turn elsewhere.
    EXPECT_EQ(At(rows, 0, 2).Borders.Right.Style, BorderStyleSingle);
    const TBorderPreviewModel model = CollectEdgeRecords(rows, scope);
    // The 2x2 selection reports layout code 3, against 2 for one row of several cells and 0 for a
    // single cell.
    EXPECT_EQ(model.Layout.Code(), 3);
    EXPECT_EQ(model.Edges[teInsideHorizontal].Width, 30);
    EXPECT_EQ(model.Edges[teRight].Style, BorderStyleAbsent);
}

TEST(TableBordersCore, WholeTableOverwritesBothSidesOfEveryEdge)
{
    std::vector<TTableRow> rows = Grid(2, 2);
    At(rows, 0, 0).Borders.Right = Single(120, Blue);
    At(rows, 1, 1).Borders.Top = Single(90);
    // Whole table with preset 3 overwrites even the heavier 120 Blue and 90 borders set above.
    ApplyBorders(rows, {}, TBorderScope::WholeTable, PresetChange(3, Single(15, Red)));
    for (const TCellRef& ref : AllTableCells(rows)) {
        const TCellBorders& borders = At(rows, ref.Row, ref.Cell).Borders;
        for (const TBorder* border : { &borders.Left, &borders.Top, &borders.Right, &borders.Bottom }) {
            EXPECT_EQ(border->Width, 15);
            EXPECT_EQ(border->Color, Red);
        }
    }
}

TEST(TableBordersCore, PasteAllFromOneCellKeepsTheInsideEdges)
{
    std::vector<TTableRow> rows = Grid(2, 2);
    At(rows, 0, 0).Borders = { Single(60, Red), Single(60, Red), Single(60, Red), Single(60, Red) };
    TBorderClipboard clipboard;
    const TBorderPreviewModel one = CollectEdgeRecords(rows, { { 0, 0 } });
    // Copying returns no change to apply; it only fills the clipboard.
    EXPECT_FALSE(RunBorderMenuItem(clipboard, one.Edges, teLeft, bmCopyAllBorders));
    // One cell has no inside edges, so the inside slots hold a negative style, meaning nothing was
    // copied there.
    EXPECT_LT(clipboard.Slots[teInsideHorizontal].Style, 0);
    EXPECT_TRUE(clipboard.AllBordersCopied);

    const TCellSet all = AllTableCells(rows);
    const TBorderPreviewModel before = CollectEdgeRecords(rows, all);
    // After a copy-all, pasting a single border is disabled.
    EXPECT_FALSE(BorderMenuEnabling(clipboard, before.Edges, teLeft).Enabled[bmPasteBorder]);
    const std::optional<TBorderChange> paste = RunBorderMenuItem(clipboard, before.Edges, teLeft, bmPasteAllBorders);
    ASSERT_TRUE(paste);
    ApplyBorders(rows, all, TBorderScope::SelectedCells, *paste);
    // Outside edges of the whole table take 60, while the inside edges stay at 10 because their
    // clipboard slots are empty.
    EXPECT_EQ(At(rows, 1, 1).Borders.Right.Width, 60);
    EXPECT_EQ(At(rows, 1, 1).Borders.Left.Width, 10);
    EXPECT_EQ(At(rows, 1, 0).Borders.Top.Width, 10);
    // (0,0) keeps the inside borders it had.
    EXPECT_EQ(At(rows, 0, 0).Borders.Right.Width, 60);
}

TEST(TableBordersCore, CopyAndPasteOneBorder)
{
    std::vector<TTableRow> rows = Grid(1, 1);
    At(rows, 0, 0).Borders.Top = Single(45, Blue);
    TBorderClipboard clipboard;
    TBorderPreviewModel model = CollectEdgeRecords(rows, { { 0, 0 } });
    // Paste is disabled on an empty clipboard, and Copy is disabled when no edge is chosen.
    EXPECT_FALSE(BorderMenuEnabling(clipboard, model.Edges, teBottom).Enabled[bmPasteBorder]);
    EXPECT_FALSE(BorderMenuEnabling(clipboard, model.Edges, NoTableEdge).Enabled[bmCopyBorder]);
    RunBorderMenuItem(clipboard, model.Edges, teTop, bmCopyBorder);
    // A single-border copy does not enable pasting all borders.
    EXPECT_FALSE(BorderMenuEnabling(clipboard, model.Edges, teBottom).Enabled[bmPasteAllBorders]);
    const std::optional<TBorderChange> paste = RunBorderMenuItem(clipboard, model.Edges, teBottom, bmPasteBorder);
    ASSERT_TRUE(paste);
    EXPECT_EQ(paste->Set, EdgeBit(teBottom));
    ApplyBorders(rows, { { 0, 0 } }, TBorderScope::SelectedCells, *paste);
    EXPECT_EQ(At(rows, 0, 0).Borders.Bottom.Width, 45);
    EXPECT_EQ(At(rows, 0, 0).Borders.Bottom.Color, Blue);
    // Only the bottom bit is set, so the other sides keep their 10.
    EXPECT_EQ(At(rows, 0, 0).Borders.Left.Width, 10);
}

TEST(TableBordersCore, LongPressPicksUpWidthAndColour)
{
    // With no press start there is no long press. A difference of exactly 1000 is not enough,
    // while 1001 is.
    EXPECT_FALSE(IsLongPress(std::nullopt, 5000));
    EXPECT_FALSE(IsLongPress(1000, 2000));
    EXPECT_TRUE(IsLongPress(1000, 2001));
    const std::optional<TBorderPickUp> picked = PickUpBorder(Single(60, Red));
    ASSERT_TRUE(picked);
    ASSERT_TRUE(picked->Width);
    // Widths are in twentieths of a point, so 60 maps to the "3 pt" entry of the width list.
    EXPECT_STREQ(BorderWidthItems()[static_cast<size_t>(BorderWidthIndex(*picked->Width))].Label, "3 pt");
    EXPECT_EQ(picked->Color, Red);
    // Width 7 matches no width item, so only the colour is picked up; no border or a mixed record
    // yields nothing at all.
    EXPECT_FALSE(PickUpBorder(Single(7, Red))->Width);
    EXPECT_FALSE(PickUpBorder(NoBorder()));
    TBorder mixed;
    mixed.Style = BorderStyleMixed;
    EXPECT_FALSE(PickUpBorder(mixed));
}

TEST(TableBordersCore, HintTexts)
{
    struct TCase
    {
        TBorder Record;
        std::string Hint;
    };
    TBorder mixed;
    mixed.Style = BorderStyleMixed;
    TBorder undetermined;
    undetermined.Style = BorderStyleUndetermined;
    // Widths are in twentieths of a point. Quarter points print as fractions (30 as 1 1/2, 45 as 2
    // 1/4, 5 as 1/4), 7 prints as decimal 0.35, and an undetermined record has no hint.
    const std::vector<TCase> cases = {
        { mixed, "Mix of different border types" },
        { undetermined, "" },
        { NoBorder(), "No border" },
        { Single(30, Red), "Width: 1 1/2 pt\nColor: Red" },
        { Single(5), "Width: 1/4 pt\nColor: Auto" },
        { Single(45, Red), "Width: 2 1/4 pt\nColor: Red" },
        { Single(40, Red), "Width: 2 pt\nColor: Red" },
        { Single(7, Red), "Width: 0.35 pt\nColor: Red" },
        { Single(0, Red), "Width: 0 pt\nColor: Red" },
    };
    for (const TCase& test : cases)
        EXPECT_EQ(BorderHintText(test.Record), test.Hint);
}

TEST(TableBordersCore, InitialChoiceComesFromTheFirstRealBorder)
{
    TEdgeRecords edges;
    for (TBorder& edge : edges)
        edge = NoBorder();
    EXPECT_EQ(InitialBorderChoice(edges).Width, DefaultBorderWidth);
    EXPECT_EQ(InitialBorderChoice(edges).Color, ColorAuto);
    // Right is checked before bottom, so 60 Red wins over 90 Blue.
    edges[teRight] = Single(60, Red);
    edges[teBottom] = Single(90, Blue);
    EXPECT_EQ(InitialBorderChoice(edges).Width, 60);
    EXPECT_EQ(InitialBorderChoice(edges).Color, Red);
    // Top comes before right, so its colour is used; its width 33 is expected to fall back to the
    // default.
    edges[teTop] = Single(33, Blue);
    EXPECT_EQ(InitialBorderChoice(edges).Width, DefaultBorderWidth);
    EXPECT_EQ(InitialBorderChoice(edges).Color, Blue);
}

TEST(TableBordersCore, PreviewRowsCarryTheEdgesAndNeverLoseTheirHeight)
{
    // The height is never less than one pixel, even for zero or small inputs.
    EXPECT_EQ(PreviewRowHeightPixels(145, 2), 47);
    EXPECT_EQ(PreviewRowHeightPixels(40, 2), 1);
    EXPECT_EQ(PreviewRowHeightPixels(0, 1), 1);
    TBorderPreviewModel model;
    model.Layout = { 2, 2 };
    // Each edge gets width 5 * (index + 1), so every preview border shows which edge record it
    // came from.
    for (int32_t edge = 0; edge < TableEdgeCount; ++edge)
        model.Edges[static_cast<size_t>(edge)] = Single(5 * (edge + 1));
    // A mixed inside vertical edge is expected to draw as absent between the two preview cells.
    model.Edges[teInsideVertical].Style = BorderStyleMixed;
    const std::vector<TTableRow> rows = PreviewRows(model, 700);
    ASSERT_EQ(rows.size(), 2u);
    // The height passed in comes back negated on each preview row.
    EXPECT_EQ(rows[0].Height, -700);
    EXPECT_EQ(rows[0].RelativeWidth, 5000);
    EXPECT_EQ(rows[0].CellCount, 2);
    EXPECT_EQ(rows[0].Cells[0].Borders.Top.Width, 10);
    EXPECT_EQ(rows[0].Cells[0].Borders.Bottom.Width, 25);
    EXPECT_EQ(rows[1].Cells[1].Borders.Bottom.Width, 20);
    // Preview cells take the outer records on outer sides and the inside records, such as 25 for
    // inside horizontal, between cells.
    EXPECT_EQ(rows[1].Cells[0].Borders.Left.Width, 5);
    EXPECT_EQ(rows[1].Cells[1].Borders.Right.Width, 15);
    EXPECT_EQ(rows[0].Cells[0].Borders.Right.Style, BorderStyleAbsent);
    EXPECT_EQ(PresetGlyph(3, 3), 12);
    EXPECT_EQ(PresetGlyph(2, 2), 13);
}

TEST(TableBordersCore, ScopeItems)
{
    // The first flag picks "selected cells" over "current cell" as the first entry.
    EXPECT_EQ(ScopeItems(true, false).front().Caption, "selected cells");
    EXPECT_EQ(ScopeItems(false, false).front().Caption, "current cell");
    // With the second flag set, the list holds only "whole table".
    const std::vector<TScopeItem> onlyTable = ScopeItems(true, true);
    ASSERT_EQ(onlyTable.size(), 1u);
    EXPECT_EQ(onlyTable[0].Caption, "whole table");
    // ScopeItemIndex maps a scope value to its position in the given item list.
    EXPECT_EQ(ScopeItemIndex(onlyTable, 0), 0);
    EXPECT_EQ(ScopeItemIndex(ScopeItems(false, false), 1), 1);
}

TEST(TableBordersCore, Shading)
{
    std::vector<TTableRow> rows = Grid(2, 2);
    // A merge continuation's shading is ignored, so the blue cell does not break the common
    // automatic colour.
    At(rows, 1, 0).MergeContinuation = 1;
    At(rows, 1, 0).Shading = Blue;
    EXPECT_EQ(CommonShading(rows, AllTableCells(rows)), ColorAuto);
    At(rows, 0, 1).Shading = Red;
    // Two cells that disagree give NotSet.
    EXPECT_EQ(CommonShading(rows, AllTableCells(rows)), NotSet);
    // ApplyShading writes every cell of the scope, including the merge continuation.
    ApplyShading(rows, AllTableCells(rows), Red);
    EXPECT_EQ(CommonShading(rows, AllTableCells(rows)), Red);
    EXPECT_EQ(At(rows, 1, 0).Shading, Red);
}

TEST(TableBordersCore, TintDarkensTowardsTheHighlight)
{
    // The two arguments give different results, including 30 for (0, 200) and 0 for (0, 100).
    EXPECT_EQ(TintChannel(255, 200), 200);
    EXPECT_EQ(TintChannel(0, 200), 30);
    EXPECT_EQ(TintChannel(0, 100), 0);
}

} // namespace
