#include "editing/TableCache.h"
#include "editing/TableRow.h"
#include "model/Doc.h"
#include "support/ParagraphBuilder.h"
#include "support/TableBuilder.h"

#include <gtest/gtest.h>

namespace {

class TableQueriesTest : public testing::Test
{
protected:
    TableQueriesTest() { TParagraphBuilder(*doc.Par(0)).Text("Before").End(); }

    // Paragraph ranges as (first, last); offsets are checked separately.
    std::pair<int32_t, int32_t> Paragraphs(const TTextRange& range) const
    {
        EXPECT_EQ(range.Start.Offset, 0);
        EXPECT_EQ(range.End.Offset, doc.Par(range.End.Paragraph)->Length());
        return { range.Start.Paragraph, range.End.Paragraph };
    }

    TDoc doc;
    TTableBuilder table { doc };
};

// Before(0) | a(1) | b1(2) b2(3) | row end(4) | c(5) | d(6) | row end(7) | After(8)
TEST_F(TableQueriesTest, CellsRowsAndTableOfEachParagraph)
{
    TTableRow& first = table.Row({ { "a" }, { "b1", "b2" } }, 2000);
    TTableRow& second = table.Row({ { "c" }, { "d" } }, 3000);
    table.Text("After");

    struct TCase
    {
        int32_t Paragraph;
        std::pair<int32_t, int32_t> Cell;
        std::pair<int32_t, int32_t> Row;
        int32_t CellIndex;
        int32_t Left;
        int32_t Right;
        TTableRow* Record;
        bool RowMark;
    };
    const TCase cases[] = {
        { 1, { 1, 1 }, { 1, 4 }, 0, 0, 2000, &first, false },
        { 3, { 2, 3 }, { 1, 4 }, 1, 2000, 4000, &first, false },
        { 4, { 4, 4 }, { 1, 4 }, 2, 0x3FFFFFFF, 0x3FFFFFFF, &first, true },
        { 6, { 6, 6 }, { 5, 7 }, 1, 3000, 6000, &second, false },
        { 7, { 7, 7 }, { 5, 7 }, 2, 0x3FFFFFFF, 0x3FFFFFFF, &second, true },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Paragraph);
        TTextRange range;
        ASSERT_TRUE(doc.GetTableRange(c.Paragraph, range));
        EXPECT_EQ(Paragraphs(range), std::make_pair(1, 7));
        ASSERT_TRUE(doc.GetCellRange(c.Paragraph, range));
        EXPECT_EQ(Paragraphs(range), c.Cell);
        ASSERT_TRUE(doc.GetRowRange(c.Paragraph, range));
        EXPECT_EQ(Paragraphs(range), c.Row);
        EXPECT_EQ(doc.GetCellIndex(c.Paragraph), c.CellIndex);
        int32_t left = 0;
        int32_t right = 0;
        ASSERT_TRUE(doc.GetCellBounds(c.Paragraph, left, right));
        EXPECT_EQ(left, c.Left);
        EXPECT_EQ(right, c.Right);
        EXPECT_EQ(doc.GetTableRow(c.Paragraph), c.Record);
        EXPECT_EQ(doc.IsRowMarkPar(c.Paragraph), c.RowMark);
    }

    std::vector<TTableRow*> rows;
    const TTextRange range = doc.GetTableRowsOf(5, rows);
    EXPECT_EQ(Paragraphs(range), std::make_pair(1, 7));
    EXPECT_EQ(rows, (std::vector<TTableRow*> { &first, &second }));
}

TEST_F(TableQueriesTest, ParagraphsOutsideTablesAnswerNothing)
{
    table.Row({ { "a" } });
    table.Text("After");
    TTextRange range = EmptyRange;
    std::vector<TTableRow*> rows { nullptr };
    int32_t left = 7;
    int32_t right = 7;
    for (const int32_t p : { 0, 3, -1, 99 }) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(doc.GetTableRange(p, range));
        EXPECT_FALSE(doc.GetCellRange(p, range));
        EXPECT_FALSE(doc.GetRowRange(p, range));
        EXPECT_FALSE(doc.GetCellBounds(p, left, right));
        EXPECT_EQ(doc.GetTableRow(p), nullptr);
        EXPECT_EQ(doc.GetCellIndex(p), -1);
        EXPECT_FALSE(doc.IsRowMarkPar(p));
        EXPECT_FALSE(doc.IsCellMergedAway(p));
        EXPECT_EQ(doc.GetMergeOrigin(p), p);
        doc.GetTableRowsOf(p, rows);
        EXPECT_TRUE(rows.empty());
    }
    EXPECT_EQ(left, 7);
}

TEST_F(TableQueriesTest, TablesAreSeparatedByOtherParagraphsAndFoundAgainAfterAChange)
{
    table.Row({ { "a" } });
    table.Text("Between");
    table.Row({ { "b" } });
    TTextRange range;
    ASSERT_TRUE(doc.GetTableRange(4, range));
    EXPECT_EQ(Paragraphs(range), std::make_pair(4, 5));
    ASSERT_TRUE(doc.GetTableRange(1, range));
    EXPECT_EQ(Paragraphs(range), std::make_pair(1, 2));
    EXPECT_TRUE(doc.TableCacheHoldsTables());

    // The paragraph between becomes a table paragraph: one table now.
    doc.Par(3)->Format[TParAttr::InTable] = 1;
    ++doc.ChangeCounter;
    ASSERT_TRUE(doc.GetTableRange(1, range));
    EXPECT_EQ(Paragraphs(range), std::make_pair(1, 5));
    doc.ClearTableCache();
    EXPECT_FALSE(doc.TableCacheHoldsTables());
}

// Cell 0 is merged over three rows.
TEST_F(TableQueriesTest, MergedCellsLeadToTheCellThatCoversThem)
{
    TTableRow& top = table.Row({ { "a" }, { "b" } });           // 1 2 | 3
    TTableRow& middle = table.Row({ { "c" }, { "d" } });        // 4 5 | 6
    TTableRow& bottom = table.Row({ { "e1", "e2" }, { "f" } }); // 7 8 9 | 10
    top.Cells[0].MergeStart = 1;
    middle.Cells[0].MergeContinuation = 1;
    bottom.Cells[0].MergeContinuation = 1;

    EXPECT_FALSE(doc.IsCellMergedAway(1));
    EXPECT_TRUE(doc.IsCellMergedAway(4));
    EXPECT_TRUE(doc.IsCellMergedAway(8));
    EXPECT_FALSE(doc.IsCellMergedAway(9));
    EXPECT_EQ(doc.GetMergeOrigin(4), 1);
    EXPECT_EQ(doc.GetMergeOrigin(8), 1);
    EXPECT_EQ(doc.GetMergeOrigin(9), 9);
}

TEST_F(TableQueriesTest, AMergeThatStartsNowhereEndsAtItsTopmostContinuation)
{
    TTableRow& first = table.Row({ { "a" }, { "b" } });
    TTableRow& second = table.Row({ { "c" }, { "d" } });
    first.Cells[1].MergeContinuation = 1;
    second.Cells[1].MergeContinuation = 1;
    EXPECT_EQ(doc.GetMergeOrigin(5), 2);
    EXPECT_EQ(doc.GetMergeOrigin(2), 2);
}

// Rows a damaged file may bring: each still answers with a record of its own that has
// cells, and no query fails.
TEST_F(TableQueriesTest, DamagedRowsGetStandInRecords)
{
    TTableRow& named = table.Row({ { "a" }, { "b" } }); // 1 2 | 3
    table.Cells({ { "c" }, { "d" }, { "e" } });         // 4 5 6
    table.RowEnd(999);                                  // 7: names nothing
    table.Cells({ { "f" } });                           // 8
    table.RowEnd(named.Id);                             // 9: named twice
    table.Cells({ { "g" }, { "h" } });                  // 10 11, no row end
    table.Text("After");

    std::vector<TTableRow*> rows;
    doc.GetTableRowsOf(1, rows);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], &named);
    for (size_t i = 1; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(rows[i], nullptr);
        EXPECT_NE(rows[i], &named);
        EXPECT_GT(rows[i]->CellsInUse(), 0);
    }
    EXPECT_EQ(rows[1]->CellCount, 3);
    EXPECT_EQ(rows[1]->Cells[0].Right, NotSet);               // spread by the next fitting
    EXPECT_EQ(rows[2]->Cells[1].Right, named.Cells[1].Right); // a copy of the named one
    EXPECT_EQ(rows[3]->CellCount, 2);

    TTextRange range;
    ASSERT_TRUE(doc.GetRowRange(11, range));
    EXPECT_EQ(Paragraphs(range), std::make_pair(10, 11));
    EXPECT_EQ(doc.GetCellIndex(11), 1);
    EXPECT_EQ(doc.GetTableRow(7), rows[1]);
    // The same stand-in after the cache is rebuilt: boxes may still point at it.
    doc.ClearTableCache();
    EXPECT_EQ(doc.GetTableRow(7), rows[1]);
}

TEST_F(TableQueriesTest, CellCountsAreClampedAndSurplusCellsFoldIntoTheLast)
{
    std::vector<std::vector<std::string>> cells(70, std::vector<std::string> { "x" });
    TTableRow& row = table.Row(cells, 100); // paragraphs 1..70, row end 71
    row.CellCount = 1000;
    EXPECT_EQ(row.CellsInUse(), MaxTableCells);
    EXPECT_EQ(doc.GetCellIndex(70), MaxTableCells - 1);
    TTextRange range;
    ASSERT_TRUE(doc.GetCellRange(64, range));
    EXPECT_EQ(Paragraphs(range), std::make_pair(63, 70));

    // A record that claims fewer cells than the row has takes the rest in its last.
    doc.ClearTableCache();
    row.CellCount = 2;
    ASSERT_TRUE(doc.GetCellRange(5, range));
    EXPECT_EQ(Paragraphs(range), std::make_pair(2, 70));
    int32_t left = 0;
    int32_t right = 0;
    ASSERT_TRUE(doc.GetCellBounds(5, left, right));
    EXPECT_EQ(right, 200);

    // Without any cell the record is replaced.
    doc.ClearTableCache();
    row.CellCount = -5;
    EXPECT_NE(doc.GetTableRow(1), &row);
    EXPECT_EQ(doc.GetTableRow(1)->CellCount, MaxTableCells);
}

} // namespace
