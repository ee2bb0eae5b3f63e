#include "UndoCheckingTest.h"
#include "editing/TableQueries.h"
#include "model/TabManager.h"
#include "model/TableRow.h"
#include "support/TableValidity.h"

#include <gtest/gtest.h>

namespace {

class TableConversions : public UndoCheckingTest
{
protected:
    TableConversions() : m_savedSeparator(GetOptions().Internal.TableToTextSeparator) {}
    ~TableConversions() override { GetOptions().Internal.TableToTextSeparator = m_savedSeparator; }

    // 0 "before", rows 1-3 (a b #), 4-6 (c d #), 7-9 (e f #), 10 "after"; cells 1440
    // twips wide.
    void ThreeRows()
    {
        Paragraphs({ "before" });
        TTableBuilder build(doc);
        build.Row({ { "a" }, { "b" } });
        build.Row({ { "c" }, { "d" } });
        build.Row({ { "e" }, { "f" } });
        build.Text("after");
        Settle();
    }

    // Converts with the separator as one checked step; returns the text afterwards.
    std::string ToText(int32_t separator)
    {
        GetOptions().Internal.TableToTextSeparator = separator;
        EXPECT_TRUE(RunAndUndo([&] {
            doc.Perform(TTableToTextRequest {});
            // RunAndUndo frees the history: the selection is checked while it is fresh.
            m_selection = doc.Selection->Item(0);
        }));
        EXPECT_EQ(TableFaults(doc), std::vector<std::string> {}) << separator;
        return Text();
    }

    bool AnyTableParagraph()
    {
        for (int32_t p = 0; p < doc.ParCount(); ++p) {
            if (doc.Par(p)->IsTableParagraph())
                return true;
        }
        return false;
    }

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
    const TCase cases[] = {
        { 44, "before|a,b|c,d|e,f|after" },
        { 9, "before|a\tb|c\td|e\tf|after" },
        { 2, "before|a|b|c|d|e|f|after" },
        { '-', "before|a-b|c-d|e-f|after" },
        { 1, "before|a\tb|c\td|e\tf|after" }, // a control character counts as a tab
    };
    for (const TCase& c : cases) {
        ThreeRows();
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

TEST_F(TableConversions, CellsOfSeveralParagraphsJoinAtTheirEdges)
{
    Paragraphs({ "before" });
    TTableBuilder build(doc);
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
    EXPECT_EQ(ToText(44), "before|a,b|c]d]"); // Text() leaves out the final mark
}

TEST_F(TableConversions, OutsideATableNothingHappens)
{
    ThreeRows();
    PlaceCaret(0, 0);
    GetOptions().Internal.TableToTextSeparator = 44;
    EXPECT_FALSE(RunAndUndo([&] { doc.Perform(TTableToTextRequest {}); }));
}

} // namespace
