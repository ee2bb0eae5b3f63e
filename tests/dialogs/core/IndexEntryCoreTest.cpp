/*
 * Tests for the index-entry dialog's rules: CheckIndexEntry returns a verdict (Accept, Refuse or
 * Ask) with a message and the control to focus, given the dialog state, the action and a bookmark
 * lookup. Instruction text is built from a state and read back into one, and the tests check that
 * this round trip holds. The checks run in a fixed order, which the MarkAll test pins down.
 */
#include "dialogs/IndexEntryCore.h"

#include "foundation/CodePages.h"

#include <gtest/gtest.h>

namespace {

using TVerdictKind = TIndexEntryVerdict::TKind;

TIndexEntryState EntryState(std::u16string text)
{
    TIndexEntryState state;
    state.EntryText = std::move(text);
    // Every state starts from DefaultCrossReference, so the cross-reference check never sees an
    // empty text unless a test clears it.
    state.CrossReference = DefaultCrossReference;
    return state;
}

// The document of these tests has one bookmark, "Chapter1" (any case).
bool HasChapterBookmark(const std::u16string& name)
{
    // The lookup matches these two spellings exactly. The accepted " chapter1 " below therefore
    // shows that the core trims the name before asking.
    return name == u"Chapter1" || name == u"chapter1";
}

TIndexEntryVerdict CheckEntry(const TIndexEntryState& state,
                         TIndexEntryAction action = TIndexEntryAction::Mark)
{
    // Mark is the default action. The lookup stands in for the active document.
    return CheckIndexEntry(state, action, HasChapterBookmark);
}

TEST(IndexEntryCoreTest, EntryTextNeedsTextAndNoEmptySubentry)
{
    const struct
    {
        std::u16string Text;
        std::string Refusal; // empty: accepted
    } cases[] {
        { u"mammals:bears", "" },
        { u"mammals:bears:brown bear", "" },
        { u" mammals : bears ", "" },
        // Spaces do not make a subentry: these are "mammals::bears", ":bears", "mammals:".
        { u"mammals : : bears", "Invalid entry text." },
        { u" :bears", "Invalid entry text." },
        { u"mammals: ", "Invalid entry text." },
        { u"::", "Invalid entry text." },
        { u"", "The entry is empty." },
        { u"   ", "The entry is empty." },
    };
    // Entry text splits into subentries at ':', and each part must be non-empty after trimming.
    // Text that is only spaces gets the empty-entry message instead.
    for (const auto& c : cases) {
        const TIndexEntryVerdict verdict = CheckEntry(EntryState(c.Text));
        if (c.Refusal.empty()) {
            EXPECT_EQ(verdict.Kind, TVerdictKind::Accept) << WideToUtf8(c.Text);
            continue;
        }
        EXPECT_EQ(verdict.Kind, TVerdictKind::Refuse) << WideToUtf8(c.Text);
        EXPECT_EQ(verdict.Message, c.Refusal) << WideToUtf8(c.Text);
        // Every refusal of the text focuses the entry text control.
        EXPECT_EQ(verdict.Control, TIndexEntryControl::EntryText);
    }
}

TEST(IndexEntryCoreTest, MarkAllOnlyForTheCurrentPageAndBeforeEveryOtherCheck)
{
    TIndexEntryState state = EntryState(u"");
    EXPECT_EQ(CheckEntry(state, TIndexEntryAction::MarkAll).Message, "The entry is empty.");
    // With the entry still empty, MarkAll under either of these reference types fails on the
    // reference type first. This shows that check runs before the entry checks.
    for (const TIndexEntryReference reference :
         { TIndexEntryReference::CrossReference, TIndexEntryReference::PageRange }) {
        state.Reference = reference;
        const TIndexEntryVerdict verdict = CheckEntry(state, TIndexEntryAction::MarkAll);
        EXPECT_EQ(verdict.Kind, TVerdictKind::Refuse);
        EXPECT_EQ(verdict.Message, "This command is available only when the reference type is "
                                   "\"Current page\".");
        EXPECT_EQ(verdict.Control, TIndexEntryControl::ReferenceType);
        // Mark goes on to the checks of the entry.
        EXPECT_EQ(CheckEntry(state).Message, "The entry is empty.");
    }
    // EntryState leaves the reference at its default, for which MarkAll is accepted.
    state = EntryState(u"bears");
    EXPECT_EQ(CheckEntry(state, TIndexEntryAction::MarkAll).Kind, TVerdictKind::Accept);
}

TEST(IndexEntryCoreTest, CrossReferenceIsWrittenAndChosenAgainOnLoading)
{
    TIndexEntryState state = EntryState(u"bears");
    state.Reference = TIndexEntryReference::CrossReference;
    state.CrossReference = u"See mammals";
    // A bookmark is written only under PageRange, so here only \t with the cross-reference and \i
    // for italic follow the quoted entry.
    state.Bookmark = u"Chapter1"; // not chosen: not written
    state.Italic = true;
    ASSERT_EQ(CheckEntry(state).Kind, TVerdictKind::Accept);
    const std::u16string instruction = BuildIndexEntryInstruction(state);
    EXPECT_EQ(instruction, u"XE \"bears\" \\t \"See mammals\" \\i");

    // Loading \t selects CrossReference again.
    const TIndexEntryState loaded = IndexEntryStateFromInstruction(instruction);
    EXPECT_EQ(loaded.Reference, TIndexEntryReference::CrossReference);
    EXPECT_EQ(loaded.CrossReference, u"See mammals");
    EXPECT_EQ(loaded.EntryText, u"bears");
    EXPECT_TRUE(loaded.Italic);
    EXPECT_FALSE(loaded.Bold);

    state.CrossReference.clear();
    const TIndexEntryVerdict empty = CheckEntry(state);
    // The empty cross-reference is refused with focus on its own control.
    EXPECT_EQ(empty.Message, "The cross-reference is empty.");
    EXPECT_EQ(empty.Control, TIndexEntryControl::CrossReference);
}

TEST(IndexEntryCoreTest, LoadingChoosesPageRangeWithABookmarkElseTheCurrentPage)
{
    const TIndexEntryState range =
        IndexEntryStateFromInstruction(u"XE \"mammals:bears\" \\r \"Chapter1\" \\b");
    EXPECT_EQ(range.Reference, TIndexEntryReference::PageRange);
    EXPECT_EQ(range.Bookmark, u"Chapter1");
    // The instruction holds no cross-reference, so the loaded state keeps the starting text.
    EXPECT_EQ(range.CrossReference, u"See ");
    EXPECT_TRUE(range.Bold);
    // \r with a bookmark reads back as PageRange and \b as bold, and the same instruction is
    // rebuilt.
    EXPECT_EQ(BuildIndexEntryInstruction(range), u"XE \"mammals:bears\" \\r \"Chapter1\" \\b");

    const TIndexEntryState plain = IndexEntryStateFromInstruction(u"XE \"bears\"");
    EXPECT_EQ(plain.Reference, TIndexEntryReference::CurrentPage);
    EXPECT_EQ(plain.CrossReference, u"See ");
    EXPECT_TRUE(plain.Bookmark.empty());
    EXPECT_EQ(BuildIndexEntryInstruction(plain), u"XE \"bears\"");
}

TEST(IndexEntryCoreTest, PageRangeNeedsABookmarkNameAndAsksAboutAnUnknownOne)
{
    TIndexEntryState state = EntryState(u"bears");
    state.Reference = TIndexEntryReference::PageRange;
    state.Bookmark = u"  ";
    const TIndexEntryVerdict noName = CheckEntry(state);
    EXPECT_EQ(noName.Kind, TVerdictKind::Refuse);
    // A name made only of spaces counts as no name.
    EXPECT_EQ(noName.Message, "No bookmark name.");
    EXPECT_EQ(noName.Control, TIndexEntryControl::Bookmark);

    state.Bookmark = u" chapter1 ";
    EXPECT_EQ(CheckEntry(state).Kind, TVerdictKind::Accept);

    state.Bookmark = u" Appendix ";
    const TIndexEntryVerdict unknown = CheckEntry(state);
    EXPECT_EQ(unknown.Kind, TVerdictKind::Ask);
    // An unknown bookmark asks instead of refusing, and the message quotes the trimmed name.
    EXPECT_EQ(unknown.Message,
              "There is no bookmark with name \"Appendix\" in the active document. Are you sure "
              "that you want the index entry to refer to this bookmark name?");
    // Writing uses the trimmed name. A null lookup knows no bookmark, so the same state also gets
    // Ask.
    EXPECT_EQ(unknown.Control, TIndexEntryControl::Bookmark);
    // Answered Yes, the name is written as it was checked.
    EXPECT_EQ(BuildIndexEntryInstruction(state), u"XE \"bears\" \\r \"Appendix\"");
    // Without a document nothing is known.
    EXPECT_EQ(CheckIndexEntry(state, TIndexEntryAction::Mark, nullptr).Kind, TVerdictKind::Ask);
}

TEST(IndexEntryCoreTest, QuotesAndBackslashesAreEscapedAndReadBack)
{
    TIndexEntryState state = EntryState(u"the \"big\" one");
    state.Reference = TIndexEntryReference::CrossReference;
    state.CrossReference = u"See C:\\bears";
    const std::u16string instruction = BuildIndexEntryInstruction(state);
    // Quotes inside a value are escaped with a backslash and backslashes are doubled. Loading
    // undoes both.
    EXPECT_EQ(instruction, u"XE \"the \\\"big\\\" one\" \\t \"See C:\\\\bears\"");
    const TIndexEntryState loaded = IndexEntryStateFromInstruction(instruction);
    EXPECT_EQ(loaded.EntryText, state.EntryText);
    EXPECT_EQ(loaded.CrossReference, state.CrossReference);
}

} // namespace
