#include "UndoCheckingTest.h"
#include "documents/DocDispatcher.h"
#include "editing/TableDefaults.h"
#include "editing/TableQueries.h"
#include "foundation/MessageDialog.h"
#include "io/DocumentIoSupport.h"
#include "model/TableCache.h"
#include "foundation/ProgramPaths.h"
#include "support/IsolatedUserFolders.h"
#include "support/TableValidity.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> g_messages;

int32_t RecordMessage(TMsgDlgType, const std::string& text, TMsgDlgButtons)
{
    g_messages.push_back(text);
    return 0;
}

const std::string ColumnLimitText =
    "This operation would exceed the maximum number of columns in a table row.";

class TableInsertionTest : public UndoCheckingTest
{
protected:
    TableInsertionTest()
    {
        SetMessagesSuppressed(false);
        SetMessagePresenter(RecordMessage);
        g_messages.clear();
    }
    ~TableInsertionTest() override
    {
        SetMessagePresenter(nullptr);
    }

    // The user's default table file, its folder made.
    static std::string DefaultTableFile()
    {
        const std::string path = GetDefaultTablePath();
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
        return path;
    }

    // Runs the operation as one undoable step and checks the tables are sound after it.
    template <typename TRequest>
    bool Run(const TRequest& request)
    {
        const bool recorded = RunAndUndo([&] { doc.Perform(request); });
        EXPECT_EQ(TableFaults(doc), std::vector<std::string> {});
        return recorded;
    }

    bool InsertTable(int32_t rows, int32_t columns)
    {
        return Run(TInsertTableRequest { .Rows = rows, .Columns = columns });
    }

    const TTableRow& RowOf(int32_t paragraph)
    {
        const std::shared_ptr<const TTableInfo> table = doc.GetTableInfo(paragraph);
        EXPECT_TRUE(table);
        return *table->Rows.at(static_cast<size_t>(table->RowOf(paragraph))).Row;
    }

    // The left edge and the right boundaries of the row holding the paragraph.
    std::vector<int32_t> Boundaries(int32_t paragraph)
    {
        const TTableRow& row = RowOf(paragraph);
        std::vector<int32_t> rights { row.Left };
        for (int32_t i = 0; i < row.CellsInUse(); ++i)
            rights.push_back(row.Cells[static_cast<size_t>(i)].Right);
        return rights;
    }

    struct TRowCells
    {
        std::vector<std::vector<std::string>> Cells; // each cell's paragraphs
        int32_t CellWidth { 1440 };
    };
    // "before", a table of these rows and "after"; the rows' records, for changes before
    // the document is settled.
    std::vector<TTableRow*> BuildTable(const std::vector<TRowCells>& rows)
    {
        Paragraphs({ "before" });
        TTableBuilder builder(doc);
        std::vector<TTableRow*> records;
        for (const TRowCells& row : rows)
            records.push_back(&builder.Row(row.Cells, row.CellWidth));
        builder.Text("after");
        return records;
    }

    std::pair<int32_t, int32_t> TableParagraphs(int32_t paragraph)
    {
        TTextRange range;
        if (!doc.GetTableRange(paragraph, range))
            return { -1, -1 };
        return { range.Start.Paragraph, range.End.Paragraph };
    }

private:
    // No user's default table may creep in, and none is left behind.
    IsolatedUserFolders m_folders;
};

TEST_F(TableInsertionTest, TableInMidParagraphSplitsItFirst)
{
    Paragraphs({ "HelloWorld" });
    PlaceCaret(0, 5);
    EXPECT_TRUE(InsertTable(3, 2));
    EXPECT_EQ(Text(), "Hello|]]#]]#]]#World");
    EXPECT_EQ(TableParagraphs(1), std::make_pair(1, 9));
    EXPECT_EQ(doc.Caret.Paragraph, 1);
    EXPECT_EQ(doc.Caret.Offset, 0);
    const TTableRow& row = RowOf(1);
    EXPECT_EQ(row.CellCount, 2);
    EXPECT_EQ(row.RelativeWidth, 5000);
    EXPECT_EQ(row.Padding[pdLeft], 108);
    EXPECT_EQ(row.Padding[pdRight], 108);
    // Layout spreads cells inserted without boundaries evenly.
    EXPECT_EQ(row.Cells[1].Right, 2 * row.Cells[0].Right);
    EXPECT_EQ(row.Cells[1].Borders.Bottom.Width, 10);
    EXPECT_EQ(row.Cells[1].Borders.Bottom.Style, BorderStyleSingle);
    EXPECT_EQ(doc.Par(3)->Format[TParAttr::InTable], 1);
}

TEST_F(TableInsertionTest, ParagraphAfterTheNewTableKeepsItsCharacterFormat)
{
    Paragraphs({ "first", "bold" });
    TParagraphBuilder(*doc.Par(1)).Attr(TCharAttr::Bold, 1).Text("bold").End();
    PlaceCaret(1, 0);
    EXPECT_TRUE(InsertTable(1, 2));
    EXPECT_EQ(Text(), "first|]]#bold");
    EXPECT_EQ(CharAttr(4, 1, TCharAttr::Bold), 1);
    // A row inserted above the first one leaves its first cell's format too.
    TParagraphBuilder(*doc.Par(1)).Attr(TCharAttr::Bold, 1).Text("cell").End(ccCellEnd);
    PlaceCaret(1, 0);
    EXPECT_TRUE(Run(TInsertRowsAboveRequest {}));
    EXPECT_EQ(CharAttr(4, 1, TCharAttr::Bold), 1);
}

TEST_F(TableInsertionTest, TableAfterTableStaysApartUnlessJoinedOnPurpose)
{
    Paragraphs({ "x" });
    EXPECT_TRUE(InsertTable(1, 1));
    EXPECT_EQ(Text(), "]#x");
    PlaceCaret(2, 0);
    EXPECT_TRUE(InsertTable(1, 1));
    EXPECT_EQ(Text(), "]#|]#x");
    EXPECT_EQ(TableParagraphs(0), std::make_pair(0, 1));
    EXPECT_EQ(TableParagraphs(3), std::make_pair(3, 4));
    // Not inside a table: tables do not nest.
    PlaceCaret(3, 0);
    EXPECT_FALSE(InsertTable(1, 1));

    // A converted row (as AutoCorrect makes it) joins the table before it.
    PlaceCaret(5, 0);
    std::vector<TNewTableRow> rows(1);
    rows[0].Row = PlainNewTableRow(1);
    doc.InsertTable(0, 0, &rows, 1);
    EXPECT_EQ(Text(), "]#|]#]#x");
    EXPECT_EQ(TableFaults(doc), std::vector<std::string> {});
    EXPECT_EQ(TableParagraphs(3), std::make_pair(3, 6));
}

TEST_F(TableInsertionTest, TableAtTheEndOfTheStoryKeepsAParagraphAfterIt)
{
    Paragraphs({ "ab" });
    PlaceCaret(0, 2);
    EXPECT_TRUE(InsertTable(1, 2));
    EXPECT_EQ(Text(), "ab|]]#");
    EXPECT_EQ(TableParagraphs(1), std::make_pair(1, 3));
}

TEST_F(TableInsertionTest, TableAtTheEndOfAParagraphBeforeATableStaysApartFromIt)
{
    Paragraphs({ "ab" });
    TTableBuilder(doc).Row({ { "x" } });
    TTableBuilder(doc).Text("after");
    Settle();
    PlaceCaret(0, 2);
    EXPECT_TRUE(InsertTable(1, 1));
    EXPECT_EQ(Text(), "ab|]#|x]#after");
    EXPECT_EQ(TableParagraphs(1), std::make_pair(1, 2));
    EXPECT_EQ(TableParagraphs(4), std::make_pair(4, 5));
}

TEST_F(TableInsertionTest, MoreColumnsThanARowTakesAreRefused)
{
    Paragraphs({ "ab" });
    EXPECT_FALSE(InsertTable(1, MaxTableCells + 1));
    EXPECT_EQ(g_messages, std::vector<std::string> { ColumnLimitText });

    std::vector<TNewTableRow> rows(1);
    rows[0].Row = PlainNewTableRow(1);
    rows[0].Row.CellCount = 80; // as a damaged caller might hand it
    doc.InsertTable(0, 0, &rows, 1);
    EXPECT_EQ(g_messages.size(), 2u);
    EXPECT_EQ(Text(), "ab");

    // A row record without cells still makes a row of one cell.
    rows[0].Row = PlainNewTableRow(2);
    rows.push_back(rows[0]);
    rows[1].Row.CellCount = 0;
    doc.InsertTable(0, 0, &rows, 1);
    EXPECT_EQ(Text(), "]]#]#ab");
    EXPECT_EQ(TableFaults(doc), std::vector<std::string> {});
    Paragraphs({ "ab" });

    EXPECT_FALSE(InsertTable(0, 3));
    EXPECT_FALSE(InsertTable(3, 0));
    EXPECT_TRUE(InsertTable(1, MaxTableCells));
    EXPECT_EQ(RowOf(0).CellCount, MaxTableCells);
}

TEST_F(TableInsertionTest, DefaultRowsMapFirstLastAndMiddle)
{
    struct TCase
    {
        int32_t Index, Total, Count, Expected;
    };
    const TCase cases[] = {
        { 0, 5, 3, 0 }, { 4, 5, 3, 2 }, { 1, 5, 3, 1 }, { 3, 5, 3, 1 }, { 2, 5, 1, 0 },
        { 0, 1, 3, 0 }, { 1, 2, 1, 0 }, { 7, 9, 4, 2 }, { 0, 3, 0, -1 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Index << " of " << c.Total << " on " << c.Count);
        EXPECT_EQ(MapToDefaultIndex(c.Index, c.Total, c.Count), c.Expected);
    }
}

TEST_F(TableInsertionTest, DefaultTableFileGivesRowsAndCellsTheirLook)
{
    // A default table of two rows: the first row shaded and indented, the second taller.
    {
        TDoc model { TDocVisibility::Hidden };
        KeepOnlyFirstMainParagraph(model);
        TParagraphBuilder(*model.Par(0)).Text("x").End();
        TTableBuilder builder(model);
        TTableRow& first = builder.Row({ { "a" }, { "b" } }, 2000);
        first.Left = 360;
        first.Cells[0].Shading = 0x00FF00;
        first.Cells[1].Borders.Top.Width = 40;
        first.Cells[1].Borders.Top.Style = BorderStyleSingle;
        TTableRow& second = builder.Row({ { "c" }, { "d" } }, 2000);
        second.Height = 600;
        builder.Text("y");
        model.Par(1)->Format[TParAttr::SpaceAfter] = 240;
        std::ofstream(DefaultTableFile(), std::ios::binary)
            << SaveToMemory(model);
    }
    const std::vector<TNewTableRow> defaults = LoadDefaultTableRows();
    ASSERT_EQ(defaults.size(), 2u);

    Paragraphs({ "ab" });
    EXPECT_TRUE(InsertTable(3, 3));
    EXPECT_EQ(Text(), "]]]#]]]#]]]#ab");
    const TTableRow& top = RowOf(0);
    EXPECT_EQ(top.Left, 360);
    EXPECT_EQ(top.Height, 0);
    EXPECT_EQ(top.Cells[0].Shading, 0x00FF00);
    // Of two default cells, the middle of three takes the first, the last the last.
    EXPECT_EQ(top.Cells[1].Shading, 0x00FF00);
    EXPECT_EQ(top.Cells[1].Borders.Top.Width, 0);
    EXPECT_EQ(top.Cells[2].Borders.Top.Width, 40);
    EXPECT_EQ(top.Cells[2].Shading, ColorAuto);
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::SpaceAfter], 240);
    // The middle row of three takes the default table's first row, the last its last.
    EXPECT_EQ(RowOf(4).Height, 0);
    EXPECT_EQ(RowOf(8).Height, 600);
    EXPECT_EQ(RowOf(8).Left, 360);
}

TEST_F(TableInsertionTest, MissingOrTablelessDefaultFileLeavesThePlainDefaults)
{
    EXPECT_TRUE(LoadDefaultTableRows().empty());
    std::ofstream(DefaultTableFile()) << "{\\rtf1 just text\\par}";
    EXPECT_TRUE(LoadDefaultTableRows().empty());
    std::ofstream(DefaultTableFile()) << "{\\rtf1\\trowd\\cellx";
    EXPECT_TRUE(LoadDefaultTableRows().size() <= 1);
    EXPECT_TRUE(g_messages.empty());
}

} // namespace

namespace {

// before(0) | a(1) b(2) #(3) | (4) dd(5) #(6) | after(7); a is merged down over cell 4.
class CellMovementTest : public TableInsertionTest
{
protected:
    CellMovementTest()
    {
        Paragraphs({ "before" });
        TTableBuilder builder(doc);
        TTableRow& first = builder.Row({ { "a" }, { "b" } });
        TTableRow& second = builder.Row({ { "" }, { "dd" } });
        builder.Text("after");
        first.Cells[0].MergeStart = 1;
        first.Cells[0].MergeContinuation = 1;
        second.Cells[0].MergeContinuation = 1;
        Settle();
    }

    std::pair<int32_t, int32_t> CaretAt() const { return { doc.Caret.Paragraph, doc.Caret.Offset }; }

    // The selected range as (start paragraph, start offset, end paragraph, end offset).
    std::vector<int32_t> Selected() const
    {
        if (!doc.HasSelection())
            return {};
        const TTextRange& range = doc.Selection->Item(0);
        return { range.Start.Paragraph, range.Start.Offset, range.End.Paragraph,
                 range.End.Offset };
    }
};

TEST_F(CellMovementTest, TabSelectsTheNextCellAndAddsNoRowInside)
{
    PlaceCaret(1, 0);
    EXPECT_FALSE(Run(TGoToNextCellRequest {}));
    EXPECT_EQ(Selected(), (std::vector<int32_t> { 2, 0, 2, 1 }));
    EXPECT_EQ(CaretAt(), std::make_pair(2, 0));
    EXPECT_EQ(Text(), "before|a]b]#]dd]#after");
}

TEST_F(CellMovementTest, TabOverAMergedCellVisitsItsOriginThenGoesOnInItsRow)
{
    PlaceCaret(2, 0);
    doc.Perform(TGoToNextCellRequest {});
    EXPECT_EQ(CaretAt(), std::make_pair(1, 0));
    doc.Perform(TGoToNextCellRequest {});
    EXPECT_EQ(CaretAt(), std::make_pair(5, 0));
    EXPECT_EQ(Selected(), (std::vector<int32_t> { 5, 0, 5, 2 }));

    // Shift+Tab back over the merge and forth again.
    doc.GoToPreviousCell(doc.Caret.Paragraph);
    EXPECT_EQ(CaretAt(), std::make_pair(1, 0));
    doc.GoToPreviousCell(doc.Caret.Paragraph);
    EXPECT_EQ(CaretAt(), std::make_pair(2, 0));
    doc.GoToPreviousCell(doc.Caret.Paragraph);
    EXPECT_EQ(CaretAt(), std::make_pair(1, 0));
    // Nothing before the table's first cell.
    doc.GoToPreviousCell(doc.Caret.Paragraph);
    EXPECT_EQ(CaretAt(), std::make_pair(1, 0));
    EXPECT_EQ(Text(), "before|a]b]#]dd]#after");
}

TEST_F(CellMovementTest, TabInTheLastCellAppendsARowWithoutMerges)
{
    PlaceCaret(5, 1);
    EXPECT_TRUE(Run(TGoToNextCellRequest {}));
    EXPECT_EQ(Text(), "before|a]b]#]dd]#]]#after");
    EXPECT_EQ(CaretAt(), std::make_pair(7, 0));
    EXPECT_FALSE(doc.HasSelection());
    const TTableRow& added = RowOf(9);
    EXPECT_EQ(added.CellCount, 2);
    EXPECT_EQ(added.Cells[0].MergeContinuation, 0);
    EXPECT_EQ(added.Cells[0].MergeStart, 0);
    EXPECT_EQ(added.Cells[1].Right, RowOf(6).Cells[1].Right);
    EXPECT_EQ(TableParagraphs(7), std::make_pair(1, 9));
}

TEST_F(CellMovementTest, TypingOnARowMarkGoesToTheNextCellThatTakesText)
{
    // The row mark of the first row: the next row's first cell is merged away.
    PlaceCaret(3, 0);
    doc.MoveCaretOffRowMark();
    EXPECT_EQ(CaretAt(), std::make_pair(5, 0));
    PlaceCaret(2, 0);
    doc.MoveCaretOffRowMark();
    EXPECT_EQ(CaretAt(), std::make_pair(2, 0));
}

} // namespace

namespace {

// before(0) | a(1) b(2) #(3) | c(4) d(5) #(6) | after(7), cells 1440 twips wide.
class RowColumnInsertionTest : public TableInsertionTest
{
protected:
    RowColumnInsertionTest() { TwoByTwo(); }

    void TwoByTwo()
    {
        Paragraphs({ "before" });
        TTableBuilder builder(doc);
        m_first = &builder.Row({ { "a" }, { "b" } });
        m_second = &builder.Row({ { "c" }, { "d" } });
        builder.Text("after");
        Settle();
    }

    // A table of one row of that many one-letter cells, 100 twips each.
    void WideRow(int32_t cells)
    {
        Paragraphs({ "before" });
        TTableBuilder builder(doc);
        builder.Row(std::vector<std::vector<std::string>>(static_cast<size_t>(cells), { "x" }),
                    100);
        builder.Text("after");
        Settle();
    }

    TTableRow* m_first { nullptr };
    TTableRow* m_second { nullptr };
};

TEST_F(RowColumnInsertionTest, RowsGoAboveOrBelowTheSelectedRows)
{
    struct TCase
    {
        bool Above;
        int32_t From, To; // selected paragraphs, or a caret at From when equal
        std::string Text;
    };
    const TCase cases[] = {
        { false, 4, 4, "before|a]b]#c]d]#]]#after" },
        { true, 4, 4, "before|a]b]#]]#c]d]#after" },
        { false, 1, 1, "before|a]b]#]]#c]d]#after" },
        { true, 1, 5, "before|]]#]]#a]b]#c]d]#after" },
        { false, 1, 5, "before|a]b]#c]d]#]]#]]#after" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        if (c.From == c.To)
            PlaceCaret(c.From, 0);
        else
            Select(c.From, 0, c.To, doc.Par(c.To)->Length());
        if (c.Above)
            EXPECT_TRUE(Run(TInsertRowsAboveRequest {}));
        else
            EXPECT_TRUE(Run(TInsertRowsBelowRequest {}));
        EXPECT_EQ(Text(), c.Text);
        TwoByTwo();
    }
}

TEST_F(RowColumnInsertionTest, MarkerRequestAddsARowAndIgnoresAStaleOne)
{
    // The new row's marks take the template's formats.
    doc.Par(2)->Format[TParAttr::SpaceAfter] = 66;
    doc.Par(3)->Format[TParAttr::SpaceAfter] = 77;
    doc.TableInsertion = { .Kind = 1, .TableParagraph = 1, .TemplateRowId = m_first->Id,
                           .BeforeRowId = m_second->Id };
    EXPECT_TRUE(Run(TInsertRowOrColumnRequest {}));
    EXPECT_EQ(Text(), "before|a]b]#]]#c]d]#after");
    EXPECT_EQ(doc.Caret.Paragraph, 4);
    EXPECT_EQ(doc.Par(5)->Format[TParAttr::SpaceAfter], 66);
    EXPECT_EQ(doc.Par(6)->Format[TParAttr::SpaceAfter], 77);

    doc.TableInsertion.BeforeRowId = doc.TableRowTable.LastId() + 5;
    EXPECT_FALSE(Run(TInsertRowOrColumnRequest {}));
}

TEST_F(RowColumnInsertionTest, ColumnsGoLeftOrRightOfTheCaretCellInEveryRow)
{
    PlaceCaret(2, 0);
    EXPECT_TRUE(Run(TInsertColumnsRightRequest {}));
    EXPECT_EQ(Text(), "before|a]b]]#c]d]]#after");
    EXPECT_EQ(Boundaries(1), (std::vector<int32_t> { 0, 1440, 2880, 4320 }));
    EXPECT_EQ(Boundaries(5), (std::vector<int32_t> { 0, 1440, 2880, 4320 }));
    TwoByTwo();

    PlaceCaret(1, 0);
    EXPECT_TRUE(Run(TInsertColumnsLeftRequest {}));
    EXPECT_EQ(Text(), "before|]a]b]#]c]d]#after");
    EXPECT_EQ(Boundaries(1), (std::vector<int32_t> { 0, 1440, 2880, 4320 }));
}

TEST_F(RowColumnInsertionTest, ColumnsBeyondTheCellLimitAreRefused)
{
    for (const int32_t cells : { 62, 61 }) {
        SCOPED_TRACE(cells);
        WideRow(cells);
        g_messages.clear();
        // Two whole cells selected: two columns go left of them.
        Select(3, 0, 4, doc.Par(4)->Length());
        const bool recorded = Run(TInsertColumnsLeftRequest {});
        EXPECT_EQ(recorded, cells == 61);
        EXPECT_EQ(RowOf(1).CellCount, cells == 61 ? 63 : 62);
        EXPECT_EQ(g_messages,
                  cells == 61 ? std::vector<std::string> {}
                              : std::vector<std::string> { ColumnLimitText });
    }
    // The marker's column checks the limit itself.
    WideRow(MaxTableCells);
    g_messages.clear();
    EXPECT_FALSE(doc.CanInsertColumn(1));
    doc.TableInsertion = { .Kind = 2, .TableParagraph = 1, .ColumnBoundary = 200 };
    EXPECT_FALSE(Run(TInsertRowOrColumnRequest {}));
    EXPECT_EQ(g_messages.size(), 2u);
}

TEST_F(RowColumnInsertionTest, ColumnAtABoundaryInsideAWideCellWidensIt)
{
    Paragraphs({ "before" });
    TTableBuilder builder(doc);
    builder.Row({ { "a" }, { "b" } });
    builder.Row({ { "wide" } }, 2880);
    builder.Text("after");
    Settle();
    EXPECT_TRUE(doc.CanInsertColumn(1));
    doc.TableInsertion = { .Kind = 2, .TableParagraph = 1, .ColumnBoundary = 1440 };
    EXPECT_TRUE(Run(TInsertRowOrColumnRequest {}));
    EXPECT_EQ(Text(), "before|a]]b]#wide]#after");
    EXPECT_EQ(Boundaries(1), (std::vector<int32_t> { 0, 1440, 2880, 4320 }));
    EXPECT_EQ(Boundaries(6), (std::vector<int32_t> { 0, 4320 }));
}

} // namespace

namespace {

// before(0) | a b # | c d # | e f # | after(10), cells 1440 twips wide.
class CellInsertionTest : public TableInsertionTest
{
protected:
    CellInsertionTest() { RebuildTable(); }

    void RebuildTable()
    {
        BuildTable(
            { { { { "a" }, { "b" } } }, { { { "c" }, { "d" } } }, { { { "e" }, { "f" } } } });
        Settle();
    }

    // The paragraphs the selection takes something of.
    std::vector<int32_t> SelectedParagraphs() const
    {
        std::vector<int32_t> paragraphs;
        for (int32_t i = 0; doc.HasSelection() && i < doc.Selection->Count(); ++i) {
            const TTextRange& range = doc.Selection->Item(i);
            for (int32_t p = range.Start.Paragraph; p <= LastTouchedParagraph(range); ++p)
                paragraphs.push_back(p);
        }
        return paragraphs;
    }

    // The texts of the cells of the table after the first paragraph, row by row, a
    // cell's paragraphs joined by "|".
    std::vector<std::vector<std::string>> CellTexts()
    {
        std::vector<std::vector<std::string>> rows;
        const std::shared_ptr<const TTableInfo> table = doc.GetTableInfo(1);
        for (const TTableRowSpan& span : table->Rows) {
            rows.emplace_back();
            for (int32_t c = 0; c < span.CellCount(); ++c) {
                std::string text;
                for (int32_t p = span.CellStarts[static_cast<size_t>(c)]; p <= span.CellLast(c);
                     ++p) {
                    const TPar& par = *doc.Par(p);
                    if (p > span.CellStarts[static_cast<size_t>(c)])
                        text += "|";
                    text.append(reinterpret_cast<const char*>(par.Codes.Data()),
                                static_cast<size_t>(std::max(0, par.Length() - 1)));
                }
                rows.back().push_back(text);
            }
        }
        return rows;
    }
};

TEST_F(CellInsertionTest, ShiftRightAddsACellInTheSelectedRowsOnly)
{
    PlaceCaret(4, 0);
    EXPECT_TRUE(Run(TInsertCellsRequest { .Down = 0 }));
    EXPECT_EQ(Text(), "before|a]b]#]c]d]#e]f]#after");
    EXPECT_EQ(RowOf(4).CellCount, 3);
    EXPECT_EQ(RowOf(1).CellCount, 2);
}

TEST_F(CellInsertionTest, ShiftDownMovesTheColumnsBelowAndSelectsTheEmptiedCells)
{
    struct TCase
    {
        int32_t From, To; // selected paragraphs, or a caret at From when equal
        std::string Text;
        std::vector<int32_t> Selected; // the paragraphs of the selected cells
    };
    const TCase cases[] = {
        { 4, 4, "before|a]b]#]d]#c]f]#e]]#after", { 4 } },
        // a and c: two rows of the first column, so two rows go to the end.
        { 1, 4, "before|]b]#]d]#a]f]#c]]#e]]#after", { 1, 4 } },
        { 1, 5, "before|]]#]]#a]b]#c]d]#e]f]#after", { 1, 2, 4, 5 } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        RebuildTable();
        if (c.From == c.To)
            PlaceCaret(c.From, 0);
        else
            Select(c.From, 0, c.To, doc.Par(c.To)->Length());
        EXPECT_TRUE(Run(TInsertCellsRequest { .Down = 1 }));
        EXPECT_EQ(Text(), c.Text);
        EXPECT_EQ(SelectedParagraphs(), c.Selected);
    }
}

TEST_F(CellInsertionTest, ShiftDownFollowsTheCellsThatLieUnderTheSelectedOne)
{
    struct TCase
    {
        std::vector<std::vector<std::string>> Middle; // the middle row's cells
        int32_t Width;                                // of each of them
        int32_t Caret;
        std::string Text;
    };
    const TCase cases[] = {
        // A wide cell under a shares its left edge; e under it comes next.
        { { { "w1", "w2" } }, 2880, 1, "before|]b]#a]#w1|w2]f]#e]]#after" },
        // The same cell reaches over b's span, and f lies under b.
        { { { "w1", "w2" } }, 2880, 2, "before|a]]#b]#e]w1|w2]#]f]#after" },
        // Nothing under b: the last cell wholly left of it takes its content.
        { { { "n1" }, { "n2" } }, 720, 2, "before|a]]#n1]b]#e]n2]#]f]#after" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const TTableRow& middle = *BuildTable(
            { { { { "a" }, { "b" } } }, { c.Middle, c.Width }, { { { "e" }, { "f" } } } })[1];
        Settle();
        const std::vector<int32_t> boundaries = Boundaries(4);
        PlaceCaret(c.Caret, 0);
        EXPECT_TRUE(Run(TInsertCellsRequest { .Down = 1 }));
        EXPECT_EQ(Text(), c.Text);
        // A cell keeps its own width, whatever the content it took came from.
        EXPECT_EQ(Boundaries(4), boundaries);
        EXPECT_EQ(middle.CellCount, static_cast<int32_t>(c.Middle.size()));
    }
}

TEST_F(CellInsertionTest, ShiftDownAddsACellToARowWhoseCellsAreTaken)
{
    BuildTable({ { { { "a" }, { "b" } } }, { { { "w" } }, 2880 } });
    Settle();
    Select(1, 0, 2, doc.Par(2)->Length());
    EXPECT_TRUE(Run(TInsertCellsRequest { .Down = 1 }));
    // a went into the wide cell; b has a new cell after it, as wide as it.
    EXPECT_EQ(Text(), "before|]]#a]b]#w]#after");
    EXPECT_EQ(Boundaries(4), (std::vector<int32_t> { 0, 2880, 5760 }));
    EXPECT_EQ(SelectedParagraphs(), (std::vector<int32_t> { 1, 2 }));
}

TEST_F(CellInsertionTest, ShiftDownLeavesACellWhoseColumnHasNoRoomLeft)
{
    // Sixty-three cells over a covered cell as wide as all of them: their contents all
    // pass it and meet the full row below, where s has taken the last cell.
    std::vector<std::string> numbers;
    std::vector<std::vector<std::string>> numbered;
    for (int32_t i = 0; i < MaxTableCells; ++i) {
        numbers.push_back(std::to_string(i));
        numbered.push_back({ numbers.back() });
    }
    constexpr int32_t Narrow = 100;
    constexpr int32_t Right = MaxTableCells * Narrow;
    const std::vector<TTableRow*> records =
        BuildTable({ { numbered, Narrow }, { { { "" }, { "s" } }, Right }, { numbered, Narrow } });
    records[1]->Cells[0].MergeContinuation = 1;
    records[1]->Cells[1].Right = Right + 1440;
    records[2]->Cells[MaxTableCells - 1].Right = Right + 1440;
    Settle();
    const int32_t s = MaxTableCells + 3;
    Select(1, 0, s, doc.Par(s)->Length());
    EXPECT_TRUE(Run(TInsertCellsRequest { .Down = 1 }));

    const std::vector<std::vector<std::string>> rows = CellTexts();
    ASSERT_EQ(rows.size(), 5u);
    std::vector<std::string> top(MaxTableCells);
    top.back() = "62";
    EXPECT_EQ(rows[0], top);
    EXPECT_EQ(rows[1], (std::vector<std::string> { "", "" }));
    EXPECT_EQ(rows[2], std::vector<std::string>(MaxTableCells));
    std::vector<std::string> moved = numbers;
    moved.back() = "s";
    EXPECT_EQ(rows[3], moved);
    EXPECT_EQ(rows[4], numbers);
    // The cell that stayed is not selected; s's is.
    EXPECT_EQ(SelectedParagraphs().size(), static_cast<size_t>(MaxTableCells));
    EXPECT_EQ(SelectedParagraphs().back(), s);
}

TEST_F(CellInsertionTest, ShiftDownPassesCoveredCells)
{
    struct TCase
    {
        int32_t From, To;
        std::string Text;
        std::vector<int32_t> Selected;
    };
    const TCase cases[] = {
        // a pushes m past the cell its merge covers.
        { 1, 1, "before|]b]#a]d]#]f]#m]]#after", { 1 } },
        // a, m and the covered cell: the covered one is no cell to shift, so two rows.
        { 1, 7, "before|]b]#]d]#]f]#a]]#m]]#after", { 1, 4 } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::vector<TTableRow*> records = BuildTable(
            { { { { "a" }, { "b" } } }, { { { "m" }, { "d" } } }, { { { "" }, { "f" } } } });
        records[1]->Cells[0].MergeStart = 1;
        records[1]->Cells[0].MergeContinuation = 1;
        records[2]->Cells[0].MergeContinuation = 1;
        Settle();
        Select(c.From, 0, c.To, doc.Par(c.To)->Length());
        EXPECT_TRUE(Run(TInsertCellsRequest { .Down = 1 }));
        EXPECT_EQ(Text(), c.Text);
        EXPECT_EQ(SelectedParagraphs(), c.Selected);
        // m's record went down with it: the cell its merge covered stands alone now.
        EXPECT_EQ(RowOf(7).Cells[0].MergeContinuation, 0);
        EXPECT_EQ(RowOf(doc.StoryLast(siMainText) - 1).Cells[0].MergeStart, 0);
    }
}

} // namespace

namespace {

// A table as a damaged file may bring it: a record claiming more cells than a row can
// hold with unplaced boundaries, a row end naming no record, a record without cells.
TEST_F(TableInsertionTest, OddTablesNeitherCrashNorHang)
{
    const auto build = [this] {
        Paragraphs({ "before" });
        TTableBuilder builder(doc);
        TTableRow& wide = builder.Row({ { "a" }, { "b" } });
        wide.CellCount = 80;
        wide.Cells[1].Right = NotSet;
        builder.Cells({ { "c" } });
        builder.RowEnd(9999);
        TTableRow& empty = builder.Row({ { "d" }, { "e" } });
        empty.CellCount = 0;
        builder.Text("after");
        Settle();
    };
    const std::vector<std::function<void()>> operations {
        [this] { doc.Perform(TInsertRowsAboveRequest {}); },
        [this] { doc.Perform(TInsertRowsBelowRequest {}); },
        [this] { doc.Perform(TInsertColumnsLeftRequest {}); },
        [this] { doc.Perform(TInsertColumnsRightRequest {}); },
        [this] { doc.Perform(TInsertCellsRequest { .Down = 0 }); },
        [this] { doc.Perform(TInsertCellsRequest { .Down = 1 }); },
        [this] { doc.Perform(TGoToNextCellRequest {}); },
        [this] { doc.GoToPreviousCell(doc.Caret.Paragraph); },
        [this] { doc.MoveCaretOffRowMark(); },
        [this] { doc.CanInsertColumn(doc.Caret.Paragraph); },
        [this] {
            doc.TableInsertion = { .Kind = 1, .TableParagraph = doc.Caret.Paragraph };
            doc.Perform(TInsertRowOrColumnRequest {});
        },
        [this] {
            doc.TableInsertion = { .Kind = 2, .TableParagraph = doc.Caret.Paragraph,
                                   .ColumnBoundary = 1440 };
            doc.Perform(TInsertRowOrColumnRequest {});
        },
        [this] { doc.Perform(TInsertTableRequest { .Rows = 2, .Columns = 2 }); },
    };
    for (size_t i = 0; i < operations.size(); ++i) {
        for (int32_t paragraph = 1; paragraph <= 7; ++paragraph) {
            SCOPED_TRACE(testing::Message() << "operation " << i << " at " << paragraph);
            build();
            PlaceCaret(paragraph, 0);
            operations[i]();
            while (doc.CanUndo())
                doc.Undo(true);
        }
    }
}

} // namespace

namespace {

TEST_F(RowColumnInsertionTest, ColumnBesideSelectedColumnsTakesTheirRoom)
{
    // The whole table selected: the new column at the middle boundary shares the width.
    Select(1, 0, 5, doc.Par(5)->Length());
    ASSERT_EQ(doc.GetTableSelectionKind(), tsWholeTable);
    doc.TableInsertion = { .Kind = 2, .TableParagraph = 1, .ColumnBoundary = 1440 };
    EXPECT_TRUE(Run(TInsertRowOrColumnRequest {}));
    EXPECT_EQ(Text(), "before|a]]b]#c]]d]#after");
    EXPECT_EQ(Boundaries(1), (std::vector<int32_t> { 0, 960, 1920, 2880 }));
    EXPECT_EQ(Boundaries(5), (std::vector<int32_t> { 0, 960, 1920, 2880 }));

    // Cells that would end up narrower than 180 twips keep their widths.
    WideRow(2);
    Select(1, 0, 2, doc.Par(2)->Length());
    doc.TableInsertion = { .Kind = 2, .TableParagraph = 1, .ColumnBoundary = 100 };
    EXPECT_TRUE(Run(TInsertRowOrColumnRequest {}));
    EXPECT_EQ(Boundaries(1), (std::vector<int32_t> { 0, 100, 200, 300 }));
}

} // namespace
