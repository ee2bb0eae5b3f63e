/*
 * Tests TTablePropsModel, the editable copy of table rows behind the table properties dialog, and
 * the free functions it uses for labels and widths. ModelOf pairs each row with its stored form,
 * so the model can tell edited values from stored ones when restoring grey states or the table
 * defaults. Most tests set Selection by hand, call the setters and read results back through views
 * such as RowView, CellWidthView and TableView. The last fixture builds a real three-by-three
 * table in a document to check how a caret or selection becomes rows and cells, and how navigation
 * moves it.
 */
#include "dialogs/TablePropsCore.h"

#include "docwindow/core/TableRowFixture.h"
#include "editing/EditingTestSupport.h"
#include "editing/TableQueries.h"
#include "model/TableCache.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A model whose rows are stored as they are edited.
TTablePropsModel ModelOf(const std::vector<TTableRow>& rows, int32_t textAreaWidth = 9000)
{
    // Stored rows are taken before any edit; they are the values a grey (mixed) state restores to.
    std::vector<TStoredRow> stored;
    for (const TTableRow& row : rows)
        stored.push_back(StoredRowOf(row));
    // The text-area width defaults to 9000 twips; percent table widths are measured against it.
    return TTablePropsModel(rows, stored, textAreaWidth);
}

std::vector<int32_t> Widths(const TTableRow& row)
{
    std::vector<int32_t> widths;
    // Each width runs from the cell's left edge to its Right, over the cells in use only.
    for (int32_t c = 0; c < row.CellsInUse(); ++c)
        widths.push_back(row.Cells[static_cast<size_t>(c)].Right - CellLeftEdge(row, c));
    return widths;
}

TEST(TablePropsCoreTest, LabelsNameOneRunOrCount)
{
    struct Case
    {
        std::vector<int32_t> Indexes;
        std::string Expected;
    };
    // Indexes are zero-based and labels one-based. One index names its row, a contiguous run names
    // its ends, and a gap falls back to a count, so {0,1,3} gives "3 rows".
    for (const Case& c : { Case { { 2 }, "Row 3" }, Case { { 1, 2, 3 }, "Rows 2-4" },
                           Case { { 1, 3 }, "2 rows" }, Case { { 0, 1, 3 }, "3 rows" } })
        EXPECT_EQ(PartsLabel(c.Indexes, "Row %d", "Rows %d-%d", "%d rows"), c.Expected)
            << c.Expected;
}

TEST(TablePropsCoreTest, ColumnSpansMergeNearBoundariesAndNavigationWraps)
{
    // The second row's boundaries lie 2 twips off: the same columns.
    TTablePropsModel model =
        ModelOf({ MakeRow(0, { 1000, 2000, 3000 }), MakeRow(2, { 1002, 1998, 3000 }) });
    // Boundaries 2 twips apart merge, so the two rows share three spans.
    ASSERT_EQ(model.ColumnSpans().size(), 3u);
    model.Selection.Cells = { { 1, 2 } };
    // Cell {1,2} is row 1, cell 2, which lies in the third span, so column 2 is selected.
    EXPECT_EQ(model.SelectedColumns(), std::vector<int32_t>({ 2 }));
    EXPECT_EQ(model.ColumnLabel(), "Column 3");
    // From the last column, true wraps round to column 0 and false gives the previous column, 1.
    EXPECT_EQ(model.NavigationColumn(true), 0);
    EXPECT_EQ(model.NavigationColumn(false), 1);
    // A column gathers the cell at that span in every row.
    EXPECT_EQ(model.ColumnCells({ 1 }), TCellSet({ { 0, 1 }, { 1, 1 } }));

    // A row that splits a column adds the spans of its own.
    TTablePropsModel split =
        ModelOf({ MakeRow(0, { 1000, 2000 }), MakeRow(0, { 500, 1000, 2000 }) });
    EXPECT_EQ(split.ColumnSpans().size(), 4u);
    // A caret in a row end matches no cell: the first column stands for it.
    split.Selection.Cells.clear();
    EXPECT_EQ(split.SelectedColumns(), std::vector<int32_t>({ 0 }));
}

TEST(TablePropsCoreTest, RowPageOfSelections)
{
    std::vector<TTableRow> rows(5, MakeRow(0, { 1000, 2000 }));
    rows[1].HeaderRow = 1;
    rows[0].HeaderRow = 1;
    struct Case
    {
        std::vector<int32_t> Rows;
        const char* Label;
        bool HeaderEnabled;
    };
    // Rows 0 and 1 are headers. The header box is on for rows 0 to 2 and for row 2 alone, which
    // adjoin the headers, and off for row 3 and for the gapped rows 1 and 3.
    for (const Case& c :
         { Case { { 1, 3 }, "2 rows", false }, Case { { 0, 1, 2 }, "Rows 1-3", true },
           Case { { 2 }, "Row 3", true }, Case { { 3 }, "Row 4", false } }) {
        TTablePropsModel model = ModelOf(rows);
        model.Selection.Rows = c.Rows;
        const TRowView view = model.RowView();
        EXPECT_EQ(view.Label, c.Label);
        EXPECT_EQ(view.HeaderEnabled, c.HeaderEnabled) << c.Label;
        EXPECT_TRUE(view.Navigable);
    }
    TTablePropsModel one = ModelOf({ MakeRow(0, { 1000 }) });
    // A one-row table has nowhere to navigate to.
    EXPECT_FALSE(one.RowView().Navigable);
}

TEST(TablePropsCoreTest, MixedHeightsShowGreyAndGreyRestoresEachRow)
{
    std::vector<TTableRow> rows(3, MakeRow(0, { 1000 }));
    rows[0].Height = 400;
    // The sign of Height carries its kind: SetRowHeight(300, true) below stores -300 and
    // SetRowHeightKind(false) turns it into 300. Mixing 400 and -600 here makes the selection
    // grey.
    rows[1].Height = -600;
    TTablePropsModel model = ModelOf(rows);
    model.Selection.Rows = { 0, 1, 2 };
    TRowView view = model.RowView();
    EXPECT_EQ(view.Height, TCheckState::Grayed);
    EXPECT_TRUE(view.HeightMayBeGrey);

    model.SetRowHeightState(TCheckState::Checked);
    view = model.RowView();
    EXPECT_EQ(view.Height, TCheckState::Unchecked); // automatic until a value is typed
    // The height goes to every selected row, including row 2, which held 0.
    model.SetRowHeight(300, true);
    EXPECT_EQ(model.Rows()[2].Height, -300);
    model.SetRowHeightKind(false);
    EXPECT_EQ(model.Rows()[1].Height, 300);
    EXPECT_EQ(model.RowView().Height, TCheckState::Checked);

    // Going back to grey restores each row's stored height, undoing the edits: 400, -600 and 0.
    model.SetRowHeightState(TCheckState::Grayed);
    EXPECT_EQ(model.Rows()[0].Height, 400);
    EXPECT_EQ(model.Rows()[1].Height, -600);
    EXPECT_EQ(model.Rows()[2].Height, 0);

    // Rows stored alike may not turn grey.
    TTablePropsModel same = ModelOf(std::vector<TTableRow>(2, MakeRow(0, { 1000 })));
    same.Selection.Rows = { 0, 1 };
    // Grey is offered only when the stored rows differ.
    EXPECT_FALSE(same.RowView().HeightMayBeGrey);
}

TEST(TablePropsCoreTest, BreakAndHeaderFlagsFollowTheBoxes)
{
    std::vector<TTableRow> rows(2, MakeRow(0, { 1000 }));
    rows[1].KeepTogether = 1;
    TTablePropsModel model = ModelOf(rows);
    model.Selection.Rows = { 0, 1 };
    // One row keeps together and one does not, so the break box is grey.
    EXPECT_EQ(model.RowView().MayBreak, TCheckState::Grayed);
    // Unchecking "may break" sets KeepTogether on each selected row; grey then puts back each
    // stored value, 0 for row 0 and 1 for row 1.
    model.SetMayBreak(TCheckState::Unchecked);
    EXPECT_EQ(model.Rows()[0].KeepTogether, 1);
    model.SetMayBreak(TCheckState::Grayed);
    EXPECT_EQ(model.Rows()[0].KeepTogether, 0);
    EXPECT_EQ(model.Rows()[1].KeepTogether, 1);
    // Checking the header box flags every selected row, row 1 included.
    model.SetHeaderRow(TCheckState::Checked);
    EXPECT_EQ(model.Rows()[1].HeaderRow, 1);
    EXPECT_EQ(model.RowView().Header, TCheckState::Checked);
}

TEST(TablePropsCoreTest, PercentWidthOfACellTakesFromTheRightFirstThenTheLeft)
{
    struct Case
    {
        int32_t Tenths;
        std::vector<int32_t> Widths;
    };
    // Four cells of 1440 in a 5760-twip row; the second one changes.
    for (const Case& c : {
             Case { 400, { 1440, 2304, 576, 1440 } }, // 864 from the right neighbour
             Case { 700, { 1368, 4032, 180, 180 } },  // the right cells down to 180, then left
             Case { 1000, { 180, 5220, 180, 180 } },  // at most what leaves 180 to the others
             Case { 100, { 1440, 576, 2304, 1440 } }, // the right neighbour takes all
         }) {
        std::vector<TTableRow> rows { MakeRow(0, { 1440, 2880, 4320, 5760 }) };
        // Tenths are tenths of a percent of the 5760-twip row. For 400, the cell asks for 2304
        // twips, which is 864 more than its 1440, and the right neighbour gives them (1440 - 864 =
        // 576). For 700, the cell asks for 4032: the two right cells give up to 180 each (2520),
        // and the remaining 72 come from the left cell (1368).
        SetCellPercentWidths(rows, { { 0, 1 } }, c.Tenths, 5760);
        EXPECT_EQ(Widths(rows[0]), c.Widths) << c.Tenths;
        // The row's right edge does not move; width is only moved between the cells inside it.
        EXPECT_EQ(rows[0].Cells[3].Right, 5760) << c.Tenths;
    }
}

TEST(TablePropsCoreTest, WidthInTwipsGrowsOrShrinksTheRow)
{
    std::vector<TTableRow> rows { MakeRow(100, { 1100, 2100, 3100 }),
                                  MakeRow(100, { 1100, 3100 }) };
    // Each named cell becomes 500 wide and the edges after it shift by the difference. In row 0,
    // cells 1 and 2 each lose 500, giving 100, 1100, 1600, 2100; in row 1, cell 0 goes from 1000
    // to 500 and the next cell keeps its 2000.
    SetCellWidths(rows, { { 0, 1 }, { 0, 2 }, { 1, 0 } }, 500);
    EXPECT_EQ(Bounds(rows[0]), std::vector<int32_t>({ 100, 1100, 1600, 2100 }));
    EXPECT_EQ(Bounds(rows[1]), std::vector<int32_t>({ 100, 600, 2600 }));
}

TEST(TablePropsCoreTest, TableWidthInPercentScalesAboutTheLeftEdge)
{
    // 100 % of a 9000-twip text area, the table starting at 1000.
    TTableRow row = MakeRow(1000, { 4000, 10000 });
    // RelativeWidth is in fiftieths of a percent, as 1250 = 25 % below shows, so 5000 is 100 %,
    // which the view shows in tenths as 1000.
    row.RelativeWidth = 5000;
    TTableRow indented = MakeRow(1400, { 4000, 10000 });
    indented.RelativeWidth = 5000;
    TTablePropsModel model = ModelOf({ row, indented });
    EXPECT_EQ(model.TableView().Width, 1000);
    // Halving scales about the table's left edge at 1000. The edges 4000 and 10000 become 2500 and
    // 5500, and the indented row's left goes from 1400 to 1000 + 400 / 2 = 1200.
    model.SetTableWidth(500, true);
    EXPECT_EQ(model.Rows()[0].RelativeWidth, 2500);
    EXPECT_EQ(model.Rows()[1].Left, 1200);
    EXPECT_EQ(Bounds(model.Rows()[0]), std::vector<int32_t>({ 1000, 2500, 5500 }));
    EXPECT_EQ(model.TableWidth(), 4500);

    // A width in twips scales the same way: 4500 to 2250, with the 200-twip indent becoming 100.
    model.SetTableWidth(2250, false);
    EXPECT_EQ(model.TableWidth(), 2250);
    EXPECT_EQ(model.Rows()[1].Left, 1100);
    // Switching to twips clears RelativeWidth, and switching back derives it from the current
    // width: 2250 of 9000 is 25 %.
    model.ChooseTableWidthKind(false);
    EXPECT_EQ(model.Rows()[0].RelativeWidth, 0);
    model.ChooseTableWidthKind(true);
    EXPECT_EQ(model.Rows()[0].RelativeWidth, 1250); // 25 % in fiftieths
}

TEST(TablePropsCoreTest, DegenerateTablesDivideByOneTwip)
{
    // A 0-wide text area and an empty row both read as 1 twip, so no division is by zero; after
    // asking for 50 %, the view still shows 100 %.
    TTablePropsModel model = ModelOf({ TTableRow {} }, 0);
    EXPECT_EQ(model.TextAreaWidth(), 1);
    EXPECT_EQ(model.TableWidth(), 1);
    model.ChooseTableWidthKind(true);
    model.SetTableWidth(500, true);
    EXPECT_EQ(model.TableView().Width, 1000);

    // Cells of no width: percentages of them stay computable.
    TTablePropsModel flat = ModelOf({ MakeRow(0, { 0, 0 }) }, 0);
    flat.Selection.Cells = { { 0, 0 } };
    flat.ChooseCellWidthKind(true);
    EXPECT_EQ(flat.CellWidthView().Kind, TWidthView::Percent);
    flat.SetCellWidth(500, true);
    // Only the order of edges is checked: the second cell's right does not fall before the
    // first's.
    EXPECT_GE(flat.Rows()[0].Cells[1].Right, flat.Rows()[0].Cells[0].Right);
}

TEST(TablePropsCoreTest, WidthViewsOfMixedCells)
{
    std::vector<TTableRow> rows { MakeRow(0, { 1000, 3000 }), MakeRow(0, { 1000, 3000 }) };
    TTablePropsModel model = ModelOf(rows);
    model.Selection.Cells = { { 0, 0 }, { 0, 1 } };
    TWidthView view = model.CellWidthView();
    EXPECT_EQ(view.Kind, TWidthView::Units);
    // Both cells are in twips but of different widths (1000 and 2000), so the kind is units with
    // an empty value.
    EXPECT_TRUE(view.Empty);
    // A nonzero RelativeWidth makes that cell a percent cell, so the two selected cells now differ
    // in kind.
    model.Rows()[0].Cells[1].RelativeWidth = 1;
    EXPECT_EQ(model.CellWidthView().Kind, TWidthView::Mixed);
    model.Selection.Cells = { { 0, 1 } };
    view = model.CellWidthView();
    EXPECT_EQ(view.Kind, TWidthView::Percent);
    EXPECT_EQ(view.Value, 667); // 2000 of 3000 twips
    // The column: both rows' second cells, of two kinds.
    EXPECT_EQ(model.ColumnWidthView().Kind, TWidthView::Mixed);
}

TEST(TablePropsCoreTest, TypedWidthWaitsForTheNextChange)
{
    TTablePropsModel model = ModelOf({ MakeRow(0, { 1000, 2000 }) });
    model.Selection.Cells = { { 0, 0 } };
    // Typing only records a pending width; the cell keeps its Right of 1000 until another setter
    // runs.
    model.TypeWidth(TWidthEdit::Cell, 1500, false);
    EXPECT_EQ(model.Rows()[0].Cells[0].Right, 1000);
    // A later change, here the vertical alignment, first applies the pending width and then clears
    // it.
    model.SetCellVertAlign(cvaBottom);
    EXPECT_EQ(model.Rows()[0].Cells[0].Right, 1500);
    EXPECT_EQ(model.PendingWidth(), TWidthEdit::None);

    // Text that is no number changes nothing when it is applied.
    model.TypeWidth(TWidthEdit::Table, std::nullopt, false);
    EXPECT_EQ(model.ApplyPendingWidth(), TWidthEdit::Table);
    // 2500 is the second cell's edge after the first cell grew by 500; the table edit without a
    // value leaves it there.
    EXPECT_EQ(model.Rows()[0].Cells[1].Right, 2500);
}

TEST(TablePropsCoreTest, SelectedCellsWithAndWithoutMergedCells)
{
    std::vector<TTableRow> rows(3, MakeRow(0, { 1000, 2000 }));
    rows[0].Cells[1].MergeStart = 1;
    rows[0].Cells[1].MergeContinuation = 1;
    rows[1].Cells[1].MergeContinuation = 1;
    TTablePropsModel model = ModelOf(rows);
    // Row 0's cell 1 starts a merge that row 1's cell 1 continues. With both flags false, the
    // continuation is dropped and only the merge start remains.
    model.Selection.Cells = { { 0, 1 }, { 1, 1 } };
    EXPECT_EQ(model.SelectedCells(false, false), TCellSet({ { 0, 1 } }));
    model.Selection.Cells = { { 0, 1 } };
    // With the first flag true, a selected merge start brings its continuation cells with it.
    EXPECT_EQ(model.SelectedCells(true, false), TCellSet({ { 0, 1 }, { 1, 1 } }));
    EXPECT_EQ(model.SelectedCells(false, true).size(), 5u);
    // Row ends alone stand for the whole table.
    model.Selection.Cells.clear();
    model.Selection.RowEndsOnly = true;
    // Three rows of two cells make 6.
    EXPECT_EQ(model.SelectedCells(true, false).size(), 6u);
}

TEST(TablePropsCoreTest, CellMarginsAndTheTableDefaults)
{
    TTableRow row = MakeRow(0, { 1000, 2000 });
    row.Padding = { 108, 0, 108, 0 };
    TTablePropsModel model = ModelOf({ row });
    model.Selection.Cells = { { 0, 0 }, { 0, 1 } };
    EXPECT_EQ(model.CellView().SameAsTable, TCheckState::Checked);
    // Setting the top margin puts 50 at index 1 of both cells, so they no longer match the table's
    // defaults.
    model.SetCellMargin(pdTop, 50);
    TCellView view = model.CellView();
    EXPECT_EQ(view.SameAsTable, TCheckState::Unchecked);
    EXPECT_EQ(view.Margins, (std::array<int32_t, 4> { 108, 50, 108, 0 }));
    model.Selection.Cells = { { 0, 0 } };
    // Only cell 0 goes back to the defaults, so the two cells now disagree and show grey.
    model.SetSameAsTable(true);
    model.Selection.Cells = { { 0, 0 }, { 0, 1 } };
    EXPECT_EQ(model.CellView().SameAsTable, TCheckState::Grayed);
    // The first row's defaults as stored, not as edited.
    model.SetDefaultMargin(pdLeft, 300);
    model.SetSameAsTable(false);
    EXPECT_EQ(model.Rows()[0].Cells[1].Padding, (std::array<int32_t, 4> { 108, 0, 108, 0 }));
}

TEST(TablePropsCoreTest, LeftIndentMovesTheWholeTable)
{
    TTablePropsModel model = ModelOf({ MakeRow(100, { 1100 }), MakeRow(300, { 1300 }) });
    // The first row's left moves from 100 to -200, and the other rows move by the same 300 while
    // keeping their cell widths: row 1 goes from 300 to 0 and its edge from 1300 to 1000.
    model.SetLeftIndent(-200);
    EXPECT_EQ(model.TableLeft(), -200);
    EXPECT_EQ(model.Rows()[1].Left, 0);
    EXPECT_EQ(model.Rows()[1].Cells[0].Right, 1000);
}

// --- The selection of a real table -----------------------------------------------------

class TablePropsSelectionTest : public EditingTest
{
protected:
    // Three rows of three cells "r0c0"... from paragraph 1 on; each row spans 4 paragraphs.
    void BuildTable()
    {
        // The "before" paragraph puts the table's first cell at paragraph 1.
        Paragraphs({ "before" });
        TTableBuilder builder(doc);
        for (int r = 0; r < 3; ++r) {
            std::vector<std::vector<std::string>> cells;
            for (int c = 0; c < 3; ++c)
                cells.push_back({ "r" + std::to_string(r) + "c" + std::to_string(c) });
            builder.Row(cells);
        }
        builder.Text("after");
        Settle();
        // The table is looked up from paragraph 1, its first cell; ASSERT_NE ends BuildTable when
        // none is found.
        table = doc.GetTableInfo(1);
        ASSERT_NE(table, nullptr);
    }

    // Each row has 3 cell paragraphs plus its end paragraph, so cell 3 is the row end: (2,3) is
    // paragraph 1 + 8 + 3 = 12.
    static int32_t CellParagraph(int32_t row, int32_t cell) { return 1 + row * 4 + cell; }

    std::shared_ptr<const TTableInfo> table;
};

TEST_F(TablePropsSelectionTest, CaretAndSelectionsNameRowsAndCells)
{
    BuildTable();
    PlaceCaret(CellParagraph(1, 2), 1);
    // A caret alone names its row and cell but reports no selection.
    TTableSelection selection = ReadTableSelection(doc, *table);
    EXPECT_EQ(selection.Rows, std::vector<int32_t>({ 1 }));
    EXPECT_EQ(selection.Cells, TCellSet({ { 1, 2 } }));
    EXPECT_FALSE(selection.HasSelection);

    PlaceCaret(CellParagraph(2, 3), 0); // the last row's end
    selection = ReadTableSelection(doc, *table);
    EXPECT_TRUE(selection.CaretInRowEnd);
    // A caret in a row end lies in no cell.
    EXPECT_TRUE(selection.Cells.empty());

    // A selection from row 0 cell 1 to row 1 cell 1 covers rows 0 and 1.
    Select(CellParagraph(0, 1), 0, CellParagraph(1, 1), 2);
    selection = ReadTableSelection(doc, *table);
    EXPECT_EQ(selection.Rows, std::vector<int32_t>({ 0, 1 }));
    EXPECT_TRUE(selection.HasSelection);
    EXPECT_FALSE(selection.Cells.empty());
}

TEST_F(TablePropsSelectionTest, NavigationMovesTheSelection)
{
    BuildTable();
    PlaceCaret(CellParagraph(2, 0), 0);
    // Selecting a row moves the caret to its first cell and gives a row selection.
    SelectTableRow(doc, *table, 0);
    TTableSelection selection = ReadTableSelection(doc, *table);
    EXPECT_EQ(selection.Rows, std::vector<int32_t>({ 0 }));
    EXPECT_EQ(doc.Caret.Paragraph, CellParagraph(0, 0));
    EXPECT_EQ(doc.GetTableSelectionKind(), tsRows);

    // One cell per row in the same column gives a column selection, with the caret in the top
    // cell.
    SelectTableCells(doc, *table, { { 0, 1 }, { 1, 1 }, { 2, 1 } });
    selection = ReadTableSelection(doc, *table);
    EXPECT_EQ(selection.Cells, TCellSet({ { 0, 1 }, { 1, 1 }, { 2, 1 } }));
    EXPECT_EQ(doc.GetTableSelectionKind(), tsColumns);
    EXPECT_EQ(doc.Caret.Paragraph, CellParagraph(0, 1));
}

} // namespace
