/*
 * Tests conversions between tables and text in both directions. Each case builds a document
 * (usually a "before" paragraph, rows from TTableBuilder and text after), settles it, and places a
 * caret or selection. It then runs one request through RunAndUndo, which must record exactly one
 * step. Afterwards TableFaults must report nothing, and Text() gives the result: "|" between
 * paragraphs, "]" after a cell and "#" for a row end. TableConversions holds the shared state, the
 * saved separator option and the captured selection, and TextToTableTest reuses it for the
 * opposite direction.
 */
#include "UndoCheckingTest.h"
#include "editing/TableQueries.h"
#include "model/Section.h"
#include "model/TabManager.h"
#include "model/TableRow.h"
#include "support/TableValidity.h"

#include <gtest/gtest.h>

namespace {

// The table-to-text separator lives in global options, so the fixture saves it on construction and
// writes it back on destruction; a value set by one test therefore never reaches the next.
class TableConversions : public UndoCheckingTest
{
protected:
    TableConversions() : m_savedSeparator(GetOptions().Internal.TableToTextSeparator) {}
    ~TableConversions() override { GetOptions().Internal.TableToTextSeparator = m_savedSeparator; }

    // 0 "before", rows 1-3 (a b #), 4-6 (c d #), 7-9 (e f #), 10 "after"; cells 1440
    // twips wide.
    void ThreeRows(const std::string& lowerLeft = "e")
    {
        Paragraphs({ "before" });
        TTableBuilder build(doc);
        build.Row({ { "a" }, { "b" } });
        build.Row({ { "c" }, { "d" } });
        build.Row({ { lowerLeft }, { "f" } });
        build.Text("after");
        Settle();
    }

    // Converts with the separator as one checked step; returns the text afterwards.
    std::string ToText(int32_t separator)
    {
        // The option is read by the request rather than passed in, so it must be set before the
        // step runs; it stays set until the fixture is destroyed.
        GetOptions().Internal.TableToTextSeparator = separator;
        EXPECT_TRUE(RunAndUndo([&] {
            doc.Perform(TTableToTextRequest {});
            // RunAndUndo frees the history: the selection is checked while it is fresh.
            m_selection = doc.Selection->Item(0);
        }));
        EXPECT_EQ(TableFaults(doc), std::vector<std::string> {}) << separator;
        return Text();
    }

    // Scans every paragraph and stops at the first table paragraph; a whole-table conversion must
    // leave none behind.
    bool AnyTableParagraph()
    {
        for (int32_t p = 0; p < doc.ParCount(); ++p) {
            if (doc.Par(p)->IsTableParagraph())
                return true;
        }
        return false;
    }

    // Protected so that both ToText and TextToTableTest::ToTable can store the first selection
    // range taken inside their step.
    TTextRange m_selection {};

private:
    int32_t m_savedSeparator { 0 };
};

TEST_F(TableConversions, WholeTableBecomesOneParagraphPerRowOrPerCell)
{
    struct TCase
    {
        int32_t Separator;
        const char* Text;
    };
    // By the expected texts, code 2 puts each cell in its own paragraph, and 9 or a control
    // character such as 1 joins cells with a tab. Any other code, such as 44 or '-', joins them
    // with that character. Each row becomes one paragraph.
    const TCase cases[] = {
        { 44, "before|a,b|c,d|e,f|after" },   { 9, "before|a\tb|c\td|e\tf|after" },
        { 2, "before|a|b|c|d|e|f|after" },    { '-', "before|a-b|c-d|e-f|after" },
        { 1, "before|a\tb|c\td|e\tf|after" }, // a control character counts as a tab
    };
    for (const TCase& c : cases) {
        ThreeRows();
        // The caret is in cell "d" with nothing selected, and still the whole table converts.
        PlaceCaret(5, 0);
        EXPECT_EQ(ToText(c.Separator), c.Text) << c.Separator;
        EXPECT_FALSE(AnyTableParagraph()) << c.Separator;
        EXPECT_EQ(m_selection.Start.Paragraph, 1) << c.Separator;
    }
}

TEST_F(TableConversions, TabsStandAtTheFormerCellBoundaries)
{
    ThreeRows();
    PlaceCaret(1, 0);
    ToText(9);
    // Cells are 1440 twips wide, so the tab separator leaves stops at the former right edges 1440
    // and 2880, the second left-aligned.
    const TTabTable* tabs = GetTabManager().Table(doc.Par(1)->Format[TParAttr::TabTable]);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->Count(), 2);
    EXPECT_EQ(UnpackTabStop((*tabs)[0]).Position, 1440);
    EXPECT_EQ(UnpackTabStop((*tabs)[1]).Position, 2880);
    EXPECT_EQ(UnpackTabStop((*tabs)[1]).Alignment, taLeft);
    // Commas leave the tab stops alone.
    ThreeRows();
    PlaceCaret(1, 0);
    ToText(44);
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::TabTable], DefaultParFormat()[TParAttr::TabTable]);
}

TEST_F(TableConversions, SelectedMiddleRowLeavesTwoTables)
{
    ThreeRows();
    // Paragraphs 4 and 5 are both cells of the middle row, which counts as a row selection. Only
    // that row becomes the single paragraph "c,d" at 4. The table above therefore ends at 3 and
    // the one below starts at 5.
    Select(4, 0, 5, 2);
    ASSERT_EQ(doc.GetTableSelectionKind(), tsRows);
    EXPECT_EQ(ToText(44), "before|a]b]#c,d|e]f]#after");
    TTextRange upper;
    TTextRange lower;
    ASSERT_TRUE(doc.GetTableRange(1, upper));
    ASSERT_TRUE(doc.GetTableRange(5, lower));
    EXPECT_EQ(upper.End.Paragraph, 3);
    EXPECT_EQ(lower.Start.Paragraph, 5);
    EXPECT_FALSE(doc.Par(4)->IsTableParagraph());
    EXPECT_EQ(m_selection.Start.Paragraph, 4);
    EXPECT_EQ(m_selection.End.Paragraph, 4);
}

TEST_F(TableConversions, TheTableBelowAConvertedRowIsRepaired)
{
    // The middle row's first cell is merged with the one below it: once the middle row is
    // text, the cell below covers nothing and must stand on its own.
    ThreeRows("");
    doc.GetTableRow(4)->Cells[0].MergeStart = 1; // a merge's first cell carries both flags
    doc.GetTableRow(4)->Cells[0].MergeContinuation = 1;
    doc.GetTableRow(7)->Cells[0].MergeContinuation = 1;
    ASSERT_EQ(TableFaults(doc), std::vector<std::string> {});
    Select(4, 0, 5, 2);
    EXPECT_EQ(ToText(44), "before|a]b]#c,d|]f]#after");
    // The converted row shrank from three paragraphs to one, so the lower row's first cell, once
    // paragraph 7, is now paragraph 5.
    EXPECT_FALSE(doc.GetTableRow(5)->Cells[0].IsMergeContinuation());
}

TEST_F(TableConversions, CellsOfSeveralParagraphsJoinAtTheirEdges)
{
    Paragraphs({ "before" });
    TTableBuilder build(doc);
    // The first cell has two paragraphs, and the last cell is empty. By the expected text, a
    // cell's paragraphs stay separate, the separator follows the last paragraph of each cell but
    // the last, and the empty cell leaves a trailing comma.
    build.Row({ { "x", "y" }, { "z" }, { "" } });
    build.Text("after");
    Settle();
    PlaceCaret(1, 0);
    EXPECT_EQ(ToText(44), "before|x|y,z,|after");
}

TEST_F(TableConversions, DamagedRowsConvertWithoutCrashing)
{
    struct TCase
    {
        int32_t CellCount;
        int32_t Right; // of every cell
    };
    // Each case damages the row record: no cells, more cells than the three built, or unset or
    // negative right edges. Every cell gets the same Right.
    const TCase cases[] = { { 0, NotSet }, { 70, 100 }, { 2, NotSet }, { 1, -5 } };
    for (const TCase& c : cases) {
        Paragraphs({ "before" });
        TTableBuilder build(doc);
        TTableRow& row = build.Row({ { "a" }, { "b" }, { "c" } });
        row.CellCount = c.CellCount;
        for (TTableCell& cell : row.Cells)
            cell.Right = c.Right;
        build.RowEnd(999); // a row end naming no record
        build.Text("after");
        Settle();
        PlaceCaret(1, 0);
        // The text comes out the same in every case, so the three cells are converted whatever the
        // damaged record says.
        EXPECT_EQ(ToText(9), "before|a\tb\tc|after") << c.CellCount;
        EXPECT_FALSE(AnyTableParagraph()) << c.CellCount;
    }
}

TEST_F(TableConversions, RowClosingItsStoryStaysARow)
{
    Paragraphs({ "before" });
    TTableBuilder build(doc);
    build.Row({ { "a" }, { "b" } });
    build.Row({ { "c" }, { "d" } });
    Settle();
    PlaceCaret(1, 0);
    // With no paragraph after the table, the second row closes the story. Only the first row
    // becomes text.
    EXPECT_EQ(ToText(44), "before|a,b|c]d]"); // Text() leaves out the final mark
}

TEST_F(TableConversions, OutsideATableNothingHappens)
{
    ThreeRows();
    PlaceCaret(0, 0);
    GetOptions().Internal.TableToTextSeparator = 44;
    // A false result means no step was recorded: with the caret outside the table, the request
    // changes nothing.
    EXPECT_FALSE(RunAndUndo([&] { doc.Perform(TTableToTextRequest {}); }));
}

// Reuses the fixture's setup helpers and m_selection for the opposite direction, text to table.
class TextToTableTest : public TableConversions
{
protected:
    // Converts the selection as one checked step; returns the text afterwards.
    std::string ToTable(int32_t columns, int32_t rows, int32_t separator)
    {
        EXPECT_TRUE(RunAndUndo([&] {
            doc.Perform(
                TTextToTableRequest { .Columns = columns, .Rows = rows, .Separator = separator });
            m_selection = doc.Selection->Item(0);
        }));
        EXPECT_EQ(TableFaults(doc), std::vector<std::string> {});
        return Text();
    }
};

TEST_F(TextToTableTest, SeparatorsCutParagraphsIntoCells)
{
    struct TCase
    {
        std::initializer_list<std::string> Paragraphs;
        int32_t LastParagraph; // selected from the start to this paragraph's end
        int32_t Columns;
        int32_t Rows;
        int32_t Separator;
        const char* Text;
    };
    // With fewer columns than pieces, the rest of the text fills the last cell ("b,c"), and with
    // more, empty cells are added. Once the rows are filled, the remaining paragraphs stay text.
    // Separator 2 makes each paragraph a cell.
    const TCase cases[] = {
        { { "a,b,c", "after" }, 0, 3, 1, ',', "a]b]c]#after" },
        { { "a,b,c", "after" }, 0, 2, 1, ',', "a]b,c]#after" },
        { { "a,b", "after" }, 0, 4, 1, ',', "a]b]]]#after" }, // missing cells come empty
        { { "p", "q", "r", "after" }, 2, 2, 2, 2, "p]q]#r]]#after" },
        { { "a\tb", "\t\tc", "after" }, 1, 2, 2, 9, "a]b]#]c]#after" },
        { { "a;b", "c;d", "after" }, 1, 2, 1, ';', "a]b]#c;d|after" }, // rows run out first
    };
    for (const TCase& c : cases) {
        Paragraphs(c.Paragraphs);
        // Tabs come in as tab codes, as typing makes them.
        for (int32_t p = 0; p <= c.LastParagraph; ++p) {
            std::string text = TParagraphTextSwap::PlainText(*doc.Par(p));
            TParagraphBuilder builder(*doc.Par(p));
            for (char ch : text) {
                if (ch == '\t')
                    builder.Tab();
                else
                    builder.Text(std::string(1, ch));
            }
            builder.End();
        }
        Settle();
        Select(0, 0, c.LastParagraph, doc.Par(c.LastParagraph)->Length() - 1);
        EXPECT_EQ(ToTable(c.Columns, c.Rows, c.Separator), c.Text) << c.Text;
        EXPECT_EQ(m_selection.Start.Paragraph, 0) << c.Text;
        // Beside no table, rows take the new-table defaults.
        const TTableRow* row = doc.GetTableRow(0);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->CellCount, c.Columns) << c.Text;
        EXPECT_EQ(row->RelativeWidth, 5000) << c.Text;
        EXPECT_EQ(row->Cells[0].Borders.Left.Width, 10) << c.Text;
    }
}

TEST_F(TextToTableTest, AHyphenAlsoTakesTheDashes)
{
    // Each dash kind sits between "x" and "y", followed by an ordinary hyphen in "y-z". Selecting
    // the five characters and splitting on '-' must give three cells in every case.
    for (uint8_t dash : { ccNoBreakHyphen, ccEnDash, ccEmDash }) {
        Paragraphs({ "", "after" });
        TParagraphBuilder(*doc.Par(0)).Text("x").Special(dash).Text("y-z").End();
        Settle();
        Select(0, 0, 0, 5);
        EXPECT_EQ(ToTable(3, 1, '-'), "x]y]z]#after") << int { dash };
    }
}

TEST_F(TextToTableTest, APageBreakBecomesALineBreak)
{
    Paragraphs({ "", "after" });
    TParagraphBuilder(*doc.Par(0)).Text("a").Special(ccPageBreak).Text("b,c").End();
    Settle();
    Select(0, 0, 0, 5);
    ToTable(2, 1, ',');
    EXPECT_EQ(doc.Par(0)->CodeAt(1), ccLineBreak);
    EXPECT_EQ(doc.Par(1)->Length(), 2); // "c" and its cell mark
}

TEST_F(TextToTableTest, SectionBreaksInsideGoAndTheirSectionsJoin)
{
    // Keeps only the last section so the document starts with one. The break tag on paragraph 0
    // then makes a second section, and the conversion must remove it again.
    doc.Sections.erase(doc.Sections.begin(), doc.Sections.end() - 1);
    doc.SetFlag(dfSectionBoundsDirty, true);
    Paragraphs({ "a,b", "c,d", "after" });
    TSection* section = doc.NewSection();
    section->Format.BreakKind = sbNextPage;
    TParagraphBuilder(*doc.Par(0)).Text("a,b").Tag(tkSectionBreak, section->Id).Finish();
    doc.SetFlag(dfSectionBoundsDirty, true);
    Settle();
    ASSERT_EQ(doc.Sections.size(), 2u);
    Select(0, 0, 1, 3);
    EXPECT_EQ(ToTable(2, 2, ','), "a]b]#c]d]#after");
    EXPECT_EQ(doc.Sections.size(), 1u);
}

TEST_F(TextToTableTest, TextBesideATableJoinsIt)
{
    // 0 "before", then the table row (two cells 2000 twips wide) and the text in the
    // order asked for, then "after"; the text is selected.
    const auto beside = [&](const std::string& text, bool below) {
        Paragraphs({ "before" });
        TTableBuilder build(doc);
        if (!below)
            build.Text(text);
        build.Row({ { "x" }, { "y" } }, 2000);
        if (below)
            build.Text(text);
        build.Text("after");
        Settle();
        // Below, the row takes paragraphs 1 to 3 (x, y, row end) and the text is 4; above, the
        // text is paragraph 1.
        const int32_t paragraph = below ? 4 : 1;
        Select(paragraph, 0, paragraph, static_cast<int32_t>(text.size()));
    };
    beside("a,b", true);
    // The new row copies the 2000-twip cells of the row beside it, so its second cell ends at
    // 4000. The table now spans paragraphs 1 to 6.
    EXPECT_EQ(ToTable(2, 1, ','), "before|x]y]#a]b]#after");
    TTextRange table;
    ASSERT_TRUE(doc.GetTableRange(1, table));
    EXPECT_EQ(table.End.Paragraph, 6);
    const TTableRow* row = doc.GetTableRow(5);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->CellCount, 2);
    EXPECT_EQ(row->Cells[1].Right, 4000);
    EXPECT_EQ(m_selection.End.Paragraph, 6);

    beside("a,b", false);
    EXPECT_EQ(ToTable(2, 1, ','), "before|a]b]#x]y]#after");
    ASSERT_TRUE(doc.GetTableRange(1, table));
    EXPECT_EQ(table.End.Paragraph, 6);
    EXPECT_EQ(doc.GetTableRow(1)->Cells[1].Right, 4000);

    // Three cells over the template's two: the width is spread evenly.
    beside("a,b,c", true);
    ToTable(3, 1, ',');
    row = doc.GetTableRow(5);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->CellCount, 3);
    // Three cells share the 4000 twips: 4000 / 3 gives 1333 for the first edge, and the last ends
    // at 4000.
    EXPECT_EQ(row->Cells[0].Right, 1333);
    EXPECT_EQ(row->Cells[2].Right, 4000);
}

TEST_F(TextToTableTest, RowsJoiningAMergedTableTakeNoMerge)
{
    // The last row's first cell is covered by the merge above it: the new row under it
    // takes its layout, not the merge, which would cover its text.
    Paragraphs({ "before" });
    TTableBuilder build(doc);
    TTableRow& top = build.Row({ { "a" }, { "b" } });
    TTableRow& bottom = build.Row({ { "" }, { "d" } });
    build.Text("x,y");
    build.Text("after");
    Settle();
    // The merge is set after layout, and TableFaults then confirms it is consistent before the
    // conversion.
    top.Cells[0].MergeStart = top.Cells[0].MergeContinuation = 1;
    bottom.Cells[0].MergeContinuation = 1;
    ASSERT_EQ(TableFaults(doc), std::vector<std::string> {});
    Select(7, 0, 7, 3);
    EXPECT_EQ(ToTable(2, 1, ','), "before|a]b]#]d]#x]y]#after");
    // The new row is paragraphs 7 to 9, so paragraph 8 lies in it.
    EXPECT_FALSE(doc.GetTableRow(8)->Cells[0].MergeContinuation);
}

TEST_F(TextToTableTest, WholeParagraphUnderATableIsUndoneExactly)
{
    Paragraphs({ "before" });
    TTableBuilder build(doc);
    build.Row({ { "b,c" } });
    build.Text("text");
    build.Text("end");
    Settle();
    // The selection runs from the start of "text" to the start of "end", so only "text" becomes a
    // one-cell row, with separator 2; "end" stays outside the table.
    Select(3, 0, 4, 0);
    EXPECT_EQ(ToTable(1, 1, 2), "before|b,c]#text]#end");
}

TEST_F(TextToTableTest, SelectionEndsInsideParagraphsSplitThem)
{
    Paragraphs({ "xx a,b yy" });
    // Only "a,b" is selected, so the paragraph splits around it into "xx ", the table and " yy".
    // The selection then starts at paragraph 1.
    Select(0, 3, 0, 6);
    // The story keeps a final ordinary paragraph after the table.
    EXPECT_EQ(ToTable(2, 1, ','), "xx |a]b]# yy");
    EXPECT_EQ(m_selection.Start.Paragraph, 1);
    Paragraphs({ "a,b" });
    Select(0, 0, 0, 3);
    EXPECT_EQ(ToTable(2, 1, ','), "a]b]#");
    EXPECT_FALSE(doc.Par(doc.StoryLast(siMainText))->IsTableParagraph());
}

TEST_F(TextToTableTest, NothingHappensWithoutTextOrWithTooManyColumns)
{
    ThreeRows();
    Select(1, 0, 1, 1); // a cell's text
    EXPECT_FALSE(RunAndUndo([&] { doc.Perform(TTextToTableRequest { 2, 1, ',' }); }));
    Paragraphs({ "a,b", "after" });
    PlaceCaret(0, 1);
    EXPECT_FALSE(RunAndUndo([&] { doc.Perform(TTextToTableRequest { 2, 1, ',' }); }));
    Select(0, 0, 0, 3);
    // 64 columns and 0 columns are both refused, so RunAndUndo finds no recorded step.
    EXPECT_FALSE(RunAndUndo([&] { doc.Perform(TTextToTableRequest { 64, 1, ',' }); }));
    EXPECT_FALSE(RunAndUndo([&] { doc.Perform(TTextToTableRequest { 0, 1, ',' }); }));
}

} // namespace
