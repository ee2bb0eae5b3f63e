/*
 * Tests the paragraph-based table queries of TDoc: from a paragraph index they find the table, row
 * and cell ranges, the cell index and bounds, the row record, merge origins, column positions and
 * column selections. Each test builds its table after a fixed "Before" paragraph with
 * TTableBuilder. A test that edits paragraphs or story counts directly bumps ChangeCounter before
 * querying again, and ClearTableCache forces the cached tables to be built anew. Damaged and
 * clamped rows are checked to still answer with usable records.
 */
#include "editing/TableQueries.h"

#include "model/Doc.h"
#include "model/TableCache.h"
#include "model/TableRow.h"
#include "support/ParagraphBuilder.h"
#include "support/TableBuilder.h"

#include <gtest/gtest.h>

namespace {

class TableQueriesTest : public testing::Test
{
protected:
    // Paragraph 0 holds "Before" and the builder appends after it, so every table here starts at
    // paragraph 1 and a non-table paragraph always precedes it.
    TableQueriesTest() { TParagraphBuilder(*doc.Par(0)).Text("Before").End(); }

    // Paragraph ranges as (first, last); offsets are checked separately.
    std::pair<int32_t, int32_t> Paragraphs(const TTextRange& range) const
    {
        // A range must cover whole paragraphs, from offset 0 of the first to the full length of
        // the last. A mismatch fails the test but the pair is still returned, so the paragraph
        // check below still runs.
        EXPECT_EQ(range.Start.Offset, 0);
        EXPECT_EQ(range.End.Offset, doc.Par(range.End.Paragraph)->Length());
        return { range.Start.Paragraph, range.End.Paragraph };
    }

    TDoc doc;
    // Members initialise in declaration order, so doc exists before the builder is given a
    // reference to it.
    TTableBuilder table { doc };
};

// Before(0) | a(1) | b1(2) b2(3) | row end(4) | c(5) | d(6) | row end(7) | After(8)
TEST_F(TableQueriesTest, CellsRowsAndTableOfEachParagraph)
{
    // Cells are 2000 twips wide in this row, so cell 1 spans 2000..4000. The second row uses 3000,
    // so its cell 1 spans 3000..6000.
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
    // A row-end paragraph counts as one cell past the real ones (index 2 in these two-cell rows)
    // and is the only kind with RowMark set. Its left and right bounds both come back as
    // 0x3FFFFFFF.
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
        // Any paragraph of the table, the row ends included, reports the whole table, paragraphs 1
        // to 7.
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
    // Starting from paragraph 5, in the second row, still yields the whole table's range and both
    // records in table order.
    const TTextRange range = doc.GetTableRowsOf(5, rows);
    EXPECT_EQ(Paragraphs(range), std::make_pair(1, 7));
    EXPECT_EQ(rows, (std::vector<TTableRow*> { &first, &second }));
}

TEST_F(TableQueriesTest, ParagraphsOutsideTablesAnswerNothing)
{
    table.Row({ { "a" } });
    table.Text("After");
    // The outputs start with values no failing query would produce: a null entry in rows, and 7
    // for the bounds. This shows whether a miss clears or leaves them.
    TTextRange range = EmptyRange;
    std::vector<TTableRow*> rows { nullptr };
    int32_t left = 7;
    int32_t right = 7;
    // 0 is "Before", 3 is "After", and -1 and 99 lie outside the document.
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
        // Outside a table, a paragraph is its own merge origin.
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
    // "Between" (paragraph 3) splits the rows into two tables, 1..2 and 4..5.
    ASSERT_TRUE(doc.GetTableRange(4, range));
    EXPECT_EQ(Paragraphs(range), std::make_pair(4, 5));
    ASSERT_TRUE(doc.GetTableRange(1, range));
    EXPECT_EQ(Paragraphs(range), std::make_pair(1, 2));
    EXPECT_TRUE(doc.TableCacheHoldsTables());

    // The paragraph between becomes a table paragraph: one table now.
    doc.Par(3)->Format[TParAttr::InTable] = 1;
    // Without this bump the cached tables would still show two tables. With it, "Between" counts
    // as a table paragraph and the two tables join into one spanning 1..5.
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
    // Paragraph 8 is e2, the second paragraph of the bottom row's merged cell. Paragraph 9 is f,
    // which no merge covers.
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
    // Neither cell carries MergeStart, so the origin falls back to the topmost continuation,
    // paragraph 2 ("b"). That cell reports itself.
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
    // The row without a row end runs to its last cell, paragraph 11.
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
    // There are 70 single-paragraph cells 100 twips wide, giving Rights of 100, 200, … 7000.
    std::vector<std::vector<std::string>> cells(70, std::vector<std::string> { "x" });
    TTableRow& row = table.Row(cells, 100); // paragraphs 1..70, row end 71
    // Both the clamped count and paragraph 70's index show at most MaxTableCells cells in use. The
    // range 63..70 shows the last cell in use absorbing every paragraph past the limit.
    row.CellCount = 1000;
    EXPECT_EQ(row.CellsInUse(), MaxTableCells);
    EXPECT_EQ(doc.GetCellIndex(70), MaxTableCells - 1);
    TTextRange range;
    ASSERT_TRUE(doc.GetCellRange(64, range));
    EXPECT_EQ(Paragraphs(range), std::make_pair(63, 70));

    // A record that claims fewer cells than the row has takes the rest in its last.
    doc.ClearTableCache();
    // Now cell 1 covers paragraphs 2 through 70, and its right bound is Cells[1].Right, 200.
    row.CellCount = 2;
    ASSERT_TRUE(doc.GetCellRange(5, range));
    EXPECT_EQ(Paragraphs(range), std::make_pair(2, 70));
    int32_t left = 0;
    int32_t right = 0;
    ASSERT_TRUE(doc.GetCellBounds(5, left, right));
    EXPECT_EQ(right, 200);

    // Without any cell the record is replaced.
    doc.ClearTableCache();
    // A count below one leaves no usable cell, so the query returns a different record that claims
    // MaxTableCells cells.
    row.CellCount = -5;
    EXPECT_NE(doc.GetTableRow(1), &row);
    EXPECT_EQ(doc.GetTableRow(1)->CellCount, MaxTableCells);
}

// Before(0) | a(1) | b(2) | row end(3) | c(4) | row end(5)
TEST_F(TableQueriesTest, NthCellCountsRowEndsAndStopsAtTheTableEnd)
{
    table.Row({ { "a" }, { "b" } });
    table.Row({ { "" } });
    table.Text("After");
    const std::pair<int32_t, int32_t> expected[] = {
        { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 }, { 5, 5 }
    };
    // Counting from paragraph 1, the row ends count as cells: n = 0..4 gives paragraphs 1..5 in
    // turn. n = 5 runs past the table end, and paragraph 0 is not in a table.
    for (int32_t n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        TTextRange range;
        ASSERT_TRUE(doc.GetNthCellRange(1, n, range));
        EXPECT_EQ(Paragraphs(range), expected[n]);
    }
    TTextRange range;
    EXPECT_FALSE(doc.GetNthCellRange(1, 5, range));
    EXPECT_FALSE(doc.GetNthCellRange(0, 0, range));
    // A row of one empty cell: the cell mark alone, then the row end.
    ASSERT_TRUE(doc.GetCellRange(4, range));
    // Paragraph 4 is the empty cell "", while paragraph 2 holds "b".
    EXPECT_TRUE(IsEmptyCellRange(range));
    ASSERT_TRUE(doc.GetCellRange(2, range));
    EXPECT_FALSE(IsEmptyCellRange(range));
}

// A table that has lost its last row end at the end of the main text, and a table in
// the footnotes right after it: no walk crosses from one story into the other.
TEST_F(TableQueriesTest, WalksStopAtTheStoryEndWhenTheRowEndIsMissing)
{
    table.Cells({ { "a" }, { "b" } });        // 1 2, no row end
    TTableRow& note = table.Row({ { "c" } }); // 3 | 4
    // Moving two paragraphs between stories leaves the main text ending at paragraph 2 and puts
    // the row "c" (3, 4) at the start of the footnotes.
    doc.StoryCounts[siMainText] -= 2;
    doc.StoryCounts[siFootnotes] += 2;
    ++doc.ChangeCounter;

    TTextRange range;
    ASSERT_TRUE(doc.GetTableRange(2, range));
    EXPECT_EQ(Paragraphs(range), std::make_pair(1, 2));
    ASSERT_TRUE(doc.GetRowRange(1, range));
    EXPECT_EQ(Paragraphs(range), std::make_pair(1, 2));
    ASSERT_TRUE(doc.GetCellRange(2, range));
    EXPECT_EQ(Paragraphs(range), std::make_pair(2, 2));
    // The cell after paragraph 2 would be paragraph 3 in the footnotes, so the walk fails instead
    // of crossing.
    EXPECT_FALSE(doc.GetNthCellRange(1, 2, range));
    // Paragraph 2's unterminated row gets a record of its own, not the footnote row's.
    EXPECT_NE(doc.GetTableRow(2), &note);
    EXPECT_EQ(doc.GetTableRow(3), &note);
    ASSERT_TRUE(doc.GetTableRange(3, range));
    EXPECT_EQ(Paragraphs(range), std::make_pair(3, 4));
    std::vector<TTableRow*> rows;
    doc.GetTableRowsOf(1, rows);
    EXPECT_EQ(rows.size(), 1u);
}

TEST_F(TableQueriesTest, CurrentTableRowsFollowTheSelectionOrTheCaret)
{
    TTableRow& row = table.Row({ { "a" } });
    table.Text("After");
    std::vector<TTableRow*> rows;
    MakePosition(1, 0, doc.Caret);
    // Caret and empty selection sit in cell "a", so the current rows are that table's.
    doc.Selection->SetRange(1, 0, 1, 0);
    EXPECT_EQ(Paragraphs(doc.GetCurrentTableRows(rows)), std::make_pair(1, 2));
    EXPECT_EQ(rows, std::vector<TTableRow*> { &row });
    // The selection starts in "Before", outside the table, and the caret is in "After" (paragraph
    // 3): no current rows.
    doc.Selection->SetRange(0, 1, 1, 1);
    MakePosition(3, 0, doc.Caret);
    doc.GetCurrentTableRows(rows);
    EXPECT_TRUE(rows.empty());
}

TEST_F(TableQueriesTest, ColumnPositionsMergeBoundariesAFewTwipsApart)
{
    struct TCase
    {
        std::vector<int32_t> SecondRowRights;
        bool Merge;
        std::vector<int32_t> Expected;
    };
    // The first and third rows end their cells at 1000 and 2000.
    const TCase cases[] = {
        { { 1003, 2000 }, false, { 0, 1000, 1003, 2000 } },
        { { 1003, 2000 }, true, { 0, 1000, 2000 } },
        { { 1004, 2000 }, true, { 0, 1000, 1004, 2000 } },
        { { 1000, 1500, 2000 }, true, { 0, 1000, 1500, 2000 } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.SecondRowRights));
        TTableRow first;
        TTableRow second;
        TTableRow third;
        first.CellCount = third.CellCount = 2;
        first.Cells[0].Right = third.Cells[0].Right = 1000;
        first.Cells[1].Right = third.Cells[1].Right = 2000;
        second.CellCount = static_cast<int32_t>(c.SecondRowRights.size());
        for (size_t i = 0; i < c.SecondRowRights.size(); ++i)
            second.Cells[i].Right = c.SecondRowRights[i];
        const std::vector<TTableRow*> rows { &first, &second, &third };
        // With an explicit row list, the first argument is given as 0.
        EXPECT_EQ(doc.GetColumnPositions(0, &rows, c.Merge), c.Expected);
    }
    // The more frequent of two near boundaries stays, whichever is lower.
    TTableRow a;
    TTableRow b;
    a.CellCount = b.CellCount = 1;
    a.Cells[0].Right = 998;
    b.Cells[0].Right = 1000;
    // 998 occurs in two of the rows and 1000 in one, so 998 is kept.
    const std::vector<TTableRow*> rows { &a, &a, &b };
    EXPECT_EQ(doc.GetColumnPositions(0, &rows, true), (std::vector<int32_t> { 0, 998 }));
}

TEST_F(TableQueriesTest, ColumnPositionsOfTheTableItself)
{
    table.Row({ { "a" }, { "b" } }, 1000);
    table.Row({ { "c" } }, 1500);
    // Passing nullptr takes the rows of the table at paragraph 2. The result is the union of its
    // boundaries: 1000 and 2000 from the first row, 1500 from the second, with 0 in front.
    EXPECT_EQ(doc.GetColumnPositions(2, nullptr, false),
              (std::vector<int32_t> { 0, 1000, 1500, 2000 }));
}

// Rows 0 and 2 have three cells of 1000 twips, row 1 one wide cell, row 3 cells whose
// boundary is 2 twips off.
TEST_F(TableQueriesTest, SelectColumnTakesTheCellsInTheColumn)
{
    table.Row({ { "a" }, { "b" }, { "c" } }, 1000);   // 1 2 3 | 4
    table.Row({ { "wide" } }, 3000);                  // 5 | 6
    table.Row({ { "d" }, { "e" }, { "f" } }, 1000);   // 7 8 9 | 10
    TTableRow& off = table.Row({ { "g" }, { "h" } }); // 11 12 | 13
    off.Cells[0].Right = 1002;
    off.Cells[1].Right = 3000;
    TTextRange tableRange;
    ASSERT_TRUE(doc.GetTableRange(1, tableRange));

    struct TCase
    {
        int32_t FirstRow;
        int32_t Left;
        int32_t Right;
        int32_t LastRow;
        std::vector<int32_t> Paragraphs; // the first paragraph of each range taken
    };
    // In each row, the cell that lies under the 1000..2000 column is taken. That is the wide cell
    // (5) in row 1 and "h" (12) in row 3, whose boundary is 1002. With FirstRow 1 and LastRow 2,
    // only rows 1 and 2 contribute. The 0x3FFFFFFF column picks the row ends, and a column right
    // of every cell yields one empty range at paragraph 0.
    const TCase cases[] = {
        { NotSet, 1000, 2000, 0, { 2, 5, 8, 12 } },
        { 1, 1000, 2000, 2, { 5, 8 } },
        { NotSet, 0, 1000, 0, { 1, 5, 7, 11 } },
        { NotSet, 0x3FFFFFFF, 0x3FFFFFFF, 0, { 4, 6, 10, 13 } },
        { 0, 5000, 6000, 3, { 0 } }, // nothing: one empty range
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Left);
        TPooledFragment column =
            doc.SelectColumn(tableRange, c.FirstRow, c.Left, c.Right, c.LastRow);
        std::vector<int32_t> starts;
        // Only each range's first paragraph is compared.
        for (int32_t i = 0; i < column->Count(); ++i)
            starts.push_back(column->Item(i).Start.Paragraph);
        EXPECT_EQ(starts, c.Paragraphs);
    }
}

TEST_F(TableQueriesTest, CellBoundariesMatchExactlyOrNotAtAll)
{
    TTableRow a;
    TTableRow b;
    a.CellCount = 3;
    b.CellCount = 2;
    a.Cells[0].Right = 1000;
    a.Cells[1].Right = 2000;
    a.Cells[2].Right = 3000;
    b.Cells[0].Right = 2000;
    b.Cells[1].Right = 3000;
    // Edges are absolute. Cell 1 of a starts at 1000, but b's cell 0 starts at b.Left.
    EXPECT_FALSE(CellBoundariesMatch(a, 1, 2, b, 0, 1)); // left edges 1000 and 0
    b.Left = 1000;
    EXPECT_TRUE(CellBoundariesMatch(a, 1, 2, b, 0, 1));
    EXPECT_FALSE(CellBoundariesMatch(a, 0, 2, b, 0, 1)); // counts differ
    b.Cells[1].Right = 3001;
    EXPECT_FALSE(CellBoundariesMatch(a, 1, 2, b, 0, 1)); // no tolerance
    // A single cell, a's 1000..2000 against b's 1000..2000, still matches while b's other cell
    // differs.
    EXPECT_TRUE(CellBoundariesMatch(a, 1, 1, b, 0, 0));
}

} // namespace
