/*
 * Tests how the window core changes the selection as the pointer extends it. This covers character
 * and whole-word extension from an anchor, growth by whole words after a double-click, and adding
 * a range with Ctrl. It also covers rectangular block selection across lines and table cells, and
 * selecting list paragraphs through their labels. The fixture saves the edit option flags when
 * constructed and restores them on teardown, because SetWholeWords writes the shared options
 * directly. Selections are compared in text form: ranges written as paragraph:offset pairs, or
 * "none".
 */
#include "DocFormCoreFixture.h"
#include "layout/LineZoom.h"
#include "model/AutoList.h"
#include "model/CompoundFragment.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class DocFormSelectionTest : public DocFormCoreTest
{
protected:
    DocFormSelectionTest() { m_savedEditFlags = GetOptions().Edit.Flags; }
    ~DocFormSelectionTest() override { GetOptions().Edit.Flags = m_savedEditFlags; }

    void SetWholeWords(bool on)
    {
        uint16_t& flags = GetOptions().Edit.Flags;
        // Sets or clears only the whole-words bit; the cast keeps the inverted mask at 16 bits so
        // the other flags survive.
        flags = on ? flags | TEditOptions::efSelWholeWords
                   : flags & static_cast<uint16_t>(~TEditOptions::efSelWholeWords);
    }
    void Lay()
    {
        PaginateAll();
        doc.ArrangePages();
    }
    // A caret at the offset of paragraph 0, as a click leaves it: the anchor there too.
    void ClickAt(int32_t offset)
    {
        TTextPosition at { 0, offset, 0, 0 };
        // The position is located in the laid-out document before the caret is set to it.
        doc.LocatePosition(at);
        doc.SetCursor(at, TDoc::scRemoveSelection);
        doc.Anchor = at;
        // Clearing the previous pointer means the next extension has no earlier pointer position
        // to compare with.
        Core().WordExtension.PreviousPointer = { NoParagraph, 0, 0, 0 };
    }
    std::string Ranges() const { return SelectedRangesText(doc); }

private:
    uint16_t m_savedEditFlags { 0 };
};

// "alpha beta gamma delta": alpha 0-5, beta 6-10, gamma 11-16, delta 17-22.
constexpr const char* Words = "alpha beta gamma delta";

// A pointer offset in paragraph 0, with the selection and caret expected after extending to it.
struct TExtensionStep
{
    int32_t Pointer;
    const char* Selection;
    const char* Caret;
};

TEST_F(DocFormSelectionTest, WholeWordsAreTakenWhenEnteredAndGiveWayCharacterByCharacter)
{
    AddText(Words);
    Lay();
    SetWholeWords(true);
    ClickAt(2);
    // The anchor must stay at 0:2 through every step.
    const TTextPosition anchor = doc.Anchor;
    const TExtensionStep steps[] = {
        { 3, "0:2-0:3", "0:3" }, // inside the anchor's own word: characters only
        { 4, "0:2-0:4", "0:4" },
        { 7, "0:0-0:10", "0:10" }, // entering beta takes it and the anchor word whole
        { 12, "0:0-0:16", "0:16" },
        { 14, "0:0-0:16", "0:16" }, // moving on inside gamma keeps it whole
        { 13, "0:0-0:13", "0:13" }, // moving back shortens character by character
        { 12, "0:0-0:12", "0:12" },
        { 14, "0:0-0:14", "0:14" }, // once cut, gamma grows by characters again
        { 18, "0:0-0:22", "0:22" },
    };
    // The steps build on each other: whether gamma grows whole or by characters depends on where
    // the pointer went before, so their order matters.
    for (const TExtensionStep& step : steps) {
        Core().ExtendSelectionTo({ 0, step.Pointer, 0, 0 });
        EXPECT_EQ(Ranges(), step.Selection) << "pointer at " << step.Pointer;
        EXPECT_EQ(CaretText(), step.Caret) << "pointer at " << step.Pointer;
        EXPECT_EQ(ComparePositions(doc.Anchor, anchor), 0) << "pointer at " << step.Pointer;
    }
}

TEST_F(DocFormSelectionTest, ExtensionByWordsAndByCharactersFromAnAnchor)
{
    AddText(Words);
    Lay();
    struct TCase
    {
        const char* Name;
        bool WholeWords;
        uint8_t Unit;
        int32_t Anchor;
        int32_t Pointer;
        const char* Selection;
        const char* Caret;
    };
    // Example: an anchor at 13 in gamma (11-16) and a pointer at 8 in beta (6-10) take both words
    // whole, giving 0:6-0:16. The caret is at 0:6 because the extension runs backwards.
    const TCase cases[] = {
        { "characters without the option", false, suCharacters, 2, 8, "0:2-0:8", "0:8" },
        { "backwards without the option", false, suCharacters, 8, 2, "0:2-0:8", "0:2" },
        { "backwards by words", true, suCharacters, 13, 8, "0:6-0:16", "0:6" },
        // An anchor at a word's end facing the pointer does not take that word.
        { "anchor at the word's edge", true, suCharacters, 5, 8, "0:5-0:10", "0:10" },
        { "back to the anchor selects nothing", true, suCharacters, 2, 2, "none", "0:2" },
    };
    for (const TCase& c : cases) {
        SetWholeWords(c.WholeWords);
        Core().WordExtension.Unit = c.Unit;
        ClickAt(c.Anchor);
        Core().ExtendSelectionTo({ 0, c.Pointer, 0, 0 });
        EXPECT_EQ(Ranges(), c.Selection) << c.Name;
        EXPECT_EQ(CaretText(), c.Caret) << c.Name;
    }
}

TEST_F(DocFormSelectionTest, AfterADoubleClickTheSelectionGrowsByWholeWordsOnly)
{
    AddText(Words);
    Lay();
    SetWholeWords(false);
    TDocFormCore& core = Core();
    ClickAt(6);
    core.WordExtension.Unit = suWords;
    core.WordExtension.DoubleClickWord = { { 0, 6, 0, 0 }, 4 }; // beta
    // With Unit suWords the ends always snap to word edges. Pointer 12 in gamma gives 0:6-0:16 and
    // later offsets inside gamma keep it. Pointer 3 in alpha turns the selection to 0:0-0:10,
    // still holding beta, with the caret at 0:0.
    const TExtensionStep steps[] = {
        { 12, "0:6-0:16", "0:16" },
        { 14, "0:6-0:16", "0:16" }, // no shortening inside a word
        { 13, "0:6-0:16", "0:16" },
        { 3, "0:0-0:10", "0:0" },
    };
    for (const TExtensionStep& step : steps) {
        core.ExtendSelectionTo({ 0, step.Pointer, 0, 0 });
        EXPECT_EQ(Ranges(), step.Selection) << "pointer at " << step.Pointer;
        EXPECT_EQ(CaretText(), step.Caret) << "pointer at " << step.Pointer;
    }
}

TEST_F(DocFormSelectionTest, CtrlAddsTheExtensionToTheEarlierRanges)
{
    AddText(Words);
    Lay();
    SetWholeWords(false);
    doc.SetSelection(0, 0, 0, 3, 0);
    // Keeps 0:0-0:3 as an earlier range, so the Ctrl extension below is added beside it instead of
    // replacing it.
    doc.SaveSelection();
    TTextPosition at { 0, 11, 0, 0 };
    doc.LocatePosition(at);
    doc.SetCursor(at, 0);
    doc.Anchor = at;
    // From the anchor at 11 to the pointer at 14 adds 0:11-0:14 as a second range.
    Core().ExtendSelectionTo({ 0, 14, 0, 0 }, TDocFormCore::TAddRange::Yes);
    EXPECT_EQ(Ranges(), "0:0-0:3 0:11-0:14");
}

// --- Block selection ---------------------------------------------------------------------

class DocFormBlockTest : public DocFormSelectionTest
{
protected:
    // Starts a block at a position (line 0) and x, as the Alt+click leaves it.
    void StartBlock(int32_t paragraph, int32_t offset, int32_t x)
    {
        // Anchor and end start at the same point, and First and Last both take the anchor's
        // position, as before any drag.
        TBlockSelection& block = Core().Block;
        block = {};
        block.Anchor = { { paragraph, offset, 0, 0 }, x };
        block.End = block.Anchor;
        block.First = block.Last = block.Anchor.Position;
    }
    int32_t BoundaryX(int32_t paragraph, int32_t i)
    {
        // The x of the boundary before character i on the paragraph's first line, so that blocks
        // start and end on character edges.
        return LineCharX(*doc.Par(paragraph)->Lines.front(), i);
    }
};

TEST_F(DocFormBlockTest, SelectsTheColumnOfEveryLineAndNotesTheLinesItMisses)
{
    AddText("abcdefgh");
    AddText("ab");
    AddText("abcdefgh");
    Lay();
    // Paragraph 1 has only two characters, so its line ends left of x4 and the block's columns
    // miss it.
    const int32_t x4 = BoundaryX(0, 4);
    const int32_t x6 = BoundaryX(0, 6);
    StartBlock(0, 4, x4);
    Core().SelectBlock({ { 2, 6, 0, 0 }, x6 });
    EXPECT_EQ(Ranges(), "0:4-0:6 2:4-2:6");
    EXPECT_TRUE(doc.Selection->Block);
    // The short line lies between the first and the second range.
    EXPECT_EQ(doc.BlankBlockLines, std::vector<int32_t> { 1 });
    // First and Last hold the block's top and bottom ends.
    EXPECT_EQ(ComparePositions(Core().Block.First, { 0, 4, 0, 0 }), 0);
    EXPECT_EQ(ComparePositions(Core().Block.Last, { 2, 6, 0, 0 }), 0);

    // Dragged back above the anchor: the block runs upward from it.
    Core().SelectBlock({ { 0, 6, 0, 0 }, x6 });
    EXPECT_EQ(Ranges(), "0:4-0:6");
    // With the block inside one line, no blank lines are listed.
    EXPECT_TRUE(doc.BlankBlockLines.empty());
}

TEST_F(DocFormBlockTest, LeavesOutTheParagraphsOfOtherCells)
{
    // before 0, a1 1, b1 2, row end 3, a2 4, b2 5, row end 6, after 7.
    AddTableBetweenParagraphs();
    Lay();
    struct TCase
    {
        const char* Name;
        int32_t From;
        int32_t To;
        const char* Selection;
    };
    // An x of 5000 lies past the text of every line, so each range runs to its line's end. Across
    // the table only paragraphs 0 and 7 are taken, and from a cell only that cell's paragraph is
    // taken, wherever the end lies below it.
    const TCase cases[] = {
        { "outside the table across it", 0, 7, "0:0-0:6 7:0-7:5" },
        { "from a cell down the column", 1, 4, "1:0-1:2" },
        { "from a cell to the text below", 1, 7, "1:0-1:2" },
    };
    for (const TCase& c : cases) {
        StartBlock(c.From, 0, 0);
        Core().SelectBlock({ { c.To, 1, 0, 0 }, 5000 });
        EXPECT_EQ(Ranges(), c.Selection) << c.Name;
    }
}

TEST_F(DocFormBlockTest, TheSameEndChangesNothing)
{
    AddText("abcdefgh");
    Lay();
    StartBlock(0, 1, BoundaryX(0, 1));
    const TBlockEnd end { { 0, 3, 0, 0 }, BoundaryX(0, 3) };
    Core().SelectBlock(end);
    doc.Selection->SetRange(0, 0, 0, 1);
    // The same end a second time leaves the range set by hand in place, so an unchanged end does
    // not reselect.
    Core().SelectBlock(end);
    EXPECT_EQ(Ranges(), "0:0-0:1");
}

// --- List labels -----------------------------------------------------------------------------

class DocFormListLabelTest : public DocFormSelectionTest
{
protected:
    TAutoList& AddList(bool singleLevel)
    {
        // The list is moved into the document's list table; the returned reference points at the
        // object the table now owns.
        auto list = std::make_unique<TAutoList>();
        list->SingleLevel = singleLevel ? 1 : 0;
        TAutoList& added = *list;
        doc.ListTable.Add(std::move(list));
        return added;
    }
    void AddItem(const std::string& text, const TAutoList* list, int32_t level)
    {
        TPar& par = AddText(text);
        // A null list writes list id 0, as for the "plain" paragraph.
        par.Format[TParAttr::List] = list ? list->Id : 0;
        par.Format[TParAttr::ListLevel] = level;
    }
    // 0 "one" L/0, 1 "two" L/1, 2 "three" L/0, 3 "plain", 4 "four" L/0, 5 "solo" M.
    void MakeLists()
    {
        const TAutoList& l = AddList(false);
        const TAutoList& m = AddList(true);
        AddItem("one", &l, 0);
        AddItem("two", &l, 1);
        AddItem("three", &l, 0);
        AddItem("plain", nullptr, 0);
        AddItem("four", &l, 0);
        // A level of 3 in the single-level list M, used to show that the level is ignored there.
        AddItem("solo", &m, 3);
        Lay();
    }
    // toggle defaults to NoParagraph, where no paragraph is toggled.
    void Select(int32_t paragraph, int32_t granularity, int32_t toggle = NoParagraph)
    {
        Core().SelectListParagraphs({ paragraph, 0, 0, 0 }, granularity, toggle);
    }
};

TEST_F(DocFormListLabelTest, GranularityPicksTheParagraphItsLevelOrItsList)
{
    MakeLists();
    struct TCase
    {
        int32_t Paragraph;
        int32_t Granularity;
        const char* Selection;
    };
    // Granularity 1 takes the paragraph, 2 the paragraphs of its list at its level, and 3 the
    // whole list. From paragraph 0 at level 0, granularity 2 skips "two" at level 1 and "plain"
    // outside the list.
    const TCase cases[] = {
        { 2, 1, "2:0-2:5" },
        { 0, 2, "0:0-0:3 2:0-2:5 4:0-4:4" },
        { 1, 2, "1:0-1:3" },
        { 0, 3, "0:0-0:3 1:0-1:3 2:0-2:5 4:0-4:4" },
        // A single-level list has one level, whatever the paragraphs say.
        { 5, 2, "5:0-5:4" },
    };
    for (const TCase& c : cases) {
        // The caret goes to the plain paragraph with the selection removed, so each case starts
        // with no label selection.
        doc.SetCursor({ 3, 0, 0, 0 }, TDoc::scRemoveSelection);
        Select(c.Paragraph, c.Granularity);
        EXPECT_EQ(Ranges(), c.Selection) << c.Paragraph << " by " << c.Granularity;
        EXPECT_TRUE(doc.Flag(dfSelectionCoversLabels));
        // The caret follows the clicked label's paragraph.
        EXPECT_EQ(doc.Caret.Paragraph, c.Paragraph);
    }
}

TEST_F(DocFormListLabelTest, CtrlTogglesOneParagraphOfTheLabelSelection)
{
    MakeLists();
    Select(0, 2);
    ASSERT_EQ(Ranges(), "0:0-0:3 2:0-2:5 4:0-4:4");
    // Toggling paragraph 1, not yet selected, adds its range; toggling paragraph 2 next removes
    // its range.
    Select(1, 1, 1);
    EXPECT_EQ(Ranges(), "0:0-0:3 1:0-1:3 2:0-2:5 4:0-4:4");
    Select(2, 1, 2);
    EXPECT_EQ(Ranges(), "0:0-0:3 1:0-1:3 4:0-4:4");
    EXPECT_TRUE(doc.Flag(dfSelectionCoversLabels));

    // A plain click on a label starts a new label selection of that paragraph.
    Select(4, 1);
    EXPECT_EQ(Ranges(), "4:0-4:4");

    // Toggling the last one away leaves nothing selected and the mark cleared.
    Select(4, 1, 4);
    EXPECT_EQ(Ranges(), "none");
    EXPECT_FALSE(doc.Flag(dfSelectionCoversLabels));
}

} // namespace
