/*
 * Checks the answers the command rules give for table, format palette, section and picture
 * commands. Each test sets up the document, selection or panel state, then compares Answer(id),
 * "enabled" or the Code of a refusal reason, with what it expects. TableRules builds one four-row
 * table and reuses it through Check, which selects each case's ranges or caret before asking.
 * DistributeColumns first lays its document out, because that rule answers differently before
 * layout. The other tests use FormatRuleTest directly, changing the active document or panel state
 * and putting it back where later checks depend on it.
 */
#include "FormatRuleFixture.h"
#include "layout/ParagraphQueries.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/Field.h"
#include "model/Pictures.h"
#include "model/TableRow.h"
#include "support/PictureFiles.h"
#include "support/TableBuilder.h"
#include "support/TempDir.h"

#include <vector>

namespace {

// A table of four rows after "before" (paragraph 0), followed by two paragraphs:
//   row 1: 1 a | 2 b | 3 c | 4 row end
//   row 2: 5 a | 6 b | 7 c | 8 row end
//   row 3: 9 a | 10 b | 11 c | 12 row end
//   row 4: 13 "ab", 14 "cd" (one cell) | 15 e | 16 row end
//   17 "after", 18 "end"
class TableRules : public FormatRuleTest
{
protected:
    // The fourth row's first cell holds two paragraphs, so that row's cells and row end fall at
    // 13–14, 15 and 16 instead of following the three-cell pattern.
    TableRules()
    {
        PrepareFirstParagraph(doc, "before");
        TTableBuilder build(doc);
        for (int row = 0; row < 3; ++row)
            rows.push_back(&build.Row({ { "a" }, { "b" }, { "c" } }));
        rows.push_back(&build.Row({ { "ab", "cd" }, { "e" } }));
        build.Text("after");
        build.Text("end");
    }

    // Ranges uses the "paragraph:offset-paragraph:offset" form, with several ranges separated by
    // spaces. Cases with Ranges set pass 0 for Caret.
    struct TCase
    {
        const char* Ranges; // "" for the caret alone
        int32_t Caret;
        std::string Answer;
    };
    // Applies each case's selection in turn on the same document and names the command id, ranges
    // and caret on a mismatch; nothing else is reset between cases.
    void Check(int32_t id, const std::vector<TCase>& cases)
    {
        for (const TCase& c : cases) {
            Select(c.Ranges, c.Caret);
            EXPECT_EQ(Answer(id), c.Answer)
                << id << " with '" << c.Ranges << "', caret " << c.Caret;
        }
    }

    std::vector<TTableRow*> rows;
};

TEST_F(TableRules, InsertTableNeedsTextOutsideTables)
{
    // The caret in "after" (17) is enabled and the caret in b (2) refused. A selection of the two
    // paragraphs after the table is enabled; any selection reaching into the table is refused.
    Check(15900, {
                     { "", 17, "enabled" },
                     { "", 2, Code(drHasTables) },
                     { "17:0-18:2", 0, "enabled" },
                     { "0:2-2:1", 0, Code(drHasTables) }, // mixed: partly in the table
                     { "1:0-2:1", 0, Code(drHasTables) },
                 });
}

TEST_F(TableRules, TableCommandsNeedTheSelectionWithinOneTable)
{
    // Each listed command is refused with drNoTable, both for the caret in "after" and for a
    // selection from "before" into the table. The last check shows the caret in b enabling 15910.
    for (int32_t id : { 15910, 16000, 16111, 16120, 16150, 16155, 16156, 16190 }) {
        Select("", 17);
        EXPECT_EQ(Answer(id), Code(drNoTable)) << id;
        Select("0:2-2:1");
        EXPECT_EQ(Answer(id), Code(drNoTable)) << id;
    }
    Select("", 2);
    EXPECT_EQ(Answer(15910), "enabled");
}

TEST_F(TableRules, MergeCellsAnswersWithTheReasonOfTheMergeCheck)
{
    // Row 1's a and b mixed with only row 2's a are refused by the merge check itself, while the
    // same two cells in both rows are enabled.
    Check(16110, {
                     { "", 2, Code(drNotMultipleCells) },
                     { "4:0-4:1", 0, Code(drOnlyRowMarks) },
                     { "1:0-2:2 5:0-5:2", 0, Code(drCannotMergeCells) },
                     { "1:0-2:2 5:0-6:2", 0, "enabled" },
                 });
}

// Deleting or selecting rows takes a selection of rows even when it holds only row
// marks; the other row commands need something besides the marks.
TEST_F(TableRules, RowCommandsAndRowMarks)
{
    // End marks of rows 1 and 2 count as a row selection here, but the caret alone on row 1's end
    // mark does not.
    Check(16150, {
                     { "4:0-4:1 8:0-8:1", 0, "enabled" },
                     { "", 4, Code(drOnlyRowMarks) },
                     { "", 2, "enabled" },
                 });
    // This command refuses end marks either way and takes a single cell.
    Check(16111, {
                     { "4:0-4:1 8:0-8:1", 0, Code(drOnlyRowMarks) },
                     { "", 4, Code(drOnlyRowMarks) },
                     { "2:0-2:1", 0, "enabled" },
                 });
    // This command also takes a selection from c across the row end into row 2's a.
    Check(16120, {
                     { "4:0-4:1", 0, Code(drOnlyRowMarks) },
                     { "", 8, Code(drOnlyRowMarks) },
                     { "2:0-2:1", 0, "enabled" },
                     { "3:0-5:1", 0, "enabled" }, // across cells
                 });
}

TEST_F(TableRules, DistributeRowsNeedsAdjacentWholeRows)
{
    // Whole rows 1 and 2, rows 2 and 3 as their cells, or row 1 cell by cell plus row 2 all count.
    // One row alone gives drOnlyOneRow. Rows 1 and 3 leave a gap, and a row missing its c or a
    // selection starting at b counts as non-adjacent.
    Check(16155, {
                     { "", 2, "enabled" },
                     { "1:0-8:1", 0, "enabled" },
                     { "5:0-7:2 9:0-11:2", 0, "enabled" },
                     { "1:0-1:2 2:0-2:2 3:0-3:2 5:0-7:2", 0, "enabled" }, // cell by cell
                     { "1:0-3:2", 0, Code(drOnlyOneRow) },
                     { "1:0-3:2 9:0-11:2", 0, Code(drNonadjacentRows) },
                     { "1:0-2:2 5:0-7:2", 0, Code(drNonadjacentRows) }, // a row in part
                     { "2:0-8:1", 0, Code(drNonadjacentRows) },
                 });
}

TEST_F(TableRules, ASingleRowTableHasNoRowsToDistribute)
{
    // Builds its own one-row document, so the rule reports drSingleRowTable; UpdateCurrentFormat
    // follows the caret change, and the fixture's doc is made active again at the end.
    TDoc single;
    PrepareFirstParagraph(single);
    TTableBuilder(single).Row({ { "a" }, { "b" } }); // 1 2 | 3
    TTableBuilder(single).Text("after");
    SetActiveDoc(&single);
    single.Caret = Pos(1, 0);
    single.UpdateCurrentFormat();
    EXPECT_EQ(Answer(16155), Code(drSingleRowTable));
    SetActiveDoc(&doc);
}

// Rows merged away at their end still make whole rows.
TEST_F(TableRules, DistributeRowsCountsMergedAwayCellsToTheirRow)
{
    // Row 1's c starts a vertical merge that row 2's c continues, so row 2 selected only as a and
    // b still counts as a whole row.
    rows[0]->Cells[2].MergeStart = 1;
    rows[0]->Cells[2].MergeContinuation = 1;
    rows[1]->Cells[2].MergeContinuation = 1;
    Check(16155, { { "1:0-3:2 5:0-6:2", 0, "enabled" } });
}

TEST_F(TableRules, HeaderRowsMustStartAtTheTop)
{
    // Before any header row: the caret in row 1, rows 1–2 or their end marks are enabled, while
    // row 2 alone, rows 1 and 3, or the end marks of rows 2 and 3 are refused.
    Check(16190, {
                     { "", 2, "enabled" },
                     { "1:0-8:1", 0, "enabled" },
                     { "", 6, Code(drHeaderRowsNotAtTop) },
                     { "1:0-1:2 9:0-9:2", 0, Code(drHeaderRowsNotAtTop) },
                     { "4:0-4:1 8:0-8:1", 0, "enabled" }, // row marks name their rows
                     { "8:0-8:1 12:0-12:1", 0, Code(drHeaderRowsNotAtTop) },
                 });
    // With row 1 a header, row 2 may join it and row 1 stays enabled, but row 3, or rows 2 and 4,
    // would skip a row.
    rows[0]->HeaderRow = 1;
    Check(16190, {
                     { "", 6, "enabled" },                   // follows the header row
                     { "", 2, "enabled" },                   // already a header row
                     { "", 10, Code(drHeaderRowsNotAtTop) }, // leaves a row between
                     { "5:0-5:2 13:0-13:1", 0, Code(drHeaderRowsNotAtTop) },
                 });
}

// Distributing columns needs the laid-out table; cells merged vertically must keep to
// one grid of columns.
class DistributeColumns : public FormatRuleTest
{
protected:
    // Lays the document's text out, then answers for the caret in its first cell.
    std::string AnswerLaidOut(TDoc& laidOut)
    {
        // Pagination restarts from the top so the rule sees a complete layout; the EXPECT confirms
        // the last paragraph was placed.
        laidOut.ResetPagination();
        laidOut.PaginateAll();
        EXPECT_TRUE(ParagraphIsPlaced(*laidOut.Par(laidOut.ParCount() - 1)));
        // Activates the laid-out document for the rule with a caret in its first cell and no
        // selection, and makes the fixture's doc active again before returning.
        SetActiveDoc(&laidOut);
        laidOut.Caret = Pos(1, 0);
        laidOut.Selection->Clear();
        laidOut.UpdateCurrentFormat();
        const std::string answer = Answer(16156);
        SetActiveDoc(&doc);
        return answer;
    }
};

TEST_F(DistributeColumns, WaitsForLayoutWithoutAReason)
{
    TTableBuilder build(doc);
    build.Row({ { "a" }, { "b" } }); // 1 2 | 3
    build.Text("after");
    Select("", 1);
    // Before layout the caret gets drNoReason. After the same doc is laid out, the caret and the
    // selection of both cells are enabled, while a row end mark, a single cell or part of the
    // cells is refused.
    EXPECT_EQ(Answer(16156), Code(drNoReason));
    EXPECT_EQ(AnswerLaidOut(doc), "enabled");
    Select("3:0-3:1");
    EXPECT_EQ(Answer(16156), Code(drCannotDistributeColumns));
    Select("1:0-2:2");
    EXPECT_EQ(Answer(16156), "enabled");
    Select("1:0-1:2"); // one cell: nothing to spread
    EXPECT_EQ(Answer(16156), Code(drCannotDistributeColumns));
    Select("1:0-2:1"); // not whole cells
    EXPECT_EQ(Answer(16156), Code(drCannotDistributeColumns));
}

TEST_F(DistributeColumns, RowsOfSingleCellsHaveNoColumns)
{
    TTableBuilder build(doc);
    build.Row({ { "a" } });
    build.Row({ { "b" } });
    build.Text("after");
    EXPECT_EQ(AnswerLaidOut(doc), Code(drSingleCellRows));
}

TEST_F(DistributeColumns, MergedCellsMustSpanRowsOfTheSameGrid)
{
    // In every case the top row's first cell starts a merge that the lower row's first cell
    // continues, and only the lower row's cells and width change. Two cells at 1440 are enabled, a
    // third cell gives drMergedRowsCellCount, and width 1500 with two cells gives
    // drMergedRowsCellEdges.
    struct TCase
    {
        std::vector<std::vector<std::string>> LowerCells;
        int32_t LowerWidth;
        std::string Answer;
    };
    const TCase cases[] = {
        { { { "c" }, { "d" } }, 1440, "enabled" },
        { { { "c" }, { "d" }, { "e" } }, 1440, Code(drMergedRowsCellCount) },
        { { { "c" }, { "d" } }, 1500, Code(drMergedRowsCellEdges) },
    };
    for (const TCase& c : cases) {
        TDoc merged;
        PrepareFirstParagraph(merged);
        TTableBuilder build(merged);
        TTableRow& top = build.Row({ { "a" }, { "b" } });
        TTableRow& lower = build.Row(c.LowerCells, c.LowerWidth);
        build.Text("after");
        top.Cells[0].MergeStart = 1;
        top.Cells[0].MergeContinuation = 1;
        lower.Cells[0].MergeContinuation = 1;
        EXPECT_EQ(AnswerLaidOut(merged), c.Answer)
            << c.LowerCells.size() << " cells of " << c.LowerWidth;
    }
}

} // namespace

namespace {

using ObjectAndSectionRules = FormatRuleTest;

TEST_F(ObjectAndSectionRules, FormatPaletteCommandsAnswerAlsoWithoutADocument)
{
    // With no active document, the palette commands still answer from the panels' count and
    // default-palette state. An empty palette refuses apply and brush but allows reload; a loaded
    // default palette refuses reload. 16119 stays enabled and 15500 reports drNoDocument.
    SetActiveDoc(nullptr);
    struct TCase
    {
        int32_t Count;
        bool DefaultLoaded;
        std::string Apply;  // 15810
        std::string Reload; // 15825
        std::string Brush;  // 15830
    };
    const TCase cases[] = {
        { 0, false, Code(drFormatPaletteEmpty), "enabled", Code(drFormatPaletteEmpty) },
        { 2, true, "enabled", Code(drDefaultPaletteLoaded), "enabled" },
    };
    for (const TCase& c : cases) {
        panels.PaletteCount = c.Count;
        panels.DefaultPalette = c.DefaultLoaded;
        EXPECT_EQ(Answer(15810), c.Apply) << c.Count;
        EXPECT_EQ(Answer(15825), c.Reload) << c.Count;
        EXPECT_EQ(Answer(15830), c.Brush) << c.Count;
    }
    EXPECT_EQ(Answer(16119), "enabled");
    EXPECT_EQ(Answer(15500), Code(drNoDocument));
}

TEST_F(ObjectAndSectionRules, SectionCommandsFollowTheSectionsPage)
{
    // With one section and nothing highlighted, 15660 and 15662 are refused. A section break after
    // "first", with the caret past it, enables 15640. Highlighting section 0 refuses 15662 as the
    // first section; highlighting section 1 refuses 15663 as the last.
    EXPECT_EQ(Answer(15660), Code(drNoSectionHighlighted));
    EXPECT_EQ(Answer(15662), Code(drOneSection));
    TSection* first = doc.NewSection();
    TParagraphBuilder(*doc.Par(0)).Text("first").Tag(tkSectionBreak, first->Id).Finish();
    doc.Caret = Pos(0, 1);
    EXPECT_EQ(Answer(15640), "enabled");
    EXPECT_EQ(Answer(15662), Code(drNoSectionHighlighted));
    panels.Section = 0;
    EXPECT_EQ(Answer(15660), "enabled");
    EXPECT_EQ(Answer(15662), Code(drFirstSectionHighlighted));
    EXPECT_EQ(Answer(15663), "enabled");
    panels.Section = 1;
    EXPECT_EQ(Answer(15662), "enabled");
    EXPECT_EQ(Answer(15663), Code(drLastSectionHighlighted));
}

TEST_F(ObjectAndSectionRules, PlainDocumentStates)
{
    EXPECT_EQ(Answer(15640), Code(drNoSectionBreak));
    EXPECT_EQ(Answer(15000), Code(drNoPicture));
    EXPECT_EQ(Answer(15050), Code(drNoPicture));
    EXPECT_EQ(Answer(16100), "enabled");
    doc.PrintPreview = 1;
    EXPECT_EQ(Answer(16100), Code(drPrintPreview));
    EXPECT_EQ(Answer(15500), "enabled");
    TField headerFooter;
    // The field is a local, so the document's pointer to it is cleared before the test ends.
    doc.EditedHeaderFooter = &headerFooter;
    EXPECT_EQ(Answer(15500), Code(drEditingHeaderFooter));
    EXPECT_EQ(Answer(15670), Code(drEditingHeaderFooter));
    doc.EditedHeaderFooter = nullptr;
}

} // namespace

namespace {

// Colour reductions need a selected picture with more colours than the reduction keeps
// (15050 keeps 2, 15051 keeps 4, ... 15057 keeps 256).
TEST_F(ObjectAndSectionRules, ColourReductionsNeedMoreColoursThanTheyKeep)
{
    TempDir dir;
    const std::string path = dir.File("three.png");
    // A 6 by 1 bitmap with two pixels each of three values gives exactly 3 colours: enough for the
    // 2-colour reduction, too few for 4 or 256.
    WriteTestPng(path, MakeTestBitmap(6, 1, [](int32_t x, int32_t) {
                     return x < 2 ? 0xFF0000u : x < 4 ? 0x00FF00u : 0x0000FFu;
                 }));
    TDocPicture* picture = doc.LoadPictureFile(path, pfUnknown, plQuiet);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Image->CountColors(), 3);
    TParagraphBuilder(*doc.Par(0)).Text("a").Tag(tkPicture, picture->Id).Text("b").End();
    // Marks the paragraph as holding an object, set by hand next to the picture tag written above.
    doc.Par(0)->Flags |= TPar::pfHasObject;
    Select("0:0-0:3");
    EXPECT_EQ(Answer(15000), "enabled");
    EXPECT_EQ(Answer(15050), "enabled");
    EXPECT_EQ(Answer(15051), Code(drTooFewColors));
    EXPECT_EQ(Answer(15057), Code(drTooFewColors));
    Select("0:0-0:1"); // the text before the picture only
    EXPECT_EQ(Answer(15050), Code(drNoPicture));
}

} // namespace
