#include "UndoCheckingTest.h"
#include "documents/DocDispatcher.h"
#include "editing/TableDefaults.h"
#include "editing/TableQueries.h"
#include "foundation/MessageDialog.h"
#include "io/DocumentFormat.h"
#include "io/SaveDocument.h"
#include "model/TableCache.h"
#include "support/TableValidity.h"
#include "support/TempDir.h"

#include <fstream>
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
    TableInsertionTest() : m_savedTemplates(GetDocDispatcher().TemplatesFolder)
    {
        SetMessagesSuppressed(false);
        SetMessagePresenter(RecordMessage);
        g_messages.clear();
        // No user's "Default Table.rtf" may creep in.
        GetDocDispatcher().TemplatesFolder = m_templates.Path().string() + "/";
    }
    ~TableInsertionTest() override
    {
        SetMessagePresenter(nullptr);
        GetDocDispatcher().TemplatesFolder = m_savedTemplates;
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

    std::pair<int32_t, int32_t> TableParagraphs(int32_t paragraph)
    {
        TTextRange range;
        if (!doc.GetTableRange(paragraph, range))
            return { -1, -1 };
        return { range.Start.Paragraph, range.End.Paragraph };
    }

    TempDir m_templates;

private:
    std::string m_savedTemplates;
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
        TMemory memory;
        TDocSavingOptions options;
        options.Target = TDocSavingOptions::stMemory;
        options.Output = &memory;
        options.Format = fmtRtf;
        options.Range = model.GetMainTextRange();
        ASSERT_TRUE(model.SaveToFile(options));
        std::ofstream(m_templates.File("Default Table.rtf"), std::ios::binary)
            .write(reinterpret_cast<const char*>(memory.Data()), memory.Size());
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
    std::ofstream(m_templates.File("Default Table.rtf")) << "{\\rtf1 just text\\par}";
    EXPECT_TRUE(LoadDefaultTableRows().empty());
    std::ofstream(m_templates.File("Default Table.rtf")) << "{\\rtf1\\trowd\\cellx";
    EXPECT_TRUE(LoadDefaultTableRows().size() <= 1);
    EXPECT_TRUE(g_messages.empty());
}

} // namespace
