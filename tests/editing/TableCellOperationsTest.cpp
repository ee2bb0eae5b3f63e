#include "UndoCheckingTest.h"
#include "editing/TableQueries.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "layout/BoxQueries.h"
#include "layout/Line.h"
#include "model/TableCache.h"

#include <string>
#include <vector>

namespace {

using TCells = std::vector<std::vector<std::string>>;

// Tables after a paragraph "before" (paragraph 0) and followed by "after"; the tests
// read the text ("]" ends a cell, "#" is a row end) and the rows' records.
class TableCellOperations : public UndoCheckingTest
{
protected:
    TableCellOperations()
        : m_columns(GetOptions().Internal.SplitCellsColumns),
          m_rows(GetOptions().Internal.SplitCellsRows)
    {}
    ~TableCellOperations() override
    {
        GetOptions().Internal.SplitCellsColumns = m_columns;
        GetOptions().Internal.SplitCellsRows = m_rows;
    }

    // Rows of cells, each its paragraphs; returns the records.
    std::vector<TTableRow*> Table(const std::vector<TCells>& rows, int32_t cellWidth = 1440)
    {
        KeepOnlyFirstMainParagraph(doc);
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*doc.Par(0)).Text("before").End();
        TTableBuilder build(doc);
        std::vector<TTableRow*> records;
        for (const TCells& row : rows)
            records.push_back(&build.Row(row, cellWidth));
        build.Text("after");
        doc.ClearTableCache();
        PlaceCaret(0, 0);
        return records;
    }

    // Each row's record: its left edge, then each cell's right edge, with "s" for a
    // merge start and "c" for a cell covered by the one above.
    std::string Rows()
    {
        std::string text;
        const auto table = doc.GetTableInfo(1);
        if (!table)
            return text;
        for (const TTableRowSpan& span : table->Rows) {
            const TTableRow& row = *span.Row;
            text += std::to_string(row.Left);
            for (int32_t c = 0; c < row.CellsInUse(); ++c) {
                const TTableCell& cell = row.Cells[static_cast<size_t>(c)];
                text += " " + std::to_string(cell.Right);
                if (cell.MergeStart)
                    text += "s";
                else if (cell.MergeContinuation)
                    text += "c";
            }
            text += "; ";
        }
        return text;
    }

    // Runs the request with the selection given (a caret when start equals end) and
    // checks that it is one step that undo and redo take back and forth.
    template <typename TRequest>
    bool Run(TRequest request, int32_t p1, int32_t o1, int32_t p2, int32_t o2)
    {
        if (p1 == p2 && o1 == o2)
            PlaceCaret(p1, o1);
        else
            Select(p1, o1, p2, o2);
        const bool recorded = RunAndUndo([&] { doc.Perform(request); });
        EXPECT_EQ(TableFaults(doc), std::vector<std::string> {}) << Text();
        return recorded;
    }

    // Selects whole cells, each given by its one paragraph.
    void SelectCells(std::initializer_list<int32_t> paragraphs)
    {
        PlaceCaret(*paragraphs.begin(), 0);
        doc.Selection->Clear();
        for (int32_t p : paragraphs)
            doc.Selection->Insert(doc.Selection->Count(), Range(p, 0, p, doc.Par(p)->Length()));
        doc.Selection->Delete(0);
        doc.UpdateCurrentFormat();
    }

    void SplitInto(int32_t columns, int32_t rows)
    {
        GetOptions().Internal.SplitCellsColumns = columns;
        GetOptions().Internal.SplitCellsRows = rows;
    }

private:
    int32_t m_columns;
    int32_t m_rows;
};

TEST_F(TableCellOperations, ShiftingUpMovesTheColumnUpOrEmptiesTheBottomCell)
{
    struct TCase
    {
        int32_t Paragraph;
        const char* Text;
    };
    const TCase cases[] = {
        { 4, "before|a]b]#]d]#after" }, // the bottom row: the cell stays, empty
        { 1, "before|c]b]#]d]#after" }, // the cell below moves up, an empty one fills in
    };
    for (const TCase& c : cases) {
        Table({ { { "a" }, { "b" } }, { { "c" }, { "d" } } });
        EXPECT_TRUE(Run(TDeleteTablePartRequest { .Kind = 0 }, c.Paragraph, 0, c.Paragraph, 0));
        EXPECT_EQ(Text(), c.Text) << c.Paragraph;
        EXPECT_EQ(Rows(), "0 1440 2880; 0 1440 2880; ");
    }
}

TEST_F(TableCellOperations, ShiftingUpInTheLastColumnKeepsEveryRowsCells)
{
    Table({ { { "" }, { "h" } }, { { "" }, { "j" } } });
    EXPECT_TRUE(Run(TDeleteTablePartRequest { .Kind = 0 }, 2, 1, 2, 1));
    EXPECT_EQ(Text(), "before|]j]#]]#after");
    Table({ { { "g" }, { "h", "i" } }, { { "k" }, { "j" } } });
    EXPECT_TRUE(Run(TDeleteTablePartRequest { .Kind = 0 }, 3, 1, 3, 1));
    EXPECT_EQ(Text(), "before|g]j]#k]]#after");
}

TEST_F(TableCellOperations, DeletingSeveralCellsShiftsEachColumnOnce)
{
    Table({ { { "a" }, { "b" } }, { { "c" }, { "d" } }, { { "e" }, { "f" } } });
    SelectCells({ 1, 4 });
    EXPECT_TRUE(RunAndUndo([&] { doc.Perform(TDeleteTablePartRequest { .Kind = 0 }); }));
    EXPECT_EQ(Text(), "before|e]b]#]d]#]f]#after");
    EXPECT_EQ(TableFaults(doc), std::vector<std::string> {});

    Table({ { { "a" }, { "b" }, { "c" } }, { { "d" }, { "e" }, { "f" } } });
    SelectCells({ 2, 6 });
    EXPECT_TRUE(RunAndUndo([&] { doc.Perform(TDeleteTablePartRequest { .Kind = 1 }); }));
    EXPECT_EQ(Text(), "before|a]c]#d]f]#after");
    EXPECT_EQ(Rows(), "0 1440 2880; 0 1440 2880; ");
    EXPECT_EQ(TableFaults(doc), std::vector<std::string> {});
}

TEST_F(TableCellOperations, DeletingEveryCellOfARowRemovesTheRow)
{
    for (uint8_t kind : { 0, 1 }) {
        Table({ { { "a" }, { "b" } }, { { "c" }, { "d" } } });
        EXPECT_TRUE(Run(TDeleteTablePartRequest { .Kind = kind }, 1, 0, 2, 2));
        EXPECT_EQ(Text(), "before|c]d]#after") << int(kind);
    }
}

TEST_F(TableCellOperations, ShiftingLeftNarrowsOnlyThatRow)
{
    Table({ { { "a" }, { "b" }, { "c" } }, { { "d" }, { "e" }, { "f" } } });
    EXPECT_TRUE(Run(TDeleteTablePartRequest { .Kind = 1 }, 2, 0, 2, 0));
    EXPECT_EQ(Text(), "before|a]c]#d]e]f]#after");
    EXPECT_EQ(Rows(), "0 1440 2880; 0 1440 2880 4320; ");
}

TEST_F(TableCellOperations, DeletesRowsOrTheWholeTable)
{
    Table({ { { "a" }, { "b" } }, { { "c" }, { "d" } }, { { "e" }, { "f" } } });
    EXPECT_TRUE(Run(TDeleteTablePartRequest { .Kind = 2 }, 5, 0, 5, 0));
    EXPECT_EQ(Text(), "before|a]b]#e]f]#after");
    EXPECT_TRUE(Run(TDeleteTablePartRequest { .Kind = 3 }, 1, 0, 1, 0));
    EXPECT_EQ(Text(), "before|after");
}

TEST_F(TableCellOperations, MergingTwoCellsKeepsBothTextsInOneWideCell)
{
    Table({ { { "a" }, { "b" }, { "c" } } });
    EXPECT_TRUE(Run(TMergeCellsRequest {}, 1, 0, 2, 2));
    EXPECT_EQ(Text(), "before|a|b]c]#after");
    EXPECT_EQ(Rows(), "0 2880 4320; ");
}

TEST_F(TableCellOperations, MergingABlockMovesTheLowerTextUp)
{
    Table({ { { "a" }, { "b" }, { "e" } }, { { "c" }, { "d" }, { "f" } } });
    SelectCells({ 1, 2, 5, 6 });
    EXPECT_TRUE(RunAndUndo([&] { doc.Perform(TMergeCellsRequest {}); }));
    EXPECT_EQ(TableFaults(doc), std::vector<std::string> {});
    EXPECT_EQ(Text(), "before|a|b|c|d]e]#]f]#after");
    EXPECT_EQ(Rows(), "0 2880s 4320; 0 2880c 4320; ");
}

// A row of automatic height whose other cells are merged down already would have no
// cell of its own after the merge: it keeps the height it was laid out at (the row
// below, merged away entirely, goes).
TEST_F(TableCellOperations, MergingDownKeepsTheHeightOfARowLeftWithoutCellsOfItsOwn)
{
    auto rows = Table({ { { "a" }, { "b" }, { "x" } },
                        { { "c1", "c2", "c3" }, { "" }, { "y" } },
                        { { "e" }, { "" }, { "" } } });
    // The middle column is merged down over all three rows, the last over the lower two.
    rows[0]->Cells[1].MergeStart = rows[0]->Cells[1].MergeContinuation = 1;
    rows[1]->Cells[1].MergeContinuation = rows[2]->Cells[1].MergeContinuation = 1;
    rows[1]->Cells[2].MergeStart = rows[1]->Cells[2].MergeContinuation = 1;
    rows[2]->Cells[2].MergeContinuation = 1;
    Settle();
    const int32_t laidOut = FindBoxAncestorCell(doc.Par(5)->Lines.front()->Box)->Height();
    // The first column of the lower two rows.
    SelectCells({ 5, 6, 7, 11 });
    EXPECT_TRUE(RunAndUndo([&] { doc.Perform(TMergeCellsRequest {}); }));
    EXPECT_EQ(TableFaults(doc), std::vector<std::string> {});
    EXPECT_EQ(Text(), "before|a]b]x]#c1|c2|c3|e]]y]#after");
    const auto table = doc.GetTableInfo(1);
    ASSERT_EQ(table->Rows.size(), 2u);
    EXPECT_EQ(table->Rows[0].Row->Height, 0);
    EXPECT_EQ(table->Rows[1].Row->Height, laidOut);
}

TEST_F(TableCellOperations, SplittingIntoColumnsDealsOutTheParagraphs)
{
    Table({ { { "1", "2", "3", "4", "5" } } });
    SplitInto(2, 1);
    EXPECT_TRUE(Run(TSplitCellsRequest {}, 1, 0, 1, 0));
    EXPECT_EQ(Text(), "before|1|2|3]4|5]#after");
    EXPECT_EQ(Rows(), "0 720 1440; ");
    // Splitting the first part again selects its two parts: "1", "2" and "3".
    PlaceCaret(1, 0);
    doc.Perform(TSplitCellsRequest {});
    EXPECT_EQ(Text(), "before|1|2]3]4|5]#after");
    ASSERT_EQ(doc.Selection->Count(), 1);
    EXPECT_EQ(doc.Selection->Item(0).Start.Paragraph, 1);
    EXPECT_EQ(doc.Selection->Item(0).End.Paragraph, 3);
}

TEST_F(TableCellOperations, SplittingIntoRowsAddsRowsThatContinueTheOtherCells)
{
    Table({ { { "a" }, { "b", "c", "d" } } });
    SplitInto(1, 3);
    EXPECT_TRUE(Run(TSplitCellsRequest {}, 2, 0, 2, 0));
    EXPECT_EQ(Text(), "before|a]b]#]c]#]d]#after");
    EXPECT_EQ(Rows(), "0 1440s 2880; 0 1440c 2880; 0 1440c 2880; ");
}

// A cell merged over more rows than it is split into is cut at the rows nearest to
// even parts: three rows in two parts break before the third.
TEST_F(TableCellOperations, SplittingAMergedCellIntoFewerRowsCutsTheMerge)
{
    auto rows = Table({ { { "p1", "p2" }, { "b" } }, { { "" }, { "d" } }, { { "" }, { "f" } } });
    rows[0]->Cells[0].MergeStart = rows[0]->Cells[0].MergeContinuation = 1;
    rows[1]->Cells[0].MergeContinuation = 1;
    rows[2]->Cells[0].MergeContinuation = 1;
    SplitInto(1, 2);
    EXPECT_TRUE(Run(TSplitCellsRequest {}, 1, 0, 1, 0));
    EXPECT_EQ(Text(), "before|p1]b]#]d]#p2]f]#after");
    EXPECT_EQ(Rows(), "0 1440s 2880; 0 1440c 2880; 0 1440 2880; ");
}

TEST_F(TableCellOperations, SplittingIntoRowsAndColumnsMakesAGrid)
{
    Table({ { { "1", "2", "3", "4" }, { "b" } } });
    SplitInto(2, 2);
    EXPECT_TRUE(Run(TSplitCellsRequest {}, 1, 0, 1, 0));
    EXPECT_EQ(Text(), "before|1]2]b]#3]4]]#after");
    EXPECT_EQ(Rows(), "0 720 1440 2880s; 0 720 1440 2880c; ");
}

TEST_F(TableCellOperations, SplittingPastTheColumnLimitIsRefused)
{
    Table({ { std::vector<std::vector<std::string>>(40, { "x" }) } }, 100);
    SplitInto(30, 1);
    static std::vector<std::string> messages;
    messages.clear();
    const bool suppressed = SetMessagesSuppressed(false);
    SetMessagePresenter([](TMsgDlgType, const std::string& text, TMsgDlgButtons) {
        messages.push_back(text);
        return int32_t { mrOk };
    });
    PlaceCaret(1, 0);
    // Nothing changes: not the cells, nor the row heights the split would even out.
    const std::string before = Streams() + Rows();
    doc.Perform(TSplitCellsRequest {});
    EXPECT_EQ(Streams() + Rows(), before);
    EXPECT_TRUE(doc.History.empty());
    SetMessagePresenter(nullptr);
    SetMessagesSuppressed(suppressed);
    EXPECT_EQ(messages, std::vector<std::string> { "This operation would exceed the maximum "
                                                   "number of columns in a table row." });
}

TEST_F(TableCellOperations, SplittingATableAtAMergedCellStartsTheMergeAnew)
{
    auto rows = Table({ { { "a" }, { "b" } }, { { "" }, { "d" } }, { { "" }, { "f" } } });
    rows[0]->Cells[0].MergeStart = rows[0]->Cells[0].MergeContinuation = 1;
    rows[0]->Cells[0].Shading = 5;
    rows[1]->Cells[0].MergeContinuation = 1;
    rows[2]->Cells[0].MergeContinuation = 1;
    EXPECT_TRUE(Run(TSplitTableRequest {}, 5, 0, 5, 0));
    EXPECT_EQ(Text(), "before|a]b]#|]d]#]f]#after");
    EXPECT_EQ(rows[1]->Cells[0].MergeStart, 1);
    EXPECT_EQ(rows[1]->Cells[0].Shading, 5);
    EXPECT_EQ(doc.Caret.Paragraph, 4);
}

TEST_F(TableCellOperations, JoiningTakesTheUpperColumnsWhenTheWidthsAreClose)
{
    struct TCase
    {
        int32_t LowerWidth; // of each of three cells; the upper row has two of 1440
        const char* Rows;
    };
    const TCase cases[] = {
        { 900, "0 1440 2880; 0 960 1920 2880; " }, // 2700 against 2880: joined
        { 800, "0 1440 2880; 0 800 1600 2400; " }, // 2400: 10 % or more apart, left alone
        { 0, "0 1440 2880; 0 0 0 0; " },           // no width: left alone
    };
    for (const TCase& c : cases) {
        auto rows = Table({ { { "a" }, { "b" } }, { { "c" }, { "d" }, { "e" } } });
        for (int32_t i = 0; i < 3; ++i)
            rows[1]->Cells[static_cast<size_t>(i)].Right = (i + 1) * c.LowerWidth;
        PlaceCaret(4, 0);
        RunAndUndo([&] { doc.Perform(TJoinWithPrecedingTableRequest { .Paragraph = 4 }); });
        EXPECT_EQ(Rows(), c.Rows) << c.LowerWidth;
    }
}

TEST_F(TableCellOperations, FindsTheCellsThatContinueAMerge)
{
    auto rows = Table({ { { "a" }, { "b" } }, { { "c" }, { "d" } }, { { "e" }, { "f" } } });
    rows[0]->Cells[1].MergeStart = rows[0]->Cells[1].MergeContinuation = 1;
    rows[1]->Cells[1].MergeContinuation = 1;
    EXPECT_EQ(doc.GetMergedCellsBelow(2), std::vector<int32_t> { 1 });
    EXPECT_TRUE(doc.GetMergedCellsBelow(1).empty());
    EXPECT_TRUE(doc.GetMergedCellsBelow(0).empty());
}

// Tables read from damaged files: records with no cells, more cells than a row may
// have, unset boundaries, a row end naming no record. No operation may fail on them.
TEST_F(TableCellOperations, DamagedTablesNeitherCrashNorHang)
{
    const auto damage = [](std::vector<TTableRow*>& rows, int variant) {
        switch (variant) {
        case 0:
            rows[0]->CellCount = 0;
            break;
        case 1:
            rows[0]->CellCount = 200;
            break;
        case 2:
            for (TTableCell& cell : rows[1]->Cells)
                cell.Right = NotSet;
            rows[1]->Left = NotSet;
            break;
        case 3:
            rows[0]->Cells[0].MergeStart = 1;
            rows[1]->Cells[2].MergeContinuation = 1;
            rows[0]->CellCount = -5;
            break;
        default:
            break;
        }
    };
    SplitInto(3, 3);
    for (int variant = 0; variant < 4; ++variant) {
        for (int op = 0; op < 9; ++op) {
            auto rows = Table({ { { "a" }, { "b", "c" }, { "d" } }, { { "e" }, { "f" } } });
            damage(rows, variant);
            Select(1, 0, 6, 1);
            switch (op) {
            case 0:
            case 1:
            case 2:
            case 3:
                doc.Perform(TDeleteTablePartRequest { .Kind = static_cast<uint8_t>(op) });
                break;
            case 4:
                doc.Perform(TMergeCellsRequest {});
                break;
            case 5:
                doc.Perform(TSplitCellsRequest {});
                break;
            case 6:
                doc.Perform(TSplitTableRequest {});
                break;
            case 7:
                doc.Perform(TJoinWithPrecedingTableRequest { .Paragraph = 6 });
                break;
            default:
                PlaceCaret(2, 0);
                doc.Perform(TSplitCellsRequest {});
                break;
            }
            EXPECT_GT(doc.ParCount(), 0) << variant << " " << op;
            if (doc.LastStep())
                doc.Undo(true);
            doc.FreeHistory();
        }
    }
}

} // namespace
