/*
 * Tests for FitTableRowWidths, which fits an array of table rows to an available width, and for
 * CompareBorders, which chooses between two borders. Rows are made on the heap with a left edge,
 * right edges for the cells, an optional relative width and State 1, and are handed to the fitter
 * as an array of raw pointers that may include null. After fitting, the tests check the cell edges
 * together with Width, TargetWidth, FittedWidth and State. Border cases are checked in both
 * argument orders, and the result changes sign.
 */
#include "model/TableUtils.h"

#include "model/TableRow.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Rows are large fixed-size records: kept on the heap as the table code keeps them.
std::unique_ptr<TTableRow> MakeRow(int32_t left, std::vector<int32_t> rights,
                                   int32_t relativeWidth = 0)
{
    auto row = std::make_unique<TTableRow>();
    row->Left = left;
    row->CellCount = static_cast<int32_t>(rights.size());
    for (size_t i = 0; i < rights.size(); ++i)
        row->Cells[i].Right = rights[i];
    row->RelativeWidth = relativeWidth;
    // Set so the tests can see fitting reset it to 0.
    row->State = 1;
    return row;
}

std::vector<int32_t> Rights(const TTableRow& row)
{
    std::vector<int32_t> rights;
    // Reads through CellsInUse, not CellCount, which later tests show is kept between 0 and
    // MaxTableCells.
    for (int32_t i = 0; i < row.CellsInUse(); ++i)
        rights.push_back(row.Cells[static_cast<size_t>(i)].Right);
    return rights;
}

TEST(FitTableRowWidths, UnplacedCellsShareTheWidth)
{
    // The width of 9000 from left 100 is split into three shares of 3000, giving 3100, 6100 and
    // 9100; the edge already set at 500 is moved as well.
    auto row = MakeRow(100, { 500, NotSet, NotSet });
    TTableRow* rows[] = { row.get() };
    FitTableRowWidths(rows, 9000, TKeepRowWidths::No);
    EXPECT_EQ(Rights(*row), (std::vector<int32_t> { 3100, 6100, 9100 }));
    EXPECT_EQ(row->Width, 9000);
    EXPECT_EQ(row->TargetWidth, 9000);
    EXPECT_EQ(row->FittedWidth, 9000);
    EXPECT_EQ(row->State, 0);
}

TEST(FitTableRowWidths, RelativeWidthOfTheFirstRowScalesTheTable)
{
    // A relative width of 2500 stands for 50 %, so the target is 4500 and each edge is halved:
    // 4500 becomes 2250.
    auto first = MakeRow(0, { 4500, 9000 }, 2500); // 50 %
    auto second = MakeRow(0, { 3000, 9000 }, 2500);
    auto fixed = MakeRow(0, { 6000 }); // no relative width: left alone
    TTableRow* rows[] = { first.get(), second.get(), fixed.get() };
    FitTableRowWidths(rows, 9000, TKeepRowWidths::No);
    EXPECT_EQ(Rights(*first), (std::vector<int32_t> { 2250, 4500 }));
    // The second row is scaled by the first row's factor, so 3000 becomes 1500.
    EXPECT_EQ(Rights(*second), (std::vector<int32_t> { 1500, 4500 }));
    EXPECT_EQ(Rights(*fixed), (std::vector<int32_t> { 6000 }));
    EXPECT_EQ(first->TargetWidth, 4500);
    EXPECT_EQ(fixed->FittedWidth, 9000);

    // Once fitted for the width, the rows stay as they are.
    first->Cells[0].Right = 2000;
    // A second call with the same width must not fit again, so the edge changed by hand to 2000
    // stays.
    FitTableRowWidths(rows, 9000, TKeepRowWidths::No);
    EXPECT_EQ(first->Cells[0].Right, 2000);
}

TEST(FitTableRowWidths, RoundingDoesNotMoveEdgesOrKeepSkipsScaling)
{
    // Scaling 4502 to 4500 would move each edge by at most 2 twips.
    auto row = MakeRow(0, { 2251, 4502 }, 2500);
    TTableRow* rows[] = { row.get() };
    // TargetWidth is still recorded as 4500 even though the edges are left at 4502.
    FitTableRowWidths(rows, 9000, TKeepRowWidths::No);
    EXPECT_EQ(Rights(*row), (std::vector<int32_t> { 2251, 4502 }));
    EXPECT_EQ(row->TargetWidth, 4500);

    auto kept = MakeRow(0, { 4500, 9000 }, 2500);
    TTableRow* keptRows[] = { kept.get() };
    // With TKeepRowWidths::Yes the edges stay, but FittedWidth still records the width.
    FitTableRowWidths(keptRows, 9000, TKeepRowWidths::Yes);
    EXPECT_EQ(Rights(*kept), (std::vector<int32_t> { 4500, 9000 }));
    EXPECT_EQ(kept->FittedWidth, 9000);
}

// Whatever a document holds, fitting neither divides by zero nor leaves the record.
TEST(FitTableRowWidths, DamagedRowsAreFittedSafely)
{
    auto empty = MakeRow(500, { 500, 500 }, 5000); // cells without width: nothing to scale
    TTableRow* emptyRows[] = { empty.get() };
    FitTableRowWidths(emptyRows, 9000, TKeepRowWidths::No);
    EXPECT_EQ(empty->Left, 500);
    EXPECT_EQ(Rights(*empty), (std::vector<int32_t> { 500, 500 }));

    // A CellCount of 1000 is clamped to MaxTableCells, the last cell reaches 9000, and the null
    // entry is passed over.
    auto huge = MakeRow(0, {}, 5000);
    huge->CellCount = 1000;
    auto negative = MakeRow(0, {}, 5000);
    negative->CellCount = -3;
    TTableRow* rows[] = { huge.get(), nullptr, negative.get() };
    FitTableRowWidths(rows, 9000, TKeepRowWidths::No);
    EXPECT_EQ(huge->CellsInUse(), MaxTableCells);
    EXPECT_EQ(huge->Cells[MaxTableCells - 1].Right, 9000);
    EXPECT_EQ(negative->CellsInUse(), 0);

    auto zeroWidth = MakeRow(0, { NotSet, NotSet });
    TTableRow* zeroRows[] = { zeroWidth.get() };
    // With no width to share, both unset edges land on the left edge at 0.
    FitTableRowWidths(zeroRows, 0, TKeepRowWidths::No);
    EXPECT_EQ(Rights(*zeroWidth), (std::vector<int32_t> { 0, 0 }));
}

// The colour defaults to ColorAuto.
TBorder Border(int32_t width, int32_t style, int32_t color = ColorAuto)
{
    TBorder border;
    border.Width = width;
    border.Style = style;
    border.Color = color;
    return border;
}

TEST(CompareBorders, Precedence)
{
    constexpr int32_t Double = 3;
    const struct
    {
        TBorder A;
        TBorder B;
        int32_t Result;
    } cases[] = {
        { Border(10, BorderStyleSingle), Border(15, BorderStyleSingle), -1 }, // wider wins
        { Border(10, BorderStyleSingle), Border(15, Double), 1 },             // single wins
        { Border(15, Double), Border(10, BorderStyleSingle), -1 },
        { Border(10, NotSet), Border(5, BorderStyleSingle), -1 },
        { Border(10, NotSet), Border(5, NotSet), 0 },
        { Border(10, BorderStyleAbsent), Border(20, BorderStyleAbsent), 0 },
        { Border(10, BorderStyleSingle, 0x0000FF), Border(10, BorderStyleSingle, 0xFF0000), -1 },
        { Border(10, BorderStyleSingle, ColorAuto), Border(10, BorderStyleSingle, 0x000000), -1 },
        { Border(10, BorderStyleSingle, 0x00FF00), Border(10, BorderStyleSingle, 0x00FF00), 0 },
    };
    for (const auto& c : cases) {
        // A result of 1 means a wins and -1 means b wins: the wider border, a single style, a set
        // style over NotSet, then the colour. Two absent borders tie at any width.
        EXPECT_EQ(CompareBorders(c.A, c.B), c.Result)
            << c.A.Style << "/" << c.A.Width << " against " << c.B.Style << "/" << c.B.Width;
        // Swapping the arguments must change the sign of the result.
        EXPECT_EQ(CompareBorders(c.B, c.A), -c.Result);
    }

    // Of two different styles neither of which is single, b wins either way round.
    EXPECT_EQ(CompareBorders(Border(15, Double), Border(10, 7)), -1);
    EXPECT_EQ(CompareBorders(Border(10, 7), Border(15, Double)), -1);

    // At equal widths the border without the flag wins, before the colours count;
    // a flag that is not given leaves it to the colours.
    const TBorder red = Border(10, BorderStyleSingle, 0x0000FF);
    const TBorder blue = Border(10, BorderStyleSingle, 0xFF0000);
    // The flag is checked before the colours: whichever border does not have it set wins, and only
    // when both flags are set, or one is not given, do the colours decide.
    EXPECT_EQ(CompareBorders(red, blue, false, true), 1);
    EXPECT_EQ(CompareBorders(blue, red, true, false), -1);
    EXPECT_EQ(CompareBorders(red, blue, true, true), -1);
    EXPECT_EQ(CompareBorders(red, blue, false, std::nullopt), -1);
}

} // namespace
