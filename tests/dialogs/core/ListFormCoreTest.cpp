/*
 * Tests the list-format dialog's core: TListFormState, which holds a working copy of the list for
 * each kind and decides which kinds, levels and edits the form offers; the free helpers that edit
 * one level's number style, start number, text and indents; the apply-choice setup;
 * TListFormGallery's gallery and style commands; and the collection of styles named in previews.
 * Every state is built from a TSetup made by Defaults, whose bulleted, numbered and outline lists
 * are handed to the state by pointer. Gallery tests run commands through FakeGallery, which keeps
 * lists in memory per kind, and ScriptedHost, which records each question and report and answers
 * every question with one set value.
 */
#include "dialogs/ListFormCore.h"

#include "io/ListGallery.h"
#include "model/Doc.h"
#include "support/ListKinds.h"
#include "support/StyleBuilder.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

// Builds a level with only its numbering type, level text and start number set; every other field
// keeps its default.
TListLevel Level(int32_t type, std::u16string text, int32_t start = 1)
{
    TListLevel level;
    level.NumberingType = type;
    level.LevelText = std::move(text);
    level.StartNumber = start;
    return level;
}

// The default list of each kind; the second argument of ListOfKind sets the start number, as the
// first test reads back, so the defaults start at 1, 7 and 3. The state keeps raw pointers to
// these lists, so a Defaults object must outlive every state built from it.
struct Defaults
{
    std::unique_ptr<TAutoList> Bulleted = ListOfKind(glBulleted);
    std::unique_ptr<TAutoList> Numbered = ListOfKind(glNumbered, 7);
    std::unique_ptr<TAutoList> Outline = ListOfKind(glOutline, 3);

    // Defaults in the setup are non-owning pointers into this object's lists.
    TListFormState::TSetup Setup(const TAutoList* list, int32_t flags)
    {
        TListFormState::TSetup setup;
        setup.List = list;
        setup.Flags = flags;
        setup.Defaults = { Bulleted.get(), Numbered.get(), Outline.get() };
        return setup;
    }
};

// Shows that opening on a numbered list gives a private copy on the numbered tab, that the other
// tabs start from the defaults, and that lfKeepKind narrows the offered kinds to the incoming one.
TEST(ListFormCoreTest, EachKindWorksOnItsOwnCopyAndTheFlagKeepsOneKind)
{
    Defaults defaults;
    const std::unique_ptr<TAutoList> incoming = ListOfKind(glNumbered, 4);
    TListFormState state(defaults.Setup(incoming.get(), lfGalleryPart));
    EXPECT_EQ(state.ShownKinds(), (std::vector<int32_t> { glBulleted, glNumbered, glOutline }));
    ASSERT_EQ(state.CurrentKind(), glNumbered);
    EXPECT_EQ(state.CurrentList()->Levels[0].StartNumber, 4);
    // The state edits a copy, so the caller's list is never changed by the form.
    EXPECT_NE(state.CurrentList(), incoming.get());

    // The outline tab shows the default outline list, not the numbered one.
    state.SelectKind(glOutline);
    ASSERT_NE(state.CurrentList(), nullptr);
    EXPECT_TRUE(AutoListsEqual(*state.CurrentList(), *defaults.Outline, 0));
    // An outline list edits the current level itself, here level 5.
    state.SetCurrentLevel(5);
    EXPECT_EQ(state.EditedLevelIndex(), 5);
    // A simple list edits its first level whatever level is current.
    state.SelectKind(glNumbered);
    EXPECT_EQ(state.EditedLevelIndex(), 0);
    // Coming back to the numbered tab still shows start 4 from the incoming list, not the
    // default's 7: each kind keeps its own copy across tab switches.
    EXPECT_EQ(state.CurrentList()->Levels[0].StartNumber, 4);

    // With lfKeepKind only the incoming list's kind is shown.
    TListFormState kept(defaults.Setup(incoming.get(), lfGalleryPart | lfKeepKind));
    EXPECT_EQ(kept.ShownKinds(), std::vector<int32_t> { glNumbered });
}

// OK is refused only when there is no list and neither lfKeepKind nor lfGalleryPart is set; any
// list, or either flag, enables it.
TEST(ListFormCoreTest, OkNeedsAListOnlyWithoutTheGalleryPartAndWithoutKeptKind)
{
    Defaults defaults;
    const std::unique_ptr<TAutoList> list = ListOfKind(glBulleted);
    struct Case
    {
        bool HasList;
        int32_t Flags;
        bool Ok;
    };
    for (const Case& c : { Case { false, 0, false }, Case { false, lfKeepKind, true },
                           Case { false, lfGalleryPart, true }, Case { true, 0, true } }) {
        TListFormState state(defaults.Setup(c.HasList ? list.get() : nullptr, c.Flags));
        EXPECT_EQ(state.OkEnabled(), c.Ok) << c.HasList << " " << c.Flags;
    }
}

// With no list and a mixed selection the state clears lfApplyChoice even though the setup asked
// for it, lists no edits to validate and returns no list.
TEST(ListFormCoreTest, NoListOrMixedDropsTheApplyChoiceAndHandsBackNothing)
{
    Defaults defaults;
    TListFormState::TSetup setup = defaults.Setup(nullptr, lfGalleryPart | lfApplyChoice);
    setup.Mixed = true;
    TListFormState state(setup);
    EXPECT_TRUE(state.Mixed());
    EXPECT_EQ(state.Flags() & lfApplyChoice, 0);
    EXPECT_TRUE(state.EditsToValidate().empty());
    // Starting from -1 proves TakeResult writes the level even when it returns nothing.
    int32_t level = -1;
    EXPECT_EQ(state.TakeResult(level), nullptr);
    EXPECT_EQ(level, 0);

    // An outline result carries the current level; a simple one level 0.
    const std::unique_ptr<TAutoList> outline = ListOfKind(glOutline);
    TListFormState edited(defaults.Setup(outline.get(), 0));
    edited.SetCurrentLevel(4);
    EXPECT_NE(edited.TakeResult(level), nullptr);
    EXPECT_EQ(level, 4);
}

// For each text, choosing NoneNumberStyle removes the level's own number and choosing style 0 puts
// it back in the same place, so With always equals the starting text. Following the cases'
// comments, the character with code N is the number of level N.
TEST(ListFormCoreTest, NumberStyleNoneTakesTheOwnNumberOutAndAStylePutsItBeforeAFinalSeparator)
{
    struct Case
    {
        std::u16string Text;
        int32_t OwnLevel;
        std::u16string Without;
        std::u16string With;
    };
    // Text is the starting level text, OwnLevel the level it belongs to, Without the text after
    // choosing no number and With the text after a style is chosen again.
    const Case cases[] {
        { u"\x00."s, 0, u".", u"\x00."s },
        { u"(\x00)"s, 0, u"()", u"(\x00)"s },
        // Before the final full stop there is the number of level 1, which is no
        // separator: the own number goes at the end.
        { u"\x00.\x01"s, 1, u"\x00."s, u"\x00.\x01"s },
        // The number of level 3 counts as a separator: the own number goes before the stop.
        { u"\x02\x03."s, 3, u"\x02."s, u"\x02\x03."s },
        { u"Article \x00"s, 0, u"Article ", u"Article \x00"s },
    };
    for (const Case& c : cases) {
        TListLevel level = Level(0, c.Text);
        SetNumberStyle(level, c.OwnLevel, NoneNumberStyle);
        EXPECT_EQ(level.LevelText, c.Without);
        EXPECT_EQ(level.NumberingType, NoneNumberStyle);
        SetNumberStyle(level, c.OwnLevel, 0);
        EXPECT_EQ(level.LevelText, c.With);
        EXPECT_EQ(level.NumberingType, 0);
    }
}

// SetStartNumber keeps a start inside the chosen style's range: types 3, 1 and 7 raise 0 to 1,
// types 0 and 22 accept 0, and 40000 is lowered to MaxStartNumber.
TEST(ListFormCoreTest, StartNumbersKeepToTheStylesRange)
{
    struct Case
    {
        int32_t Type;
        int32_t Start;
        int32_t Kept;
    };
    for (const Case& c : { Case { 3, 0, 1 }, Case { 1, 0, 1 }, Case { 7, 0, 1 }, Case { 0, 0, 0 },
                           Case { 22, 0, 0 }, Case { 0, 40000, MaxStartNumber } }) {
        TListLevel level = Level(c.Type, u"\x00"s);
        SetStartNumber(level, c.Start);
        EXPECT_EQ(level.StartNumber, c.Kept) << c.Type << " " << c.Start;
    }
    // A number style without zero raises a start of 0 when chosen.
    TListLevel level = Level(0, u"\x00."s, 0);
    SetNumberStyle(level, 0, 3);
    EXPECT_EQ(level.StartNumber, 1);
}

// Deleting the own number from the text switches the level to NoneNumberStyle, and LevelTextCaret
// then reports 0.
TEST(ListFormCoreTest, TypingTheOwnNumberAwayMeansNoneAndInsertingItBackNumbers)
{
    TListLevel level = Level(0, u"\x00.\x01"s);
    SetLevelText(level, 1, u"\x00."s);
    EXPECT_EQ(level.NumberingType, NoneNumberStyle);
    EXPECT_EQ(LevelTextCaret(level, 1), 0);

    // The level-1 number moves to the caret; the own number brings back "1, 2, 3, ...".
    int32_t caret = 2;
    // Inserting level 0's number, which the text already holds, moves it: "\x00." becomes ".\x00"
    // with one copy left, the caret stays at 2 and the style stays None.
    InsertLevelNumber(level, 1, 0, caret);
    EXPECT_EQ(level.LevelText, u".\x00"s);
    EXPECT_EQ(caret, 2);
    EXPECT_EQ(level.NumberingType, NoneNumberStyle);
    caret = 1;
    // Inserting the own number at caret 1 gives ".\x01\x00", advances the caret past it to 2 and
    // restores number style 0; LevelTextCaret then finds the own number at index 1.
    InsertLevelNumber(level, 1, 1, caret);
    EXPECT_EQ(level.LevelText, u".\x01\x00"s);
    EXPECT_EQ(caret, 2);
    EXPECT_EQ(level.NumberingType, 0);
    EXPECT_EQ(LevelTextCaret(level, 1), 1);
}

// The label sits at LeftIndent plus FirstIndent, with unset indents read as 0.
// SetTextPosition(720) sets LeftIndent 720 and FirstIndent -720 so the label stays at 0.
// SetLabelPosition(360) keeps the text at 720 by setting FirstIndent to 360 - 720 = -360.
// SetTextPosition(1080) keeps the label at 360 with FirstIndent 360 - 1080 = -720.
TEST(ListFormCoreTest, PositionsCountUnsetIndentsAsZeroAndTheTextMovesWithoutTheLabel)
{
    TListLevel level;
    EXPECT_EQ(LabelPosition(level), 0);
    SetTextPosition(level, 720);
    EXPECT_EQ(level.ParFormat[TParAttr::LeftIndent], 720);
    EXPECT_EQ(level.ParFormat[TParAttr::FirstIndent], -720);
    EXPECT_EQ(LabelPosition(level), 0);

    SetLabelPosition(level, 360);
    EXPECT_EQ(TextPosition(level), 720);
    EXPECT_EQ(level.ParFormat[TParAttr::FirstIndent], -360);
    SetTextPosition(level, 1080);
    EXPECT_EQ(LabelPosition(level), 360);
    EXPECT_EQ(level.ParFormat[TParAttr::FirstIndent], -720);
}

// Shows that turning an outline level into a bullet takes the remembered bullet form for that
// level from Memories, and that turning it back restores the numbered form with its start of 9.
// Which edits need validating follows the level's type.
TEST(ListFormCoreTest, SwitchingALevelsTypeKeepsItsOtherForm)
{
    Defaults defaults;
    std::unique_ptr<TAutoList> outline = ListOfKind(glOutline);
    outline->Levels[2].StartNumber = 9;
    TListFormState::TSetup setup = defaults.Setup(outline.get(), 0);
    setup.Memories.Bulleted[2] = Level(FirstBulletType, u"o");
    TListFormState state(setup);
    state.SetCurrentLevel(2);
    ASSERT_FALSE(state.EditedLevelIsBullet());
    EXPECT_EQ(state.EditsToValidate(),
              (std::vector<TLevelEdit> { TLevelEdit::Start, TLevelEdit::NumberPosition,
                                         TLevelEdit::NumberText }));

    state.SetLevelType(true);
    EXPECT_EQ(state.EditedLevel()->LevelText, u"o");
    EXPECT_EQ(state.EditsToValidate(),
              (std::vector<TLevelEdit> { TLevelEdit::BulletPosition, TLevelEdit::BulletText }));
    state.SetLevelType(false);
    EXPECT_EQ(state.EditedLevel()->StartNumber, 9);
}

// GalleryLevelMemories gives every level a bullet type in Bulleted and a type below
// FirstBulletType in Numbered.
TEST(ListFormCoreTest, TheBuiltInOutlineTemplatesFillTheMemories)
{
    const TLevelMemories memories = GalleryLevelMemories();
    for (int32_t i = 0; i < ListLevelCount; ++i) {
        const auto at = static_cast<size_t>(i);
        EXPECT_GE(memories.Bulleted[at].NumberingType, FirstBulletType) << i;
        EXPECT_LT(memories.Numbered[at].NumberingType, FirstBulletType) << i;
    }
}

// There are always two items, with "whole list" second. Without a selection the first item names
// the current paragraph and the whole list is preselected; a selection covered by a list disables
// the choice, and for a style list the first item stays selected.
TEST(ListFormCoreTest, ApplyChoiceFollowsTheSelection)
{
    struct Case
    {
        bool Selection, StyleList, Covered;
        const char* First;
        int32_t Index;
        bool Enabled;
    };
    for (const Case& c : {
             Case { true, false, false, "selected paragraphs", 0, true },
             Case { false, false, false, "current paragraph", ApplyWholeListItem, true },
             Case { true, false, true, "selected paragraphs", ApplyWholeListItem, false },
             Case { true, true, true, "selected paragraphs", 0, false },
         }) {
        const TApplyChoiceSetup setup = ApplyChoiceSetup(c.Selection, c.StyleList, c.Covered);
        ASSERT_EQ(setup.Items.size(), 2u);
        EXPECT_EQ(setup.Items[0], c.First);
        EXPECT_EQ(setup.Items[1], "whole list");
        EXPECT_EQ(setup.Index, c.Index);
        EXPECT_EQ(setup.Enabled, c.Enabled);
    }
}

// --- Gallery commands -----------------------------------------------------------------------

class FakeGallery : public TGalleryAccess
{
public:
    // Lists and Defaults are indexed by the kind value, so every kind used must lie in 0..2.
    std::array<std::vector<std::unique_ptr<TAutoList>>, 3> Lists;
    std::array<int32_t, 3> Defaults {};
    // Set by Insert and Remove and reported by Modified.
    bool Changed { false };

    int32_t Count(int32_t kind) const override
    {
        return static_cast<int32_t>(Lists[size_t(kind)].size());
    }
    const TAutoList* List(int32_t kind, int32_t index) const override
    {
        // An index outside the kind's vector gives nullptr instead of throwing.
        return index >= 0 && index < Count(kind) ? Lists[size_t(kind)][size_t(index)].get()
                                                 : nullptr;
    }
    int32_t DefaultIndex(int32_t kind) const override { return Defaults[size_t(kind)]; }
    // Searches only lists of the same kind and returns the first equal one, or -1.
    int32_t Find(const TAutoList& list) const override
    {
        const auto& kind = Lists[size_t(list.Kind())];
        for (size_t i = 0; i < kind.size(); ++i)
            if (AutoListsEqual(*kind[i], list, 0))
                return static_cast<int32_t>(i);
        return -1;
    }
    // Stores its own copy, so the caller may free the list it passed; returns the new list's
    // index, the last one.
    int32_t Insert(const TAutoList& list) override
    {
        auto copy = std::make_unique<TAutoList>();
        copy->Assign(list);
        Lists[size_t(list.Kind())].push_back(std::move(copy));
        Changed = true;
        return Count(list.Kind()) - 1;
    }
    void Replace(int32_t kind, int32_t index, const TAutoList& list) override
    {
        Lists[size_t(kind)][size_t(index)]->Assign(list);
    }
    // A default after the removed entry moves down by one, so it still names the same list.
    bool Remove(int32_t kind, int32_t index) override
    {
        auto& lists = Lists[size_t(kind)];
        lists.erase(lists.begin() + index);
        if (Defaults[size_t(kind)] > index)
            --Defaults[size_t(kind)];
        Changed = true;
        return true;
    }
    // Moving always fails.
    bool Move(int32_t, int32_t, int32_t) override { return false; }
    void SetDefault(int32_t kind, int32_t index) override { Defaults[size_t(kind)] = index; }
    void Restore() override {}
    bool Modified() const override { return Changed; }
};

// Edits always validate, each question is recorded and answered with Answer, each report is
// recorded, and a nested run returns the list it was given.
class ScriptedHost : public TListFormHost
{
public:
    bool Answer { false };
    std::vector<std::string> Questions;
    std::vector<std::string> Reports;

    bool ValidateEdits() override { return true; }
    bool Confirm(const std::string& question) override
    {
        Questions.push_back(question);
        return Answer;
    }
    void Report(const std::string& message) override { Reports.push_back(message); }
    void Inform(const std::string&) override {}
    std::unique_ptr<TAutoList> RunNested(const std::string&, std::unique_ptr<TAutoList> list,
                                         int32_t) override
    {
        return list;
    }
};

// The numbered gallery holds starts 1, 2 and 3 with the start-2 list as default; the incoming
// start-3 list therefore equals gallery entry 2. Members are initialised in declaration order, so
// gallery, host and state exist before part takes them.
class ListFormGalleryTest : public ::testing::Test
{
protected:
    ListFormGalleryTest()
    {
        for (int32_t start : { 1, 2, 3 })
            gallery.Lists[glNumbered].push_back(ListOfKind(glNumbered, start));
        gallery.Lists[glBulleted].push_back(ListOfKind(glBulleted));
        gallery.Lists[glOutline].push_back(ListOfKind(glOutline));
        gallery.Defaults[glNumbered] = 1;
    }

    // Maps a gallery (kind, index) to its position in the part's entry list; -1 when it is not
    // shown.
    int32_t EntryOf(int32_t kind, int32_t index) const
    {
        const auto& entries = part.Entries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == TGalleryEntry { TGalleryEntry::Gallery, kind, index })
                return static_cast<int32_t>(i);
        return -1;
    }

    FakeGallery gallery;
    ScriptedHost host;
    Defaults defaults;
    std::unique_ptr<TAutoList> incoming = ListOfKind(glNumbered, 3);
    // lfNoListEntry puts a no-list entry before the gallery entries.
    TListFormState state { defaults.Setup(incoming.get(), lfGalleryPart | lfNoListEntry) };
    // "Heading 1" is the style name the association hints quote.
    TListFormGallery part { state, gallery, host, nullptr, "Heading 1" };
};

// The incoming list equals gallery entry 2, so adding it asks first; a "no" leaves the gallery
// unchanged and highlights the existing entry, a "yes" appends it as index 3.
TEST_F(ListFormGalleryTest, AddingAListTheGalleryHoldsAsksAndNoLeavesTheGalleryAlone)
{
    part.Rebuild();
    // The no-list entry, then the numbered lists only.
    EXPECT_EQ(part.Entries().size(), 4u);
    part.Execute(cmAddToGallery);
    ASSERT_EQ(host.Questions.size(), 1u);
    EXPECT_NE(host.Questions[0].find("identical formatting"), std::string::npos);
    EXPECT_EQ(gallery.Count(glNumbered), 3);
    EXPECT_EQ(part.Selected(), EntryOf(glNumbered, 2));
    EXPECT_FALSE(part.GalleryChanged());

    host.Answer = true;
    part.Execute(cmAddToGallery);
    EXPECT_EQ(gallery.Count(glNumbered), 4);
    EXPECT_EQ(part.Selected(), EntryOf(glNumbered, 3));
    EXPECT_TRUE(part.GalleryChanged());
}

// Deleting the default list is refused with a report and no question; another list is deleted only
// after the host confirms. Setting the default is disabled because the highlighted list already is
// the default.
TEST_F(ListFormGalleryTest, TheDefaultCannotBeDeletedAndAnotherListAsksFirst)
{
    part.Rebuild();
    part.Select(EntryOf(glNumbered, 1));
    EXPECT_FALSE(part.CommandState(cmSetDefaultGalleryList).Enabled);
    EXPECT_EQ(part.CommandState(cmSetDefaultGalleryList).Hint,
              "Set as default simple numbered list format");
    part.Execute(cmDeleteGalleryList);
    ASSERT_EQ(host.Reports.size(), 1u);
    EXPECT_EQ(host.Reports[0], "The selected list cannot be deleted because it is the default "
                               "simple numbered list in the List Gallery.");
    EXPECT_TRUE(host.Questions.empty());
    EXPECT_EQ(gallery.Count(glNumbered), 3);

    // The last entry goes; the one before it is highlighted.
    host.Answer = true;
    part.Select(EntryOf(glNumbered, 2));
    part.Execute(cmDeleteGalleryList);
    EXPECT_EQ(host.Questions.size(), 1u);
    EXPECT_EQ(gallery.Count(glNumbered), 2);
    EXPECT_EQ(part.Selected(), EntryOf(glNumbered, 1));
    EXPECT_TRUE(part.GalleryChanged());
}

// Load is offered for the no-list entry while a list is current, refused for entry 2 which equals
// the current list, and offered for entry 0. With the first numbered entry highlighted it can move
// right but not left.
TEST_F(ListFormGalleryTest, LoadIsOfferedForAnEntryThatDiffersFromTheCurrentList)
{
    part.Rebuild();
    struct Case
    {
        int32_t Entry;
        bool Enabled;
    };
    // The no-list entry (a list is current), an equal list, a different list.
    for (const Case& c : { Case { 0, true }, Case { EntryOf(glNumbered, 2), false },
                           Case { EntryOf(glNumbered, 0), true } }) {
        part.Select(c.Entry);
        EXPECT_EQ(part.CommandState(cmLoadGalleryList).Enabled, c.Enabled) << c.Entry;
    }
    EXPECT_FALSE(part.CommandState(cmMoveGalleryListLeft).Enabled);
    EXPECT_TRUE(part.CommandState(cmMoveGalleryListRight).Enabled);
    EXPECT_TRUE(part.Execute(cmLoadGalleryList));
    // Loading entry 0 replaces the current list with the gallery's start-1 list.
    EXPECT_EQ(state.CurrentList()->Levels[0].StartNumber, 1);
    part.Select(0);
    EXPECT_TRUE(part.Execute(cmLoadGalleryList));
    EXPECT_EQ(state.CurrentList(), nullptr);
}

// The style tab shows one entry per style list, here a start-4 outline list. Associating loads it
// into the state as the outline list and switches the enabled command from associate to
// dissociate; dissociating resets Associated to -1 and leaves the style tab.
TEST_F(ListFormGalleryTest, AStyleIsAssociatedWithAListOtherStylesUseAndDissociatedAgain)
{
    part.StyleLists().push_back({ 7, ListOfKind(glOutline, 4) });
    part.SetStyleTab(true);
    ASSERT_EQ(part.Entries().size(), 1u);
    EXPECT_FALSE(part.CommandState(cmDissociateStyle).Enabled);
    part.Select(0);
    const TGalleryCommandState associate = part.CommandState(cmAssociateStyle);
    EXPECT_TRUE(associate.Enabled);
    EXPECT_EQ(associate.Hint, "Associate style \"Heading 1\" with highlighted list format");
    EXPECT_EQ(part.DoubleClickCommand(), cmAssociateStyle);

    EXPECT_TRUE(part.Execute(cmAssociateStyle));
    EXPECT_EQ(part.Associated(), 0);
    ASSERT_EQ(state.CurrentKind(), glOutline);
    EXPECT_EQ(state.CurrentList()->Levels[0].StartNumber, 4);
    EXPECT_FALSE(part.CommandState(cmAssociateStyle).Enabled);
    EXPECT_TRUE(part.CommandState(cmDissociateStyle).Enabled);

    EXPECT_TRUE(part.Execute(cmDissociateStyle));
    EXPECT_EQ(part.Associated(), -1);
    EXPECT_FALSE(part.StyleTab());
}

// PictureSizeHolding returns the smallest size in points whose font height, taken at 85 %, holds
// the picture. With height equal to half points, a picture of 4 fails at 2 points (85 % of 4 is 3)
// and fits at 3 (85 % of 6 is 5); a picture of 20 fails at 11 points (18) and fits at 12 (20).
// Pictures of 0 and 3 give the smallest size, 2.
TEST(ListFormCoreTest, AVariablePictureShowsAsTheSmallestSizeWhoseFontHoldsIt)
{
    // A font whose height in pixels is its size in half points.
    const auto height = [](int32_t halfPoints) { return halfPoints; };
    struct Case
    {
        int32_t Picture;
        int32_t Points;
    };
    // 85 % of 2 x 2 half points is 3; of 2 x 12 is 20; nothing holds 5000 pixels.
    for (const Case& c : { Case { 0, 2 }, Case { 3, 2 }, Case { 4, 3 }, Case { 20, 12 },
                           Case { 5000, MaxPictureSizePoints } })
        EXPECT_EQ(PictureSizeHolding(c.Picture, height), c.Points) << c.Picture;
}

// Heading 1 and Heading 2 on one list, Quote on another, Body the style being edited.
TEST(ListFormCoreTest, StylesOnTheirListsNameThePreviewsBars)
{
    // Each list used by a style is collected once, in the order the lists were added, whatever the
    // order of the styles.
    TDoc doc;
    TStyleList& styles = *doc.Styles;
    const int32_t headings = doc.ListTable.Add(ListOfKind(glOutline));
    const int32_t quotes = doc.ListTable.Add(ListOfKind(glBulleted));
    // Normal takes index 0, so Body, added fifth, is style 4, the preview style.
    AddStyle(styles, "Normal");
    const auto onList = [&](const char* name, int32_t list, int32_t level) {
        TStyle& style = AddStyle(styles, name, 0);
        style.ParDiffs[TParAttr::List] = list;
        style.ParDiffs[TParAttr::ListLevel] = level;
    };
    onList("Heading 1", headings, 0);
    onList("Heading 2", headings, 1);
    onList("Quote", quotes, 0);
    onList("Body", headings, 3);
    TGenerateListPreviewOptions options;
    options.PreviewStyle = &styles[4];
    options.PreviewStyleIndex = 4;

    const std::vector<TStyleControlledList> lists = CollectStyleControlledLists(doc, options);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].Id, headings);
    EXPECT_EQ(lists[1].Id, quotes);

    using TNames = std::vector<std::pair<std::string, int32_t>>;
    // Body is on level 3 of the headings list but is named at level 2, the level passed in,
    // because it is the style being edited.
    FillSampleStyles(doc, headings, true, 0, 2, options);
    EXPECT_EQ(options.SampleStyles,
              (TNames { { "Heading 1", 0 }, { "Heading 2", 1 }, { "Body", 2 } }));
    // Another style's list: its own styles only.
    FillSampleStyles(doc, quotes, false, 0, 2, options);
    EXPECT_EQ(options.SampleStyles, (TNames { { "Quote", 0 } }));
    // The list the style is being associated with names its styles on the current list.
    FillSampleStyles(doc, headings, true, quotes, 2, options);
    EXPECT_EQ(options.SampleStyles,
              (TNames { { "Heading 1", 0 }, { "Heading 2", 1 }, { "Quote", 0 }, { "Body", 2 } }));
}

} // namespace
