/*
 * Checks the selection page's core logic on an editing fixture. BuildSelectionRows turns either
 * the locked fragments or the selected ranges into row texts, a source and locked ids, and
 * SelectionPageCaption names that source with a count. TSelectionPageModel keeps the last rows, so
 * Refresh reports only changes a user would see. Other tests cover going to a row, mapping rows
 * back to locked fields, cutting row text at a hundred positions and fitting it to a pixel width
 * with an ellipsis. A fragment is locked by selecting its range, toggling the lock and then
 * updating the field list, in that order.
 */
#include "panels/SelectionPage.h"

#include "editing/EditingTestSupport.h"
#include "support/DocumentSelection.h"
#include "foundation/CodePages.h"
#include "io/DocumentIoSupport.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Adds two helpers to the editing fixture: locking one range, and reading the page's rows back as
// UTF-8 so that expectations can be plain strings.
class SelectionPageTest : public EditingTest
{
protected:
    // Selects the given range on its own before toggling, so the lock acts on that range. The
    // field list is refreshed afterwards so that doc.LockedFields, which the tests index directly,
    // holds the new fragment.
    void LockRange(const TTextRange& range)
    {
        SelectRanges(doc, { range });
        doc.Perform(TToggleSelectionLockRequest {});
        doc.UpdateFieldList();
    }

    std::vector<std::string> RowTexts()
    {
        // Builds the rows again on each call, so the texts show the document as it is now and not
        // any model's stored rows.
        std::vector<std::string> texts;
        for (const std::u16string& text : BuildSelectionRows(doc).Texts)
            texts.push_back(WideToUtf8(text));
        return texts;
    }
};

TEST_F(SelectionPageTest, OneRowPerSelectedRangeWithItsText)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    // Two ranges lie in the first paragraph and one in the second; each becomes its own row in
    // selection order, with the exact text under it (offsets 0..5 give "alpha", 11..16 give
    // "gamma").
    SelectRanges(doc, { Range(0, 0, 0, 5), Range(0, 11, 0, 16), Range(1, 6, 1, 13) });
    const TSelectionRows rows = BuildSelectionRows(doc);
    EXPECT_EQ(rows.Source, TSelectionSource::Selection);
    EXPECT_EQ(RowTexts(), (std::vector<std::string> { "alpha", "gamma", "epsilon" }));
    EXPECT_EQ(SelectionPageCaption(rows), "Selected fragments (3):");
    // With the selection as the source, no locked ids are listed.
    EXPECT_TRUE(rows.LockedIds.empty());
}

TEST_F(SelectionPageTest, ARowShowsItsFirstParagraphAndAtMostAHundredPositions)
{
    const std::string longText(150, 'x');
    Paragraphs({ "first part", "second part", longText, "end" });
    // Each case selects one range on its own and expects a single row. A range that crosses
    // paragraphs stops at the end of its first paragraph. Offset 10 of "first part" is its
    // paragraph mark, so that row is empty. The 150-character paragraph is cut at 100 positions,
    // while a 99-position range is kept whole.
    const struct
    {
        TTextRange Range;
        std::string Text;
    } cases[] {
        { Range(0, 6, 1, 6), "part" },                  // to the end of its first paragraph
        { Range(0, 10, 1, 6), "" },                     // starts at the paragraph mark
        { Range(2, 10, 3, 2), std::string(100, 'x') },  // 100 positions from its start
        { Range(2, 0, 2, 99), std::string(99, 'x') },   // shorter ranges whole
    };
    for (const auto& c : cases) {
        SelectRanges(doc, { c.Range });
        // Streaming the expected text names the case that failed.
        EXPECT_EQ(RowTexts(), std::vector<std::string> { c.Text }) << c.Text;
    }
}

TEST_F(SelectionPageTest, LockedFragmentsTakeThePlaceOfTheSelection)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    LockRange(Range(0, 6, 0, 10));
    LockRange(Range(1, 0, 1, 5));
    ASSERT_EQ(doc.LockedFields.size(), 2u);
    // This selection does not show: while locked fragments exist, the rows list "beta" (0, 6..10)
    // and "delta" (1, 0..5) instead.
    SelectRanges(doc, { Range(0, 0, 0, 5) });

    const TSelectionRows rows = BuildSelectionRows(doc);
    EXPECT_EQ(rows.Source, TSelectionSource::Locked);
    EXPECT_EQ(RowTexts(), (std::vector<std::string> { "beta", "delta" }));
    EXPECT_EQ(SelectionPageCaption(rows), "Locked fragments (2):");
    // One field id per row, in row order; LockedFragmentsOfRows maps the chosen rows back through
    // these ids.
    EXPECT_EQ(rows.LockedIds,
              (std::vector<int32_t> { doc.LockedFields[0]->Id, doc.LockedFields[1]->Id }));

    // Chosen rows give their fragments in document order; a row out of range gives none.
    const std::vector<TField*> chosen = LockedFragmentsOfRows(doc, rows, { 1, 7, 0 });
    // Rows {1, 7, 0}: row 7 does not exist and is dropped, and rows 1 and 0 come back in document
    // order as LockedFields[0], LockedFields[1].
    EXPECT_EQ(chosen, (std::vector<TField*> { doc.LockedFields[0], doc.LockedFields[1] }));
    const TSelectionRows selected { .Source = TSelectionSource::Selection,
                                    .Texts = { u"a" },
                                    .LockedIds = {} };
    // Rows whose source is the selection give no locked fragments, even for a row index that
    // exists.
    EXPECT_TRUE(LockedFragmentsOfRows(doc, selected, { 0 }).empty());
    // A fragment unlocked since is no longer chosen.
    std::vector<TField*> unlock { doc.LockedFields[0] };
    // The rows object keeps the id of the unlocked fragment, but that id no longer finds a locked
    // field, so rows 0 and 1 give one fragment between them.
    doc.Perform(TToggleSelectionLockRequest { .Unlock = &unlock });
    EXPECT_EQ(LockedFragmentsOfRows(doc, rows, { 0, 1 }).size(), 1u);
}

TEST_F(SelectionPageTest, ACaretAloneListsNothing)
{
    Paragraphs({ "alpha" });
    PlaceCaret(0, 2);
    const TSelectionRows rows = BuildSelectionRows(doc);
    // A caret with no extent is not a selection, so the caption is the placeholder and not a count
    // of zero.
    EXPECT_EQ(rows.Source, TSelectionSource::None);
    EXPECT_TRUE(rows.Texts.empty());
    EXPECT_EQ(SelectionPageCaption(rows), "<No selected fragments>");
}

TEST_F(SelectionPageTest, RefreshReportsChangesOnlyAndWaitsForAPreview)
{
    Paragraphs({ "alpha beta gamma" });
    SelectRanges(doc, { Range(0, 0, 0, 5) });
    TSelectionPageModel model;
    // The first Refresh differs from the model's empty rows; a second call with nothing changed
    // reports false.
    EXPECT_TRUE(model.Refresh(doc));
    EXPECT_TRUE(model.ReadFrom(doc));
    EXPECT_FALSE(model.Refresh(doc));

    // Another range with the same text is no change to show.
    Replace(At(0, 11), At(0, 16), "alpha");
    SelectRanges(doc, { Range(0, 11, 0, 16) });
    EXPECT_FALSE(model.Refresh(doc));
    // The text under the range changed.
    Replace(At(0, 11), At(0, 16), "omega");
    SelectRanges(doc, { Range(0, 11, 0, 16) });
    EXPECT_TRUE(model.Refresh(doc));
    EXPECT_EQ(WideToUtf8(model.Rows().Texts[0]), "omega");

    // While a preview shows another range, the rows stay those of the user's selection.
    doc.PreviewSelection(Range(0, 6, 0, 10), TDoc::TNeedsSymbols::No);
    doc.ShowPreviewedSelection();
    EXPECT_FALSE(model.Refresh(doc));
    EXPECT_EQ(WideToUtf8(model.Rows().Texts[0]), "omega");
    TTextRange previewed;
    ASSERT_TRUE(SelectionRowPreviewRange(doc, 0, previewed));
    EXPECT_EQ(previewed.Start.Offset, 11) << "the range of the user's selection";
    EXPECT_FALSE(SelectionRowPreviewRange(doc, 1, previewed));
    doc.RestorePreviewedSelection();

    PlaceCaret(0, 0);
    // Once the preview is restored, collapsing to a caret turns the source to None, and that
    // counts as a change.
    EXPECT_TRUE(model.Refresh(doc));
    EXPECT_EQ(model.Rows().Source, TSelectionSource::None);
}

TEST_F(SelectionPageTest, GoingToARowPlacesTheCaretAtItsStart)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    SelectRanges(doc, { Range(0, 0, 0, 5), Range(1, 6, 1, 13) });
    // Row 1 is the range (1, 6..13): the caret goes to its start, and both selected ranges stay.
    GoToSelectionRow(doc, 1);
    EXPECT_EQ(doc.Caret.Paragraph, 1);
    EXPECT_EQ(doc.Caret.Offset, 6);
    EXPECT_EQ(doc.Selection->Count(), 2) << "the selection stays";

    // A preview running gives the user's selection back first.
    doc.PreviewSelection(Range(0, 6, 0, 10), TDoc::TNeedsSymbols::No);
    doc.ShowPreviewedSelection();
    // GoToSelectionRow first ends the preview, so the state is 0 again, then uses row 0 of the
    // restored selection, which starts at (0, 0).
    GoToSelectionRow(doc, 0);
    EXPECT_EQ(doc.SelectionPreviewState, 0);
    EXPECT_EQ(doc.Caret.Paragraph, 0);
    EXPECT_EQ(doc.Caret.Offset, 0);
    EXPECT_EQ(doc.Selection->Count(), 2);

    // A locked fragment: the selection goes.
    LockRange(Range(1, 0, 1, 5));
    SelectRanges(doc, { Range(0, 0, 0, 5) });
    // With a fragment locked, the rows are the locked ones, so row 0 is (1, 0..5); going there
    // drops the selection and leaves the caret at (1, 0).
    GoToSelectionRow(doc, 0);
    EXPECT_EQ(doc.Caret.Paragraph, 1);
    EXPECT_EQ(doc.Caret.Offset, 0);
    EXPECT_FALSE(doc.HasSelection());
    // No such row: nothing moves.
    GoToSelectionRow(doc, 5);
    EXPECT_EQ(doc.Caret.Paragraph, 1);
}

TEST(SelectionPageTextTest, TheCutNeverSplitsASurrogatePairAndNamesItems)
{
    // A character beyond U+FFFF takes two positions; at 99 and 100 the cut falls between.
    TDoc doc;
    const std::string face = "\\u55357?\\u56832?";
    // Three paragraphs: 99 'a', a two-position character, then 'b'; 98 'a', the same character,
    // then 'b'; and "a", a tab, "b".
    ASSERT_TRUE(OpenFromMemory(doc, "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}" +
                                        std::string(99, 'a') + face + "b\\par " +
                                        std::string(98, 'a') + face + "b\\par a\\tab b}"));
    // Paragraph 0: the cut at 100 positions would fall inside the pair at 99..100, so the text
    // stops before it, at the 99 'a'.
    const std::u16string cutBefore =
        SelectionRowText(doc, TTextRange { { 0, 0 }, { 1, 0 } });
    EXPECT_EQ(cutBefore, std::u16string(99, u'a'));
    // Paragraph 1: the pair takes 98..99, so 100 positions end just after it, and the row keeps
    // the whole character but drops the 'b'.
    const std::u16string whole = SelectionRowText(doc, TTextRange { { 1, 0 }, { 1, 101 } });
    EXPECT_EQ(whole, std::u16string(98, u'a') + u"\U0001F600");
    // A tab is shown by its name and not as a raw control character.
    const std::u16string named = SelectionRowText(doc, TTextRange { { 2, 0 }, { 2, 3 } });
    EXPECT_EQ(named, u"a<tab character>b");
}

// Ten pixels a unit.
int32_t TenPixelsAUnit(std::u16string_view text)
{
    // Each UTF-16 unit counts 10, so a surrogate pair counts 20 and the ellipsis counts 30.
    return static_cast<int32_t>(text.size()) * 10;
}

TEST(SelectionPageTextTest, LongTextsEndInAnEllipsisAtTheirLastWholeCharacter)
{
    // Room is in this measure's pixels. "hello w..." is 10 units, exactly 100. At 90 the cut
    // leaves "hello " with a trailing blank, which is dropped. When no character fits, the
    // ellipsis alone is shown, even with negative room. At 60, 30 pixels are left for three units,
    // which would split the pair, so "ab" is kept. At 70 the four units take the whole pair.
    // Blanks alone strip to nothing.
    const struct
    {
        std::u16string Text;
        int32_t Room;
        std::u16string Shown;
    } cases[] {
        { u"  hello world  ", 110, u"hello world" }, // fits once stripped
        { u"hello world", 100, u"hello w..." },
        { u"hello world", 90, u"hello..." },       // the blank before the cut goes
        { u"hello world", 20, u"..." },            // no room for any character
        { u"hello world", -5, u"..." },
        { u"ab\U0001F600cdef", 60, u"ab..." }, // not half of the pair
        { u"ab\U0001F600cdef", 70, u"ab\U0001F600..." },
        { u"   ", 0, u"" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitSelectionRowText(c.Text, c.Room, TenPixelsAUnit), c.Shown)
            << WideToUtf8(c.Text) << " in " << c.Room;
    }
}

} // namespace
