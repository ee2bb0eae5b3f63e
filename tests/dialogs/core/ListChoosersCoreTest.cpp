#include "dialogs/ListChoosersCore.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::u16string>;
using Names = std::vector<std::string>;

Names NumberedNames(int32_t count)
{
    Names names;
    for (int32_t i = 0; i < count; ++i)
        names.push_back("item" + std::to_string(100 + i));
    return names;
}

} // namespace

TEST(StringListFileTest, LoadingKeepsDistinctAcceptedLinesSorted)
{
    // Blank lines, an exact repeat, a rejected line and every kind of line end; the
    // same word in another case is a different entry.
    const std::string file = "\xEF\xBB\xBFpear\r\n\r\napple\nreject me\rpear\n\nApple\r\nzebra";
    const TStringListValidator noRejects = [](const std::u16string& text) {
        return text.find(u"reject") == std::u16string::npos;
    };
    EXPECT_EQ(StringListFromFile(file, noRejects),
              (Texts { u"Apple", u"apple", u"pear", u"zebra" }));
    // Without a validator every non-empty line counts.
    EXPECT_EQ(StringListFromFile(file, {}).size(), 5u);
    EXPECT_TRUE(StringListFromFile("", {}).empty());
    EXPECT_TRUE(StringListFromFile("\r\n\n\r", {}).empty());
    // What was saved loads back alike, non-ASCII included.
    const Texts saved { u"Äpfel", u"straße", u"zebra" };
    EXPECT_EQ(StringListFromFile(StringListFileText(saved), {}), saved);
}

TEST(StringListFileTest, SaveNamesDropCharactersNoFileSystemTakes)
{
    EXPECT_EQ(StringListFileName("Roduz Idod - English"), "Roduz Idod - English.txt");
    EXPECT_EQ(StringListFileName("Dictionary \"a/b\": c*d?<e>|f\\g"), "Dictionary ab cdefg.txt");
    EXPECT_EQ(StringListFileName("tab\there"), "tabhere.txt");
    EXPECT_EQ(StringListFileName("??"), "List.txt");
    EXPECT_EQ(StringListFileName(".."), "List.txt");
}

TEST(StringListEditorRulesTest, ButtonsFollowTheTextAndTheList)
{
    const Texts items { u"alpha", u"beta" };
    const TStringListValidator longEnough = [](const std::u16string& t) { return t.size() > 1; };
    struct Case
    {
        const char16_t* Text;
        bool Add, Delete;
    };
    const Case cases[] = {
        { u"", false, false },       { u"gamma", true, false }, { u"beta", false, true },
        { u"Beta", true, false },    // exact match only
        { u"g", false, false },      // the validator refuses it
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const TStringListButtons b = FreeTextButtons(items, c.Text, longEnough);
        EXPECT_EQ(b.Add, c.Add) << "case " << i;
        EXPECT_EQ(b.Delete, c.Delete) << "case " << i;
        EXPECT_TRUE(b.DeleteAll);
    }
    EXPECT_FALSE(FreeTextButtons({}, u"x", {}).DeleteAll);

    EXPECT_TRUE(PredefinedButtons(items, u"gamma", false).Add);
    EXPECT_FALSE(PredefinedButtons(items, u"alpha", false).Add);
    EXPECT_FALSE(PredefinedButtons(items, std::nullopt, false).Add);
    EXPECT_TRUE(PredefinedButtons(items, std::nullopt, true).Delete);
}

TEST(StringListEditorRulesTest, SortingPrefixSearchAndDeletion)
{
    Texts items { u"beta", u"Alpha", u"alpha", u"beta", u"Gamma" };
    SortStringList(items);
    EXPECT_EQ(items, (Texts { u"Alpha", u"alpha", u"beta", u"Gamma" }));

    EXPECT_EQ(FirstItemStartingWith(items, u"g"), 3);
    EXPECT_EQ(FirstItemStartingWith(items, u"ALP"), 0);
    EXPECT_EQ(FirstItemStartingWith(items, u"delta"), -1);
    EXPECT_EQ(FirstItemStartingWith(items, u""), -1);

    EXPECT_EQ(IndexAfterDelete(1, 3), 1);
    EXPECT_EQ(IndexAfterDelete(3, 3), 2); // the last was deleted: the new last
    EXPECT_EQ(IndexAfterDelete(0, 0), -1);
}

TEST(StringListEditorRulesTest, NumbersSurviveTheEditAndTheQuestionNamesTheText)
{
    const std::vector<TStringListEntry> before { { u"kept", 7 }, { u"gone", 3 } };
    const std::vector<TStringListEntry> after = EditedStringList(before, { u"kept", u"new" });
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].Number, 7);
    EXPECT_EQ(after[1].Text, u"new");
    EXPECT_EQ(after[1].Number, 0);

    EXPECT_EQ(UnaddedTextQuestion(u"word"),
              "Are you sure that you want close this dialog without adding \"word\" to the list?");
}

TEST(StringListPopupLayoutTest, ScrollButtonsAppearOnceTheListPassesThreeQuartersOfTheScreen)
{
    // Items 14 high plus 6 = 20; a screen 800 high allows 600: 29 items and the frame fit.
    const TPopupLayout fits = PopupLayout(29, 100, 14, 1000, 800);
    EXPECT_FALSE(fits.Scrolling);
    EXPECT_EQ(fits.VisibleRows, 29);
    EXPECT_EQ(fits.Height, 29 * 20 + 6);
    EXPECT_EQ(fits.List, (TListRect { 3, 3, 134, 580 }));
    EXPECT_EQ(fits.Width, 140);

    const TPopupLayout scrolls = PopupLayout(30, 100, 14, 1000, 800);
    EXPECT_TRUE(scrolls.Scrolling);
    // (600 - 6) / 20 = 29 rows, two of them buttons.
    EXPECT_EQ(scrolls.VisibleRows, 27);
    EXPECT_EQ(scrolls.Height, 29 * 20 + 6);
    EXPECT_EQ(scrolls.List, (TListRect { 3, 23, 134, 540 }));
    // The buttons tile both rows exactly across the list's width.
    EXPECT_EQ(scrolls.Buttons[pbFirst], (TListRect { 3, 3, 20, 20 }));
    EXPECT_EQ(scrolls.Buttons[pbPageUp], (TListRect { 23, 3, 20, 20 }));
    EXPECT_EQ(scrolls.Buttons[pbLineUp], (TListRect { 43, 3, 94, 20 }));
    EXPECT_EQ(scrolls.Buttons[pbLineDown], (TListRect { 3, 563, 94, 20 }));
    EXPECT_EQ(scrolls.Buttons[pbPageDown], (TListRect { 97, 563, 20, 20 }));
    EXPECT_EQ(scrolls.Buttons[pbLast], (TListRect { 117, 563, 20, 20 }));

    // A very wide text is cut to 2/3 of the screen.
    EXPECT_EQ(PopupLayout(3, 5000, 14, 900, 800).Width, 600 + 40);
}

TEST(StringListPopupLayoutTest, ASmallScreenOrLargeFontStillShowsOneRow)
{
    struct Case
    {
        int32_t TextHeight, ScreenHeight;
    };
    // 3/4 of the screen holds two rows, one row, less than a row.
    for (const Case c : { Case { 34, 130 }, Case { 60, 100 }, Case { 200, 100 } }) {
        const TPopupLayout layout = PopupLayout(50, 10, c.TextHeight, 1000, c.ScreenHeight);
        ASSERT_TRUE(layout.Scrolling);
        EXPECT_EQ(layout.VisibleRows, 1);
        EXPECT_EQ(layout.Height, 3 * layout.ItemHeight + 6);
        EXPECT_EQ(layout.List.Height, layout.ItemHeight);
        // A short text leaves no button narrower than a square one.
        for (const TListRect& button : layout.Buttons)
            EXPECT_GE(button.Width, layout.ItemHeight);
        EXPECT_EQ(layout.Buttons[pbLast].X + layout.Buttons[pbLast].Width,
                  layout.List.X + layout.List.Width);
        TPopupListState state(50, layout.VisibleRows);
        EXPECT_TRUE(state.Select(49));
        EXPECT_EQ(state.Top(), 49);
        // A page of one row still moves by one, by button and by key.
        EXPECT_TRUE(state.Scroll(pbPageUp));
        EXPECT_EQ(state.Top(), 48);
        EXPECT_EQ(state.KeyTarget(TPopupListState::TKey::PageUp), 48);
    }
}

TEST(StringListPopupLayoutTest, PositionStaysInsideTheWorkArea)
{
    const TListRect area { 0, 0, 1000, 800 };
    struct Case
    {
        TPoint At;
        TPoint Expected;
    };
    // A pop-up 200 x 500.
    const Case cases[] = {
        { { 100, 100 }, { 100, 100 } },
        { { 950, 100 }, { 800, 100 } }, // moved left
        { { 100, 700 }, { 100, 200 } }, // opens upward above the point
        { { 100, 400 }, { 100, 300 } }, // no room above either: up to the bottom edge
        { { -20, -5 }, { 0, 0 } },
    };
    for (const Case& c : cases) {
        const TPoint p = PopupPosition(c.At, 200, 500, area);
        EXPECT_EQ(p.X, c.Expected.X) << c.At.X << "," << c.At.Y;
        EXPECT_EQ(p.Y, c.Expected.Y) << c.At.X << "," << c.At.Y;
    }
    // Taller than the work area: its top stays visible.
    EXPECT_EQ(PopupPosition({ 0, 100 }, 10, 900, area).Y, 0);
}

TEST(StringListPopupStateTest, ScrollingSelectionAndKeys)
{
    TPopupListState state(10, 4);
    state.Restore({}, NumberedNames(10));
    EXPECT_EQ(state.Selected(), 0);
    EXPECT_FALSE(state.ButtonEnabled(pbLineUp));
    EXPECT_TRUE(state.ButtonEnabled(pbLineDown));

    struct Step
    {
        int32_t Button;
        int32_t Top;
    };
    for (const Step s : { Step { pbLineDown, 1 }, Step { pbPageDown, 4 }, Step { pbPageDown, 6 },
                          Step { pbLineDown, 6 }, Step { pbPageUp, 3 }, Step { pbLineUp, 2 },
                          Step { pbLast, 6 }, Step { pbFirst, 0 } }) {
        state.Scroll(s.Button);
        EXPECT_EQ(state.Top(), s.Top) << "button " << s.Button;
    }
    EXPECT_FALSE(state.Scroll(pbFirst));

    // Selecting below the shown rows scrolls it to the bottom row, above to the top.
    EXPECT_TRUE(state.Select(7));
    EXPECT_EQ(state.Top(), 4);
    EXPECT_FALSE(state.Select(7));
    EXPECT_TRUE(state.Select(2));
    EXPECT_EQ(state.Top(), 2);

    using K = TPopupListState::TKey;
    EXPECT_EQ(state.KeyTarget(K::PageDown), 5);
    EXPECT_EQ(state.KeyTarget(K::PageUp), 0);
    EXPECT_EQ(state.KeyTarget(K::Up), 1);
    EXPECT_EQ(state.KeyTarget(K::Down), 3);
    EXPECT_EQ(state.KeyTarget(K::End), 9);
    EXPECT_EQ(state.KeyTarget(K::Home), 0);
    state.Select(9);
    EXPECT_EQ(state.KeyTarget(K::Down), 9);
    EXPECT_EQ(state.KeyTarget(K::PageDown), 9);

    // Rows under the mouse, clamped into what is shown.
    EXPECT_EQ(state.RowAt(0, 20), 6);
    EXPECT_EQ(state.RowAt(45, 20), 8);
    EXPECT_EQ(state.RowAt(500, 20), 9);
    EXPECT_EQ(state.RowAt(-3, 20), 6);
}

TEST(StringListPopupStateTest, PositionComesBackOnlyWhenTheTextsStillMatch)
{
    const Names items = NumberedNames(20);
    TPopupListState first(20, 5);
    first.Restore({}, items);
    first.Select(12);
    first.Scroll(pbLineDown);
    const TPopupMemory memory = first.Remember(items);
    EXPECT_EQ(memory.Top, 9);
    EXPECT_EQ(memory.SelectedText, "item112");

    TPopupListState same(20, 5);
    same.Restore(memory, items);
    EXPECT_EQ(same.Top(), 9);
    EXPECT_EQ(same.Selected(), 12);

    // The selected item's text changed: the top comes back, the top item is selected.
    Names renamed = items;
    renamed[12] = "other";
    TPopupListState selectionGone(20, 5);
    selectionGone.Restore(memory, renamed);
    EXPECT_EQ(selectionGone.Top(), 9);
    EXPECT_EQ(selectionGone.Selected(), 9);

    // The top item's text changed: the list starts at the top, the selection scrolls in.
    Names shifted = items;
    shifted.insert(shifted.begin(), "first");
    TPopupListState topGone(21, 5);
    topGone.Restore(memory, shifted);
    EXPECT_EQ(topGone.Selected(), 0);
    EXPECT_EQ(topGone.Top(), 0);

    // Too few items left to show a page from the remembered top.
    const Names shorter(items.begin(), items.begin() + 13);
    TPopupListState cut(13, 5);
    cut.Restore(memory, shorter);
    EXPECT_EQ(cut.Selected(), 12);
    EXPECT_EQ(cut.Top(), 8);
}

TEST(StringListPopupStateTest, TypedPrefixSelectsBeepsAndClears)
{
    const Names items { "Alpha", "beta", "Bravo", "charlie" };
    TPrefixStep step = TypePrefixCharacter(items, 0, "", "b");
    EXPECT_EQ(step.Prefix, "b");
    EXPECT_EQ(step.Select, 1);
    EXPECT_FALSE(step.Beep);

    step = TypePrefixCharacter(items, 1, "b", "R");
    EXPECT_EQ(step.Prefix, "bR");
    EXPECT_EQ(step.Select, 2);

    // The selected item begins with it: only the caret moves.
    step = TypePrefixCharacter(items, 2, "bR", "a");
    EXPECT_EQ(step.Select, -1);
    EXPECT_EQ(step.Prefix, "bRa");

    step = TypePrefixCharacter(items, 2, "bRa", "x");
    EXPECT_TRUE(step.Beep);
    EXPECT_EQ(step.Prefix, "");
    EXPECT_EQ(step.Select, -1);

    EXPECT_EQ(PrefixForSelection(items, 3, "b"), "");
    EXPECT_EQ(PrefixForSelection(items, 0, "AL"), "AL");
}

TEST(LanguageChooserRulesTest, ChoicesAndWhenTheChoiceCounts)
{
    const std::vector<int32_t> known { 1031, 1033, 1036 };
    std::vector<TLanguageChoice> choices = LanguageChoices({ 1036, 1033 }, known, clOfferNone, 1033);
    ASSERT_EQ(choices.size(), 6u);
    EXPECT_EQ(choices[0].Id, 1036);
    EXPECT_TRUE(choices[1].SeparatorBelow);
    EXPECT_EQ(choices[2].Id, NoProofingLanguage);
    EXPECT_EQ(choices[3].Id, 1031);

    // An unlisted current language is added at the end; an unset one is not; nine recent
    // languages show only eight.
    choices = LanguageChoices({}, known, 0, 2057);
    EXPECT_EQ(choices.back().Id, 2057);
    EXPECT_EQ(LanguageChoices({}, known, 0, NoLanguageChosen).size(), 3u);
    EXPECT_EQ(LanguageChoices({ 1, 2, 3, 4, 5, 6, 7, 8, 9 }, {}, 0, 1).size(), 8u);
    EXPECT_TRUE(LanguageChoices({ 1, 2, 3, 4, 5, 6, 7, 8, 9 }, {}, 0, 1)[7].SeparatorBelow);

    EXPECT_FALSE(LanguageChoiceReported(true, 1033, 1033, 0));
    EXPECT_TRUE(LanguageChoiceReported(true, 1033, 1033, clAcceptUnchanged));
    EXPECT_TRUE(LanguageChoiceReported(true, 1033, 1031, 0));
    EXPECT_FALSE(LanguageChoiceReported(false, 1033, 1031, clAcceptUnchanged));
}
