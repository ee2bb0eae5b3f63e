/*
 * Tests the index-entry panel logic on documents built from RTF: how an XE field's instruction
 * becomes display text, which entry the caret picks, and how refresh, entry edits, deletion and
 * navigation behave. The fixture opens an RTF body and chooses whether entries are listed by text
 * or by position. It then drives TIndexPageModel::Refresh against a TListView. After each refresh
 * that reports a change, it copies the plan's highlight and first row back into the view, so the
 * next Refresh compares against what is shown. Entries are looked up by their exact instruction
 * text.
 */
#include "panels/IndexPanelCore.h"

#include "SearchTestSupport.h"
#include "editing/Operation.h"
#include "foundation/CodePages.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/UndoNames.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class IndexPanelCore : public testing::Test
{
protected:
    // Clearing dfIndexEntriesValid before UpdateIndexEntryList makes the list rebuild under the
    // new order. This matters when one test reopens the same body with a different order.
    void Open(std::string_view body, bool byText)
    {
        OpenRtfBody(doc, body);
        doc.IndexEntriesByText = byText;
        doc.SetFlag(dfIndexEntriesValid, false);
        doc.UpdateIndexEntryList();
    }

    // The entry text of each listed entry, in list order.
    std::vector<std::string> Entries()
    {
        doc.UpdateIndexEntryList();
        std::vector<std::string> texts;
        for (const TField* entry : doc.IndexEntries)
            texts.push_back(WideToUtf8(entry->Instruction));
        return texts;
    }

    // Returns the listed entry whose instruction equals the text exactly. On a miss it records a
    // non-fatal failure and returns the first entry so the test can go on, which needs a non-empty
    // list.
    TField& Entry(const char16_t* instruction)
    {
        doc.UpdateIndexEntryList();
        for (TField* entry : doc.IndexEntries)
            if (entry->Instruction == instruction)
                return *entry;
        ADD_FAILURE() << "no entry " << WideToUtf8(instruction);
        return *doc.IndexEntries.front();
    }

    // Adopts the plan's highlight and first visible row only when something changed, as the panel
    // would; a None plan leaves the view as it was.
    TListRefreshPlan Refresh()
    {
        const TListRefreshPlan plan = model.Refresh(doc, view);
        if (plan.Change != TListChange::None) {
            view.HighlightRow = plan.HighlightRow;
            view.FirstVisibleRow = plan.FirstVisibleRow;
        }
        return plan;
    }

    TDoc doc { TDocVisibility::WithWindow };
    TIndexPageModel model;
    // No row is highlighted at the start, the top row is first, and ten rows fit.
    TListView view { .HighlightRow = -1, .FirstVisibleRow = 0, .VisibleRows = 10 };
};

// Each case maps an instruction to its display text. The entry text comes first, then a
// parenthesised second line with the cross-reference or page-range bookmark followed by bold and
// italic. IndexEntryRowText folds the newline into a space for a one-line row.
TEST(IndexEntryText, ShowsTheReferenceAndPageNumberFormatOnASecondLine)
{
    struct TCase
    {
        const char16_t* Instruction;
        const char16_t* Display;
    };
    const TCase cases[] = {
        { u"XE \"cats\"", u"cats" },
        { u"XE \"cats\" \\t \"See dogs\" \\b", u"cats\n(cross-reference: \"See dogs\", bold)" },
        { u"XE \"cats\" \\r \"span\" \\i", u"cats\n(page range - bookmark \"span\", italic)" },
        { u"XE \"cats\" \\b \\i", u"cats\n(bold & italic)" },
        // A cross-reference stands in place of a page range.
        { u"XE \"cats\" \\r \"span\" \\t \"See dogs\"", u"cats\n(cross-reference: \"See dogs\")" },
        { u"XE \"animals:cats\" \\r \"span\"", u"animals:cats\n(page range - bookmark \"span\")" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(IndexEntryDisplayText(c.Instruction), c.Display) << WideToUtf8(c.Instruction);
    EXPECT_EQ(IndexEntryRowText(u"cats\n(bold)"), u"cats (bold)");
}

TEST_F(IndexPanelCore, AnEntryWithCrossReferenceAndBoldShowsTwoLines)
{
    // The nested \bxe and \txe groups end up in one field whose instruction carries both switches,
    // so the single row shows both.
    Open("Start {\\xe\\bxe{\\txe See dogs}cats} text\\par", false);
    Refresh();
    ASSERT_EQ(model.RowCount(), 1);
    EXPECT_EQ(model.Rows()[0].DisplayText, u"cats\n(cross-reference: \"See dogs\", bold)");
}

TEST_F(IndexPanelCore, EntryAtTheCaretTakesTheListOrderAmongEntriesAtOnePlace)
{
    // "b" and "a" stand at offset 6, "c" at 10; the caret at 0 is before all of them, at 9
    // after "one".
    constexpr const char* Body = "Start {\\xe b}{\\xe a}one {\\xe c}two\\par";
    struct TCase
    {
        bool ByText;
        int32_t Caret;
        const char16_t* Expected;
    };
    // By position the list order is b, a, c; by text it is a, b, c. At caret 0 nothing precedes,
    // so the earliest following entry in list order wins: b by position, a by text. At 9 both b
    // and a precede, and the latest in list order wins. At 13, c at 10 is the last at or before
    // the caret.
    const TCase cases[] = {
        // None at or before the caret: the first after it, earliest in the list.
        { false, 0, u"XE \"b\"" },
        { true, 0, u"XE \"a\"" },
        // The last at or before it, latest in the list.
        { false, 9, u"XE \"a\"" },
        { true, 9, u"XE \"b\"" },
        { false, 13, u"XE \"c\"" },
    };
    for (const TCase& c : cases) {
        Open(Body, c.ByText);
        // The selection is dropped so only the caret position decides.
        doc.SetCursorPos(0, c.Caret, 0, TDoc::scRemoveSelection);
        const TField* atCaret = IndexEntryAtCaret(doc);
        ASSERT_NE(atCaret, nullptr);
        EXPECT_EQ(WideToUtf8(atCaret->Instruction), WideToUtf8(c.Expected))
            << c.ByText << " " << c.Caret;
    }
}

TEST_F(IndexPanelCore, RefreshFindsAnUnchangedListAndAnEditedEntry)
{
    Open("{\\xe apple}one {\\xe pear}two\\par", false);
    // The first refresh fills an empty model, so it reports Items; the second finds the same list
    // and reports None.
    EXPECT_EQ(Refresh().Change, TListChange::Items);
    EXPECT_EQ(Refresh().Change, TListChange::None);

    // Changing the instruction makes the edited field the current entry and sets IndexFirstRow
    // below zero. The next refresh highlights its row, 1, and shows the new bold line.
    ChangeIndexEntry(doc, Entry(u"XE \"pear\""), u"XE \"pear\" \\b");
    EXPECT_EQ(doc.Panels.CurrentIndexEntry, Entry(u"XE \"pear\" \\b").Id);
    EXPECT_LT(doc.Panels.IndexFirstRow, 0);
    const TListRefreshPlan plan = Refresh();
    EXPECT_EQ(plan.Change, TListChange::Items);
    EXPECT_EQ(plan.HighlightRow, 1);
    EXPECT_EQ(model.Rows()[1].DisplayText, u"pear\n(bold)");
    EXPECT_EQ(Refresh().Change, TListChange::None);

    // Undo restores the old instruction text; the model sees the changed display text and
    // rebuilds.
    doc.Undo(true);
    EXPECT_EQ(Entries(), (std::vector<std::string> { "XE \"apple\"", "XE \"pear\"" }));
    EXPECT_EQ(Refresh().Change, TListChange::Items);
    EXPECT_EQ(model.Rows()[1].DisplayText, u"pear");
}

TEST_F(IndexPanelCore, DeletingEntriesIsOneStepThatKeepsTheGivenEntry)
{
    Open("{\\xe apple}one {\\xe pear}two {\\xe plum}three\\par", false);
    const int32_t plum = Entry(u"XE \"plum\"").Id;
    // Both removals happen in one call and are recorded as one step named unRemoveFields, so a
    // single Undo brings all three back. plum, passed as the entry to keep, becomes the current
    // one.
    DeleteIndexEntries(doc, { Entry(u"XE \"apple\"").Id, Entry(u"XE \"pear\"").Id }, plum);
    EXPECT_EQ(Entries(), std::vector<std::string> { "XE \"plum\"" });
    EXPECT_EQ(doc.Panels.CurrentIndexEntry, plum);
    ASSERT_NE(doc.LastStep(), nullptr);
    EXPECT_EQ(doc.LastStep()->UndoName, unRemoveFields);
    doc.Undo(true);
    EXPECT_EQ(Entries().size(), 3U);
}

TEST_F(IndexPanelCore, GoingToAnEntryPutsTheCaretAtItWithoutSelection)
{
    Open("{\\xe apple}one {\\xe pear}two\\par", false);
    // Selects the first three characters so the test can show that going to an entry drops the
    // selection.
    doc.SetSelection(0, 0, 0, 3, 0);
    TField& pear = Entry(u"XE \"pear\"");
    GoToIndexEntry(doc, pear);
    EXPECT_FALSE(doc.HasSelection());
    EXPECT_EQ(ComparePositions(doc.Caret, doc.GetFieldRange(&pear).Start), 0);
    EXPECT_EQ(doc.Panels.CurrentIndexEntry, pear.Id);
}

} // namespace
