#include "model/CompoundFragment.h"
#include "model/SelectionFixtures.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TableCellQueries = TableSelection;

TEST_F(TableCellQueries, SelectedCellsAreEveryCellTheSelectionTouches)
{
    struct TCase
    {
        const char* Ranges;
        std::vector<int32_t> Cells;
    };
    const TCase cases[] = {
        { "1:0-2:2", { 1, 2 } },
        { "2:1-7:1", { 2, 3, 5, 6, 7 } }, // across a row end
        { "13:1-14:1", { 13 } },          // two paragraphs of one cell
        { "4:0-4:1", {} },                // a row mark alone
    };
    for (const TCase& c : cases) {
        Select(c.Ranges);
        doc.Caret = Pos(1, 0);
        EXPECT_EQ(doc.GetSelectedCells(), c.Cells) << c.Ranges;
    }
    doc.Selection->Clear();
    doc.Caret = Pos(10, 1);
    EXPECT_EQ(doc.GetSelectedCells(), std::vector<int32_t> { 10 });
    doc.Caret = Pos(17, 0);
    EXPECT_TRUE(doc.GetSelectedCells().empty());
}

TEST_F(TableCellQueries, CellBlockIsRowsOfWholeCellsWithoutGaps)
{
    struct TCase
    {
        const char* Ranges;
        const char* Block; // "" no block
    };
    const TCase cases[] = {
        { "2:0-3:2 6:0-7:2", "2:0-3:2 6:0-7:2" },
        { "1:0-2:2", "1:0-2:2" },
        { "2:0-2:2 6:0-6:2", "" },        // one cell a row: nothing to spread
        { "2:0-3:2 10:0-11:2", "" },      // a row left out
        { "2:0-3:1 6:0-7:2", "" },        // a cell not whole
        { "2:0-7:2", "2:0-3:2 5:0-7:2" }, // rows need not line up without merged cells
    };
    for (const TCase& c : cases) {
        Select(c.Ranges);
        TTextRange table {};
        TPooledFragment block = doc.GetSelectedCellBlock(table);
        EXPECT_EQ(IsCaretOnly(*block) ? std::string() : FragmentText(*block), c.Block) << c.Ranges;
        if (!IsCaretOnly(*block)) {
            EXPECT_EQ(table.Start.Paragraph, 1);
        }
    }
}

// A merged cell takes the cells it covers into the block; they must line up with the
// block's first row.
TEST_F(TableCellQueries, CellBlockFollowsMergedCells)
{
    doc.GetTableRow(1)->Cells[0].MergeStart = 1;
    doc.GetTableRow(1)->Cells[0].MergeContinuation = 1;
    doc.GetTableRow(5)->Cells[0].MergeContinuation = 1;
    doc.ClearTableCache();
    TTextRange table {};
    Select("1:0-2:2");
    EXPECT_TRUE(IsCaretOnly(*doc.GetSelectedCellBlock(table)));
    Select("1:0-2:2 5:0-6:2");
    EXPECT_EQ(FragmentText(*doc.GetSelectedCellBlock(table)), "1:0-2:2 5:0-6:2");
    // A block cannot start in a covered cell.
    Select("5:0-6:2 9:0-10:2");
    EXPECT_TRUE(IsCaretOnly(*doc.GetSelectedCellBlock(table)));
}

} // namespace
