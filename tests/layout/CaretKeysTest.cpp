#include "layout/CaretKeys.h"

#include "ViewFixture.h"
#include "model/CaretGeometry.h"
#include "model/CompoundFragment.h"
#include "model/Field.h"
#include "support/TableBuilder.h"

#include <string>

namespace {

// Navigation keys in a window of 1000 x 600 pixels over pages of its own width.
class CaretKeysTest : public ViewTest
{
protected:
    ~CaretKeysTest() override = default;

    void Lay()
    {
        PaginateAll();
        doc.ArrangePages();
    }
    void Place(int32_t paragraph, int32_t offset)
    {
        doc.SetCursorPos(paragraph, offset, 0, TDoc::scRemoveSelection);
        keys.ForgetGoalColumn();
    }
    std::string Press(int32_t key, uint8_t shift = 0)
    {
        EXPECT_TRUE(keys.KeyDown(key, shift));
        return CaretText();
    }
    // The caret's x as the window would show it, without its x offset.
    int32_t CaretX() const { return doc.CaretPos.X + doc.CaretXOffset; }

    TKeyMovement keys { doc };
};

TEST_F(CaretKeysTest, CharacterAndParagraphSteps)
{
    AddText("abc");
    AddText("");
    AddText("de");
    Lay();
    struct TCase
    {
        int32_t Paragraph;
        int32_t Offset;
        int32_t Key;
        uint8_t Shift;
        const char* Caret;
    };
    const TCase cases[] = {
        { 0, 1, vkRight, 0, "0:2" },
        { 0, 3, vkRight, 0, "1:0" }, // from before the mark to the next paragraph
        { 1, 0, vkRight, 0, "2:0" }, // an empty paragraph is one step
        { 2, 2, vkRight, 0, "2:2" }, // the story's end
        { 2, 0, vkLeft, 0, "1:0" },  // to before the previous mark
        { 1, 0, vkLeft, 0, "0:3" },
        { 0, 0, vkLeft, 0, "0:0" },      // the story's start
        { 2, 1, vkUp, skCtrl, "2:0" },   // the paragraph's start
        { 2, 0, vkUp, skCtrl, "1:0" },   // the previous paragraph's
        { 0, 1, vkDown, skCtrl, "1:0" }, // the next paragraph's
        { 2, 0, vkDown, skCtrl, "2:2" }, // in the last one its end
        { 2, 1, vkHome, skCtrl, "0:0" },
        { 0, 1, vkEnd, skCtrl, "2:2" }, // before the last mark
        { 0, 1, vkEnd, 0, "0:3" },
        { 0, 2, vkHome, 0, "0:0" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Paragraph) + ":" + std::to_string(c.Offset) + " key " +
                     std::to_string(c.Key) + " shift " + std::to_string(c.Shift));
        Place(c.Paragraph, c.Offset);
        EXPECT_EQ(Press(c.Key, c.Shift), c.Caret);
        EXPECT_FALSE(doc.HasSelection());
    }
}

TEST_F(CaretKeysTest, WordSteps)
{
    AddText("one two, three");
    Lay();
    Place(0, 0);
    EXPECT_EQ(Press(vkRight, skCtrl), "0:4");
    EXPECT_EQ(Press(vkRight, skCtrl), "0:7");
    EXPECT_EQ(Press(vkLeft, skCtrl), "0:4");
    EXPECT_EQ(Press(vkLeft, skCtrl), "0:0");
}

TEST_F(CaretKeysTest, EndOfAWrappedLineStaysOnIt)
{
    std::string words;
    for (int32_t i = 0; i < 40; ++i)
        words += "word ";
    TParagraphBuilder(Add()).Text(words).Special(ccLineBreak).Text("tail").End();
    Lay();
    const TPar& par = *doc.Par(0);
    ASSERT_GE(par.Lines.size(), 3u);
    const TLine& first = *par.Lines[0];

    Place(0, 2);
    EXPECT_EQ(Press(vkEnd), "0:" + std::to_string(first.FirstPosition + first.Count));
    EXPECT_EQ(doc.Caret.Line, 0) << "the end of a wrapped line belongs to it";
    EXPECT_EQ(Press(vkHome), "0:0");

    // A line that ends with a break: End stops before it.
    const TLine& broken = *par.Lines[par.Lines.size() - 2];
    Place(0, broken.FirstPosition + 1);
    EXPECT_EQ(Press(vkEnd), "0:" + std::to_string(broken.FirstPosition + broken.Count - 1));
}

TEST_F(CaretKeysTest, UpAndDownKeepTheirColumnAcrossAShortLine)
{
    AddText("a long line of text to start with");
    AddText("ab");
    AddText("another long line of text below it");
    Lay();
    Place(0, 20);
    const int32_t column = CaretX();
    EXPECT_EQ(Press(vkDown), "1:2"); // the short line's end
    Press(vkDown);
    EXPECT_EQ(doc.Caret.Paragraph, 2);
    EXPECT_NEAR(CaretX(), column, 6);
    Press(vkUp);
    Press(vkUp);
    EXPECT_EQ(CaretText(), "0:20");

    // Left starts afresh: the column is the caret's new one.
    Press(vkLeft);
    Press(vkDown);
    EXPECT_EQ(CaretText(), "1:2");
    Press(vkUp);
    EXPECT_EQ(CaretText(), "0:19");
}

TEST_F(CaretKeysTest, DownLeavesAPageForTheNextOne)
{
    PageHoldingLines(3);
    for (int32_t i = 0; i < 5; ++i)
        AddText("line " + std::to_string(i));
    Lay();
    ASSERT_EQ(PageOfLine(2, 0), 0);
    ASSERT_EQ(PageOfLine(3, 0), 1);
    Place(2, 1);
    EXPECT_EQ(Press(vkDown), "3:1");
    EXPECT_EQ(doc.Caret.Page, 1);
    EXPECT_EQ(Press(vkUp), "2:1");
    Place(4, 1);
    EXPECT_EQ(Press(vkDown), "4:1") << "the story's last line";
}

TEST_F(CaretKeysTest, DownFromTheLastLaidOutPageLaysOutMore)
{
    PageHoldingLines(3);
    for (int32_t i = 0; i < 40; ++i)
        AddText("line " + std::to_string(i));
    doc.Paginate(0, 2);
    doc.ArrangePages();
    ASSERT_FALSE(doc.Flag(dfPaginated));
    const int32_t pages = doc.PageCount();
    const int32_t last = 3 * pages - 1; // the last line of the last laid-out page
    ASSERT_EQ(PageOfLine(last, 0), pages - 1);
    Place(last, 1);
    EXPECT_EQ(Press(vkDown), std::to_string(last + 1) + ":1");
    EXPECT_EQ(doc.PageCount(), pages + 5) << "five pages ahead";
    EXPECT_EQ(doc.Caret.Page, pages);
}

TEST_F(CaretKeysTest, UpAndDownMoveThroughTableRowsAndOut)
{
    AddText("before the table");
    const int32_t before = 0;
    TTableBuilder table(doc);
    table.Row({ { "a1" }, { "b1", "b1 second" } }, 2880);
    table.Row({ { "a2" }, { "b2" } }, 2880);
    const int32_t after = table.Text("after the table");
    doc.SetFlag(dfSectionBoundsDirty, true);
    Lay();
    // Paragraphs: before, a1, b1, b1 second, row end, a2, b2, row end, after.
    ASSERT_EQ(after, before + 8);

    Place(before + 1, 1); // in a1
    EXPECT_EQ(Press(vkDown), std::to_string(before + 5) + ":1") << "a2, not b1's second line";
    EXPECT_EQ(Press(vkDown), std::to_string(after) + ":1") << "out below the table";
    EXPECT_EQ(Press(vkUp), std::to_string(before + 5) + ":1");

    // Right from the end of a cell goes on in the next cell.
    Place(before + 1, 2);
    EXPECT_EQ(Press(vkRight), std::to_string(before + 2) + ":0");

    // Extending from outside the table takes it whole.
    Place(before, 5);
    Press(vkDown, skShift);
    EXPECT_EQ(SelectionText(), "0:5-4:1") << "the first row whole";
    Press(vkRight, skShift);
    EXPECT_EQ(SelectionText(), "0:5-7:1") << "the rest of the table";
    Press(vkRight, skShift);
    EXPECT_EQ(SelectionText(), "0:5-8:1") << "and on after it";
}

TEST_F(CaretKeysTest, PageKeysMoveAScreenOrToTheEnds)
{
    for (int32_t i = 0; i < 150; ++i)
        AddText("line " + std::to_string(i));
    Lay();
    Place(0, 2);
    EXPECT_EQ(Press(vkPageUp), "0:0") << "at the top the caret goes to the first position";

    Place(2, 2);
    const int32_t windowY = doc.CaretPos.Y - doc.ScrollOrigin.Y;
    Press(vkPageDown);
    EXPECT_GT(doc.Caret.Paragraph, 20);
    EXPECT_GT(doc.ScrollOrigin.Y, 0);
    EXPECT_NEAR(doc.CaretPos.Y - doc.ScrollOrigin.Y, windowY, 20) << "the caret keeps its place";
    Press(vkPageUp);
    EXPECT_EQ(doc.Caret.Paragraph, 2);
    EXPECT_EQ(doc.ScrollOrigin.Y, 0);
}

TEST_F(CaretKeysTest, SelectionEndsBeforeTheCaretMovesOn)
{
    AddText("some words here");
    AddText("some words here");
    Lay();
    struct TCase
    {
        int32_t Key;
        const char* Caret;
    };
    const TCase cases[] = {
        { vkLeft, "0:5" }, { vkRight, "0:10" }, { vkHome, "0:0" },
        { vkEnd, "0:15" }, { vkDown, "1:10" }, // from the selection's end
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Key);
        Place(0, 5);
        doc.SetSelection(0, 5, 0, 10, 0);
        EXPECT_EQ(Press(c.Key), c.Caret);
        EXPECT_FALSE(doc.HasSelection());
    }
}

TEST_F(CaretKeysTest, ShiftExtendsFromTheAnchor)
{
    AddText("first paragraph");
    AddText("second");
    Lay();
    Place(0, 3);
    Press(vkRight, skShift);
    Press(vkRight, skShift);
    EXPECT_EQ(SelectionText(), "0:3-0:5");
    Press(vkLeft, skShift);
    EXPECT_EQ(SelectionText(), "0:3-0:4");
    Press(vkLeft, skShift);
    EXPECT_EQ(SelectionText(), "none");
    Press(vkLeft, skShift);
    EXPECT_EQ(SelectionText(), "0:2-0:3");
    EXPECT_EQ(CaretText(), "0:2");

    // Down into the next paragraph's start takes the first one whole, mark and all.
    Place(0, 0);
    Press(vkDown, skShift);
    EXPECT_EQ(SelectionText(), "0:0-0:16");
    Press(vkEnd, skShift | skCtrl);
    EXPECT_EQ(SelectionText(), "0:0-1:7");
}

// Each Shift+Down takes one more line of a wrapped paragraph: the caret at a line's
// start must not count as the end of the line before.
TEST_F(CaretKeysTest, ShiftDownGoesOnLineByLineThroughAWrappedParagraph)
{
    std::string words;
    for (int32_t i = 0; i < 80; ++i)
        words += "word ";
    AddText(words);
    Lay();
    const TPar& par = *doc.Par(0);
    ASSERT_GE(par.Lines.size(), 3u);
    Place(0, 0);
    for (size_t line = 1; line < 3; ++line) {
        SCOPED_TRACE(line);
        Press(vkDown, skShift);
        EXPECT_EQ(SelectionText(), "0:0-0:" + std::to_string(par.Lines[line]->FirstPosition));
    }
}

TEST_F(CaretKeysTest, KeysThatBelongToCommandsAreNotTaken)
{
    AddText("text");
    Lay();
    Place(0, 1);
    EXPECT_FALSE(keys.KeyDown(vkPageDown, skCtrl));
    EXPECT_FALSE(keys.KeyDown(vkLeft, skAlt));
    EXPECT_FALSE(keys.KeyDown(65, 0));
    EXPECT_EQ(CaretText(), "0:1");
}

TEST_F(CaretKeysTest, ShiftArrowsGrowAndShrinkABlockOfWholeCells)
{
    AddText("before");
    TTableBuilder table(doc);
    table.Row({ { "a1" }, { "b1" }, { "c1" } }, 1440);
    table.Row({ { "a2" }, { "b2" }, { "c2" } }, 1440);
    table.Text("after");
    doc.SetFlag(dfSectionBoundsDirty, true);
    Lay();
    // Paragraphs: before, a1, b1, c1, row end, a2, b2, c2, row end, after.
    Place(1, 0);
    // a1 and b1, whole, dragged from a1 to b1.
    doc.SetSelection(1, 0, 2, 3, 0);
    ASSERT_TRUE(doc.IsWholeCellsSelection(*doc.Selection));
    const auto caretAtEnd = [this] {
        TTextPosition end = doc.Selection->Item(doc.Selection->Count() - 1).End;
        doc.LocatePosition(end);
        doc.SetCursor(end, 0);
    };
    caretAtEnd();
    const auto cells = [this] {
        std::string text;
        for (int32_t i = 0; i < doc.Selection->Count(); ++i) {
            const TTextRange& range = doc.Selection->Item(i);
            text += std::to_string(range.Start.Paragraph) + "-" +
                    std::to_string(range.End.Paragraph) + " ";
        }
        return text;
    };
    struct TStep
    {
        int32_t Key;
        const char* Cells;
    };
    const TStep steps[] = {
        { vkDown, "1-2 5-6 " },  // a row more: each row's cells are one range
        { vkRight, "1-3 5-7 " }, // a column more
        { vkLeft, "1-2 5-6 " },  { vkLeft, "1-1 5-5 " },
        { vkUp, "1-1 " }, // back to the anchor's cell alone
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Cells);
        EXPECT_TRUE(keys.KeyDown(step.Key, skShift));
        EXPECT_EQ(cells(), step.Cells);
        EXPECT_EQ(doc.Anchor.Paragraph, 1) << "the anchor's cell stays a corner";
    }
    // From the first row Up leaves the table: the selection reaches the text above.
    doc.SetSelection(1, 0, 2, 3, 0);
    caretAtEnd();
    EXPECT_TRUE(keys.KeyDown(vkUp, skShift));
    EXPECT_EQ(doc.Selection->Item(0).Start.Paragraph, 0);
}

TEST_F(CaretKeysTest, CtrlEndAndCtrlHomeJumpTheView)
{
    for (int32_t i = 0; i < 150; ++i)
        AddText("line " + std::to_string(i));
    Lay();
    Place(0, 2);
    Press(vkEnd, skCtrl);
    EXPECT_EQ(doc.Caret.Paragraph, 149);
    // The view jumped to the bottom and came back up to the caret: it stands near the
    // view's top, not at its bottom as after a scroll down to it.
    const int32_t caretInView = doc.CaretPos.Y - doc.ScrollOrigin.Y;
    EXPECT_GE(caretInView, 0);
    EXPECT_LT(caretInView, doc.ViewRect.Height() / 2);
    Press(vkHome, skCtrl);
    EXPECT_EQ(CaretText(), "0:0");
    EXPECT_EQ(doc.ScrollOrigin.Y, 0);
}

TEST_F(CaretKeysTest, PageUpWithACentringSpotlightStopsHalfAScreenFromTheTop)
{
    for (int32_t i = 0; i < 150; ++i)
        AddText("line " + std::to_string(i));
    Lay();
    const uint16_t saved = GetOptions().View.Spotlight;
    GetOptions().View.Spotlight |= TViewOptions::soCentred;
    doc.SpotlightOn = 1;
    Place(20, 2);
    doc.SetScrollY(doc.ViewRect.Height() / 2 - 10);
    Press(vkPageUp);
    EXPECT_EQ(CaretText(), "0:0") << "the Spotlight's own room above the text is no screen";
    doc.SpotlightOn = 0;
    GetOptions().View.Spotlight = saved;
}

TEST_F(CaretKeysTest, UpAndDownLeaveAnEditedHeaderForThePagesBeside)
{
    MakePages(600, 300, 3);
    auto made = std::make_unique<TField>();
    made->Kind = fkHeaderFooter;
    TField* header = made.get();
    doc.FieldTable.Add(std::move(made));
    TParagraphBuilder builder(Add(siHeadersFooters));
    builder.Tag(tkFieldStart, header->Id);
    builder.Text("head");
    builder.Special(ccParagraphMark).Tag(tkFieldEnd, header->Id).Finish();
    doc.Sections.back()->HeadersFooters[hfHeader] = header;
    doc.SetFlag(dfFieldListDirty, true);
    doc.UpdateFieldList();
    Lay();
    ASSERT_EQ(doc.PageCount(), 3);
    doc.BeginHeaderFooterEdit(header, 1);
    ASSERT_EQ(doc.EditedHeaderFooter, header);

    EXPECT_TRUE(keys.KeyDown(vkUp, 0));
    EXPECT_EQ(doc.EditedPage, 0);
    EXPECT_TRUE(keys.KeyDown(vkUp, 0));
    EXPECT_EQ(doc.EditedPage, 0) << "no page before the first";
    EXPECT_TRUE(keys.KeyDown(vkDown, 0));
    EXPECT_TRUE(keys.KeyDown(vkDown, 0));
    EXPECT_EQ(doc.EditedPage, 2);
    EXPECT_EQ(doc.EditedHeaderFooter, header);
    EXPECT_TRUE(keys.KeyDown(vkDown, 0));
    EXPECT_EQ(doc.EditedPage, 2) << "no page after the last";

    // A screen up from the last page's header: the header of the page the view then
    // shows (the pages have no footer to choose instead).
    ASSERT_GT(doc.ScrollOrigin.Y, 0);
    EXPECT_TRUE(keys.KeyDown(vkPageUp, 0));
    EXPECT_LT(doc.EditedPage, 2);
    EXPECT_EQ(doc.EditedHeaderFooter, header);
    doc.EditedHeaderFooter = nullptr;
}

} // namespace
