#include "MouseMoveFixture.h"

#include <string>

namespace {

class DocFormHeldSelectionTest : public MouseMoveTest
{
protected:
    DocFormHeldSelectionTest() { SetEditOption(TEditOptions::efSelWholeWords, false); }

    // 0: three sentences; 1: three lines ended by line breaks (0-7, 7-14, 14-21);
    // 2: a last paragraph.
    void LayText()
    {
        AddText("Alpha beta. Gamma delta. Epsilon zeta.");
        AddLines(3);
        AddText("last words");
        Lay();
    }
};

TEST_F(DocFormHeldSelectionTest, EachUnitGrowsFromTheAnchorToThePointer)
{
    LayText();
    struct TPoint
    {
        int32_t Paragraph;
        int32_t Offset;
        int32_t Line;
    };
    struct TCase
    {
        const char* Name;
        uint8_t Unit;
        TPoint Anchor;
        TPoint Pointer;
        const char* Selection;
        const char* Caret;
    };
    const TCase cases[] = {
        { "characters", suCharacters, { 0, 2, 0 }, { 0, 8, 0 }, "0:2-0:8", "0:8" },
        { "characters backwards", suCharacters, { 0, 8, 0 }, { 0, 2, 0 }, "0:2-0:8", "0:2" },
        // Both sentences whole, the caret at the end that moves.
        { "sentences", suSentences, { 0, 14, 0 }, { 0, 27, 0 }, "0:12-0:38", "0:38" },
        { "sentences backwards", suSentences, { 0, 14, 0 }, { 0, 2, 0 }, "0:0-0:24", "0:0" },
        { "lines", suLines, { 1, 7, 1 }, { 1, 16, 2 }, "1:7-1:21", "1:21" },
        { "lines backwards", suLines, { 1, 7, 1 }, { 1, 2, 0 }, "1:0-1:14", "1:0" },
        { "paragraphs", suParagraphs, { 1, 0, 0 }, { 2, 3, 0 }, "1:0-2:11", "2:11" },
        { "paragraphs backwards", suParagraphs, { 1, 9, 1 }, { 0, 3, 0 }, "0:0-1:21", "0:0" },
    };
    for (const TCase& c : cases) {
        ClickToSelect({ c.Anchor.Paragraph, c.Anchor.Offset, 0, c.Anchor.Line }, c.Unit);
        Core().WMMouseMove(Move(PointAt(c.Pointer.Paragraph, c.Pointer.Offset, c.Pointer.Line)));
        EXPECT_EQ(Ranges(), c.Selection) << c.Name;
        EXPECT_EQ(CaretText(), c.Caret) << c.Name;
        EXPECT_EQ(doc.Anchor.Paragraph, c.Anchor.Paragraph) << c.Name;
        EXPECT_EQ(doc.Anchor.Offset, c.Anchor.Offset) << c.Name;
    }
}

TEST_F(DocFormHeldSelectionTest, CharactersCollapseBackAtTheClickAndWordsGrowWordByWord)
{
    LayText();
    // The anchor before the click (the click extended an earlier caret): back at the
    // click the selection shrinks to nothing instead of keeping anchor..click.
    ClickToSelect({ 0, 2, 0, 0 }, suCharacters);
    Core().Click.Position = { 0, 8, 0, 0 };
    Core().WMMouseMove(Move(PointAt(0, 10)));
    EXPECT_EQ(Ranges(), "0:2-0:10");
    Core().WMMouseMove(Move(PointAt(0, 8)));
    EXPECT_EQ(Ranges(), "none");
    EXPECT_EQ(CaretText(), "0:2");

    // After a double click on "beta" the selection takes whole words only.
    ClickToSelect({ 0, 6, 0, 0 }, suWords);
    Core().WordExtension.DoubleClickWord = { { 0, 6, 0, 0 }, 4 };
    Core().WMMouseMove(Move(PointAt(0, 14)));
    EXPECT_EQ(Ranges(), "0:6-0:17");
    Core().WMMouseMove(Move(PointAt(0, 3)));
    EXPECT_EQ(Ranges(), "0:0-0:10");
}

TEST_F(DocFormHeldSelectionTest, CtrlAddsRangesByUnitAndKeyState)
{
    LayText();
    struct TCase
    {
        const char* Name;
        uint8_t Unit;
        uint8_t Keys;
        const char* Selection;
    };
    // An earlier range in paragraph 0 is kept only when the new one is added.
    const TCase cases[] = {
        { "characters with Ctrl", suCharacters, skCtrl, "0:0-0:5 1:7-1:16" },
        { "characters with Ctrl and Shift", suCharacters, skCtrl | skShift, "0:0-0:5 1:7-1:16" },
        { "lines with Ctrl", suLines, skCtrl, "0:0-0:5 1:7-1:21" },
        { "lines with Ctrl and Shift replace", suLines, skCtrl | skShift, "1:7-1:21" },
        { "sentences always replace", suSentences, skCtrl, "1:0-1:20" },
    };
    for (const TCase& c : cases) {
        doc.SetSelection(0, 0, 0, 5, 0);
        doc.SaveSelection();
        const TTextPosition at { 1, 7, 0, 1 };
        Core().Click.Position = at;
        doc.Anchor = at;
        doc.LocatePosition(doc.Anchor);
        Core().WordExtension.Unit = c.Unit;
        Core().Flags = dwSelecting;
        Core().WMMouseMove(Move(PointAt(1, 16, 2), c.Keys));
        EXPECT_EQ(Ranges(), c.Selection) << c.Name;
    }
}

// before 0, a1 1, b1 2, row end 3, a2 4, b2 5, row end 6, after 7.
class DocFormHeldTableSelectionTest : public DocFormHeldSelectionTest
{
protected:
    void LayTable()
    {
        SetPageSize(600, 300);
        AddTableBetweenParagraphs();
        Lay();
    }
    // A click in the cell of the paragraph in a cell, column or row unit.
    void ClickCell(int32_t paragraph, uint8_t unit)
    {
        const TDocHitInfo hit = Core().HitTestAt(PointAt(paragraph, 0));
        ASSERT_NE(hit.Cell, nullptr);
        ClickToSelect({ paragraph, 0, 0, 0 }, unit);
        Core().Click.AnchorCell = hit.Cell;
    }
};

TEST_F(DocFormHeldTableSelectionTest, CellsColumnsAndRowsFollowThePointerAndLeaveTheTable)
{
    LayTable();
    struct TCase
    {
        const char* Name;
        uint8_t Unit;
        int32_t Pointer; // paragraph, offset 1
        const char* Selection;
    };
    const TCase cases[] = {
        { "cell: inside its own cell, the whole cell", suCells, 1, "1:0-1:3" },
        // Neighbouring cells of a row make one range.
        { "cell: into the next cell", suCells, 2, "1:0-2:3" },
        { "column: down its own column", suColumns, 4, "1:0-1:3 4:0-4:3" },
        { "column: across to the next column", suColumns, 5, "1:0-2:3 4:0-5:3" },
        { "column: below the table", suColumns, 7, "1:0-7:1" },
        { "column: above the table", suColumns, 0, "0:1-6:1" },
        { "row: down to the next row", suRows, 4, "1:0-6:1" },
        { "row: below the table", suRows, 7, "1:0-7:1" },
        { "row: above the table", suRows, 0, "0:1-3:1" },
    };
    for (const TCase& c : cases) {
        ClickCell(1, c.Unit);
        Core().WMMouseMove(Move(PointAt(c.Pointer, 1)));
        EXPECT_EQ(Ranges(), c.Selection) << c.Name;
    }
}

} // namespace
