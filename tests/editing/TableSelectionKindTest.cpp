#include "editing/CellMergeCheck.h"
#include "editing/TableQueries.h"
#include "model/SelectionFixtures.h"

#include <gtest/gtest.h>

namespace {

// The fixture's selection (ranges as text) or, for an empty text, the caret alone.
class TableSelectionKind : public TableSelection
{
protected:
    void Pick(const std::string& ranges, int32_t caret = 2)
    {
        doc.Caret = Pos(caret, 0);
        SetRanges(*doc.Selection, ranges.empty() ? "0:0-0:0" : ranges);
        doc.UpdateCurrentFormat();
    }
};

TEST_F(TableSelectionKind, ClassifiesRowsTablesColumnsAndCells)
{
    struct TCase
    {
        const char* Ranges;
        uint8_t Kind;
    };
    const TCase cases[] = {
        { "1:0-16:1", tsWholeTable },
        { "1:0-8:1", tsRows },
        { "5:0-7:2", tsRows },                 // a row without its mark
        { "1:0-1:2 2:0-2:2 3:0-3:2", tsRows }, // the same row picked cell by cell
        { "2:0-2:2 6:0-6:2 10:0-10:2 15:0-15:2", tsColumns },
        { "1:0-1:2 5:0-5:2 9:0-9:2 13:0-14:3", tsColumns }, // a two-paragraph cell
        { "2:0-3:2 6:0-7:2 10:0-11:2 15:0-16:0", tsColumns },
        { "1:0-2:2", tsCells },
        { "2:0-2:2 6:0-6:2 10:0-10:2", tsCells }, // the column misses its last row
        { "2:0-2:1", tsCells },
        { "4:0-4:1 8:0-8:1", tsRows }, // row marks only
        { "4:0-4:1 8:0-8:1 12:0-12:1 16:0-16:1", tsWholeTable },
        { "0:0-2:1", tsCells }, // not within one table
    };
    for (const TCase& c : cases) {
        Pick(c.Ranges);
        EXPECT_EQ(doc.GetTableSelectionKind(), c.Kind) << c.Ranges;
    }
    Pick("", 2);
    EXPECT_EQ(doc.GetTableSelectionKind(), tsCells);
    Pick("", 17);
    EXPECT_EQ(doc.GetTableSelectionKind(), tsCells);
}

TEST(TableSelectionKindOfOneCellRows, ACaretInARowOfOneCellTakesTheRowOrTheTable)
{
    TDoc doc;
    TTableBuilder build(doc);
    build.Row({ { "a" } });          // 1, 2
    build.Row({ { "b" }, { "c" } }); // 3, 4, 5
    build.Text("between");           // 6
    build.Row({ { "d" } });          // 7, 8
    build.Text("after");
    const auto kindAt = [&](int32_t paragraph) {
        doc.Caret = Pos(paragraph, 0);
        doc.Selection->Clear();
        doc.UpdateCurrentFormat();
        return doc.GetTableSelectionKind();
    };
    EXPECT_EQ(kindAt(1), tsRows);
    EXPECT_EQ(kindAt(3), tsCells);
    EXPECT_EQ(kindAt(7), tsWholeTable);
}

// A cell merged away at a row's end belongs to the row: picking the cells before it
// picks the row.
TEST(TableSelectionKindOfMergedCells, ARowEndsPastItsMergedAwayCells)
{
    TDoc doc;
    TTableBuilder build(doc);
    TTableRow& top = build.Row({ { "a" }, { "b" }, { "c" } });    // 1 2 3 | 4
    TTableRow& bottom = build.Row({ { "d" }, { "e" }, { "f" } }); // 5 6 7 | 8
    build.Text("after");
    top.Cells[2].MergeStart = 1;
    top.Cells[2].MergeContinuation = 1;
    bottom.Cells[2].MergeContinuation = 1;
    SetRanges(*doc.Selection, "5:0-6:2");
    doc.UpdateCurrentFormat();
    EXPECT_EQ(doc.GetTableSelectionKind(), tsRows);
    SetRanges(*doc.Selection, "1:0-2:2");
    doc.UpdateCurrentFormat();
    EXPECT_EQ(doc.GetTableSelectionKind(), tsCells);
}

TEST_F(TableSelection, MergeCellFragmentsGivesOneRangePerWholeCell)
{
    struct TCase
    {
        const char* Set;
        const char* Cells;
    };
    const TCase cases[] = {
        { "1:1-1:1", "1:0-1:2" },
        { "1:1-3:1", "1:0-1:2 2:0-2:2 3:0-3:2" },
        { "13:0-13:1 14:1-14:2", "13:0-14:3" }, // two ranges of one cell
        { "14:1-15:1", "13:0-14:3 15:0-15:2" },
        { "0:0-0:3", "0:0-0:3" }, // outside tables a range stays
        { "4:0-4:1", "0:0-0:0" }, // a row end is no cell
    };
    for (const TCase& c : cases) {
        TPooledFragment set(NewFragment());
        SetRanges(*set, c.Set);
        doc.MergeCellFragments(*set);
        EXPECT_EQ(FragmentText(*set), c.Cells) << c.Set;
    }
}

TEST_F(TableSelection, CellsMergeOnlyAsAGaplessBlock)
{
    struct TCase
    {
        const char* Ranges;
        bool CanMerge;
        uint8_t Reason;
        int32_t Right;
        int32_t LastRow;
    };
    const TCase cases[] = {
        { "", false, TCellMergeCheck::mcNotMultipleCells, 0, 0 },
        { "2:0-2:1", false, TCellMergeCheck::mcNotMultipleCells, 0, 0 },
        { "13:0-14:3", false, TCellMergeCheck::mcNotMultipleCells, 0, 0 },
        { "4:0-4:1 8:0-8:1", false, TCellMergeCheck::mcOnlyRowMarks, 0, 0 },
        { "1:0-2:2", true, TCellMergeCheck::mcCannotMerge, 2880, 0 },
        { "1:0-2:2 5:0-6:2", true, TCellMergeCheck::mcCannotMerge, 2880, 1 },
        { "1:0-2:2 5:0-5:2", false, TCellMergeCheck::mcCannotMerge, 0, 0 }, // not a rectangle
        { "1:0-1:2 3:0-3:2", false, TCellMergeCheck::mcCannotMerge, 0, 0 }, // a gap in a row
        { "1:0-1:2 9:0-9:2", false, TCellMergeCheck::mcCannotMerge, 0, 0 }, // a row left out
        { "0:0-2:1", false, TCellMergeCheck::mcNotMultipleCells, 0, 0 },    // leaves the table
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Ranges);
        doc.Caret = Pos(2, 0);
        SetRanges(*doc.Selection, *c.Ranges ? c.Ranges : "2:0-2:0");
        doc.UpdateCurrentFormat();
        TCellMergeCheck check;
        EXPECT_EQ(doc.CheckMergeCells(check), c.CanMerge);
        EXPECT_EQ(check.CanMerge, c.CanMerge);
        if (c.CanMerge) {
            EXPECT_EQ(check.Left, 0);
            EXPECT_EQ(check.Right, c.Right);
            EXPECT_EQ(check.FirstRow, 0);
            EXPECT_EQ(check.LastRow, c.LastRow);
        } else {
            EXPECT_EQ(check.Reason, c.Reason);
        }
    }
}

// A vertically merged cell counts in every row it covers.
TEST(CellMergeCheckOfMergedCells, AMergedCellFillsTheRowsItCovers)
{
    TDoc doc;
    TTableBuilder build(doc);
    TTableRow& top = build.Row({ { "a" }, { "b" } });    // 1 2 | 3
    TTableRow& bottom = build.Row({ { "c" }, { "d" } }); // 4 5 | 6
    build.Text("after");
    top.Cells[0].MergeStart = 1;
    top.Cells[0].MergeContinuation = 1;
    bottom.Cells[0].MergeContinuation = 1;
    const auto canMerge = [&](const char* ranges) {
        SetRanges(*doc.Selection, ranges);
        doc.UpdateCurrentFormat();
        TCellMergeCheck check;
        return doc.CheckMergeCells(check) && check.FirstRow == 0 && check.LastRow == 1;
    };
    EXPECT_FALSE(canMerge("1:0-2:2"));        // the merged cell reaches below the block
    EXPECT_TRUE(canMerge("1:0-2:2 4:0-5:2")); // the merged-away cell is not needed twice
    EXPECT_TRUE(canMerge("1:0-2:2 5:0-5:2"));
    EXPECT_FALSE(canMerge("1:0-1:2 5:0-5:2")); // the lower row is wider than the upper
}

} // namespace
