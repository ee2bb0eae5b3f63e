/*
 * Tests PrepareTableBorders, which resolves the widths cells reserve at shared edges, at row
 * separators and in merged blocks, and fits cells without a right edge to the table width. AddRow
 * makes each row and keeps it alive in m_records, while rows holds the pointers in table order.
 * Prepare resolves all of them at one width.
 */
#include "layout/TableLayout.h"
#include "model/Doc.h"
#include "model/TableRow.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

// The style defaults to single, which wins over other styles in the precedence cases.
TBorder Border(int32_t width, int32_t style = BorderStyleSingle)
{
    TBorder border;
    border.Width = width;
    border.Style = style;
    return border;
}

class TableBordersTest : public testing::Test
{
protected:
    // A row of cells at 0..1000..2000..; unset borders everywhere.
    TTableRow& AddRow(int32_t cells)
    {
        // The rows are owned here; rows only points at them, top row first.
        m_records.push_back(std::make_unique<TTableRow>());
        TTableRow& row = *m_records.back();
        row.CellCount = cells;
        for (int32_t i = 0; i < cells; ++i)
            row.Cells[static_cast<size_t>(i)].Right = (i + 1) * 1000;
        rows.push_back(&row);
        return row;
    }
    // The default of 9000 is wider than any row these tests make.
    void Prepare(int32_t width = 9000) { PrepareTableBorders(doc, rows, width); }

    TDoc doc;
    std::vector<TTableRow*> rows;

private:
    std::vector<std::unique_ptr<TTableRow>> m_records;
};

// The border drawn at an edge two cells share is the one that takes precedence; both
// cells make room for it.
TEST_F(TableBordersTest, NeighboursShareTheWinningBorderAtTheirEdge)
{
    struct TCase
    {
        const char* Name;
        TBorder LeftCellRight;
        TBorder RightCellLeft;
        int32_t Resolved;
    };
    const TCase cases[] = {
        { "wider wins", Border(15), Border(30), 30 },
        { "wider wins either way round", Border(30), Border(15), 30 },
        { "none takes no room", Border(40, BorderStyleAbsent), Border(10), 10 },
        { "style 0 takes no room", Border(40, BorderStyleNone), Border(0, BorderStyleNone), 0 },
        { "defined beats unset", Border(10), Border(50, NotSet), 10 },
        { "single beats another style", Border(10), Border(60, 3), 10 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clearing rows leaves the rows of earlier cases alive in m_records; only the new row is
        // prepared.
        rows.clear();
        TTableRow& row = AddRow(2);
        row.Cells[0].Borders.Right = c.LeftCellRight;
        row.Cells[1].Borders.Left = c.RightCellLeft;
        Prepare();
        EXPECT_EQ(row.Cells[0].RightBorderWidth, c.Resolved);
        EXPECT_EQ(row.Cells[1].LeftBorderWidth, c.Resolved);
    }
}

TEST_F(TableBordersTest, EdgesWithinThreeTwipsAreOneEdge)
{
    TTableRow& row = AddRow(2);
    row.Cells[0].Right = 1002; // the second cell's left edge, a rounding away
    row.Cells[0].Borders.Right = Border(10);
    row.Cells[1].Borders.Left = Border(25);
    row.Cells[1].Borders.Right = Border(5);
    Prepare();
    // Cell 0's right at 1002 and cell 1's left at 1000 are 2 twips apart, within three, so both
    // take the wider 25; cell 0's left edge reserves nothing.
    EXPECT_EQ(row.Cells[0].RightBorderWidth, 25);
    EXPECT_EQ(row.Cells[1].LeftBorderWidth, 25);
    EXPECT_EQ(row.Cells[1].RightBorderWidth, 5);
    EXPECT_EQ(row.Cells[0].LeftBorderWidth, 0);
}

TEST_F(TableBordersTest, SeparatorsTakeTheWidestBorderOnEitherSideOfARowBoundary)
{
    TTableRow& top = AddRow(2);
    TTableRow& bottom = AddRow(2);
    top.Cells[0].Borders.Top = Border(10);
    top.Cells[1].Borders.Top = Border(30);
    top.Cells[0].Borders.Bottom = Border(20);
    bottom.Cells[1].Borders.Top = Border(40);
    bottom.Cells[0].Borders.Bottom = Border(15, BorderStyleAbsent);
    Prepare();
    // Above the top row the widest top border, 30, applies. Between the rows, the bottom row's top
    // of 40 beats the top row's bottom of 20. The absent 15 below takes no room, and every cell of
    // a row gets the same values.
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(top.Cells[c].SeparatorAbove, 30);
        EXPECT_EQ(top.Cells[c].SeparatorBelow, 40);
        EXPECT_EQ(bottom.Cells[c].SeparatorAbove, 40);
        EXPECT_EQ(bottom.Cells[c].SeparatorBelow, 0);
    }
}

TEST_F(TableBordersTest, AMergedBlockDrawsNoBordersInsideAndItsBottomAtItsEnd)
{
    TTableRow& start = AddRow(2);
    TTableRow& middle = AddRow(2);
    TTableRow& end = AddRow(2);
    TTableRow& after = AddRow(2);
    // Cell 0 starts a vertical merge that continues through middle and end.
    start.Cells[0].MergeStart = 1;
    start.Cells[0].Borders.Bottom = Border(45);
    for (TTableRow* row : { &middle, &end }) {
        row->Cells[0].MergeContinuation = 1;
        row->Cells[0].Borders.Top = Border(60);
        row->Cells[0].Borders.Bottom = Border(60);
        row->Cells[0].Borders.Right = Border(90); // not shown: adds nothing
    }
    Prepare();
    EXPECT_EQ(middle.Cells[0].TopBorderWidth, 0);
    EXPECT_EQ(middle.Cells[0].BottomBorderWidth, 0);
    EXPECT_EQ(end.Cells[0].TopBorderWidth, 0);
    // The block's bottom, 45 from its first cell, is drawn at its last row and becomes the
    // separator above the next row.
    EXPECT_EQ(end.Cells[0].BottomBorderWidth, 45);
    EXPECT_EQ(after.Cells[0].SeparatorAbove, 45);
    EXPECT_EQ(middle.Cells[1].LeftBorderWidth, 0);
}

TEST_F(TableBordersTest, ARowIsRefittedOnlyWhenSomethingChanged)
{
    TTableRow& row = AddRow(3);
    // Cells with no right edge are spread over the prepared width, so the last one ends at 6000.
    for (auto& cell : row.Cells)
        cell.Right = NotSet;
    Prepare(6000);
    EXPECT_EQ(row.Cells[2].Right, 6000);
    EXPECT_EQ(row.FittedWidth, 6000);

    // Same neighbours and width: borders are left as they were resolved.
    row.Cells[1].Borders.Left = Border(50);
    Prepare(6000);
    EXPECT_EQ(row.Cells[0].RightBorderWidth, 0);
    // The change mark of the table operations brings a new resolution.
    row.Changed = 1;
    Prepare(6000);
    EXPECT_EQ(row.Cells[0].RightBorderWidth, 50);
    // Resolving resets Changed to 0, so the next Prepare leaves the row alone again.
    EXPECT_EQ(row.Changed, 0);
}

TEST_F(TableBordersTest, DegenerateTablesResolveWithoutFailing)
{
    // A row with no cells, one whose CellCount exceeds MaxTableCells, and one with unplaced cells,
    // all prepared at width 0.
    TTableRow& empty = AddRow(0);
    TTableRow& huge = AddRow(2);
    huge.CellCount = 5000;
    // The border goes on the last cell index below MaxTableCells, and its width of INT32_MAX must
    // come back unchanged.
    huge.Cells[MaxTableCells - 1].Borders.Right = Border(INT32_MAX);
    TTableRow& unplaced = AddRow(4);
    for (auto& cell : unplaced.Cells)
        cell.Right = NotSet;
    Prepare(0);
    EXPECT_EQ(empty.Cells[0].SeparatorAbove, 0);
    // At width 0, the unplaced cells end at 0.
    EXPECT_EQ(unplaced.Cells[3].Right, 0);
    EXPECT_EQ(huge.Cells[MaxTableCells - 1].RightBorderWidth, INT32_MAX);
}

} // namespace
