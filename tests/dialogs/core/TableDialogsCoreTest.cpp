/*
 * Tests the logic behind the text-to-table and split-cells dialogs. It covers how a separator, a
 * column count and a row count are proposed from the selected paragraphs, and how the chosen
 * separator kind and the Other box become a separator value. It also checks whether splitting the
 * selected cells keeps a row within its cell limit. Test text marks dash and tab codes with
 * letters, which Codes rewrites before the parts reach the functions under test. The split test
 * builds a real one-row table in an EditingTest document and selects across its cells.
 */
#include "dialogs/TableDialogsCore.h"

#include "commands/ObjectCommands.h"
#include "commands/ObjectDialogServices.h"
#include "editing/EditingTestSupport.h"
#include "editing/TableCellEdits.h"
#include "model/Par.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Parts written with "-" standing for itself and these letters for the codes that
// count as a dash: N no-break hyphen, M em dash, E en dash; T a tab.
std::string Codes(std::string text)
{
    // The loop rewrites the copy taken by value, so the caller's string is untouched; every other
    // character, '-' included, passes through unchanged.
    for (char& c : text) {
        if (c == 'N')
            c = static_cast<char>(ccNoBreakHyphen);
        else if (c == 'M')
            c = static_cast<char>(ccEmDash);
        else if (c == 'E')
            c = static_cast<char>(ccEnDash);
        else if (c == 'T')
            c = static_cast<char>(ccTab);
    }
    return text;
}

// Builds the selection as the proposal functions see it: one entry per paragraph, in order, each
// with its codes applied.
TSelectedParts Parts(std::initializer_list<std::string> texts)
{
    TSelectedParts parts;
    for (const std::string& text : texts)
        parts.push_back(Codes(text));
    return parts;
}

TEST(TextToTableProposal, SeparatorColumnsAndRowsFromTheSelectedText)
{
    struct TCase
    {
        const char* Name;
        TSelectedParts Parts;
        uint8_t Kind;
        int32_t Columns;
        int32_t Rows;
    };
    // A separator is proposed when every paragraph splits into the same number of cells by it,
    // with tabs tried before commas. For example, "aTbTc,x" and "dTe,f" give 3 and 2 tab cells but
    // 2 and 2 comma cells, so commas win with 2 columns; a mismatch for every kind falls back to
    // paragraphs.
    const TCase cases[] = {
        { "three comma lines", Parts({ "a,b,c", "d,e,f", "g,h,i" }), csCommas, 3, 3 },
        { "one line differs", Parts({ "a,b,c", "d,e", "g,h,i" }), csParagraphs, 1, 3 },
        { "tabs before commas", Parts({ "aTb,c", "dTe,f" }), csTabs, 2, 2 },
        { "tabs unequal, commas equal", Parts({ "aTbTc,x", "dTe,f" }), csCommas, 2, 2 },
        { "every dash counts as -", Parts({ "a-b", "cMd", "eEf", "gNh" }), csOther, 2, 4 },
        { "no separator anywhere", Parts({ "abc", "def" }), csParagraphs, 1, 2 },
        { "equal but never there", Parts({ "ab", "" }), csParagraphs, 1, 2 },
        { "one paragraph", Parts({ "a,b,c,d" }), csCommas, 4, 1 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TSeparatorProposal proposal = ProposeSeparator(c.Parts);
        EXPECT_EQ(proposal.Kind, c.Kind);
        // Only the Other kind carries text, and for the dash case that text is "-" whichever dash
        // each paragraph used.
        EXPECT_EQ(proposal.Other, c.Kind == csOther ? u"-" : u"");
        const int32_t separator = ChosenSeparator(proposal.Kind, proposal.Other);
        EXPECT_EQ(ProposedColumns(c.Parts, separator), c.Columns);
        // Rows are computed here from proposed, not typed, columns, so each paragraph makes one
        // row: the four dash paragraphs give 4 rows.
        EXPECT_EQ(ProposedRows(c.Parts, separator, c.Columns, false), c.Rows);
    }
}

TEST(TextToTableProposal, ColumnsAreTheFewestCellsOfAPartAndAtMostARowsWorth)
{
    const TSelectedParts uneven = Parts({ "a,b,c", "d,e" });
    EXPECT_EQ(ProposedColumns(uneven, SeparateByCommas), 2);
    // A hundred commas would make 101 cells, but the column count is capped at MaxTableCells.
    EXPECT_EQ(ProposedColumns(Parts({ std::string(100, ',') }), SeparateByCommas), MaxTableCells);
    // Splitting by paragraphs keeps each paragraph whole, so there is one column.
    EXPECT_EQ(ProposedColumns(uneven, SeparateByParagraphs), 1);
    EXPECT_EQ(ProposedColumns(Parts({ "a;b;c" }), ChosenSeparator(csOther, u";")), 3);
}

TEST(TextToTableProposal, TypedColumnsShareTheParagraphsOutAmongRows)
{
    const TSelectedParts seven = Parts({ "1", "2", "3", "4", "5", "6", "7" });
    // With typed columns the paragraphs are shared out, rounding up: 7 paragraphs in 3 columns
    // need 3 rows, in 7 columns 1 row, in 1 column 7 rows.
    EXPECT_EQ(ProposedRows(seven, SeparateByParagraphs, 3, true), 3);
    EXPECT_EQ(ProposedRows(seven, SeparateByParagraphs, 7, true), 1);
    EXPECT_EQ(ProposedRows(seven, SeparateByParagraphs, 1, true), 7);
    // Proposed columns, or another separator: one row per paragraph.
    EXPECT_EQ(ProposedRows(seven, SeparateByParagraphs, 3, false), 7);
    // Sharing out applies only to the paragraph separator; with tabs each paragraph is still its
    // own row.
    EXPECT_EQ(ProposedRows(seven, SeparateByTabs, 3, true), 7);
}

TEST(TextToTableProposal, AnEmptyOtherBoxCutsAtParagraphMarks)
{
    // An empty Other box yields the paragraph separator, not a character; a typed character is
    // returned as the separator itself.
    EXPECT_EQ(ChosenSeparator(csOther, u""), SeparateByParagraphs);
    EXPECT_EQ(ChosenSeparator(csOther, u"x"), 'x');
    // For the fixed kinds the Other text is ignored.
    EXPECT_EQ(ChosenSeparator(csTabs, u"x"), SeparateByTabs);
    EXPECT_EQ(ChosenSeparator(csCommas, u""), SeparateByCommas);
    EXPECT_EQ(ChosenSeparator(csParagraphs, u"x"), SeparateByParagraphs);
}

// The stored separators of both conversions: a control character typed as "Other" is
// no separator, and each conversion falls back to its own.
TEST(StoredSeparator, ControlCharacterOtherFallsBackPerConversion)
{
    const std::u16string control(1, u'\x01');
    // The third argument is the conversion's own default, returned for a control character or an
    // empty Other text; a printable character such as ';' comes back as itself.
    EXPECT_EQ(SeparatorOption(csOther, control, SeparateByTabs), SeparateByTabs);
    EXPECT_EQ(SeparatorOption(csOther, control, SeparateByParagraphs), SeparateByParagraphs);
    EXPECT_EQ(SeparatorOption(csOther, u";", SeparateByTabs), ';');
    EXPECT_EQ(SeparatorOption(csOther, u"", SeparateByParagraphs), SeparateByParagraphs);
}

// Fixture that rebuilds the document as one table row between two plain paragraphs, so selected
// cells can be checked against the row's cell limit.
class SplitCellsLimit : public EditingTest
{
protected:
    // One row of that many cells after a paragraph "before"; cell k is paragraph k + 1.
    void RowOfCells(int32_t cells)
    {
        // Cutting the document back to its first paragraph lets a test call RowOfCells a second
        // time and start again from one paragraph.
        KeepOnlyFirstMainParagraph(doc);
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*doc.Par(0)).Text("before").End();
        TTableBuilder build(doc);
        build.Row(std::vector<std::vector<std::string>>(static_cast<size_t>(cells), { "x" }), 100);
        build.Text("after");
        // The table cache is cleared after building so that selection queries such as
        // GetSelectedCells read the new row.
        doc.ClearTableCache();
    }
};

TEST_F(SplitCellsLimit, TwoCellsOfA62CellRowCannotBothBecomeTwo)
{
    RowOfCells(62);
    // Selects from the start of paragraph 1 (cell 0) into paragraph 2 (cell 1), which covers two
    // cells.
    Select(1, 0, 2, 1);
    ASSERT_EQ(doc.GetSelectedCells().size(), 2U);
    // Each cell split into n adds n - 1 cells; 63 is the largest total that passes, so 64 fails,
    // while a split into 1 adds nothing.
    EXPECT_FALSE(SelectedCellsSplitFit(doc, 2)) << "62 + 1 + 1 = 64 cells";
    EXPECT_TRUE(SelectedCellsSplitFit(doc, 1));
    // One cell split in two makes 63: still a row.
    Select(1, 0, 1, 1);
    EXPECT_TRUE(SelectedCellsSplitFit(doc, 2));
    // One cell split into three adds two, making 64 again.
    EXPECT_FALSE(SelectedCellsSplitFit(doc, 3));

    RowOfCells(61);
    Select(1, 0, 2, 1);
    EXPECT_TRUE(SelectedCellsSplitFit(doc, 2)) << "61 + 1 + 1 = 63 cells";
}

} // namespace
