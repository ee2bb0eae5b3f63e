/*
 * Drives the Go To dialog's core on documents built by the EditingTest fixture. It covers which
 * kinds each view lists and how typed text becomes an absolute or relative step. It also covers
 * how that step is bounded by the objects present, and how GoToObject and GoToPreviousObject move
 * the caret. FindGoToPlace reports the caret's object index, which is -1 before the first object,
 * together with the object count. GoToControlsFor turns that place and whether the text box is
 * empty into the state of the Go/Next and Previous buttons. After moves the tests read the place
 * again, so targets are checked by the same counting the dialog uses.
 */
#include "dialogs/GoToCore.h"

#include "editing/EditingTestSupport.h"
#include "foundation/Options.h"
#include "model/Notes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

class GoToCoreTest : public EditingTest
{
protected:
    TGoToOutcome Go(TGoToKind kind, const std::u16string& text)
    {
        return GoToObject(doc, kind, text);
    }

    // Inserts a note at the caret; the tests below pass kind 1 for footnotes.
    void InsertNote(uint8_t kind)
    {
        TInsertNote_Options options;
        options.Kind = kind;
        doc.Perform(TInsertNoteRequest { .Options = options });
    }
};

TEST_F(GoToCoreTest, PagesAreListedOnlyInPageLayout)
{
    // View 0 lists eight kinds, starting with Page. Views 1 and 2 list seven, starting with
    // Section.
    const std::vector<TGoToKind> pageLayout = GoToKindsForView(0);
    ASSERT_EQ(pageLayout.size(), 8u);
    EXPECT_EQ(pageLayout.front(), TGoToKind::Page);
    for (const uint8_t continuous : { uint8_t { 1 }, uint8_t { 2 } }) {
        const std::vector<TGoToKind> kinds = GoToKindsForView(continuous);
        ASSERT_EQ(kinds.size(), 7u);
        EXPECT_EQ(GoToKindItem(kinds.front()), "Section");
    }
    EXPECT_EQ(GoToKindPrompt(TGoToKind::Bookmark), "&Choose bookmark:");
    EXPECT_EQ(GoToKindPrompt(TGoToKind::Line), "&Enter line number:");
}

TEST_F(GoToCoreTest, NumberTextsAndTheirTargets)
{
    struct TCase
    {
        const char16_t* Text;
        int64_t Current;
        int64_t Maximum;
        int64_t Target; // -2: refused
    };
    // -2 marks text that must be refused; -1 would be confused with "before the first".
    constexpr int64_t Refused = -2;
    // Targets are zero-based, while typed numbers count from one. Empty text means the next
    // object, and a sign means a step from the current one. Spaces around the text are ignored.
    const TCase cases[] = {
        { u"", 4, 10, 5 },            // "&Next"
        { u"-2", 4, 10, 2 },          // page 5 back two: page 3
        { u"+100", 4, 10, 9 },        // past the last: the last
        { u"-100", 4, 10, 0 },        // before the first: the first
        { u" 7 ", 4, 10, 6 },         // the seventh
        { u"0", 4, 10, 0 },           // no page 0: the first
        { u"+2147483647", 4, 10, 9 }, // far beyond 32 bits
        { u"-9223372036854775807", 4, 10, 0 },
        // Taken as the largest number, bounded far below the ends of 64 bits.
        { u"99999999999999999999999", 4, 10, (int64_t { 1 } << 40) - 1 },
        { u"+", 4, 10, Refused },
        { u"x3", 4, 10, Refused },
        { u"3.5", 4, 10, Refused },
        { u"", -1, 3, 0 }, // before the first note: the first
    };
    for (const TCase& c : cases) {
        const std::optional<TGoToStep> step = ParseGoToText(c.Text);
        // Each char16_t is cut to a char for the trace. That is enough here because every text is
        // ASCII.
        SCOPED_TRACE(std::string(c.Text, c.Text + std::char_traits<char16_t>::length(c.Text)));
        if (c.Target == Refused) {
            EXPECT_FALSE(step);
            continue;
        }
        ASSERT_TRUE(step);
        // The step is resolved against the place {Current, Maximum}. In the last case, Current -1
        // with empty text gives the first object.
        EXPECT_EQ(GoToTargetIndex(*step, { c.Current, c.Maximum }), c.Target);
    }
}

TEST_F(GoToCoreTest, PagesByNumberAndStep)
{
    // One paragraph per page, so paragraph i lies on page i.
    OneParagraphPerPage(10);
    ASSERT_EQ(doc.PageCount(), 10);
    PlaceCaret(4, 1);
    EXPECT_EQ(FindGoToPlace(doc, TGoToKind::Page).Current, 4);
    EXPECT_EQ(FindGoToPlace(doc, TGoToKind::Page).Maximum, 10);

    // From page index 4, going back two lands at the start of paragraph 2.
    EXPECT_EQ(Go(TGoToKind::Page, u"-2"), TGoToOutcome::Moved);
    EXPECT_EQ(CaretPage(), 2);
    EXPECT_EQ(doc.Caret.Paragraph, 2);
    EXPECT_EQ(doc.Caret.Offset, 0);
    Go(TGoToKind::Page, u"+100");
    EXPECT_EQ(CaretPage(), 9);
    Go(TGoToKind::Page, u"-100");
    EXPECT_EQ(CaretPage(), 0);
    Go(TGoToKind::Page, u"+2147483647");
    EXPECT_EQ(CaretPage(), 9);
    Go(TGoToKind::Page, u"6");
    EXPECT_EQ(CaretPage(), 5);
    // Refused text returns Invalid and leaves the caret where it was.
    EXPECT_EQ(Go(TGoToKind::Page, u"six"), TGoToOutcome::Invalid);
    EXPECT_EQ(CaretPage(), 5);
    EXPECT_EQ(GoToPreviousObject(doc, TGoToKind::Page), TGoToOutcome::Moved);
    EXPECT_EQ(CaretPage(), 4);
}

TEST_F(GoToCoreTest, NextIsDisabledOnTheLastObject)
{
    OneParagraphPerPage(3);
    PlaceCaret(2, 0);
    const TGoToPlace last = FindGoToPlace(doc, TGoToKind::Page);
    EXPECT_EQ(last.Current, 2);
    // The third argument says whether the text box is empty. When it is, the button acts as Next
    // and is disabled on the last object.
    const TGoToControls atEnd = GoToControlsFor(TGoToKind::Page, last, true);
    EXPECT_TRUE(atEnd.GoIsNext);
    EXPECT_FALSE(atEnd.GoEnabled);
    EXPECT_TRUE(atEnd.PreviousEnabled);
    // Typing a number makes it "&Go" and takes "&Previous" away.
    const TGoToControls typed = GoToControlsFor(TGoToKind::Page, last, false);
    EXPECT_FALSE(typed.GoIsNext);
    EXPECT_TRUE(typed.GoEnabled);
    EXPECT_FALSE(typed.PreviousEnabled);

    PlaceCaret(0, 0);
    // On the first object Previous is disabled but Next is still enabled.
    const TGoToControls atStart =
        GoToControlsFor(TGoToKind::Page, FindGoToPlace(doc, TGoToKind::Page), true);
    EXPECT_TRUE(atStart.GoEnabled);
    EXPECT_FALSE(atStart.PreviousEnabled);
}

TEST_F(GoToCoreTest, EmptyParagraphsAreNotCounted)
{
    // The empty paragraph is skipped, so "three" counts as index 1 and "four" as index 2 of three.
    Paragraphs({ "one", "", "three", "four" });
    PlaceCaret(0, 0);
    const TGoToPlace place = FindGoToPlace(doc, TGoToKind::Paragraph);
    EXPECT_EQ(place.Current, 0);
    EXPECT_EQ(place.Maximum, 3);
    Go(TGoToKind::Paragraph, u"3");
    EXPECT_EQ(doc.Caret.Paragraph, 3);
    PlaceCaret(2, 2);
    EXPECT_EQ(FindGoToPlace(doc, TGoToKind::Paragraph).Current, 1);
    // Next from "three" skips nothing and lands on "four".
    Go(TGoToKind::Paragraph, u"");
    EXPECT_EQ(doc.Caret.Paragraph, 3);
    // More than there are: the last body paragraph.
    Go(TGoToKind::Paragraph, u"40");
    EXPECT_EQ(doc.Caret.Paragraph, 3);
    GoToPreviousObject(doc, TGoToKind::Paragraph);
    EXPECT_EQ(doc.Caret.Paragraph, 2);
}

TEST_F(GoToCoreTest, NotesWhenThereAreNone)
{
    Paragraphs({ "text without notes" });
    // With no notes the place is -1 of 0. Even typed text leaves the button as a disabled Next,
    // and going returns Nothing rather than Invalid.
    const TGoToPlace place = FindGoToPlace(doc, TGoToKind::Footnote);
    EXPECT_EQ(place.Current, -1);
    EXPECT_EQ(place.Maximum, 0);
    const TGoToControls typed = GoToControlsFor(TGoToKind::Footnote, place, false);
    EXPECT_TRUE(typed.GoIsNext);
    EXPECT_FALSE(typed.GoEnabled);
    EXPECT_FALSE(GoToControlsFor(TGoToKind::Footnote, place, true).GoEnabled);
    EXPECT_EQ(Go(TGoToKind::Footnote, u"1"), TGoToOutcome::Nothing);
    EXPECT_EQ(Go(TGoToKind::Table, u""), TGoToOutcome::Nothing);
}

TEST_F(GoToCoreTest, FootnotesInOrder)
{
    Paragraphs({ "first note here", "second note here" });
    PlaceCaret(0, 5);
    InsertNote(1);
    PlaceCaret(1, 6);
    InsertNote(1);
    // The caret is before both notes, so the current index is -1.
    PlaceCaret(0, 0);
    const TGoToPlace place = FindGoToPlace(doc, TGoToKind::Footnote);
    EXPECT_EQ(place.Current, -1);
    EXPECT_EQ(place.Maximum, 2);
    ASSERT_EQ(Go(TGoToKind::Footnote, u""), TGoToOutcome::Moved);
    // Moving to a note puts the caret in the footnotes story.
    EXPECT_EQ(doc.StoryOfParagraph(doc.Caret.Paragraph), siFootnotes);
    EXPECT_EQ(FindGoToPlace(doc, TGoToKind::Footnote).Current, 0);
    Go(TGoToKind::Footnote, u"");
    EXPECT_EQ(FindGoToPlace(doc, TGoToKind::Footnote).Current, 1);
    GoToPreviousObject(doc, TGoToKind::Footnote);
    EXPECT_EQ(FindGoToPlace(doc, TGoToKind::Footnote).Current, 0);
    // Footnotes do not count as endnotes.
    EXPECT_EQ(FindGoToPlace(doc, TGoToKind::Endnote).Maximum, 0);
}

TEST_F(GoToCoreTest, TablesByTheirFirstParagraph)
{
    Paragraphs({ "before" });
    TTableBuilder builder(doc);
    builder.Row({ { "a" }, { "b" } });
    builder.Row({ { "c" }, { "d" } });
    builder.Text("between");
    const int32_t second = builder.Text("x");
    doc.Par(second)->Format[TParAttr::InTable] = 0;
    builder.Row({ { "e" }, { "f" } });
    builder.Text("after");
    Settle();

    PlaceCaret(0, 0);
    const TGoToPlace before = FindGoToPlace(doc, TGoToKind::Table);
    // The rows before "between" form one table and the rows after "x" another.
    EXPECT_EQ(before.Maximum, 2);
    // Before the first table the caret is at none: "&Next" goes to the first.
    EXPECT_EQ(before.Current, -1);
    Go(TGoToKind::Table, u"");
    // A table is reached at its first paragraph, which is paragraph 1 for the first table.
    EXPECT_EQ(doc.Caret.Paragraph, 1);
    Go(TGoToKind::Table, u"");
    const int32_t secondTable = doc.Caret.Paragraph;
    EXPECT_GT(secondTable, second);
    EXPECT_TRUE(doc.Par(secondTable)->IsTableParagraph());
    EXPECT_EQ(FindGoToPlace(doc, TGoToKind::Table).Current, 1);
    Go(TGoToKind::Table, u"1");
    EXPECT_EQ(doc.Caret.Paragraph, 1);
}

TEST_F(GoToCoreTest, SectionsFromTheFirst)
{
    BuildSections({ { "one", sbNextPage }, { "two", sbNextPage }, { "three", LastSection } });
    PlaceCaret(0, 0);
    // Unlike notes and tables, the caret is always inside some section, so Current starts at 0.
    const TGoToPlace place = FindGoToPlace(doc, TGoToKind::Section);
    EXPECT_EQ(place.Current, 0);
    EXPECT_EQ(place.Maximum, 3);
    Go(TGoToKind::Section, u"3");
    EXPECT_EQ(doc.Caret.Paragraph, 2);
    Go(TGoToKind::Section, u"-1");
    EXPECT_EQ(doc.Caret.Paragraph, 1);
    // A step past the last section stops at the last one.
    Go(TGoToKind::Section, u"+9");
    EXPECT_EQ(doc.Caret.Paragraph, 2);
}

TEST_F(GoToCoreTest, LinesOverAllPages)
{
    ParagraphsOverOnePage();
    const int64_t total = FindGoToPlace(doc, TGoToKind::Line).Maximum;
    ASSERT_GT(total, 2);
    PlaceCaret(0, 0);
    EXPECT_EQ(FindGoToPlace(doc, TGoToKind::Line).Current, 0);
    // A step far past the end goes to the last line of the main text, on the last page.
    Go(TGoToKind::Line, u"+100000");
    EXPECT_EQ(doc.Caret.Paragraph, doc.StoryLast(siMainText));
    EXPECT_EQ(FindGoToPlace(doc, TGoToKind::Line).Current, total - 1);
    EXPECT_EQ(CaretPage(), doc.PageCount() - 1);
    GoToPreviousObject(doc, TGoToKind::Line);
    EXPECT_EQ(FindGoToPlace(doc, TGoToKind::Line).Current, total - 2);
    // The second line is index 1.
    Go(TGoToKind::Line, u"2");
    EXPECT_EQ(FindGoToPlace(doc, TGoToKind::Line).Current, 1);
}

TEST_F(GoToCoreTest, BookmarkNamesFollowTheSortOption)
{
    Paragraphs({ "zeta alpha" });
    Select(0, 0, 0, 4);
    doc.Perform(TInsertBookmarkRequest { .Name = u"zeta" });
    Select(0, 5, 0, 10);
    doc.Perform(TInsertBookmarkRequest { .Name = u"alpha" });
    // The option is global, so it is saved and restored around the two checks.
    uint32_t& flags = GetOptions().Internal.Flags;
    const uint32_t saved = flags;
    flags &= ~TInternalOptions::ifBookmarksByPosition;
    // Without the flag names are sorted; with it they follow their position in the text.
    EXPECT_EQ(GoToBookmarkNames(doc), (std::vector<std::string> { "alpha", "zeta" }));
    flags |= TInternalOptions::ifBookmarksByPosition;
    EXPECT_EQ(GoToBookmarkNames(doc), (std::vector<std::string> { "zeta", "alpha" }));
    flags = saved;
}

} // namespace
