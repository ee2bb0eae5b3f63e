/*
 * Tests the bookmark page's logic apart from any widget. Each test loads a fixture document with
 * three bookmarks and three hyperlink fields, refreshes a TBookmarkPageModel against it, and
 * copies the returned plan into a TListView the way a list control would apply it. The checks
 * cover the rename checks and stored-name conversion, which row is highlighted and when a refresh
 * reports a change, hover preview ranges, type-ahead, and the row kept after a deletion. They also
 * check that renaming, deleting and linking land on the undo stack as the expected steps. Messages
 * shown to the user are captured by TRecordedMessages, whose Answer() sets the reply given to any
 * question.
 */
#include "panels/BookmarkPanelCore.h"

#include "SearchTestSupport.h"
#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "foundation/CodePages.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/UndoNames.h"
#include "support/RecordedMessages.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// "beta" comes first in the text, "alpha" first by name; two internal links and one
// with an address point at "alpha".
constexpr const char* Fixture =
    R"(Intro {\*\bkmkstart beta}Beta{\*\bkmkend beta} text and )"
    R"({\*\bkmkstart alpha}alpha{\*\bkmkend alpha} here.\par )"
    R"(Links: {\field{\*\fldinst HYPERLINK \\l "alpha" \\o "the tip"}{\fldrslt one}} )"
    R"({\field{\*\fldinst HYPERLINK \\l "ALPHA"}{\fldrslt two}} )"
    R"({\field{\*\fldinst HYPERLINK "http://example.org/" \\l "alpha"}{\fldrslt web}}\par )"
    R"({\*\bkmkstart gamma}Gamma{\*\bkmkend gamma} end\par)";

// Each test gets a fresh document parsed from Fixture, with its field list brought up to date
// before the first refresh, so every test starts from the same three bookmarks and three links.
class BookmarkPanelCore : public testing::Test
{
protected:
    BookmarkPanelCore()
    {
        OpenRtfBody(doc, Fixture);
        doc.UpdateFieldList();
    }

    // Row names in the order the model last listed them, so an ordering can be compared with a
    // literal vector of strings.
    std::vector<std::string> RowNames() const
    {
        std::vector<std::string> names;
        for (const TBookmarkRow& row : model.Rows())
            names.push_back(row.Name);
        return names;
    }

    // A refresh whose plan the list then shows, as the widget does.
    TListRefreshPlan Refresh(bool byName = true)
    {
        const TListRefreshPlan plan = model.Refresh(doc, byName, view);
        // A None plan leaves the view's highlight and first visible row untouched, as a list that
        // is not repainted would.
        if (plan.Change != TListChange::None) {
            view.HighlightRow = plan.HighlightRow;
            view.FirstVisibleRow = plan.FirstVisibleRow;
        }
        return plan;
    }

    std::string Highlighted() const
    {
        // Precondition: a refresh has already set HighlightRow to a real row. The initial -1 must
        // not reach this index.
        return model.Rows()[static_cast<size_t>(view.HighlightRow)].Name;
    }

    // The lookup is dereferenced unchecked, so only names present in the document may be passed.
    // The UTF-8 name is converted to the document's wide string first.
    TField& Bookmark(const char* name) { return *doc.FindBookmark(Utf8ToWide(name)); }

    std::vector<std::u16string> LinkInstructions()
    {
        // The field list is updated again because renames, undos and link edits change the fields
        // after the fixture's own update.
        doc.UpdateFieldList();
        std::vector<std::u16string> links;
        for (const TField* field : doc.FieldList) {
            // The kind and type test keeps everything but hyperlink fields out. The links come in
            // FieldList order, which the tests expect to match their order in the text.
            if (field->Kind == fkField && field->TypeCode == ftHyperlink)
                links.push_back(field->Instruction);
        }
        return links;
    }

    // A member, so it lives for the whole test. The tests themselves use the static Texts(),
    // Clear() and Answer().
    TRecordedMessages messages;
    TDoc doc { TDocVisibility::WithWindow };
    TBookmarkPageModel model;
    // Ten visible rows and no highlight yet. A test that needs scrolling shrinks VisibleRows
    // before refreshing.
    TListView view { .HighlightRow = -1, .FirstVisibleRow = 0, .VisibleRows = 10 };
};

TEST_F(BookmarkPanelCore, RenameCheckRefusesWithItsMessagesAndAllowsTheSameName)
{
    Refresh();
    ASSERT_EQ(RowNames(), (std::vector<std::string> { "alpha", "beta", "gamma" }));
    // Row 0 is alpha, the bookmark being renamed. Its own row is left out of the duplicate check:
    // "Alpha" matches only itself and passes, while "BETA" clashes with another row although the
    // case differs.
    const int32_t alphaRow = 0;
    struct TCase
    {
        const char* Typed;
        const char* Message; // nullptr: accepted
    };
    const TCase cases[] = {
        { "", "Please specify a name for the bookmark." },
        { "_picturebullets",
          "\"_picturebullets\" is a reserved bookmark name. Please choose another name." },
        { "2nd", "Sorry but bookmark names must begin with a letter." },
        { "BETA", "Bookmark \"BETA\" already exists. Please choose another name." },
        // A blank becomes "_" before the names are compared.
        { "gam ma", nullptr },
        { "Alpha", nullptr },
        { "my mark", nullptr },
    };
    for (const TCase& c : cases) {
        // Cleared per case, so the recorded texts hold only what this one check reported.
        TRecordedMessages::Clear();
        // The boolean result must agree with whether a message is expected for that input.
        EXPECT_EQ(CheckRenamedBookmarkName(c.Typed, model.Rows(), alphaRow), c.Message == nullptr)
            << c.Typed;
        if (c.Message)
            EXPECT_EQ(TRecordedMessages::Texts(), std::vector<std::string> { c.Message })
                << c.Typed;
        else
            EXPECT_TRUE(TRecordedMessages::Texts().empty()) << c.Typed;
    }
}

TEST_F(BookmarkPanelCore, StoredNamesTurnSeparatorsSpacesAndForeignCharactersIntoUnderscores)
{
    struct TCase
    {
        std::u16string Typed;
        std::string Stored;
    };
    // Separators, blanks, tabs and no-break spaces all become "_". The stored name is a narrow
    // string in the document's code page, so é is the single byte 0xE9. The emoji is two UTF-16
    // units yet yields one underscore.
    const TCase cases[] = {
        { u"my mark", "my_mark" },
        { u"a,b;c", "a_b_c" },
        { u"tab\there", "tab_here" },
        { u"no\u00A0break", "no_break" },
        { u"caf\u00E9", "caf\xE9" },
        // Not in the code page: one "_" per character, never a "?".
        { u"a\u0416b", "a_b" },
        { u"x\U0001F600y", "x_y" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(StoredBookmarkName(c.Typed), c.Stored) << WideToUtf8(c.Typed);
}

TEST_F(BookmarkPanelCore, CaretBeforeTheFirstBookmarkHighlightsTheFirstInTheText)
{
    // Paragraph 0, offset 0 lies before "Intro", ahead of every bookmark in the text.
    doc.SetCursorPos(0, 0, 0, TDoc::scRemoveSelection);
    EXPECT_EQ(Refresh().Change, TListChange::Items);
    // Listed by name "alpha" comes first; the caret's bookmark is the text's first one.
    EXPECT_EQ(Highlighted(), "beta");
    // The refresh also stores the highlighted bookmark's Id in the document's panel state.
    EXPECT_EQ(doc.Panels.CurrentBookmark, Bookmark("beta").Id);

    // Without a remembered bookmark the caret's one is the last starting at or before it.
    doc.Panels.CurrentBookmark = 0;
    // Offset 2 of paragraph 1 is inside "Links:". The last bookmark starting at or before it is
    // alpha in paragraph 0, because gamma starts later, in paragraph 2.
    doc.SetCursorPos(1, 2, 0, TDoc::scRemoveSelection);
    Refresh();
    EXPECT_EQ(Highlighted(), "alpha");
}

TEST_F(BookmarkPanelCore, RefreshFindsAnUnchangedListAndARenamedBookmark)
{
    // The first refresh fills the list. A second one over the same document and order finds
    // nothing to change.
    EXPECT_EQ(Refresh().Change, TListChange::Items);
    EXPECT_EQ(Refresh().Change, TListChange::None);
    // The order the page shows is the other one now.
    EXPECT_EQ(Refresh(false).Change, TListChange::Items);
    EXPECT_EQ(RowNames(), (std::vector<std::string> { "beta", "alpha", "gamma" }));
    EXPECT_EQ(Refresh(false).Change, TListChange::None);

    const std::u16string renamed = u"delta";
    // Editing the bookmark field's instruction renames it. The refresh must notice the changed
    // name even though the number of bookmarks stays the same.
    doc.Perform(TEditFieldCodeRequest { .Field = Bookmark("gamma"), .Instruction = renamed });
    EXPECT_EQ(Refresh(false).Change, TListChange::Items);
    EXPECT_EQ(RowNames(), (std::vector<std::string> { "beta", "alpha", "delta" }));
    EXPECT_EQ(Refresh(false).Change, TListChange::None);
}

TEST_F(BookmarkPanelCore, AnotherRememberedBookmarkMovesTheHighlightAndScrollsToIt)
{
    // With one visible row, highlighting the third row needs a scroll.
    view.VisibleRows = 1;
    Refresh();
    doc.Panels.CurrentBookmark = Bookmark("gamma").Id;
    // AskToScroll marks the stored first row so that the refresh scrolls to the highlight.
    // Afterwards the stored value is the real first row, 2.
    doc.Panels.BookmarkFirstRow = TPanelViewState::AskToScroll(doc.Panels.BookmarkFirstRow);
    const TListRefreshPlan plan = Refresh();
    // Only the highlight and the scroll position changed, so the plan is View rather than Items.
    EXPECT_EQ(plan.Change, TListChange::View);
    EXPECT_EQ(plan.HighlightRow, 2);
    EXPECT_EQ(plan.FirstVisibleRow, 2);
    EXPECT_EQ(doc.Panels.BookmarkFirstRow, 2);
}

TEST_F(BookmarkPanelCore, NoBookmarksAsksForThePlaceholderOnce)
{
    Refresh();
    // A second document with no bookmarks, refreshed through the same model.
    TDoc unmarked;
    OpenRtfBody(unmarked, "No marks here.\\par");
    EXPECT_EQ(model.Refresh(unmarked, true, view).Change, TListChange::Placeholder);
    EXPECT_TRUE(model.Rows().empty());
    // The placeholder is asked for only on the change to an empty list. Refreshing the same empty
    // document again returns None.
    EXPECT_EQ(model.Refresh(unmarked, true, view).Change, TListChange::None);
    // Back in the document with bookmarks, the list is filled again.
    EXPECT_EQ(model.Refresh(doc, true, view).Change, TListChange::Items);
}

TEST_F(BookmarkPanelCore, RefreshWaitsWhileASelectionPreviewRuns)
{
    Refresh();
    const std::u16string renamed = u"delta";
    doc.Perform(TEditFieldCodeRequest { .Field = Bookmark("gamma"), .Instruction = renamed });
    // A rename is pending when the preview starts. The refresh must report nothing until
    // RestorePreviewedSelection ends the preview, and then report the new items.
    doc.PreviewSelection(doc.GetFieldRange(&Bookmark("beta")), TDoc::TNeedsSymbols::No);
    EXPECT_EQ(Refresh().Change, TListChange::None);
    doc.RestorePreviewedSelection();
    EXPECT_EQ(Refresh().Change, TListChange::Items);
}

TEST_F(BookmarkPanelCore, HoverPreviewTakesACharacterMoreAtEachEndUnlessTheCaretIsThere)
{
    // "alpha" stands at 20..25 of "Intro Beta text and alpha here.", inside its line.
    TTextRange range;
    ASSERT_TRUE(HoverPreviewRange(doc, Bookmark("alpha"), range));
    EXPECT_EQ(range.Start.Paragraph, 0);
    EXPECT_EQ(range.Start.Offset, 19);
    EXPECT_EQ(range.End.Offset, 26);
    // "Gamma" begins its paragraph, and so its line.
    ASSERT_TRUE(HoverPreviewRange(doc, Bookmark("gamma"), range));
    // At offset 0 nothing can be added before the bookmark, while the end still grows from 5 to 6.
    EXPECT_EQ(range.Start.Offset, 0);
    EXPECT_EQ(range.End.Offset, 6);

    // The caret sits at 19, the start of alpha's widened range, so no preview range is given.
    doc.SetCursorPos(0, 19, 0, TDoc::scRemoveSelection);
    EXPECT_FALSE(HoverPreviewRange(doc, Bookmark("alpha"), range));
    // While a preview runs, the caret it saved counts.
    doc.PreviewSelection(doc.GetFieldRange(&Bookmark("gamma")), TDoc::TNeedsSymbols::No);
    // Previewing gamma moves the caret, yet the caret saved at 19 still blocks alpha's preview.
    EXPECT_FALSE(HoverPreviewRange(doc, Bookmark("alpha"), range));
    doc.RestorePreviewedSelection();
}

TEST(BookmarkTypeAhead, AddsCharactersAndRestartsWhenNothingMatches)
{
    const std::vector<std::u16string> rows { u"abacus", u"abc", u"zebra", u"Zulu" };
    // The rows reach TTypeAhead as a count plus a callback from row index to text.
    const auto textOf = [&rows](int32_t row) -> std::u16string_view {
        return rows[static_cast<size_t>(row)];
    };
    const auto count = static_cast<int32_t>(rows.size());
    TTypeAhead typeAhead;
    // Type returns the row to highlight, or -1 to leave the highlight as it is. "a" first matches
    // abacus at row 0.
    EXPECT_EQ(typeAhead.Type(u"a", count, textOf, -1), 0);
    // The highlighted "abacus" begins with "ab" already: the highlight stays.
    EXPECT_EQ(typeAhead.Type(u"b", count, textOf, 0), -1);
    EXPECT_EQ(typeAhead.Prefix(), u"ab");
    // "abz" matches nothing, so the search restarts with "z" alone and finds zebra at row 2.
    EXPECT_EQ(typeAhead.Type(u"z", count, textOf, 0), 2);
    EXPECT_EQ(typeAhead.Prefix(), u"z");
    // Case is ignored.
    EXPECT_EQ(typeAhead.Type(u"U", count, textOf, 2), 3);
    // Nothing begins with "q": the prefix is "q" alone and the highlight stays.
    EXPECT_EQ(typeAhead.Type(u"q", count, textOf, 3), -1);
    EXPECT_EQ(typeAhead.Prefix(), u"q");
    // Blanks and control characters are no part of a search.
    EXPECT_EQ(typeAhead.Type(u" ", count, textOf, 3), -1);
    EXPECT_EQ(typeAhead.Prefix(), u"q");
    typeAhead.Clear();
    EXPECT_TRUE(typeAhead.Prefix().empty());
}

TEST(BookmarkKeptRow, IsTheFirstUnselectedBelowElseTheNearestAbove)
{
    struct TCase
    {
        std::vector<bool> Selected;
        int32_t Highlight;
        int32_t Kept;
    };
    // Trace of the first case: rows 1 and 2 are selected and the highlight is on 1, so the first
    // unselected row below, 3, is kept. In the third case nothing below 2 is unselected, so the
    // nearest unselected row above, 1, is kept. An unselected highlighted row keeps itself. With
    // every row selected, or no rows at all, the result is -1.
    const TCase cases[] = {
        { { false, true, true, false }, 1, 3 },
        { { false, true, true, false }, 2, 3 },
        { { false, false, true, true }, 2, 1 },
        { { true, false, true }, 2, 1 },
        { { false, true, false }, 0, 0 },
        { { true, true }, 0, -1 },
        { {}, 0, -1 },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(RowKeptAfterDeletion(c.Selected, c.Highlight), c.Kept) << c.Highlight;
}

TEST_F(BookmarkPanelCore, RetargetingTheInternalLinksOfARenamedBookmarkIsOneUndoStep)
{
    // The question about retargeting the links is answered Yes.
    TRecordedMessages::Answer() = mrYes;
    RenameBookmark(doc, Bookmark("alpha"), "omega");
    // Both internal links to alpha are rewritten, including the one spelt ALPHA, so the match
    // ignores case. The link that has an address keeps its bookmark part unchanged.
    const std::vector<std::u16string> retargeted {
        u"HYPERLINK \\l \"omega\" \\o \"the tip\"",
        u"HYPERLINK \\l \"omega\"",
        u"HYPERLINK \"http://example.org/\" \\l \"alpha\"",
    };
    EXPECT_EQ(LinkInstructions(), retargeted);
    EXPECT_EQ(doc.LastStep()->UndoName, unFormatHyperlinks);
    EXPECT_EQ(doc.Panels.CurrentBookmark, Bookmark("omega").Id);
    // The stored first row is left below zero rather than at a real row index.
    EXPECT_LT(doc.Panels.BookmarkFirstRow, 0);

    // The first undo restores the links but keeps the new name. The rename and the retargeting are
    // separate steps, with the link step last.
    doc.Undo(true);
    const std::vector<std::u16string> original {
        u"HYPERLINK \\l \"alpha\" \\o \"the tip\"",
        u"HYPERLINK \\l \"ALPHA\"",
        u"HYPERLINK \"http://example.org/\" \\l \"alpha\"",
    };
    EXPECT_EQ(LinkInstructions(), original);
    EXPECT_NE(doc.FindBookmark(u"omega"), nullptr);
    doc.Undo(true);
    EXPECT_NE(doc.FindBookmark(u"alpha"), nullptr);
}

TEST_F(BookmarkPanelCore, AnsweringNoLeavesTheLinksAndOffersToSelectTheBrokenOnes)
{
    TRecordedMessages::Answer() = mrNo;
    RenameBookmark(doc, Bookmark("alpha"), "omega");
    // Two messages: first the question about the links, then the offer to select links to
    // bookmarks that no longer exist.
    ASSERT_EQ(TRecordedMessages::Texts().size(), 2U);
    EXPECT_NE(TRecordedMessages::Texts()[0].find("the target of one or several hypertext links"),
              std::string::npos);
    EXPECT_NE(TRecordedMessages::Texts()[1].find("referring to bookmarks that no longer exist"),
              std::string::npos);
    // The link still names ALPHA, so no link was rewritten after the No.
    EXPECT_EQ(LinkInstructions()[1], u"HYPERLINK \\l \"ALPHA\"");
}

TEST_F(BookmarkPanelCore, DeletingSeveralBookmarksIsUndoneAtOnce)
{
    // Inserting a bookmark named first adds a fourth bookmark as an undo step of its own.
    doc.Perform(TInsertBookmarkRequest { .Name = u"first" });
    // All three fixture bookmarks are deleted, and first is passed as the bookmark to remember
    // afterwards.
    DeleteBookmarks(doc, { Bookmark("alpha").Id, Bookmark("beta").Id, Bookmark("gamma").Id },
                    Bookmark("first").Id);
    doc.UpdateFieldList();
    ASSERT_EQ(doc.BookmarkNames.size(), 1U);
    EXPECT_EQ(doc.Panels.CurrentBookmark, Bookmark("first").Id);
    doc.Undo(true);
    doc.UpdateFieldList();
    EXPECT_EQ(doc.BookmarkNames.size(), 4U);
    // The bookmark made before is a step of its own.
    doc.Undo(true);
    doc.UpdateFieldList();
    EXPECT_EQ(doc.BookmarkNames.size(), 3U);
}

TEST_F(BookmarkPanelCore, LinkingTheSelectionReplacesItsLinksInOneStep)
{
    // "one two" of the second paragraph, with both links in it.
    doc.SetSelection(1, 7, 1, 14, 0);
    // The undo stack is empty here, so the final check proves that linking added exactly one step.
    ASSERT_FALSE(doc.CanUndo());
    LinkSelectionToBookmark(doc, "gamma");
    const std::vector<std::u16string> links = LinkInstructions();
    // The two links inside the selection become one link to gamma, listed first. The link with an
    // address outside the selection remains, making two links in all.
    EXPECT_EQ(links.front(), u"HYPERLINK \\l \"gamma\"");
    EXPECT_EQ(links.size(), 2U);
    doc.Undo(true);
    EXPECT_EQ(LinkInstructions().size(), 3U);
    EXPECT_FALSE(doc.CanUndo());
}

} // namespace
