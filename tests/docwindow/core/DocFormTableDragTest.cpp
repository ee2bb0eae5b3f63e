/*
 * Tests the dragging of table borders. BorderDragRows and BorderDragReach are checked on
 * hand-built rows: which rows move with a boundary and how far that boundary may go. The window
 * fixtures lay out a two-row table at 96 dpi and find cell boxes by a recursive walk of page 0.
 * They start a drag with StartTableDrag from a client point on the chosen border, then check the
 * TableDrag state, its limits with Shift or Ctrl, and the row height CommitTableDrag writes. The
 * merged-cell fixture checks which row the bottom border of a vertically merged cell sizes.
 */
#include "DocFormCoreFixture.h"
#include "TableRowFixture.h"
#include "docwindow/DocFormDragCommit.h"
#include "docwindow/HitTest.h"
#include "layout/Page.h"
#include "model/TableRow.h"
#include "support/TableBuilder.h"

#include <optional>
#include <vector>

namespace {

// Four rows of three cells; the table's boundary at 2000 is shared by rows 0, 1 and 3,
// and the cell left of it is one merged cell in rows 0 and 1.
class BorderDragRowsTest : public ::testing::Test
{
protected:
    BorderDragRowsTest()
    {
        // The numbers are the cells' right edges, as the reach test's change of Cells[1].Right
        // shows.
        rows[0] = MakeRow(0, { 1000, 2000, 3000 });
        rows[1] = MakeRow(0, { 1000, 2000, 3000 });
        rows[2] = MakeRow(0, { 1500, 2500, 3000 });
        // 2002 is close enough to 2000 for the first case, "nearly equal too", to count row 3 as
        // having the boundary.
        rows[3] = MakeRow(0, { 1200, 2002, 3000 });
        table = { &rows[0], &rows[1], &rows[2], &rows[3] };
    }
    std::vector<int> Indexes(const std::vector<TTableRow*>& found) const
    {
        std::vector<int> indexes;
        for (const TTableRow* row : found)
            indexes.push_back(static_cast<int>(row - rows));
        return indexes;
    }

    TTableRow rows[4];
    std::vector<TTableRow*> table;
};

TEST_F(BorderDragRowsTest, RowsWithTheBoundaryJoinWithTheirNeighboursSharingIt)
{
    struct TCase
    {
        const char* Name;
        bool Merged;
        // Empty means every row with the boundary is taken. Otherwise the walk starts from the
        // marked rows that have the boundary and joins neighbours that have it too. It stops at a
        // row without the boundary or at a merged cell.
        std::vector<bool> MayTakePart;
        std::vector<int> Expected;
    };
    const TCase cases[] = {
        { "every row with the boundary, nearly equal too", false, {}, { 0, 1, 3 } },
        { "a selected row brings its neighbour", false, { false, true, false, false }, { 0, 1 } },
        { "a row without the boundary ends the walk", false, { false, false, false, true }, { 3 } },
        { "a merged neighbour stays out", true, { false, true, false, false }, { 1 } },
        { "a merged neighbour stays out of the walk", true, { true, false, false, false }, { 0 } },
        { "no selected row has the boundary", false, { false, false, true, false }, {} },
    };
    for (const TCase& c : cases) {
        // Written in every case, so a merge set by one case does not carry into the next.
        rows[0].Cells[1].MergeStart = c.Merged;
        rows[1].Cells[1].MergeContinuation = c.Merged;
        EXPECT_EQ(Indexes(BorderDragRows(table, 2000, c.MayTakePart)), c.Expected) << c.Name;
    }
}

// Room on each side is that side's narrowest cell less a minimum of 180. For rows 0 and 3 at 2000,
// the left side gives 2000 - 1200 = 800, less 180 is 620, and the right side gives 3000 - 2000 =
// 1000, less 180 is 820.
TEST_F(BorderDragRowsTest, ThePlainReachKeepsEveryCellBesideTheBoundary)
{
    // Left cells start at 1000 and 1200, right cells end at 3000 in every row.
    EXPECT_EQ(BorderDragReach({ &rows[0], &rows[3] }, 2000), (TBorderReach { 620, 820 }));
    // The table's left edge: no cell to its left.
    EXPECT_EQ(BorderDragReach({ &rows[0] }, 0), (TBorderReach { -1, 820 }));
    // -1 marks a side with no cell: left of 0 at the table's edge, right of 3000 at its end.
    EXPECT_EQ(BorderDragReach({ &rows[0] }, 3000), (TBorderReach { 820, -1 }));
    // A cell already narrower than the minimum gives no room at all.
    rows[0].Cells[1].Right = 1100;
    // Cell 1 of row 0 now spans 1000-1100, narrower than 180, so the left reach is 0; the right
    // cell, 1100-3000, gives 1900 - 180 = 1720.
    EXPECT_EQ(BorderDragReach({ &rows[0] }, 1100), (TBorderReach { 0, 1720 }));
}

// --- Starting a drag in the window -----------------------------------------------------

class DocFormTableDragTest : public DocFormCoreTest
{
protected:
    // At 96 dpi, 1440 twips are 96 pixels, which the pixel expectations below rely on.
    DocFormTableDragTest()
    {
        doc.HorzResolution = 96;
        doc.VertResolution = 96;
        // Two rows of two cells 1440 twips wide.
        AddTableBetweenParagraphs();
        PaginateAll();
        doc.ArrangePages();
    }

    // Matches the row by its pointer among the table's rows from paragraph 1, then searches
    // children depth-first and returns the first match.
    TCellBox* FindCell(TBox* box, int32_t rowIndex, int32_t cell)
    {
        if (box->Has(bfCell)) {
            auto* cellBox = static_cast<TCellBox*>(box);
            std::vector<TTableRow*> rows;
            doc.GetTableRowsOf(1, rows);
            if (cellBox->Row == rows.at(static_cast<size_t>(rowIndex)) &&
                cellBox->CellIndex == cell)
                return cellBox;
        }
        for (TBox* child : box->Children)
            if (TCellBox* found = FindCell(child, rowIndex, cell))
                return found;
        return nullptr;
    }
    // A hit on a border of the cell, the pointer on it.
    TPixelPoint HitBorder(TDocHitInfo& hit, int32_t rowIndex, int32_t cell, uint8_t border)
    {
        hit.BorderCell = FindCell(doc.Pages.at(0), rowIndex, cell);
        EXPECT_NE(hit.BorderCell, nullptr);
        hit.CellBorder = border;
        const TPixelRect rect = BoxViewRect(hit.BorderCell);
        // Border 5 puts the point on the cell's right edge and 7 on its bottom; other borders and
        // other axes sit 5 pixels inside the top-left corner.
        const TPixelPoint view { border == 5 ? rect.Right : rect.Left + 5,
                                 border == 7 ? rect.Bottom : rect.Top + 5 };
        // The hit test works in client coordinates, so the view point is converted before use.
        return Core().DocToClient(view);
    }
};

TEST_F(DocFormTableDragTest, AColumnBorderTakesEveryRowWithItsBoundary)
{
    TDocHitInfo hit;
    const TPixelPoint at = HitBorder(hit, 0, 0, 5);
    ASSERT_TRUE(Core().StartTableDrag(hit, at.X, at.Y, false, false));
    const TTableDrag& drag = Core().TableDrag;
    EXPECT_TRUE(Core().Flag(dwDraggingTable));
    // BeforeX is the dragged boundary in twips: the right edge of the first 1440-twip cell.
    EXPECT_EQ(drag.BeforeX, 1440);
    EXPECT_EQ(drag.Rows.size(), 2u);
    // 1440 - 180 twips either way: 84 pixels at 96 dpi.
    EXPECT_EQ(drag.Start.X - drag.PlainMinX, 84);
    EXPECT_EQ(drag.PlainMaxX - drag.Start.X, 84);
    EXPECT_EQ(drag.MinX, drag.PlainMinX);
    // Starting the drag also draws its guide.
    EXPECT_TRUE(drag.Drawn);

    // Shift frees the right side, Ctrl both.
    ASSERT_TRUE(Core().StartTableDrag(hit, at.X, at.Y, true, false));
    EXPECT_EQ(drag.MinX, drag.PlainMinX);
    EXPECT_GT(drag.MaxX, drag.PlainMaxX);
    ASSERT_TRUE(Core().StartTableDrag(hit, at.X, at.Y, false, true));
    EXPECT_LT(drag.MinX, drag.PlainMinX);
    EXPECT_GT(drag.MaxX, drag.PlainMaxX);
}

TEST_F(DocFormTableDragTest, ARowBorderTakesItsRowAndAReleaseSetsItsHeight)
{
    TDocHitInfo hit;
    // The bottom border of row 0's second cell, so the row above the border is the one sized.
    const TPixelPoint at = HitBorder(hit, 0, 1, 7);
    ASSERT_TRUE(Core().StartTableDrag(hit, at.X, at.Y, false, false));
    const TTableDrag& drag = Core().TableDrag;
    std::vector<TTableRow*> rows;
    doc.GetTableRowsOf(1, rows);
    ASSERT_EQ(drag.Rows, std::vector<TTableRow*> { rows[0] });
    EXPECT_EQ(drag.MinY, BoxViewRect(hit.BorderCell).Top);
    // A height of 0 is the row's automatic height before the drag.
    EXPECT_EQ(rows[0]->Height, 0);

    // An inch further down: an automatic height dragged down becomes a minimum height.
    Core().UpdateTableDragGuide(at.X, at.Y + 96);
    // ValueY holds the height in twips that the guide shows after the move.
    const int32_t expected = drag.ValueY;
    // 96 more pixels is 1440 twips, added to the row's laid-out height, so the new value exceeds
    // 1440.
    EXPECT_GT(expected, 1440);
    Core().CommitTableDrag(false, false);
    doc.GetTableRowsOf(1, rows);
    // The release writes the guide's value as the row's height.
    EXPECT_EQ(rows[0]->Height, expected);
}

// A table whose first column is one cell over both rows: a bottom border of that cell
// sizes the last row it covers, or the row above when the last one has no cell of its own.
class DocFormMergedRowBorderTest : public DocFormCoreTest
{
protected:
    void Build(bool wholeSecondRowMerged)
    {
        doc.HorzResolution = 96;
        doc.VertResolution = 96;
        AddText("before");
        TTableBuilder table(doc);
        TTableRow& first = table.Row({ { "a1" }, { "b1" } }, 1440);
        TTableRow& second = table.Row({ { "" }, { "" } }, 1440);
        table.Text("after");
        // The first column's cell starts a merge in row 0 and continues it in row 1.
        first.Cells[0].MergeStart = 1;
        second.Cells[0].MergeContinuation = 1;
        if (wholeSecondRowMerged) {
            first.Cells[1].MergeStart = 1;
            second.Cells[1].MergeContinuation = 1;
        }
        doc.SetFlag(dfSectionBoundsDirty, true);
        PaginateAll();
        doc.ArrangePages();
        // The rows are gathered after layout, from the table's paragraph 1.
        doc.GetTableRowsOf(1, rows);
    }
    TCellBox* FindCell(TBox* box, const TTableRow* row, int32_t cell)
    {
        // Continuation boxes are skipped, so the merged cell is found by the box that starts it.
        if (box->Has(bfCell) && !box->Has(bfMergedContinuation)) {
            auto* cellBox = static_cast<TCellBox*>(box);
            if (cellBox->Row == row && cellBox->CellIndex == cell)
                return cellBox;
        }
        for (TBox* child : box->Children)
            if (TCellBox* found = FindCell(child, row, cell))
                return found;
        return nullptr;
    }
    std::vector<TTableRow*> DraggedRows()
    {
        TDocHitInfo hit;
        hit.BorderCell = FindCell(doc.Pages.at(0), rows.at(0), 0);
        EXPECT_NE(hit.BorderCell, nullptr);
        if (!hit.BorderCell)
            return {};
        hit.CellBorder = TTableDrag::HorizontalBorder;
        const TPixelRect rect = BoxViewRect(hit.BorderCell);
        // A point 5 pixels in from the cell's left edge, on its bottom border.
        const TPixelPoint at = Core().DocToClient({ rect.Left + 5, rect.Bottom });
        EXPECT_TRUE(Core().StartTableDrag(hit, at.X, at.Y, false, false));
        return Core().TableDrag.Rows;
    }

    std::vector<TTableRow*> rows;
};

TEST_F(DocFormMergedRowBorderTest, TheLastRowOfTheMergedCellTakesTheHeight)
{
    Build(false);
    // The merged cell ends in row 1, which has a cell of its own, so row 1 is sized.
    EXPECT_EQ(DraggedRows(), std::vector<TTableRow*> { rows.at(1) });
}

TEST_F(DocFormMergedRowBorderTest, ARowOfMergedCellsOnlyGivesTheHeightToTheRowAbove)
{
    Build(true);
    // Row 1 has no cell of its own once both columns are merged, so the height goes to row 0.
    EXPECT_EQ(DraggedRows(), std::vector<TTableRow*> { rows.at(0) });
}

TEST_F(DocFormTableDragTest, NothingToGrabStartsNoDrag)
{
    TDocHitInfo hit;
    // With no current table, the move handle has nothing to grab.
    doc.CurrentTableBox = nullptr;
    hit.InTableMoveHandle = true;
    EXPECT_FALSE(Core().StartTableDrag(hit, 10, 10, false, false));
    // A hit on nothing starts no drag either, and neither call leaves the dragging flag set.
    EXPECT_FALSE(Core().StartTableDrag(TDocHitInfo {}, 10, 10, false, false));
    EXPECT_FALSE(Core().Flag(dwDraggingTable));
}

} // namespace
