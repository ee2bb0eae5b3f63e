/*
 * Tests the style-editor core against a fixture list of six styles. It checks which styles the
 * based-on and next-style boxes offer and in what order, how based-on choices that would form a
 * loop are refused, which boxes can be edited, and the name and hot-key checks run at OK. The
 * font, paragraph, tabs and list buttons are driven through fake dialog services that the tests
 * register. Each test wraps a working copy of a list style in a TStyleEditorCore, given the list,
 * the style's index and editor flags, then reads back the copy and the messages TRecordedMessages
 * captured. A last test runs RunStyleEditorSession to show what cancel restores and what it keeps.
 */
#include "dialogs/StyleEditorCore.h"

#include "commands/CommandManager.h"
#include "commands/FormattingDialogServices.h"
#include "commands/HotKeys.h"
#include "commands/ParagraphDialogServices.h"
#include "dialogs/HotKeyLists.h"
#include "foundation/CommandNumbers.h"
#include "foundation/HotKeyText.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/ListFormatDialog.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "support/RecordedMessages.h"
#include "support/StyleBuilder.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Key code for a hot key the editor must refuse as reserved; the expected message names it "Esc".
constexpr int32_t VkEscape = 0x1B;

// Normal; Heading 1 on Normal; Base on Normal; Child on Base; Grandchild on Child; Other,
// whose stored name differs from the name it shows.
class StyleEditorCoreTest : public testing::Test
{
protected:
    // The order of the calls fixes the indices the tests use by number: 0 Normal, 1 Heading 1, 2
    // Base, 3 Child, 4 Grandchild, 5 Quote. The second argument of AddStyle is the based-on index.
    void SetUp() override
    {
        AddStyle(Styles(), "Normal");
        // BuiltInType 1 is what locks this name in WhatTheBoxesAllow and gives list level 0 in the
        // list test.
        AddStyle(Styles(), "Heading 1", 0).BuiltInType = 1;
        AddStyle(Styles(), "Base", 0);
        AddStyle(Styles(), "Child", 2);
        AddStyle(Styles(), "Grandchild", 3);
        TStyle& other = AddStyle(Styles(), "Quote");
        other.DisplayName = "Citation";
        // This key is the one RefusedHotKeys expects to be reported as taken by style "Citation",
        // the shown name.
        other.HotKey = static_cast<int32_t>(MakeHotKey(hkCtrl | hkShift, 'G'));
    }

    TStyleList& Styles() { return *doc.Styles; }

    // A working copy of the style at index, as the style manager makes it.
    std::unique_ptr<TStyle> Copy(int32_t index)
    {
        return std::make_unique<TStyle>(&Styles(), Styles()[index]);
    }

    TDoc doc;
    // Captures the text and type of every message box and supplies the answer set through
    // Answer().
    TRecordedMessages messages;
    THotKeyManager hotKeys;
    TCommandManager commands;
    TFormatPaletteHotKeys palette;
    // Declared after the three members it takes, since members are initialized in declaration
    // order.
    THotKeyEditor hotKeyEditor { hotKeys, commands, palette };
};

// Reduces choices to their texts in box order, so a whole box can be compared with one vector.
std::vector<std::string> Texts(const std::vector<TStyleChoice>& choices)
{
    std::vector<std::string> texts;
    for (const TStyleChoice& choice : choices)
        texts.push_back(choice.Text);
    return texts;
}

// Editing Base (index 2): the based-on box starts with "(None)" and leaves Base out, the
// next-style box keeps Base, and both sort by shown name, so Quote appears as "Citation".
TEST_F(StyleEditorCoreTest, BoxesListTheOtherStylesSortedAndFollowTheName)
{
    auto base = Copy(2);
    TStyleEditorCore core(*base, Styles(), 2, 0);
    EXPECT_EQ(core.Caption(), "Edit Style");
    EXPECT_EQ(Texts(core.BasedOnChoices()),
              (std::vector<std::string> { "(None)", "Child", "Citation", "Grandchild", "Heading 1",
                                          "Normal" }));
    // Base's BasedOn of 0 selects the entry that carries index 0.
    EXPECT_EQ(core.BasedOnChoices()[core.BasedOnPosition()], (TStyleChoice { "Normal", 0 }));
    EXPECT_EQ(Texts(core.NextStyleChoices()),
              (std::vector<std::string> { "Base", "Child", "Citation", "Grandchild", "Heading 1",
                                          "Normal" }));
    // No entry of the next-style box matches the copy's next style.
    EXPECT_EQ(core.NextStylePosition(), -1);

    // The style's own entry takes the typed name and moves in the sorted list.
    core.SetName("Zebra");
    EXPECT_EQ(base->Name, "Zebra");
    // After the rename, the style's own entry keeps index 2 but sorts last as "Zebra".
    EXPECT_EQ(core.NextStyleChoices().back(), (TStyleChoice { "Zebra", 2 }));
    core.SetNextStyle(2);
    // Selecting index 2 finds the own entry at position 5, the last of six.
    EXPECT_EQ(core.NextStylePosition(), 5);
    // The list itself is not changed by the editor.
    EXPECT_EQ(Styles()[2].Name, "Base");

    // A new style is offered as its own next style at the index it will take.
    TStyle fresh(&Styles());
    // A new style passes Count(), here 6, as the index it will take.
    TStyleEditorCore created(fresh, Styles(), Styles().Count(), esNewStyle);
    EXPECT_EQ(created.Caption(), "New Style");
    // Seven entries: "(None)" plus all six existing styles, since the new style is not in the list
    // yet.
    EXPECT_EQ(created.BasedOnChoices().size(), 7u);
    // The new style's own entry has an empty name, so it sorts first, and it carries index 6.
    EXPECT_EQ(created.NextStyleChoices().front(), (TStyleChoice { "", 6 }));
}

// Base's descendants are Child and Grandchild, so basing Base on either, or on itself, would make
// a loop.
TEST_F(StyleEditorCoreTest, BasingOnADerivedStyleIsRefused)
{
    auto base = Copy(2);
    TStyleEditorCore core(*base, Styles(), 2, 0);
    // Descendants at any depth are listed: 4 is Grandchild, based on Base only through Child.
    EXPECT_EQ(core.Derived(), (std::vector<int32_t> { 3, 4 }));
    const struct
    {
        int32_t Value;
        bool Accepted;
    } cases[] = {
        { 4, false }, { 3, false }, { 2, false }, { 5, true }, { -1, true }, { 1, true }
    };
    for (const auto& c : cases) {
        messages.Clear();
        // Reset before each case so that a refused value shows up as an unchanged 0.
        base->BasedOn = 0;
        EXPECT_EQ(core.SetBasedOn(c.Value), c.Accepted) << c.Value;
        EXPECT_EQ(base->BasedOn, c.Accepted ? c.Value : 0) << c.Value;
        // Exactly one message for each refusal and none for an accepted value, including -1 for no
        // base.
        EXPECT_EQ(messages.Texts().size(), c.Accepted ? 0u : 1u) << c.Value;
    }
    messages.Clear();
    core.SetBasedOn(4);
    ASSERT_EQ(messages.Texts().size(), 1u);
    // The message names the refused style and names Base both as its ancestor and as the style
    // being edited.
    EXPECT_EQ(messages.Texts()[0],
              "Style \"Grandchild\" is derived from style \"Base\" and cannot be specified as "
              "base style for style \"Base\".");
}

TEST_F(StyleEditorCoreTest, WhatTheBoxesAllow)
{
    const struct
    {
        int32_t Index;
        int32_t Flags;
        bool NameEditable;
        bool BasedOnEditable;
    } cases[] = {
        { 0, 0, true, false },                    // the default style is based on nothing
        { 1, 0, false, true },                    // a built-in name is locked
        { 1, esBuiltInNameEditable, true, true }, // unless a duplicate name is repaired
        { 2, 0, true, true },
    };
    for (const auto& c : cases) {
        auto style = Copy(c.Index);
        TStyleEditorCore core(*style, Styles(), c.Index, c.Flags);
        EXPECT_EQ(core.NameEditable(), c.NameEditable) << c.Index << " " << c.Flags;
        EXPECT_EQ(core.BasedOnEditable(), c.BasedOnEditable) << c.Index;
    }
}

// Each name is typed into a fresh copy of Base, and CheckOk is run with key 0 so that only the
// name decides.
TEST_F(StyleEditorCoreTest, NameChecksOfOk)
{
    // Common ending of every duplicate-name message.
    const std::string present = "\" is already present in the style list being edited.";
    const struct
    {
        std::string Name;
        TStyleEditorCheck Result;
        std::string Message;
    } cases[] = {
        { "", TStyleEditorCheck::NameRefused, "Style name cannot be blank." },
        { std::string(255, 'a'), TStyleEditorCheck::Accepted, "" },
        { std::string(256, 'a'), TStyleEditorCheck::NameRefused,
          "Style name cannot be longer than 255 characters." },
        { "child", TStyleEditorCheck::NameRefused, "Style \"child" + present },
        { "CITATION", TStyleEditorCheck::NameRefused, "Style \"CITATION" + present },
        // The stored name of another style: named with the name that style shows.
        { "quote", TStyleEditorCheck::NameRefused, "Style \"quote(Citation)" + present },
        // The style's own names are no clash.
        { "Base", TStyleEditorCheck::Accepted, "" },
    };
    // Limits traced: 255 characters pass and 256 fail. Names compare without regard to letter
    // case, against both shown names ("child", "CITATION") and stored names ("quote").
    for (const auto& c : cases) {
        messages.Clear();
        auto base = Copy(2);
        TStyleEditorCore core(*base, Styles(), 2, 0);
        core.SetName(c.Name);
        EXPECT_EQ(core.CheckOk(0, hotKeyEditor), c.Result) << c.Name;
        if (c.Message.empty())
            EXPECT_TRUE(messages.Texts().empty()) << c.Name;
        else
            EXPECT_EQ(messages.Texts(), std::vector<std::string> { c.Message });
    }
}

// The copy starts with Ctrl+Alt+B; a refused key must leave that key in the style even though
// SetHotKey already stored the new one.
TEST_F(StyleEditorCoreTest, RefusedHotKeysGiveBackTheOpenedKey)
{
    const uint32_t opened = MakeHotKey(hkCtrl | hkAlt, 'B');
    const struct
    {
        uint32_t Key;
        std::string Message;
    } cases[] = {
        { MakeHotKey(0, VkEscape),
          "The \"Esc\" hot key is reserved. Please choose another hot key." },
        { MakeHotKey(hkCtrl | hkShift, 'G'),
          "The \"Ctrl+Shift+G\" hot key is already assigned to style \"Citation\" in the style "
          "list being edited." },
    };
    for (const auto& c : cases) {
        messages.Clear();
        auto base = Copy(2);
        // Set before the core is made, so this is the key the editor opened with.
        base->HotKey = static_cast<int32_t>(opened);
        TStyleEditorCore core(*base, Styles(), 2, 0);
        core.SetHotKey(c.Key);
        EXPECT_EQ(core.CheckOk(c.Key, hotKeyEditor), TStyleEditorCheck::HotKeyRefused);
        EXPECT_EQ(messages.Texts(), std::vector<std::string> { c.Message });
        // The refusal puts the opened key back into the copy.
        EXPECT_EQ(static_cast<uint32_t>(base->HotKey), opened);
    }

    // The style may keep its own key; a free key goes without a question.
    for (const uint32_t key : { opened, MakeHotKey(hkCtrl | hkAlt, 'J'), 0u }) {
        // Child is checked with the opened key, a key nobody uses, and 0. None of them asks a
        // question, and CheckOk itself writes the key into the style.
        messages.Clear();
        auto child = Copy(3);
        child->HotKey = static_cast<int32_t>(opened);
        TStyleEditorCore core(*child, Styles(), 3, 0);
        EXPECT_EQ(core.CheckOk(key, hotKeyEditor), TStyleEditorCheck::Accepted);
        EXPECT_EQ(static_cast<uint32_t>(child->HotKey), key);
        EXPECT_TRUE(messages.Texts().empty());
    }
}

// A key owned by a command is offered to the style only after a confirm question; No leaves
// command and style as they were.
TEST_F(StyleEditorCoreTest, ACommandsKeyMovesToTheStyleOnlyAfterYes)
{
    const uint32_t ctrlI = MakeHotKey(hkCtrl, 'I');
    ASSERT_EQ(hotKeys.FindCommandByKey(ctrlI), cmItalic);
    auto base = Copy(2);
    TStyleEditorCore core(*base, Styles(), 2, 0);
    int released = 0;
    // Counts the calls CheckOk makes when it takes a key away from a command.
    const auto commandKeyReleased = [&] { ++released; };

    messages.Answer() = mrNo;
    EXPECT_EQ(core.CheckOk(ctrlI, hotKeyEditor, commandKeyReleased),
              TStyleEditorCheck::HotKeyRefused);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "The \"Ctrl+I\" hot key is already assigned to the \"Italic\" command.\rWould you "
              "like to reassign this hot key to style \"Base\"?");
    EXPECT_EQ(messages.Types()[0], mtConfirm);
    EXPECT_EQ(hotKeys.FindCommandByKey(ctrlI), cmItalic);
    EXPECT_EQ(base->HotKey, 0);
    // The callback runs only when the key really moves.
    EXPECT_EQ(released, 0);

    messages.Answer() = mrYes;
    EXPECT_EQ(core.CheckOk(ctrlI, hotKeyEditor, commandKeyReleased), TStyleEditorCheck::Accepted);
    // After Yes the key no longer finds a command (-1), and the style holds it.
    EXPECT_EQ(hotKeys.FindCommandByKey(ctrlI), -1);
    EXPECT_EQ(static_cast<uint32_t>(base->HotKey), ctrlI);
    EXPECT_EQ(released, 1);

    // A symbol's key line goes, and the menus need no rebuilding for it.
    const uint32_t symbolKey = MakeHotKey(hkCtrl | hkShift, 'Y');
    // A symbol key is stored as a tab-separated line whose last field is the key in decimal.
    hotKeys.SymbolKeys().push_back("Symbol\t945\t" + std::to_string(symbolKey));
    messages.Clear();
    EXPECT_EQ(core.CheckOk(symbolKey, hotKeyEditor, commandKeyReleased),
              TStyleEditorCheck::Accepted);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find("\"'Symbol' symbol #945\" command"), std::string::npos);
    EXPECT_TRUE(hotKeys.SymbolKeys().empty());
    // Removing a symbol line leaves the callback uncalled, so released stays 1.
    EXPECT_EQ(released, 1);
}

// --- The format buttons --------------------------------------------------------------------

class TFakeFormatDialogs : public TFormattingDialogServices
{
public:
    bool HasTabsDialog() const override { return true; }
    // Records the table index and the whole record it was shown, then answers with NewTable.
    bool ShowTabsDialog(int32_t, TTabsDialogRecord& record) override
    {
        ShownTable = record.TabTableIndex;
        ShownRecord = record;
        record.TabTableIndex = NewTable;
        return Ok;
    }
    bool HasFontFormatDialog() const override { return true; }
    // Records flags and help topic, then sets Italic and also Language, so the test can see that
    // the editor drops the language.
    bool ShowFontFormatDialog(TCharFormat& format, uint8_t flags, int32_t helpTopic) override
    {
        Flags = flags;
        HelpTopic = helpTopic;
        format[TCharAttr::Italic] = 1;
        format[TCharAttr::Language] = 1031;
        return Ok;
    }

    // Decides OK or Cancel for both fake dialogs.
    bool Ok { true };
    int32_t ShownTable { 0 };
    TTabsDialogRecord ShownRecord;
    int32_t NewTable { -1 };
    uint8_t Flags { 0 };
    int32_t HelpTopic { 0 };
};

class TFakeParagraphDialog : public TParagraphDialogServices
{
public:
    bool HasParagraphFormatDialog() const override { return true; }
    // Always answers OK after recording flags and help topic; SpaceAfter 240 lets the test see the
    // result reach the style.
    bool ShowParagraphFormatDialog(TParFormat& format, const TPageParams&, uint8_t flags,
                                   int32_t helpTopic) override
    {
        Flags = flags;
        HelpTopic = helpTopic;
        format[TParAttr::SpaceAfter] = 240;
        return true;
    }
    uint8_t Flags { 0 };
    int32_t HelpTopic { 0 };
};

// No services are registered here, so every Can* check is false and every button returns false.
TEST_F(StyleEditorCoreTest, ButtonsAreThereOnlyWithTheirDialogs)
{
    EXPECT_FALSE(TStyleEditorCore::CanEditFont());
    EXPECT_FALSE(TStyleEditorCore::CanEditParagraph());
    EXPECT_FALSE(TStyleEditorCore::CanEditTabs());
    EXPECT_FALSE(TStyleEditorCore::CanEditList());
    auto base = Copy(2);
    TStyleEditorCore core(*base, Styles(), 2, 0);
    // Absent dialogs answer Cancel and change nothing.
    EXPECT_FALSE(core.EditFont());
    EXPECT_FALSE(core.EditTabs());
    EXPECT_FALSE(core.EditList());
    // The style's character differences are still all unset.
    EXPECT_EQ(base->CharDiffs, UnsetCharFormat());
}

TEST_F(StyleEditorCoreTest, FontAndTabsEditTheDifferences)
{
    TFakeFormatDialogs dialogs;
    // Registered for this test only and unregistered at its end, so the tests that follow see no
    // dialogs.
    SetFormattingDialogServices(&dialogs);
    auto base = Copy(2);
    TStyleEditorCore core(*base, Styles(), 2, 0);
    EXPECT_TRUE(TStyleEditorCore::CanEditFont());
    EXPECT_TRUE(core.EditFont());
    // The flags and help topic the editor must pass to the font dialog.
    EXPECT_EQ(dialogs.Flags, 1);
    EXPECT_EQ(dialogs.HelpTopic, 14000);
    EXPECT_EQ(base->CharDiffs[TCharAttr::Italic], 1);
    // A style's language never comes from the style editor.
    EXPECT_EQ(base->CharDiffs[TCharAttr::Language], NotSet);
    // The description is the base style plus what differs; the dropped language adds nothing to
    // it.
    EXPECT_EQ(core.Description(), "Normal + italic");

    const struct
    {
        int32_t Before;
        int32_t Shown;
        int32_t Chosen;
        int32_t After;
    } cases[] = { { NotSet, -1, 3, 3 }, { 3, 3, -1, NotSet }, { 2, 2, 2, 2 } };
    for (const auto& c : cases) {
        base->ParDiffs[TParAttr::TabTable] = c.Before;
        dialogs.NewTable = c.Chosen;
        EXPECT_TRUE(core.EditTabs());
        EXPECT_EQ(dialogs.ShownTable, c.Shown);
        EXPECT_EQ(base->ParDiffs[TParAttr::TabTable], c.After);
    }
    // A style has no default interval of its own: the dialog shows the document's
    // and offers no edit for it.
    EXPECT_TRUE(dialogs.ShownRecord.DefaultHidden);
    EXPECT_EQ(dialogs.ShownRecord.DefaultTabInterval, doc.DefaultTabStop);
    // Cancel returns false and keeps table 2 from the last case.
    dialogs.Ok = false;
    EXPECT_FALSE(core.EditTabs());
    EXPECT_EQ(base->ParDiffs[TParAttr::TabTable], 2);
    SetFormattingDialogServices(nullptr);
}

// A list of its own: the built-in Heading 2 gets dialog flags 3 while Body gets 1, the difference
// the test name calls locking the outline level.
TEST_F(StyleEditorCoreTest, ParagraphLocksTheOutlineLevelOfHeadings)
{
    TFakeParagraphDialog dialog;
    SetParagraphDialogServices(&dialog);
    TStyleList loose;
    AddStyle(loose, "Normal");
    AddStyle(loose, "Heading 2", 0).BuiltInType = 2;
    AddStyle(loose, "Body", 0);
    // Both styles expect help topic 15000, and the SpaceAfter from the dialog lands in the copy.
    for (const auto& [index, flags] : { std::pair { 1, 3 }, std::pair { 2, 1 } }) {
        TStyle copy(&loose, loose[index]);
        TStyleEditorCore core(copy, loose, index, 0);
        EXPECT_TRUE(core.EditParagraph());
        EXPECT_EQ(dialog.Flags, flags) << index;
        EXPECT_EQ(dialog.HelpTopic, 15000);
        EXPECT_EQ(copy.ParDiffs[TParAttr::SpaceAfter], 240);
    }
    SetParagraphDialogServices(nullptr);
}

// The registered list dialog: records what it was offered and answers with Result.
struct TListDialogCall
{
    // Start values the tests never expect back, so a dialog that was never called fails the
    // checks.
    int32_t Level { -1 };
    // The start number of level 0 of the offered list, 0 none; the number of choices.
    int32_t OfferedStart { -1 };
    size_t ChoiceCount { 0 };
    std::string Caption;
    int32_t Flags { 0 };
    int32_t PreviewIndex { -2 };
    // What the dialog answers: nullptr no list.
    std::unique_ptr<TAutoList> Result;
    int32_t ResultLevel { 0 };
    bool Ok { true };
};
// Global because FakeListDialog is registered as a plain function; the list fixture points it at
// its own member in SetUp and clears it in TearDown.
TListDialogCall* listCall = nullptr;

// Records what the editor offered, then moves Result into the request. This leaves Result empty,
// so each test call sets a new Result first, or the dialog answers with no list.
bool FakeListDialog(TListFormatRequest& request)
{
    listCall->Level = request.Level;
    // A request with no list is recorded as start number 0.
    listCall->OfferedStart = request.List ? request.List->Levels[0].StartNumber : 0;
    listCall->ChoiceCount = request.Choices.size();
    listCall->Caption = request.Caption;
    listCall->Flags = request.Flags;
    listCall->PreviewIndex = request.Preview.PreviewStyleIndex;
    request.List = std::move(listCall->Result);
    request.Level = listCall->ResultLevel;
    return listCall->Ok;
}

class StyleEditorListTest : public StyleEditorCoreTest
{
protected:
    void SetUp() override
    {
        StyleEditorCoreTest::SetUp();
        listCall = &call;
        SetListFormatEditor(FakeListDialog);
    }
    void TearDown() override
    {
        SetListFormatEditor(nullptr);
        listCall = nullptr;
    }

    // Returns the id ListTable.Add gives the list, the id ListById looks up.
    int32_t AddList(int32_t start)
    {
        auto list = std::make_unique<TAutoList>();
        list->Levels[0].StartNumber = start;
        return doc.ListTable.Add(std::move(list));
    }

    TListDialogCall call;
};

// Heading 1 (index 1) is edited; another list with start 3 exists so that the test can see it is
// never reused or changed.
TEST_F(StyleEditorListTest, AChangedListJoinsTheDocumentAndNoListClearsIt)
{
    EXPECT_TRUE(TStyleEditorCore::CanEditList());
    const int32_t other = AddList(3);
    auto heading = Copy(1);
    TStyleEditorCore core(*heading, Styles(), 1, 0);

    // A new list: the heading's level comes from its type; the list joins the document.
    call.Result = std::make_unique<TAutoList>();
    call.Result->Levels[0].StartNumber = 4;
    call.ResultLevel = 4;
    EXPECT_TRUE(core.EditList());
    // Nothing offered yet: level 0 from the heading's type, no list, one choice, flags 3, and the
    // style's own index as preview.
    EXPECT_EQ(call.Level, 0);
    EXPECT_EQ(call.OfferedStart, 0);
    EXPECT_EQ(call.ChoiceCount, 1u);
    EXPECT_EQ(call.Caption, "List");
    EXPECT_EQ(call.Flags, 3);
    EXPECT_EQ(call.PreviewIndex, 1);
    // The chosen list got a new id in the document, and the style refers to it with level 4.
    const int32_t added = heading->ParDiffs[TParAttr::List];
    ASSERT_NE(doc.ListById(added), nullptr);
    EXPECT_NE(added, other);
    EXPECT_EQ(doc.ListById(added)->Levels[0].StartNumber, 4);
    EXPECT_EQ(heading->ParDiffs[TParAttr::ListLevel], 4);

    // The style's own list comes back unchanged: it stays, with the chosen level.
    call.Result = std::make_unique<TAutoList>();
    call.Result->Assign(*doc.ListById(added));
    call.ResultLevel = 2;
    EXPECT_TRUE(core.EditList());
    // The style's list is now offered (start 4) at its stored level 4, with two choices.
    EXPECT_EQ(call.OfferedStart, 4);
    EXPECT_EQ(call.Level, 4);
    EXPECT_EQ(call.ChoiceCount, 2u);
    EXPECT_EQ(heading->ParDiffs[TParAttr::List], added);
    EXPECT_EQ(heading->ParDiffs[TParAttr::ListLevel], 2);
    // The last id is unchanged, so an identical answer added no list.
    EXPECT_EQ(doc.ListTable.LastId(), added);

    // A changed list is a new one: the lists of the document stay as they were.
    call.Result = std::make_unique<TAutoList>();
    call.Result->Levels[0].StartNumber = 7;
    EXPECT_TRUE(core.EditList());
    // A changed answer is added as the next id; neither older list is altered.
    EXPECT_EQ(heading->ParDiffs[TParAttr::List], added + 1);
    EXPECT_EQ(doc.ListById(added)->Levels[0].StartNumber, 4);
    EXPECT_EQ(doc.ListById(other)->Levels[0].StartNumber, 3);

    // OK without a list.
    call.Result = nullptr;
    EXPECT_TRUE(core.EditList());
    // OK with no list clears the list to 0 and leaves the level unset.
    EXPECT_EQ(heading->ParDiffs[TParAttr::List], 0);
    EXPECT_EQ(heading->ParDiffs[TParAttr::ListLevel], NotSet);

    // Cancel changes nothing.
    call.Ok = false;
    call.Result = std::make_unique<TAutoList>();
    EXPECT_FALSE(core.EditList());
    EXPECT_EQ(heading->ParDiffs[TParAttr::List], 0);

    // The level of a style of the user's own follows its outline level.
    TStyle body(&Styles());
    body.ParDiffs[TParAttr::OutlineLevel] = 5;
    // A new style with outline level 5 is offered level 5; outline level 9 is offered level 0.
    TStyleEditorCore bodyCore(body, Styles(), Styles().Count(), esNewStyle);
    bodyCore.EditList();
    EXPECT_EQ(call.Level, 5);
    body.ParDiffs[TParAttr::OutlineLevel] = 9; // body text
    bodyCore.EditList();
    EXPECT_EQ(call.Level, 0);
}

// Runs one session cancelled and one accepted, each on a fresh copy of Child whose SourceNumber
// the session must keep.
TEST_F(StyleEditorListTest, CancelKeepsTheStyleAndListLevelsButNotAddedLists)
{
    const int32_t first = AddList(1);
    for (const bool ok : { false, true }) {
        // Reset so that each round starts the first list at start number 1.
        doc.ListById(first)->Levels[0].StartNumber = 1;
        auto child = Copy(3);
        child->SourceNumber = 12;
        const int32_t before = doc.ListTable.LastId();
        // The callback works on a separate working copy; it renames, removes the base, changes a
        // document list and adds another.
        const bool result = RunStyleEditorSession(*child, [&](TStyle& working) {
            EXPECT_NE(&working, child.get());
            EXPECT_EQ(working.Name, "Child");
            TStyleEditorCore core(working, Styles(), 3, 0);
            core.SetName("Renamed");
            core.SetBasedOn(-1);
            doc.ListById(first)->Levels[0].StartNumber = 5;
            AddList(9);
            return ok;
        });
        EXPECT_EQ(result, ok);
        // Name, DisplayName and BasedOn reach Child only on OK, and the changed start number of
        // the first list survives only on OK.
        EXPECT_EQ(child->Name, ok ? "Renamed" : "Child");
        EXPECT_EQ(child->DisplayName, ok ? "Renamed" : "Child");
        EXPECT_EQ(child->BasedOn, ok ? -1 : 2);
        EXPECT_EQ(child->SourceNumber, 12);
        // The style still belongs to the document's list either way.
        EXPECT_EQ(child->Owner, &Styles());
        EXPECT_EQ(doc.ListById(first)->Levels[0].StartNumber, ok ? 5 : 1);
        // A list added meanwhile stays, as styles may already name it.
        EXPECT_EQ(doc.ListTable.LastId(), before + 1);
        EXPECT_EQ(doc.ListById(before + 1)->Levels[0].StartNumber, 9);
    }
    // A style built without a list: the session returns false though the callback would accept.
    TStyle loose;
    EXPECT_FALSE(RunStyleEditorSession(loose, [](TStyle&) { return true; }));
}

} // namespace
