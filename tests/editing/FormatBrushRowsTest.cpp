#include "UndoCheckingTest.h"
#include "editing/OperationRequests.h"
#include "editing/TableQueries.h"
#include "model/FormatDescriptions.h"
#include "model/TableRow.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t Yellow = 0x0000FFFF;

// The brush carries rows picked from another table; applying it copies their properties
// onto the rows and cells of the selection.
class FormatBrushRowsTest : public UndoCheckingTest
{
protected:
    FormatBrushRowsTest()
    {
        Paragraphs({ "before" });
        TTableBuilder table(doc);
        top = &table.Row({ { "a" }, { "b" }, { "c" } }, 1000);
        bottom = &table.Row({ { "d" }, { "e" }, { "f" } }, 1000);
        table.Text("after");
        TTableRow picked = *top;
        picked.HeaderRow = 1;
        picked.Left = 500;
        picked.CellCount = 2;
        picked.Cells[0].Shading = Yellow;
        picked.Cells[0].VertAlign = cvaBottom;
        picked.Cells[1].Borders.Top.Width = 60;
        TParFormatClipboard& brush = ParFormatClipboard();
        brush.Present = false;
        brush.PickedRows = { picked };
        FontFormatClipboard().Present = false;
    }
    ~FormatBrushRowsTest() override { ParFormatClipboard().PickedRows.clear(); }

    void Brush()
    {
        RunAndUndo([&] { doc.Perform(TApplyFormatBrushRequest {}); });
        doc.Perform(TApplyFormatBrushRequest {});
        EXPECT_TRUE(TableFaults(doc).empty());
    }

    TTableRow* top { nullptr };
    TTableRow* bottom { nullptr };
};

TEST_F(FormatBrushRowsTest, PickedCellsGoOntoSelectedCellsInOrderTheLastRepeating)
{
    ParFormatClipboard().PickedSelectionKind = tsCells;
    // All three cells of the first row: a b c (paragraphs 1-3).
    Select(1, 0, 3, 1);
    Brush();
    EXPECT_EQ(top->Cells[0].Shading, Yellow);
    EXPECT_EQ(top->Cells[0].VertAlign, cvaBottom);
    EXPECT_EQ(top->Cells[1].Borders.Top.Width, 60);
    EXPECT_EQ(top->Cells[2].Borders.Top.Width, 60);
    // A pick of cells leaves the row's own properties and the other rows alone.
    EXPECT_EQ(top->HeaderRow, 0);
    EXPECT_EQ(top->Left, 0);
    EXPECT_EQ(bottom->Cells[0].Shading, ColorAuto);
}

TEST_F(FormatBrushRowsTest, PickedWholeRowsMoveTheRowToTheirLeftEdge)
{
    ParFormatClipboard().PickedSelectionKind = tsRows;
    Select(1, 0, 3, 1);
    Brush();
    EXPECT_EQ(top->HeaderRow, 1);
    EXPECT_EQ(top->Left, 500);
    // The cells keep their widths.
    EXPECT_EQ(top->Cells[0].Right, 1500);
    EXPECT_EQ(top->Cells[2].Right, 3500);
}

} // namespace
