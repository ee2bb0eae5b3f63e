#include "AutocorrectTestSupport.h"
#include "foundation/ProgramPaths.h"
#include "io/DocumentIoSupport.h"
#include "language/AutocorrectEngine.h"
#include "model/TabManager.h"
#include "model/TableCache.h"
#include "model/TableRow.h"
#include "support/IsolatedUserFolders.h"
#include "support/TableValidity.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace actest;

class AutocorrectTableRuleTest : public AutocorrectDocTest
{
protected:
    // Types the row into an empty paragraph and ends it with Enter.
    void TypeRow(const std::string& row)
    {
        Write("", English);
        Type(row);
        PressEnter();
    }

    // The row of the table that starts the document; nullptr when there is none.
    const TTableRow* FirstRow()
    {
        if (doc.Par(0)->Format[TParAttr::InTable] == 0)
            return nullptr;
        const std::shared_ptr<const TTableInfo> table = doc.GetTableInfo(0);
        return table && !table->Rows.empty() ? table->Rows.front().Row : nullptr;
    }

    // The row's left edge followed by its cells' right edges.
    static std::vector<int32_t> Edges(const TTableRow& row)
    {
        std::vector<int32_t> edges { row.Left };
        for (int32_t i = 0; i < row.CellsInUse(); ++i)
            edges.push_back(row.Cells[static_cast<size_t>(i)].Right);
        return edges;
    }

    int32_t MainParagraphs() const { return doc.StoryCounts[siMainText]; }

private:
    // No user's default table may creep in.
    IsolatedUserFolders m_folders;
};

TEST_F(AutocorrectTableRuleTest, ARowOfTabsBetweenBordersBecomesATableAtTheTabStops)
{
    Write("", English);
    // Stops at 1000, 2500 and 4000 with a bar stop between that no column may end at; the
    // first line starts at 300 twips, and the row's indents and alignment stay behind.
    TTabTable stops;
    stops.Add(PackTabStop(1000, taLeft, tlNone));
    stops.Add(PackTabStop(1800, taBar, tlNone));
    stops.Add(PackTabStop(2500, taLeft, tlNone));
    stops.Add(PackTabStop(4000, taRight, tlNone));
    TParFormat& format = doc.Par(0)->Format;
    format[TParAttr::TabTable] = GetTabManager().FindOrAddTable(stops);
    format[TParAttr::LeftIndent] = 200;
    format[TParAttr::FirstIndent] = 100;
    format[TParAttr::RightIndent] = 50;
    format[TParAttr::Alignment] = 1;
    Type("|\t|\t\t|");
    PressEnter();

    const TTableRow* row = FirstRow();
    ASSERT_NE(row, nullptr);
    // The second column spans two stops.
    EXPECT_EQ(Edges(*row), (std::vector<int32_t> { 300, 1000, 4000 }));
    EXPECT_EQ(row->RelativeWidth, 0);
    EXPECT_EQ(row->Padding[pdLeft], 108);
    EXPECT_EQ(row->Padding[pdRight], 108);
    for (int32_t i = 0; i < row->CellsInUse(); ++i) {
        const TTableCell& cell = row->Cells[static_cast<size_t>(i)];
        for (const TBorder* border :
             { &cell.Borders.Left, &cell.Borders.Top, &cell.Borders.Right, &cell.Borders.Bottom }) {
            EXPECT_EQ(border->Width, 10);
            EXPECT_EQ(border->Style, BorderStyleSingle);
            EXPECT_EQ(border->Color, ColorAuto);
        }
        EXPECT_EQ(cell.Shading, ColorAuto);
    }
    for (int32_t p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        const TParFormat& cell = doc.Par(p)->Format;
        EXPECT_EQ(cell[TParAttr::LeftIndent], 0);
        EXPECT_EQ(cell[TParAttr::FirstIndent], 0);
        EXPECT_EQ(cell[TParAttr::RightIndent], 0);
        EXPECT_EQ(cell[TParAttr::Alignment], 0);
        EXPECT_EQ(TextOf(p), u"");
    }
    // Two cells, the row mark and the paragraph Enter opened: the row's own paragraph left
    // no empty line behind.
    EXPECT_EQ(MainParagraphs(), 4);
    EXPECT_EQ(doc.Par(3)->Format[TParAttr::InTable], 0);
    EXPECT_EQ(TableFaults(doc), std::vector<std::string> {});

    // Typing goes on in the first cell.
    EXPECT_EQ(doc.Caret.Paragraph, 0);
    EXPECT_EQ(doc.Caret.Offset, 0);
    Type("ab");
    EXPECT_EQ(TextOf(0), u"ab");
}

TEST_F(AutocorrectTableRuleTest, OnlyARowOfBordersAndTabsMakesATable)
{
    const struct
    {
        const char* Typed;
        int32_t Columns; // 0: the text stays
    } cases[] = {
        { "+\t+\t+", 2 },
        { "|\t+\t\t\t|", 2 },
        { "|\t|", 1 },
        // Not ended by a border, a letter or a space inside, two borders without a tab.
        { "|\t|\t", 0 },
        { "|\ta|", 0 },
        { "|\t| ", 0 },
        { "|\t||", 0 },
        { " |\t|", 0 },
        { "-\t-", 0 },
        // Fewer than four positions with the paragraph mark.
        { "||", 0 },
        { "|\t", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.Typed)));
        TypeRow(c.Typed);
        const TTableRow* row = FirstRow();
        EXPECT_EQ(row ? row->CellsInUse() : 0, c.Columns);
        if (c.Columns == 0) {
            EXPECT_EQ(MainParagraphs(), 2);
        }
    }
}

TEST_F(AutocorrectTableRuleTest, ARowTakesAtMostTheCellsATableRowHolds)
{
    doc.DefaultTabStop = 720;
    std::string typed = "|";
    for (int i = 0; i < MaxTableCells + 7; ++i)
        typed += "\t|";
    typed += "\tx";
    TypeRow(typed);
    const TTableRow* row = FirstRow();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->CellsInUse(), MaxTableCells);
    // The default stops end at 31680 twips; the columns after them are 180 twips wide.
    const std::vector<int32_t> edges = Edges(*row);
    EXPECT_EQ(edges[1], 720);
    EXPECT_EQ(edges[44], 31680);
    EXPECT_EQ(edges[45], 31680 + 180);
    EXPECT_EQ(edges[63], 31680 + 19 * 180);
    // What followed the last column went with the row's text.
    EXPECT_EQ(MainParagraphs(), MaxTableCells + 2);
    EXPECT_EQ(TextOf(MaxTableCells + 1), u"");
}

TEST_F(AutocorrectTableRuleTest, UndoGivesTheTypedRowBack)
{
    TypeRow("|\t|\t|");
    ASSERT_NE(FirstRow(), nullptr);
    doc.Undo(true);
    EXPECT_EQ(FirstRow(), nullptr);
    EXPECT_EQ(MainParagraphs(), 2);
    EXPECT_EQ(TextOf(0), u"|\t|\t|");
    EXPECT_EQ(TextOf(1), u"");
    doc.Undo(true);
    EXPECT_EQ(MainParagraphs(), 1);
    EXPECT_EQ(TextOf(0), u"|\t|\t|");
}

TEST_F(AutocorrectTableRuleTest, NoTableGrowsInsideATableNorFromAPassNorWithItsSwitchOff)
{
    // A cell holding a typed row.
    Write("", English);
    TTableBuilder(doc).Row({ { "|\t|" } });
    doc.ResetPagination();
    const TTextPosition inCell { 1, 3 };
    doc.Perform(TAutocorrectTypedWordRequest { .Typed = 13, .Position = inCell });
    EXPECT_EQ(TextOf(1), u"|\t|");
    EXPECT_EQ(doc.GetTableInfo(1)->Rows.size(), 1u);

    // A pass leaves the row as it stands.
    Write("|\t|\t|", English);
    const TTextPosition end { 0, 5 };
    doc.Perform(TAutocorrectRangeRuleRequest { .Position = end, .Rule = arTables });
    EXPECT_EQ(FirstRow(), nullptr);
    EXPECT_EQ(TextOf(0), u"|\t|\t|");

    // Only Enter ends a row, and only with the switch on.
    Write("|\t|\t|", English);
    doc.Perform(TAutocorrectTypedWordRequest { .Typed = '\t', .Position = end });
    EXPECT_EQ(FirstRow(), nullptr);
    EXPECT_EQ(TextOf(0), u"|\t|\t|");
    GetOptions().Autocorrect.Flags &= static_cast<uint16_t>(~TAutocorrectOptions::acCorrectTables);
    TypeRow("|\t|");
    EXPECT_EQ(FirstRow(), nullptr);
    EXPECT_EQ(TextOf(0), u"|\t|");
}

TEST_F(AutocorrectTableRuleTest, TheDefaultTableGivesTheRowItsLookButNotItsEdges)
{
    // A default row of three cells told apart by their shading, indented and taller.
    {
        TDoc model { TDocVisibility::Hidden };
        KeepOnlyFirstMainParagraph(model);
        TParagraphBuilder(*model.Par(0)).Text("x").End();
        TTableBuilder builder(model);
        TTableRow& first = builder.Row({ { "a" }, { "b" }, { "c" } }, 2000);
        first.Left = 360;
        first.Height = 500;
        first.Cells[0].Shading = 0x0000FF;
        first.Cells[1].Shading = 0x00FF00;
        first.Cells[2].Shading = 0xFF0000;
        builder.Text("y");
        const std::string path = GetDefaultTablePath();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << SaveToMemory(model);
    }
    TypeRow("|\t|\t|\t|\t|");
    const TTableRow* row = FirstRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Edges(*row), (std::vector<int32_t> { 0, 720, 1440, 2160, 2880 }));
    EXPECT_EQ(row->Height, 500);
    // The first and last columns take the first and last cells, the middle ones the middle.
    std::vector<int32_t> shading;
    for (int32_t i = 0; i < row->CellsInUse(); ++i)
        shading.push_back(row->Cells[static_cast<size_t>(i)].Shading);
    EXPECT_EQ(shading, (std::vector<int32_t> { 0x0000FF, 0x00FF00, 0x00FF00, 0xFF0000 }));
}

TEST_F(AutocorrectTableRuleTest, ARowTypedRightBelowATableBecomesItsNextRow)
{
    // An empty paragraph, a table of two cells and the paragraph below it.
    Write("", English);
    TTableBuilder builder(doc);
    builder.Row({ { "a" }, { "b" } });
    builder.Text("");
    doc.ResetPagination();
    doc.SetCursorPos(4, 0, 0, TDoc::scRemoveSelection);
    Type("|\t|\t|\t|");
    PressEnter();
    const std::shared_ptr<const TTableInfo> table = doc.GetTableInfo(1);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->Rows.size(), 2u);
    EXPECT_EQ(table->Rows[1].Row->CellsInUse(), 3);
    EXPECT_EQ(TableFaults(doc), std::vector<std::string> {});
    EXPECT_EQ(doc.Caret.Paragraph, 4);
}

} // namespace
