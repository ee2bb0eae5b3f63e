#include "editing/TableRowFormatting.h"

#include "UndoCheckingTest.h"
#include "editing/FormatRowsOperation.h"
#include "editing/RowFormatRequest.h"
#include "foundation/MulDiv.h"
#include "model/PushedFlags.h"
#include "model/TableRow.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A table in the main text after one ordinary paragraph, built row by row.
class TableRowFormatting : public UndoCheckingTest
{
protected:
    TableRowFormatting() { KeepOnlyFirstMainParagraph(doc); }

    TTableRow& Row(int32_t cells, int32_t cellWidth = 1440)
    {
        std::vector<std::vector<std::string>> texts;
        for (int32_t i = 0; i < cells; ++i)
            texts.push_back({ std::string(1, static_cast<char>('a' + i)) });
        TTableRow& row = TTableBuilder(doc).Row(texts, cellWidth);
        doc.ClearTableCache();
        return row;
    }

    // Snapshots of every row's stored contents, in id order.
    std::vector<TTableRow> RowContents()
    {
        std::vector<TTableRow> rows;
        for (int32_t id = 1; id <= doc.TableRowTable.LastId(); ++id) {
            if (const TTableRow* row = doc.TableRowById(id))
                rows.push_back(*row);
        }
        return rows;
    }

    static bool SameContents(const std::vector<TTableRow>& a, const std::vector<TTableRow>& b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (!SameRowContents(a[i], b[i]))
                return false;
        }
        return true;
    }

    // A row of cells with these texts ("" an empty cell), each 1440 twips wide.
    TTableRow& RowOf(const std::vector<std::string>& texts)
    {
        std::vector<std::vector<std::string>> cells;
        for (const std::string& text : texts)
            cells.push_back({ text });
        TTableRow& row = TTableBuilder(doc).Row(cells);
        doc.ClearTableCache();
        return row;
    }

    // A table of these rows (cell texts) followed by an ordinary paragraph.
    std::vector<TTableRow*> Table(const std::vector<std::vector<std::string>>& rows)
    {
        std::vector<TTableRow*> records;
        for (const std::vector<std::string>& texts : rows)
            records.push_back(&RowOf(texts));
        TTableBuilder(doc).Text("after");
        doc.ClearTableCache();
        return records;
    }

    // FormatRow as the Table Properties dialog runs it, with the table repaired after.
    void FormatAndRepair(const TTableRow& row, const TTableRow& contents)
    {
        TPushedFlags repair(doc, { dfFixUpAfterFormatRows });
        FormatRow(row, contents);
    }

    void FormatRow(const TTableRow& row, const TTableRow& contents)
    {
        TRowFormatRequest request { .RowIds = { row.Id },
                                    .Contents = { contents },
                                    .Alignment = -1,
                                    .TableParagraph = 1,
                                    .Scroll = {} };
        doc.Perform(TFormatRowsRequest { .Format = request });
    }

    // Runs the action as one step and checks that undo and redo restore the text and
    // the rows' contents exactly; returns whether a step was recorded.
    enum class TTablesValid
    {
        No, // the test starts from damaged tables
        Yes,
    };

    template <typename TAction>
    bool RunAndUndoRows(TAction action, TTablesValid valid = TTablesValid::Yes)
    {
        const std::vector<TTableRow> rowsBefore = RowContents();
        const std::string before = Streams();
        action();
        if (valid == TTablesValid::Yes) {
            EXPECT_EQ(TableFaults(doc), std::vector<std::string> {});
        }
        const bool recorded = doc.Flag(dfStepRecorded);
        const std::vector<TTableRow> rowsAfter = RowContents();
        const std::string after = Streams();
        if (recorded) {
            doc.Undo(true);
            EXPECT_EQ(Streams(), before);
            EXPECT_TRUE(SameContents(RowContents(), rowsBefore));
            doc.Redo();
            EXPECT_EQ(Streams(), after);
            EXPECT_TRUE(SameContents(RowContents(), rowsAfter));
            doc.Undo(true);
        } else {
            EXPECT_EQ(after, before);
            EXPECT_TRUE(SameContents(rowsAfter, rowsBefore));
        }
        doc.FreeHistory();
        return recorded;
    }
};

TEST_F(TableRowFormatting, ContentsWalkCoversStoredFieldsOnly)
{
    TTableRow a;
    TTableRow b;
    b.FittedWidth = 9000;
    b.Changed = 1;
    b.Width = 12;
    b.Cells[5].TopBorderWidth = 30;
    b.Cells[5].Borders.Top.ExtraWidthPixels = 2;
    EXPECT_TRUE(SameRowContents(a, b));
    b.Cells[62].Borders.Bottom.Color = 5;
    EXPECT_FALSE(SameRowContents(a, b));
    CopyRowContents(a, b);
    EXPECT_TRUE(SameRowContents(a, b));
    EXPECT_EQ(a.FittedWidth, 0);
}

// Boundaries within 3 twips of a column of the table join it; further off they stay
// where they were put.
TEST_F(TableRowFormatting, SnapsBoundariesToNearColumns)
{
    struct TCase
    {
        int32_t Dropped;
        int32_t Kept;
    };
    const TCase cases[] = { { 1442, 1440 }, { 1437, 1440 }, { 1444, 1444 }, { 1436, 1436 } };
    for (const TCase& c : cases) {
        KeepOnlyFirstMainParagraph(doc);
        TTableRow& top = Row(2, 1000);
        Row(2, 1440);
        TTableRow contents = top;
        contents.Cells[0].Right = c.Dropped;
        EXPECT_TRUE(RunAndUndoRows([&] { FormatRow(top, contents); })) << c.Dropped;
        FormatRow(top, contents);
        EXPECT_EQ(top.Cells[0].Right, c.Kept) << c.Dropped;
        EXPECT_EQ(top.Cells[1].Right, 2000);
    }
}

TEST_F(TableRowFormatting, RecordsNothingWithoutAChange)
{
    TTableRow& row = Row(3);
    Row(3);
    TTableRow contents = row;
    contents.FittedWidth = 1234; // kept by layout, not part of the contents
    contents.Cells[1].Right = 2882;
    EXPECT_FALSE(RunAndUndoRows([&] { FormatRow(row, contents); }));
}

// The step keeps the changed fields, not whole rows. The width shares follow the new
// widths, so that layout does not scale the table back, and undo takes the rows back
// exactly.
TEST_F(TableRowFormatting, UndoRestoresTheRowAndKeepsOnlyChangedFields)
{
    TTableRow& top = Row(3);
    TTableRow& bottom = Row(3);
    TTableBuilder(doc).Text("after");
    top.RelativeWidth = 2400;
    bottom.RelativeWidth = 2400;
    doc.ClearTableCache();
    doc.ResetPagination();
    doc.PaginateAll();
    const int32_t width = top.FittedWidth;
    ASSERT_GT(width, 0);
    TTableRow contents = top;
    contents.Cells[2].Right += 1080;
    contents.Cells[2].Borders.Right.Width = 30;
    contents.Height = -500;
    EXPECT_TRUE(RunAndUndoRows([&] { FormatRow(top, contents); }));

    const TTableRow before = top;
    FormatRow(top, contents);
    ASSERT_TRUE(doc.Flag(dfStepRecorded));
    const TOperation& step = *doc.LastStep();
    ASSERT_EQ(step.SubOperations.size(), 1u);
    const auto* formatRows = dynamic_cast<const TFormatRowsOperation*>(step.SubOperations[0].get());
    ASSERT_NE(formatRows, nullptr);
    EXPECT_EQ(formatRows->ChangedFieldCount(), 3u);
    const int32_t share = MulDiv(contents.Cells[2].Right - top.Left, 5000, width);
    EXPECT_EQ(top.RelativeWidth, share);
    EXPECT_EQ(bottom.RelativeWidth, share);
    EXPECT_EQ(top.Cells[2].Right, contents.Cells[2].Right);
    doc.Undo(true);
    EXPECT_TRUE(SameRowContents(top, before));
    EXPECT_EQ(bottom.RelativeWidth, 2400);
}

// A share the new contents set is kept, and undo brings back the one before it. (The
// step alone, without the layout that would scale the table to the new share.)
TEST_F(TableRowFormatting, AChosenShareIsKeptAndUndone)
{
    const std::vector<TTableRow*> rows = Table({ { "a", "b", "c" }, { "d", "e", "f" } });
    TTableRow& top = *rows[0];
    TTableRow& bottom = *rows[1];
    for (TTableRow* row : rows) {
        row->RelativeWidth = 2400;
        row->FittedWidth = 9000;
    }
    TTableRow contents = top;
    contents.RelativeWidth = 3500;
    contents.Cells[2].Right = 5400;
    TFormatRowsOperation operation(doc, 1, { top.Id }, { contents });
    operation.Redo();
    EXPECT_EQ(top.RelativeWidth, 3500);
    EXPECT_EQ(bottom.RelativeWidth, 3000);
    operation.Undo();
    EXPECT_EQ(top.RelativeWidth, 2400);
    EXPECT_EQ(bottom.RelativeWidth, 2400);
    operation.Redo();
    EXPECT_EQ(top.RelativeWidth, 3500);
    EXPECT_EQ(bottom.RelativeWidth, 3000);
}

// Undo and redo each leave the view at their own point; rows changed without points leave
// the view to the caret.
TEST_F(TableRowFormatting, UndoAndRedoKeepTheirScrollPoints)
{
    TTableRow& row = Row(2);
    TTableBuilder(doc).Text("after");
    doc.ClearTableCache();
    TTableRow contents = row;
    contents.Cells[1].Right = 4000;
    const TRowScrollPoints scroll {
        .Position = { 1, 0, 0, 0 }, .UndoX = 300, .UndoY = 45, .RedoX = 900, .RedoY = 60
    };
    TFormatRowsOperation operation(doc, 1, { row.Id }, { contents }, scroll);
    TPostActions& post = doc.GetPostActions();
    const struct
    {
        bool Undo;
        int32_t X;
        int32_t Y;
    } steps[] = { { false, 900, 60 }, { true, 300, 45 }, { false, 900, 60 } };
    for (const auto& step : steps) {
        post.AnchorX = NoAnchor;
        step.Undo ? operation.Undo() : operation.Redo();
        EXPECT_EQ(post.AnchorX, step.X);
        EXPECT_EQ(post.AnchorY, step.Y);
        EXPECT_EQ(post.AnchorParagraph, 1);
        EXPECT_EQ(post.AnchorOffset, 0);
    }

    TFormatRowsOperation plain(doc, 1, { row.Id }, { contents });
    post.AnchorX = NoAnchor;
    plain.Redo();
    EXPECT_EQ(post.AnchorX, NoAnchor);
}

// A table that was never laid out has no width to take a share of.
TEST_F(TableRowFormatting, LeavesSharesOfAnUnfittedTable)
{
    TTableRow& row = Row(2);
    TTableBuilder(doc).Text("after");
    doc.ClearTableCache();
    row.RelativeWidth = 2500;
    ASSERT_EQ(row.FittedWidth, 0);
    TTableRow contents = row;
    contents.Cells[1].Right = 4000;
    TFormatRowsOperation operation(doc, 1, { row.Id }, { contents });
    operation.Redo();
    EXPECT_EQ(row.Cells[1].Right, 4000);
    EXPECT_EQ(row.RelativeWidth, 2500);
    operation.Undo();
    EXPECT_EQ(row.Cells[1].Right, 2880);
}

// An alignment goes to the cells' paragraphs: the selected ones without the row ends,
// or the caret's cell.
TEST_F(TableRowFormatting, AlignsTheSelectedCellsOrTheCaretsCell)
{
    const std::vector<TTableRow*> rows = Table({ { "a", "b" }, { "c", "d" } }); // 1 2 | 3 ...
    const auto alignments = [&] {
        std::string text;
        for (int32_t p = 1; p <= 6; ++p)
            text += std::to_string(doc.Par(p)->Format[TParAttr::Alignment]);
        return text;
    };
    const auto align = [&](int32_t alignment) {
        TRowFormatRequest request { .RowIds = { rows[0]->Id },
                                    .Contents = { *rows[0] },
                                    .Alignment = alignment,
                                    .TableParagraph = 1,
                                    .Scroll = {} };
        doc.Perform(TFormatRowsRequest { .Format = request });
    };
    PlaceCaret(2, 0);
    EXPECT_TRUE(RunAndUndoRows([&] { align(1); }));
    align(1);
    EXPECT_EQ(alignments(), "010000");
    doc.Undo(true);
    Select(1, 0, 5, 1);
    align(2);
    EXPECT_EQ(alignments(), "220220"); // the row end between stays
}

// A merge that takes every cell of a row leaves nothing of that row to show: the repair
// deletes it, and the cells above that lost their continuation are no longer merged.
TEST_F(TableRowFormatting, RepairDeletesARowThatMergesEmptied)
{
    // 1 2 | 3, 4 5 | 6, 7 8 | 9
    const std::vector<TTableRow*> rows = Table({ { "a", "b" }, { "", "" }, { "c", "d" } });
    TTableRow& top = *rows[0];
    TTableRow& middle = *rows[1];
    top.Cells[0].MergeStart = 1;
    top.Cells[0].MergeContinuation = 1;
    TTableRow contents = middle;
    contents.Cells[0].MergeContinuation = 1;
    contents.Cells[1].MergeContinuation = 1;
    const std::string text = Text();
    EXPECT_TRUE(RunAndUndoRows([&] { FormatAndRepair(middle, contents); }));
    EXPECT_EQ(Text(), text);
    FormatAndRepair(middle, contents);
    EXPECT_EQ(Text(), "|a]b]#c]d]#after");
    EXPECT_EQ(top.Cells[0].MergeStart, 0);
    EXPECT_EQ(top.Cells[0].MergeContinuation, 0);
}

TEST_F(TableRowFormatting, RepairGivesARowOfMergedCellsAHeight)
{
    const std::vector<TTableRow*> rows = Table({ { "a", "b" }, { "", "c" }, { "d", "" } });
    TTableRow& top = *rows[0];
    TTableRow& middle = *rows[1];
    TTableRow& bottom = *rows[2];
    top.Cells[0].MergeStart = 1;
    top.Cells[0].MergeContinuation = 1;
    bottom.Cells[1].MergeContinuation = 1;
    bottom.Cells[1].Borders.Bottom = { .Width = 30, .Style = BorderStyleSingle };
    TTableRow contents = middle;
    contents.Cells[0].MergeContinuation = 1;
    contents.Cells[1].MergeStart = 1;
    contents.Cells[1].MergeContinuation = 1;
    contents.Cells[1].MergeContinuation = 1;
    EXPECT_TRUE(RunAndUndoRows([&] { FormatAndRepair(middle, contents); }));
    FormatAndRepair(middle, contents);
    EXPECT_EQ(middle.Height, 360);
    EXPECT_EQ(top.Height, 0);
    // The merged cell draws the bottom border of the last cell it covers.
    EXPECT_EQ(middle.Cells[1].Borders.Bottom.Width, 30);
    EXPECT_EQ(top.Cells[0].Borders.Bottom.Style, NotSet);
}

// A covered cell that holds text, or that has no merge above it, starts a merge of its
// own; a merge start with nothing below it is no merge.
TEST_F(TableRowFormatting, RepairMendsMergeFlags)
{
    const std::vector<TTableRow*> rows = Table({ { "a", "b", "c", "d" }, { "text", "", "", "" } });
    TTableRow& top = *rows[0];
    TTableRow& bottom = *rows[1];
    top.Cells[0].MergeStart = 1;
    top.Cells[0].MergeContinuation = 1;
    top.Cells[2].MergeStart = 1;
    top.Cells[2].MergeContinuation = 1;
    TTableRow contents = bottom;
    for (int32_t c = 0; c < 3; ++c)
        contents.Cells[static_cast<size_t>(c)].MergeContinuation = 1;
    FormatAndRepair(bottom, contents);
    // cell 0 holds text, cell 1 has no merge above it: both start merges, with nothing
    // below them, so neither is merged; cell 2 stays covered by the cell above, and the
    // cell above cell 0 no longer covers anything.
    for (int32_t c = 0; c < 2; ++c) {
        EXPECT_EQ(bottom.Cells[static_cast<size_t>(c)].MergeStart, 0) << c;
        EXPECT_EQ(bottom.Cells[static_cast<size_t>(c)].MergeContinuation, 0) << c;
    }
    EXPECT_TRUE(bottom.Cells[2].IsMergeContinuation());
    EXPECT_EQ(top.Cells[0].MergeStart, 0);
    EXPECT_EQ(top.Cells[2].MergeStart, 1);
}

TEST_F(TableRowFormatting, RepairKeepsHeaderRowsAtTheTop)
{
    const std::vector<TTableRow*> rows = Table({ { "a", "b" }, { "", "c" }, { "", "d" } });
    TTableRow& first = *rows[0];
    TTableRow& second = *rows[1];
    TTableRow& third = *rows[2];

    TTableRow contents = second;
    contents.HeaderRow = 1;
    FormatAndRepair(second, contents);
    EXPECT_EQ(second.HeaderRow, 0);

    // A row that continues a merge of a header row belongs to the header.
    first.HeaderRow = 1;
    first.Cells[0].MergeStart = 1;
    first.Cells[0].MergeContinuation = 1;
    third.Cells[0].MergeContinuation = 1;
    contents = second;
    contents.Cells[0].MergeContinuation = 1;
    EXPECT_TRUE(RunAndUndoRows([&] { FormatAndRepair(second, contents); }));
    FormatAndRepair(second, contents);
    EXPECT_EQ(second.HeaderRow, 1);
    EXPECT_EQ(third.HeaderRow, 1);
}

TEST_F(TableRowFormatting, RepairSnapsRowsToSharedColumnsAndMargins)
{
    const std::vector<TTableRow*> rows = Table({ { "a", "b" }, { "c", "d" } });
    TTableRow& top = *rows[0];
    TTableRow& bottom = *rows[1];
    top.Padding = { 108, 0, 108, 0 };
    bottom.Cells[0].Right = 1442; // off by rounding, as read from a file
    TTableRow contents = top;
    contents.Height = 400;
    FormatAndRepair(top, contents);
    EXPECT_EQ(bottom.Cells[0].Right, 1440);
    EXPECT_EQ(bottom.Padding, top.Padding);
}

// While a caller holds the repair off it does nothing.
TEST_F(TableRowFormatting, RepairWaitsWhileDeleting)
{
    TTableRow& bottom = *Table({ { "a" }, { "" } })[1];
    bottom.Cells[0].MergeContinuation = 1;
    TPushedFlags deleting(doc, { dfDeleting });
    EXPECT_FALSE(doc.FixUpTable(1));
    EXPECT_TRUE(bottom.Cells[0].IsMergeContinuation());
}

TEST(DistributeCellWidths, SpreadsTheSpanEvenlyAndKeepsItsEnds)
{
    TTableRow row;
    row.Left = 1000;
    row.CellCount = 4;
    const int32_t rights[] = { 1500, 2200, 4000, 5000 };
    for (size_t c = 0; c < 4; ++c)
        row.Cells[c].Right = rights[c];
    struct TCase
    {
        int32_t First;
        int32_t Last;
        std::array<int32_t, 4> Rights;
    };
    const TCase cases[] = {
        { 0, 2, { 2000, 3000, 4000, 5000 } },  { 1, -1, { 1500, 2667, 3833, 5000 } },
        { 0, -1, { 2000, 3000, 4000, 5000 } }, { 2, 1, { 1500, 2200, 4000, 5000 } }, // no span
        { 0, 9, { 1500, 2200, 4000, 5000 } }, // past the row's cells
        { -1, 2, { 1500, 2200, 4000, 5000 } },
    };
    for (const TCase& c : cases) {
        TTableRow contents;
        DistributeCellWidths(row, c.First, c.Last, contents);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(contents.Cells[i].Right, c.Rights[i]) << c.First << ".." << c.Last;
    }
    row.Cells[3].Right = NotSet; // not placed yet: nothing to spread over
    TTableRow contents;
    DistributeCellWidths(row, 0, 3, contents);
    EXPECT_TRUE(SameRowContents(contents, row));
}

// The table laid out, with its rows' boundaries as given (Left and cell rights).
class TableDistribution : public TableRowFormatting
{
protected:
    void LayOut()
    {
        TTableBuilder(doc).Text("after");
        doc.ClearTableCache();
        doc.ResetPagination();
        doc.PaginateAll();
    }
};

TEST_F(TableDistribution, ColumnsOfEveryRowWithoutASelection)
{
    TTableRow& top = Row(3);
    TTableRow& bottom = Row(2);
    top.Cells[0].Right = 500;
    bottom.Cells[0].Right = 2500;
    LayOut();
    PlaceCaret(2, 0);
    EXPECT_TRUE(RunAndUndoRows([&] { doc.Perform(TDistributeColumnsRequest {}); }));
    doc.Perform(TDistributeColumnsRequest {});
    EXPECT_EQ(top.Cells[0].Right, 1440);
    EXPECT_EQ(top.Cells[1].Right, 2880);
    EXPECT_EQ(bottom.Cells[0].Right, 1440);
    EXPECT_EQ(bottom.Cells[1].Right, 2880);
}

TEST_F(TableDistribution, ColumnsOfTheSelectedBlockOnly)
{
    TTableRow& top = Row(3);    // 1 2 3 | 4
    TTableRow& bottom = Row(3); // 5 6 7 | 8
    for (TTableRow* row : { &top, &bottom }) {
        row->Left = 1000;
        row->Cells[0].Right = 1500;
        row->Cells[1].Right = 4000;
        row->Cells[2].Right = 6000;
    }
    LayOut();
    Select(1, 0, 6, 2); // cells 0 and 1 of both rows
    EXPECT_TRUE(RunAndUndoRows([&] { doc.Perform(TDistributeColumnsRequest {}); }));
    Select(1, 0, 6, 2);
    doc.Perform(TDistributeColumnsRequest {});
    for (const TTableRow* row : { &top, &bottom }) {
        EXPECT_EQ(row->Cells[0].Right, 2500);
        EXPECT_EQ(row->Cells[1].Right, 4000);
        EXPECT_EQ(row->Cells[2].Right, 6000);
    }
    // One cell a row is no block to spread.
    Select(1, 0, 5, 2);
    EXPECT_FALSE(RunAndUndoRows([&] { doc.Perform(TDistributeColumnsRequest {}); }));
}

// Every row gets the average height, or the tallest content when that is more; a row
// of exact height stays exact.
TEST_F(TableDistribution, RowsTakeTheAverageOrTheTallestContent)
{
    TTableRow& top = RowOf({ "a", "b" });
    TTableRow& tall = TTableBuilder(doc).Row({ { "1", "2", "3", "4", "5", "6" }, { "c" } });
    TTableRow& exact = RowOf({ "d", "e" });
    exact.Height = -200;
    LayOut();
    PlaceCaret(1, 0);
    EXPECT_TRUE(RunAndUndoRows([&] { doc.Perform(TDistributeRowsRequest {}); }));
    doc.Perform(TDistributeRowsRequest {});
    EXPECT_GT(top.Height, 0);
    EXPECT_EQ(tall.Height, top.Height);
    EXPECT_EQ(exact.Height, -top.Height);
    // Six lines of text: the tall row's content sets the height, not the average.
    EXPECT_GT(top.Height, 5 * 200);
}

TEST_F(TableDistribution, NothingToDistributeOutsideATable)
{
    Row(2);
    LayOut();
    PlaceCaret(0, 0);
    EXPECT_FALSE(RunAndUndoRows([&] { doc.Perform(TDistributeRowsRequest {}); }));
    EXPECT_FALSE(RunAndUndoRows([&] { doc.Perform(TDistributeColumnsRequest {}); }));
}

// Tables as damaged files leave them: records without cells or with too many, unplaced
// boundaries, row ends naming no record. Every table operation here takes them.
TEST_F(TableDistribution, OddTablesAreTakenWithoutHarm)
{
    TTableRow& empty = RowOf({ "a", "b" });
    empty.CellCount = 0;
    TTableRow& many = RowOf({ "", "c" });
    many.CellCount = 1000;
    many.Cells[1].MergeContinuation = 1;
    TTableRow& unplaced = RowOf({ "", "" });
    unplaced.Left = NotSet;
    for (TTableCell& cell : unplaced.Cells)
        cell.Right = NotSet;
    unplaced.Cells[0].MergeContinuation = 1;
    unplaced.Cells[1].MergeContinuation = 1;
    TTableBuilder build(doc);
    build.Cells({ { "d" } });
    build.RowEnd(9999);
    TTableRow& negative = RowOf({ "e" });
    negative.CellCount = -5;
    LayOut();
    PlaceCaret(1, 0);
    const auto damaged = TTablesValid::No;
    RunAndUndoRows([&] { doc.Perform(TDistributeColumnsRequest {}); }, damaged);
    RunAndUndoRows([&] { doc.Perform(TDistributeRowsRequest {}); }, damaged);
    Select(1, 0, 12, 1);
    RunAndUndoRows([&] { doc.Perform(TDistributeColumnsRequest {}); }, damaged);
    RunAndUndoRows([&] { doc.Perform(TDistributeRowsRequest {}); }, damaged);
    TTableRow contents = many;
    contents.Height = 500;
    RunAndUndoRows([&] { FormatAndRepair(many, contents); }, damaged);
}

} // namespace
