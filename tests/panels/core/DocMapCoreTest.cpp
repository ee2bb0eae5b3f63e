#include "panels/DocMapCore.h"

#include "SearchTestSupport.h"
#include "documents/ClipboardManager.h"
#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "foundation/CodePages.h"
#include "foundation/Options.h"
#include "model/DocumentHost.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/UndoNames.h"
#include "platform/ClipboardFormats.h"
#include "support/FakeClipboard.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace G = DocMapGeometry;

// Heading styles 1 to 4 and Normal, so that a test writes "\\s2 Chapter\\par".
constexpr const char* StyleSheet = "{\\stylesheet{\\s0 Normal;}{\\s1 heading 1;}{\\s2 heading 2;}"
                                   "{\\s3 heading 3;}{\\s4 heading 4;}}";

// Every character is 7 pixels wide and a line 16 high, in a map of 240 x 300.
class TFakeMapHost : public TDocMapHost
{
public:
    void SetFontPointSize(int32_t points) override { FontSize = points; }
    int32_t TextHeight() const override { return 16; }
    int32_t TextWidth(std::u16string_view text) const override
    {
        return 7 * static_cast<int32_t>(text.size());
    }
    int32_t ControlWidth() const override { return Width; }
    int32_t ControlHeight() const override { return Height; }
    int32_t ScrollBarThickness() const override { return 16; }
    void ApplyScrollBars(const TDocMapScrollLayout& layout, int32_t, int32_t, int32_t) override
    {
        Layout = layout;
    }
    void Repaint() override { ++Repaints; }
    void SetCursorShape(TDocMapCursor cursor) override { Cursor = cursor; }
    void ShowLevelHint(const std::u16string& text, int32_t, int32_t) override { LevelHint = text; }
    void HideLevelHint() override { LevelHint.clear(); }
    void ConfinePointer(int32_t left, int32_t right, int32_t) override
    {
        Confined = true;
        StripLeft = left;
        StripRight = right;
    }
    void ReleasePointer() override { Confined = false; }
    void StartAutoscroll() override { Autoscrolling = true; }
    void StopAutoscroll() override { Autoscrolling = false; }
    bool MayPreviewOnHover() const override { return Previews; }

    int32_t Width { 240 };
    int32_t Height { 300 };
    int32_t FontSize { 0 };
    TDocMapScrollLayout Layout;
    int32_t Repaints { 0 };
    TDocMapCursor Cursor { TDocMapCursor::Arrow };
    std::u16string LevelHint;
    bool Confined { false };
    int32_t StripLeft { 0 };
    int32_t StripRight { 0 };
    bool Autoscrolling { false };
    bool Previews { false };
};

class DocMapCoreTest : public ::testing::Test
{
protected:
    DocMapCoreTest() : m_savedView(GetOptions().View) { GetOptions().View.DocMapLevels = 8; }
    ~DocMapCoreTest() override
    {
        SetActiveDoc(nullptr);
        GetOptions().View = m_savedView;
    }

    // A document of the paragraphs (RTF each, without "\\par"), active, with its map.
    TDoc& Open(const std::vector<std::string>& paragraphs, std::string extra = {})
    {
        std::string body = StyleSheet + extra;
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            // A section break ends its paragraph itself.
            const bool endsSection = paragraphs[i].ends_with("\\sect");
            const bool last = i + 1 == paragraphs.size();
            body += "\\pard\\plain " + paragraphs[i] + (last || endsSection ? " " : "\\par ");
        }
        doc = std::make_unique<TDoc>();
        OpenRtfBody(*doc, body);
        SetActiveDoc(doc.get());
        map.RefreshPage();
        return *doc;
    }

    // The usual outline: a title, three chapters, a section in the first.
    TDoc& OpenOutline()
    {
        return Open({ "\\s1 Title", "intro", "\\s2 Chapter A", "a one", "a two", "\\s3 Section A.1",
                      "a.1 text", "\\s2 Chapter B", "b text", "\\s2 Chapter C", "c text" });
    }

    TDocMapItems& Items() { return *map.Items(); }
    TDocMapItem& Item(int32_t index) { return Items().Items[static_cast<size_t>(index)]; }

    // The main text's paragraphs, "|" between them.
    std::string MainText()
    {
        std::string text;
        for (int32_t p = 0; p <= doc->StoryLast(siMainText); ++p)
            text += (p ? "|" : "") + WideToUtf8(doc->GetParagraphTextW(p));
        return text;
    }

    std::vector<std::string> ItemTexts()
    {
        std::vector<std::string> texts;
        for (const TDocMapItem& item : Items().Items)
            texts.push_back(WideToUtf8(item.Text));
        return texts;
    }

    std::vector<std::string> RowTexts()
    {
        std::vector<std::string> texts;
        for (int32_t row : map.Rows())
            texts.push_back(WideToUtf8(Item(row).Text));
        return texts;
    }

    // The middle of an item's text, in control pixels.
    int32_t TextX(int32_t item) { return map.DrawnTextLeft(item) + 3; }
    int32_t RowY(int32_t item) { return map.RowTop(map.RowOfItem(item)) + map.RowHeight() / 2; }

    // A press on the item's text, moves by the steps and a release where the last ends.
    void Drag(int32_t item, std::vector<std::pair<int32_t, int32_t>> steps)
    {
        const int32_t x = TextX(item);
        const int32_t y = RowY(item);
        map.LeftButtonDown(x, y);
        for (const auto& [dx, dy] : steps)
            map.MouseMove(x + dx, y + dy, true);
        map.LeftButtonUp(x + steps.back().first, y + steps.back().second, {});
    }

    // The top of the row, where a vertical drag drops before it.
    int32_t RowBoundaryY(int32_t row) { return map.RowTop(row); }

    TFakeMapHost host;
    TDocMapCore map { host };
    std::unique_ptr<TDoc> doc;

private:
    TViewOptions m_savedView;
};

TEST_F(DocMapCoreTest, TheListHoldsTheMainTextsHeadingsWithTheirLevels)
{
    OpenOutline();
    ASSERT_NE(map.Items(), nullptr);
    EXPECT_EQ(ItemTexts(), (std::vector<std::string> { "Title", "Chapter A", "Section A.1",
                                                       "Chapter B", "Chapter C" }));
    const std::vector<std::pair<int32_t, int32_t>> placed {
        { 0, 0 }, { 2, 1 }, { 5, 2 }, { 7, 1 }, { 9, 1 }
    };
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(Item(static_cast<int32_t>(i)).Paragraph, placed[i].first);
        EXPECT_EQ(Item(static_cast<int32_t>(i)).Level, placed[i].second);
        EXPECT_EQ(Item(static_cast<int32_t>(i)).ParagraphObject, doc->Par(placed[i].first));
    }
    EXPECT_FALSE(doc->Flag(dfOutlineChanged));
    // The caret stands in the title: it is current, and alone selected.
    EXPECT_EQ(map.CurrentItem(), 0);
    EXPECT_EQ(Items().SelectedCount(), 1);
    EXPECT_TRUE(Item(0).Selected);
}

TEST_F(DocMapCoreTest, HeadingTextsAreCutOnWholeCharactersAndNeverEmpty)
{
    const std::string long200 = std::string(126, 'x') + "  " + std::string(72, 'y');
    // A surrogate pair (U+1F600) whose high half is the 128th unit.
    const std::string pairAt128 = std::string(127, 'p') + "\\u-10179?\\u-8704? tail";
    Open({ "\\s1 " + long200, "\\s1 ", "\\s2 " + pairAt128, "\\outlinelevel3 own level" });
    const std::vector<std::string> texts = ItemTexts();
    ASSERT_EQ(texts.size(), 4u);
    // Cut to 128 units, then the trailing blanks go.
    EXPECT_EQ(texts[0], std::string(126, 'x'));
    EXPECT_EQ(texts[1], "_textless heading_");
    const std::u16string& cut = Item(2).Text;
    EXPECT_EQ(cut.size(), 127u) << "the pair is not halved";
    EXPECT_EQ(cut.back(), u'p');
    EXPECT_EQ(Item(3).Level, 3);
    EXPECT_EQ(texts[3], "own level");
}

TEST_F(DocMapCoreTest, AnUnchangedListIsKeptAndARetypedHeadingKeepsItsStateOnlyWithEqualCodes)
{
    OpenOutline();
    TDocMapItems* first = map.Items();
    Item(1).Collapsed = true;
    Item(3).Collapsed = true;
    // Nothing changed: the list stays the same object.
    doc->SetFlag(dfOutlineChanged, true);
    EXPECT_FALSE(BuildHeadingList(*doc));
    EXPECT_EQ(doc->Panels.Headings.get(), first);

    // Chapter B retyped to another text, Chapter A's characters the same again.
    struct TRetype
    {
        int32_t Paragraph;
        const char* Text;
    };
    for (const TRetype& retype : { TRetype { 7, "Chapter X" }, TRetype { 2, "Chapter A" } }) {
        TMemory text;
        text.AppendString(retype.Text);
        const TTextPosition start = PositionAt(retype.Paragraph, 0);
        const TTextPosition end =
            PositionAt(retype.Paragraph, doc->Par(retype.Paragraph)->Length() - 1);
        doc->Perform(TReplaceRangeRequest { .Start = start, .End = end, .Text = text });
    }
    EXPECT_TRUE(doc->Flag(dfOutlineChanged));
    // Inserting body text before them moves the paragraphs, which keep their state.
    doc->SetCursorPos(1, 0, 0, TDoc::scRemoveSelection);
    TMemory body;
    body.AppendString("new body\r\n");
    doc->Perform(TInsertAtCaretRequest { .Text = body, .Flags = 0 });
    ASSERT_TRUE(BuildHeadingList(*doc));
    TDocMapItems& rebuilt = *doc->Panels.Headings;
    ASSERT_EQ(rebuilt.Count(), 5);
    EXPECT_TRUE(rebuilt.Items[1].Collapsed) << "equal codes keep the state";
    EXPECT_FALSE(rebuilt.Items[3].Collapsed) << "other codes lose it";
    EXPECT_EQ(WideToUtf8(rebuilt.Items[3].Text), "Chapter X");
}

TEST_F(DocMapCoreTest, ShownLevelsChooseTheRows)
{
    OpenOutline();
    struct TCase
    {
        int32_t Levels;
        std::vector<std::string> Rows;
    };
    const TCase cases[] = {
        { 0, { "Title" } },
        { 1, { "Title", "Chapter A", "Chapter B", "Chapter C" } },
        { 8, { "Title", "Chapter A", "Section A.1", "Chapter B", "Chapter C" } },
    };
    for (const TCase& c : cases) {
        GetOptions().View.DocMapLevels = c.Levels;
        map.Refresh(0);
        EXPECT_EQ(RowTexts(), c.Rows) << c.Levels;
    }
    // A collapsed heading hides what lies below it, whatever the levels.
    GetOptions().View.DocMapLevels = 8;
    Item(1).Collapsed = true;
    map.Refresh(0);
    EXPECT_EQ(RowTexts(),
              (std::vector<std::string> { "Title", "Chapter A", "Chapter B", "Chapter C" }));
    EXPECT_TRUE(map.HasExpandBox(1));
    EXPECT_FALSE(map.HasExpandBox(3));
}

TEST_F(DocMapCoreTest, TheGoverningHeadingFollowsTheCaretAndGivesWayToACollapsedAncestor)
{
    OpenOutline();
    struct TCase
    {
        int32_t CaretParagraph;
        int32_t Levels;
        int32_t Governing;
    };
    const TCase cases[] = {
        { 0, 8, 0 }, { 1, 8, 0 }, { 6, 8, 2 }, { 6, 1, 1 }, { 10, 8, 4 },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Items().IndexOfGoverningHeading(c.CaretParagraph, c.Levels), c.Governing)
            << c.CaretParagraph << " with " << c.Levels;
    EXPECT_EQ(TDocMapItems().IndexOfGoverningHeading(3, 8), TDocMapItems::NoItem);

    // Chapter A collapsed: the caret in its section's text makes the chapter current.
    Item(1).Collapsed = true;
    doc->SetCursorPos(6, 0, 0, TDoc::scRemoveSelection);
    map.RefreshPage();
    EXPECT_EQ(map.CurrentItem(), 1);
    EXPECT_TRUE(Item(1).Selected);
    EXPECT_FALSE(Item(0).Selected) << "a single selection follows the refresh";
    // Nothing changed: no further refresh, no repaint.
    const int32_t repaints = host.Repaints;
    map.RefreshPage();
    EXPECT_EQ(host.Repaints, repaints);
}

TEST_F(DocMapCoreTest, ACaretInAFootnoteShowsTheHeadingOfItsReference)
{
    Open({ "\\s1 One", "first", "\\s1 Two",
           "with a note{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} The note.}",
           "\\s1 Three", "last" });
    const int32_t note = doc->StoryFirst(siFootnotes);
    ASSERT_LE(note, doc->StoryLast(siFootnotes));
    doc->SetCursorPos(note, 1, 0, TDoc::scRemoveSelection);
    EXPECT_EQ(HeadingsReferenceParagraph(*doc), 3);
    map.RefreshPage();
    EXPECT_EQ(map.CurrentItem(), 1);
}

TEST_F(DocMapCoreTest, ANoteWithoutItsContainerFallsBackToTheCaretsParagraph)
{
    Open({ "\\s1 One",
           "with a note{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} The note.}",
           "\\s1 Two" });
    const int32_t note = doc->StoryFirst(siFootnotes);
    doc->SetCursorPos(note, 1, 0, TDoc::scRemoveSelection);
    // The container's markers gone (a damaged document): no field holds the note's text.
    for (int32_t id = 1; id <= doc->FieldTable.LastId(); ++id) {
        if (TField* field = doc->FieldById(id); field && field->Kind == fkNoteText)
            field->Kind = fkBookmark;
    }
    EXPECT_EQ(HeadingsReferenceParagraph(*doc), note);
    map.RefreshPage();
    EXPECT_EQ(map.CurrentItem(), 1) << "the last heading before the note stories";
}

TEST_F(DocMapCoreTest, ALevelDragOfTwentyTwoPixelsChangesALevelAndLessChangesNothing)
{
    OpenOutline();
    const size_t steps = doc->History.size();
    // 10 pixels to the left round to no level at all: nothing is recorded.
    Drag(2, { { -3, 0 }, { -10, 0 } });
    EXPECT_EQ(Item(2).Level, 2);
    EXPECT_EQ(doc->History.size(), steps);
    EXPECT_FALSE(host.Confined) << "the pointer is let go";

    Drag(2, { { -3, 0 }, { -30, 0 } });
    EXPECT_EQ(doc->Par(5)->Format[TParAttr::OutlineLevel], 1);
    ASSERT_EQ(doc->History.size(), steps + 1);
    EXPECT_EQ(doc->History.back()->UndoName, unDragAndDrop);
    map.RefreshPage();
    EXPECT_EQ(Item(2).Level, 1);
    doc->Undo(true);
    EXPECT_EQ(doc->Par(5)->Format[TParAttr::OutlineLevel], 2);
}

TEST_F(DocMapCoreTest, TheLevelDragKeepsWithinTheLevelsAndNamesTheLevel)
{
    OpenOutline();
    const int32_t x = TextX(2);
    const int32_t y = RowY(2);
    map.LeftButtonDown(x, y);
    map.MouseMove(x - 5, y, true);
    ASSERT_TRUE(host.Confined);
    // Level 2 may rise two levels and sink six: the strip from the press point.
    EXPECT_EQ(host.StripLeft, x - 2 * G::LevelIndent);
    EXPECT_EQ(host.StripRight, x + 6 * G::LevelIndent + 1);
    map.MouseMove(x - 200, y, true);
    EXPECT_EQ(Item(2).PendingLevel, 0) << "kept at level 0";
    EXPECT_EQ(host.LevelHint, u"Level 1");
    EXPECT_EQ(map.DrawnLevel(2), 0);
    map.MouseMove(x + 33, y, true);
    EXPECT_EQ(host.LevelHint, u"Level 5");
    // A right press cancels: nothing changes.
    map.CancelDrag();
    EXPECT_FALSE(host.Confined);
    EXPECT_TRUE(host.LevelHint.empty());
    map.LeftButtonUp(x + 33, y, {});
    EXPECT_EQ(doc->Par(5)->Format[TParAttr::OutlineLevel], 2);
    EXPECT_EQ(map.DrawnLevel(2), 2);
}

TEST_F(DocMapCoreTest, DragArithmetic)
{
    const TLevelDragStrip strip { -44, 133 };
    struct TOffset
    {
        int32_t Travel;
        int32_t Offset;
    };
    for (const TOffset& c : { TOffset { 0, 0 }, TOffset { 10, 0 }, TOffset { 11, 22 },
                              TOffset { -10, 0 }, TOffset { -11, -22 }, TOffset { -30, -22 },
                              TOffset { 33, 44 }, TOffset { -500, -44 }, TOffset { 500, 132 } })
        EXPECT_EQ(LevelDragOffset(c.Travel, strip), c.Offset) << c.Travel;

    // Rows of 16 below a 5-pixel margin: halves go to the even row.
    struct TDrop
    {
        int32_t Y;
        int32_t First;
        int32_t Row;
    };
    for (const TDrop& c : { TDrop { 5, 0, 0 }, TDrop { 12, 0, 0 }, TDrop { 13, 0, 0 },
                            TDrop { 14, 0, 1 }, TDrop { 29, 0, 2 }, TDrop { 45, 0, 2 },
                            TDrop { 13, 3, 3 }, TDrop { -100, 2, 0 }, TDrop { 900, 0, 6 } })
        EXPECT_EQ(VerticalDropRow(c.Y, 16, c.First, 6), c.Row) << c.Y;

    EXPECT_EQ(LevelRoom(2, 8), 6);
    EXPECT_EQ(LevelRoom(5, 3), 3) << "beyond the shown levels it may go to level 8";
    EXPECT_EQ(DocMapTextLeft(0), 18);
    EXPECT_EQ(DocMapTextLeft(2), 62);
    EXPECT_EQ(DocMapFontPointSize(0), 16);
    EXPECT_EQ(DocMapFontPointSize(2), 11);
    EXPECT_EQ(DocMapFontPointSize(9), 8);
    EXPECT_EQ(DocMapRowHeight(8), 11);
}

TEST_F(DocMapCoreTest, AVerticalDragMovesAHeadingWithItsTextAndUndoPutsItBack)
{
    // Two levels shown: a paragraph of outline level 1 without a heading style belongs to
    // the text above it; a heading style ends it whatever its level.
    GetOptions().View.DocMapLevels = 1;
    Open({ "\\s1 One", "one text", "\\s2 Two", "two text", "\\outlinelevel1 own level", "more two",
           "\\s4 Deep", "deep text", "\\s1 Three", "three text" });
    EXPECT_EQ(RowTexts(), (std::vector<std::string> { "One", "Two", "own level", "Three" }));
    const std::string before = MainText();
    const size_t steps = doc->History.size();
    // "Two" dropped above "One".
    const int32_t two = 1;
    Drag(two, { { 0, -4 }, { 0, RowBoundaryY(0) - RowY(two) } });
    EXPECT_EQ(MainText(), "Two|two text|own level|more two|One|one text|Deep|deep text|Three|"
                          "three text");
    ASSERT_EQ(doc->History.size(), steps + 1);
    EXPECT_EQ(doc->History.back()->UndoName, unDragAndDrop);
    EXPECT_EQ(doc->Caret.Paragraph, 0) << "the caret at the moved heading";
    doc->Undo(true);
    EXPECT_EQ(MainText(), before);
}

TEST_F(DocMapCoreTest, ADropInsideItsOwnTextRecordsNoStep)
{
    OpenOutline();
    const std::string before = MainText();
    const size_t steps = doc->History.size();
    // Chapter B onto its own row, and onto the row after it: the text stays.
    for (int32_t row : { 3, 4 }) {
        Drag(3, { { 0, 3 }, { 0, RowBoundaryY(row) - RowY(3) } });
        EXPECT_EQ(MainText(), before);
        EXPECT_EQ(doc->History.size(), steps) << row;
    }
}

TEST_F(DocMapCoreTest, HeadingsDroppedOntoOneOfThemFollowItsText)
{
    OpenOutline();
    Items().UnselectAll();
    Item(1).Selected = true; // Chapter A, which stays where it is
    Item(4).Selected = true; // Chapter C, which comes after Chapter A's own text
    Drag(1, { { 0, 3 }, { 0, RowBoundaryY(1) - RowY(1) } });
    EXPECT_EQ(MainText(), "Title|intro|Chapter A|a one|a two|Chapter C|c text|Section A.1|"
                          "a.1 text|Chapter B|b text");
    EXPECT_EQ(doc->Caret.Paragraph, 5) << "at the first heading moved";
}

TEST_F(DocMapCoreTest, CollapsedHeadingsMoveWithTheirHiddenHeadings)
{
    OpenOutline();
    Item(1).Collapsed = true;
    map.Refresh(1);
    // Chapter A, collapsed with its section, to the end of the text.
    const int32_t rows = static_cast<int32_t>(map.Rows().size());
    Drag(1, { { 0, 6 }, { 0, RowBoundaryY(rows) + 2 - RowY(1) } });
    EXPECT_EQ(MainText(), "Title|intro|Chapter B|b text|Chapter C|c text|Chapter A|a one|a two|"
                          "Section A.1|a.1 text");
}

TEST_F(DocMapCoreTest, TheMainTextNeverEndsInASectionBreak)
{
    Open({ "\\s1 One", "one text\\sect", "\\s1 Two", "two text" });
    const int32_t last = doc->StoryLast(siMainText);
    ASSERT_FALSE(EndsWithSectionBreak(*doc, last));
    // "One" with its text, which ends the first section, dropped after the last heading.
    map.Refresh(0);
    const int32_t rows = static_cast<int32_t>(map.Rows().size());
    Drag(0, { { 0, 6 }, { 0, RowBoundaryY(rows) + 2 - RowY(0) } });
    const int32_t newLast = doc->StoryLast(siMainText);
    EXPECT_EQ(newLast, last + 1);
    EXPECT_FALSE(EndsWithSectionBreak(*doc, newLast));
    EXPECT_TRUE(EndsWithSectionBreak(*doc, newLast - 1));
    EXPECT_EQ(MainText(), "Two|two text|One|one text|");
    doc->Undo(true);
    EXPECT_EQ(MainText(), "One|one text|Two|two text");
}

TEST_F(DocMapCoreTest, MovedTextNeverCutsATable)
{
    // The second heading stands in a table's second cell: the first one's text ends before
    // the table, a heading in a cell does not move, and a drop onto it goes before the table.
    Open({ "\\s1 One", "one text",
           "\\trowd\\cellx3000\\cellx6000\\pard\\intbl first\\cell\\pard\\intbl\\s2 In "
           "cell\\cell\\row\\pard\\plain",
           "\\s1 Two", "two text" });
    ASSERT_EQ(RowTexts(), (std::vector<std::string> { "One", "In cell", "Two" }));
    const int32_t rows = static_cast<int32_t>(map.Rows().size());
    Drag(0, { { 0, 6 }, { 0, RowBoundaryY(rows) + 2 - RowY(0) } });
    TTextRange table;
    ASSERT_TRUE(doc->GetTableRange(0, table));
    EXPECT_EQ(table.Start.Paragraph, 0) << "the table came up whole";
    EXPECT_EQ(MainText().substr(MainText().size() - 25), "Two|two text|One|one text");

    // Now the heading in the cell comes first, then Two and One.
    map.RefreshPage();
    const std::string moved = MainText();
    Drag(0, { { 0, 6 }, { 0, RowBoundaryY(2) - RowY(0) } });
    EXPECT_EQ(MainText(), moved) << "a heading in a cell stays";
    Drag(1, { { 0, -6 }, { 0, RowBoundaryY(0) - RowY(1) } });
    ASSERT_TRUE(doc->GetTableRange(2, table));
    EXPECT_EQ(table.Start.Paragraph, 2) << "Two went before the table";
    EXPECT_EQ(MainText().substr(0, 13), "Two|two text|");
}

TEST_F(DocMapCoreTest, ClicksGoToHeadingsAndSelect)
{
    OpenOutline();
    const auto click = [&](int32_t item, TDocMapKeys keys) {
        map.LeftButtonDown(TextX(item), RowY(item));
        map.LeftButtonUp(TextX(item), RowY(item), keys);
    };
    click(3, {});
    EXPECT_EQ(map.CurrentItem(), 3);
    EXPECT_EQ(doc->Caret.Paragraph, 7);
    EXPECT_EQ(Items().SelectedCount(), 1);
    click(1, { .Ctrl = true });
    EXPECT_TRUE(Item(1).Selected);
    EXPECT_TRUE(Item(3).Selected);
    click(4, { .Shift = true });
    EXPECT_TRUE(Item(2).Selected) << "from the current row on";
    EXPECT_TRUE(Item(4).Selected);
    click(0, {});
    EXPECT_EQ(Items().SelectedCount(), 1);

    // The expand box collapses and expands.
    const int32_t boxX = TextX(1) - 3 - G::ExpandBoxGap - G::ExpandBoxSize / 2;
    EXPECT_EQ(map.HitTest(boxX, RowY(1)).Part, TDocMapPart::ExpandBox);
    map.LeftButtonDown(boxX, RowY(1));
    map.LeftButtonUp(boxX, RowY(1), {});
    EXPECT_TRUE(Item(1).Collapsed);
    EXPECT_EQ(map.RowOfItem(2), -1);
    map.DoubleClick(TextX(1), RowY(1));
    EXPECT_FALSE(Item(1).Collapsed) << "a double click on the text toggles too";
}

TEST_F(DocMapCoreTest, CommandsWorkOnTheSelectedHeadingsAndTheirHiddenOnes)
{
    OpenOutline();
    Items().UnselectAll();
    Item(1).Selected = true;
    Item(1).Collapsed = true;
    EXPECT_EQ(DocMapWorkingSet(Items()), (std::vector<int32_t> { 1, 2 }));

    // Promote at level 0 is refused; Chapter A and its section can rise once.
    Item(0).Selected = true;
    EXPECT_FALSE(map.CanShiftLevels(-1));
    Item(0).Selected = false;
    EXPECT_TRUE(map.CanShiftLevels(-1));
    GetOptions().View.DocMapLevels = 2;
    EXPECT_FALSE(map.CanShiftLevels(+1)) << "the section would leave the shown levels";
    GetOptions().View.DocMapLevels = 8;
    map.ShiftLevels(-1);
    EXPECT_EQ(doc->Par(2)->Format[TParAttr::OutlineLevel], 0);
    EXPECT_EQ(doc->Par(5)->Format[TParAttr::OutlineLevel], 1);
    EXPECT_EQ(doc->History.back()->UndoName, unFormatParagraph);
    doc->Undo(true);

    map.ConvertToBodyText();
    EXPECT_EQ(doc->Par(2)->Format[TParAttr::OutlineLevel], 9);
    EXPECT_EQ(doc->Par(5)->Format[TParAttr::OutlineLevel], 9);
    doc->Undo(true);
    EXPECT_EQ(doc->Par(2)->Format[TParAttr::OutlineLevel], 1);
}

TEST_F(DocMapCoreTest, AListOlderThanAnEditChangesNoOtherParagraph)
{
    OpenOutline();
    Items().UnselectAll();
    Item(3).Selected = true; // Chapter B, paragraph 7
    // A paragraph put in before it, and no refresh since.
    doc->SetCursorPos(1, 0, 0, TDoc::scRemoveSelection);
    TMemory text;
    text.AppendString("new\r\n");
    doc->Perform(TInsertAtCaretRequest { .Text = text, .Flags = 0 });
    const size_t steps = doc->History.size();
    map.ConvertToBodyText();
    map.DeleteHeadings(true);
    EXPECT_EQ(doc->History.size(), steps);
    EXPECT_EQ(MainText(), "Title|new|intro|Chapter A|a one|a two|Section A.1|a.1 text|Chapter B|"
                          "b text|Chapter C|c text");
    EXPECT_EQ(doc->Par(7)->Format[TParAttr::OutlineLevel], 9);
    EXPECT_EQ(doc->Par(8)->Format[TParAttr::OutlineLevel], 1);
}

TEST_F(DocMapCoreTest, SelectingAndDeletingHeadingsWithOrWithoutTheirText)
{
    OpenOutline();
    Items().UnselectAll();
    Item(3).Selected = true; // Chapter B
    map.SelectHeadings(false);
    ASSERT_EQ(doc->Selection->Count(), 1);
    EXPECT_EQ(doc->Selection->Item(0).Start.Paragraph, 7);
    EXPECT_EQ(doc->Caret.Paragraph, 7);
    EXPECT_TRUE(doc->HasSelection()) << "the selection stays";

    map.SelectHeadings(true);
    TTextRange bounds;
    FragmentBounds(*doc->Selection, bounds);
    EXPECT_EQ(bounds.Start.Paragraph, 7);
    EXPECT_TRUE((bounds.End.Paragraph == 9 && bounds.End.Offset == 0) ||
                (bounds.End.Paragraph == 8 && bounds.End.Offset == doc->Par(8)->Length()))
        << "up to Chapter C";

    doc->SetCursorPos(0, 0, 0, TDoc::scRemoveSelection);
    map.DeleteHeadings(true);
    EXPECT_EQ(MainText(), "Title|intro|Chapter A|a one|a two|Section A.1|a.1 text|Chapter C|"
                          "c text");
    map.RefreshPage();
    Items().UnselectAll();
    Item(1).Selected = true;
    map.DeleteHeadings(false);
    EXPECT_EQ(MainText(), "Title|intro|a one|a two|Section A.1|a.1 text|Chapter C|c text");
}

TEST_F(DocMapCoreTest, TheOutlineIsCopiedAsIndentedLines)
{
    TFakeSystemClipboard clipboard;
    Open({ "plain text only" });
    EXPECT_EQ(map.OutlineText(), u"<No heading in document>");
    map.CopyOutline();
    EXPECT_EQ(clipboard.Read(CF_UNICODETEXT), ClipboardUnicodeBytes(u"<No heading in document>"));

    OpenOutline();
    Item(1).Collapsed = true;
    map.Refresh(0);
    EXPECT_EQ(map.OutlineText(), u"Title\r\n\tChapter A\r\n\tChapter B\r\n\tChapter C");
}

TEST_F(DocMapCoreTest, ScrollBarsAppearWhenTheContentDoesNotFit)
{
    struct TCase
    {
        int32_t Content;
        int32_t Rows;
        bool Horizontal;
        bool Vertical;
        int32_t VisibleRows;
    };
    // A control of 200 x 120: 196 x 116 inside the border, rows of 16 below a margin of 5.
    const TCase cases[] = {
        { 150, 5, false, false, 6 },
        { 250, 5, true, false, 5 }, // the horizontal bar leaves room for five rows
        { 150, 7, false, true, 6 }, // the vertical bar leaves 180 for the content
        { 190, 7, true, true, 5 },  // which is too narrow for 190, and so both
        { 150, 0, false, false, 6 },
    };
    for (const TCase& c : cases) {
        const TDocMapScrollLayout layout =
            LayoutDocMapScrollBars(c.Content, c.Rows, 16, 200, 120, 16);
        EXPECT_EQ(layout.HorizontalShown, c.Horizontal) << c.Content << "/" << c.Rows;
        EXPECT_EQ(layout.VerticalShown, c.Vertical) << c.Content << "/" << c.Rows;
        EXPECT_EQ(layout.VisibleRows, c.VisibleRows) << c.Content << "/" << c.Rows;
    }
    // A control lower than a row still shows one.
    EXPECT_EQ(LayoutDocMapScrollBars(10, 3, 16, 50, 8, 16).VisibleRows, 1);
}

} // namespace
