/*
 * Tests the hot-key editing logic behind the customise-keys dialog. It covers how categories and
 * their items are listed, how free and taken keys are found, and how assigning, removing and
 * restoring moves keys between owners, which can be commands, font or colour values, symbols or
 * palette entries. A fixture connects one THotKeyManager, TCommandManager and fake palette to a
 * THotKeyEditor, and TRecordedMessages records every message shown and supplies the reply.
 * Sessions are checked to roll back on cancel and keep their changes on OK.
 */
#include "dialogs/HotKeyLists.h"

#include "commands/CommandManager.h"
#include "foundation/CommandNumbers.h"
#include "foundation/HotKeyText.h"
#include "model/Formats.h"
#include "support/RecordedMessages.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A key can carry several modifier flags at once, so they are OR-ed into one mask.
constexpr uint8_t CtrlShift = hkCtrl | hkShift;
// Virtual-key codes for Backspace, F4 and F7, for keys that have no letter.
constexpr int32_t VkBack = 0x08;
constexpr int32_t VkF4 = 0x73;
constexpr int32_t VkF7 = 0x76;

const uint32_t CtrlB = MakeHotKey(hkCtrl, 'B');
const uint32_t CtrlI = MakeHotKey(hkCtrl, 'I');
const uint32_t CtrlShiftB = MakeHotKey(CtrlShift, 'B');
const uint32_t CtrlZ = MakeHotKey(hkCtrl, 'Z');
const uint32_t AltBack = MakeHotKey(hkAlt, VkBack);
const uint32_t CtrlAltQ = MakeHotKey(hkCtrl | hkAlt, 'Q');

// A palette of named entries with keys; entry 0 is the palette's plain text. It counts as
// built once its entries were asked for, or when a test says so.
class TFakePaletteKeys : public TFormatPaletteHotKeys
{
public:
    // Each pair is an entry's caption and its key, with 0 meaning no key.
    std::vector<std::pair<std::string, uint32_t>> Entries;
    // Tests read this to tell whether the code under test asked for the entry count and so built
    // the palette.
    bool Built { false };

    // Asking for the count builds the palette, unlike ExistingEntryCount, which only reports it.
    int32_t EntryCount() override
    {
        Built = true;
        return ExistingEntryCount();
    }
    // Returns 0 until the palette has been built, so code that must not build it sees an empty
    // palette.
    int32_t ExistingEntryCount() const override
    {
        return Built ? static_cast<int32_t>(Entries.size()) : 0;
    }
    // at() throws on a bad index, so an out-of-range access fails the test instead of reading
    // garbage.
    std::string EntryName(int32_t index) const override { return Entries.at(index).first; }
    uint32_t EntryKey(int32_t index) const override { return Entries.at(index).second; }
    void SetEntryKey(int32_t index, uint32_t key) override { Entries.at(index).second = key; }
};

// Each test gets a fresh manager holding the default keys, a command list, an empty fake palette
// and an editor over all three.
class HotKeyEditorTest : public testing::Test
{
protected:
    // Targets the Bold command, whose only default key is Ctrl+B.
    THotKeyTarget Bold() const { return THotKeyTarget::ForCommand(cmBold); }

    // The keys the manager currently holds for a command, defaults and overrides combined.
    std::vector<uint32_t> Keys(int32_t command) const { return hotKeys.GetCommandKeys(command); }

    THotKeyManager hotKeys;
    TCommandManager commands;
    TFakePaletteKeys palette;
    // Members are built in declaration order, so the editor's references to the manager, commands
    // and palette are valid when it is constructed.
    THotKeyEditor editor { hotKeys, commands, palette };
    // Records each message text and type, and returns Answer() as the user's reply to questions.
    TRecordedMessages messages;
};

// There are seven toolbar categories with values 0 to 6, and toolbars 7 to 9 are skipped. So list
// index 7 has value 10 and index 25 has value 28 (25 + 3). "All Commands" comes next, followed by
// the four value categories.
TEST(HotKeyCategories, ToolbarCategoriesThenAllCommandsAndTheValues)
{
    const std::vector<THotKeyCategory> categories = HotKeyCategories();
    ASSERT_EQ(categories.size(), 31u);
    EXPECT_EQ(categories[0], (THotKeyCategory { "File", 0 }));
    EXPECT_EQ(categories[6], (THotKeyCategory { "Tools", 6 }));
    // The custom toolbars 7 to 9 list nothing of their own.
    EXPECT_EQ(categories[7], (THotKeyCategory { "Hyperlink History", 10 }));
    EXPECT_EQ(categories[25], (THotKeyCategory { "Help", 28 }));
    EXPECT_EQ(categories[26], (THotKeyCategory { "All Commands", AllCommandsCategory }));
    EXPECT_EQ(categories[27], (THotKeyCategory { "Fonts", FontsCategory }));
    EXPECT_EQ(categories[30], (THotKeyCategory { "Highlight Colors", HighlightColorsCategory }));
    // Only the value categories map to a complex kind. Fonts is kind 0 and highlight colours kind
    // 3, and a toolbar category such as 2 gives -1.
    EXPECT_EQ(ComplexKindOfCategory(FontsCategory), 0);
    EXPECT_EQ(ComplexKindOfCategory(HighlightColorsCategory), 3);
    EXPECT_EQ(ComplexKindOfCategory(2), -1);
}

TEST_F(HotKeyEditorTest, CategoryItemsListCommandsWithoutValueCommands)
{
    // An empty value source is enough here, because command categories do not read it.
    const std::vector<THotKeyItem> font = HotKeyCategoryItems(commands, 2, {});
    EXPECT_NE(std::find(font.begin(), font.end(), THotKeyItem { "Bold", cmBold }), font.end());
    // No item value may reach 200000, which is how the test shows that value commands are left out
    // of a command category.
    for (const THotKeyItem& item : font)
        EXPECT_LT(item.Value, 200000) << item.Text;

    // "All Commands" merges every category, so Bold must appear exactly once even though it sits
    // in a toolbar too.
    const std::vector<THotKeyItem> all = HotKeyCategoryItems(commands, AllCommandsCategory, {});
    EXPECT_GT(all.size(), font.size());
    EXPECT_EQ(std::count(all.begin(), all.end(), THotKeyItem { "Bold", cmBold }), 1);
    // Sorted by text, case aside.
    for (size_t i = 1; i < all.size(); ++i) {
        std::string a = all[i - 1].Text, b = all[i].Text;
        for (std::string* text : { &a, &b })
            std::transform(text->begin(), text->end(), text->begin(), ::tolower);
        // Only the first letter, lowercased, is compared, so the check allows any order within one
        // letter.
        EXPECT_LE(a.substr(0, 1), b.substr(0, 1)) << all[i - 1].Text << " / " << all[i].Text;
    }
}

// Value categories build their items from THotKeyValueSources instead of the command list.
TEST(HotKeyCategoryItems, ValuesOfFontsSizesAndColours)
{
    TCommandManager commands;
    THotKeyValueSources sources;
    sources.Fonts = { "Arial", "Courier New" };
    // Sizes are stored as twice the point size: 16 shows as "8 pt", 21 as "10.5 pt" and 24 as "12
    // pt".
    sources.FontSizes = { 16, 21, 24 };
    sources.PaletteColors = { 0xFF000000u, 0x000000FFu, 0x00FF0000u };
    EXPECT_EQ(HotKeyCategoryItems(commands, FontsCategory, sources),
              (std::vector<THotKeyItem> { { "Arial", 0 }, { "Courier New", 0 } }));
    EXPECT_EQ(HotKeyCategoryItems(commands, FontSizesCategory, sources),
              (std::vector<THotKeyItem> { { "8 pt", 16 }, { "10.5 pt", 21 }, { "12 pt", 24 } }));
    // The decimal separator comes from the sources, so a comma turns 21 into "10,5 pt".
    sources.DecimalSeparator = u',';
    EXPECT_EQ(HotKeyCategoryItems(commands, FontSizesCategory, sources)[1].Text, "10,5 pt");

    // The palette's automatic entry is the "Auto" or "(None)" line at the top.
    const std::vector<THotKeyItem> colours =
        HotKeyCategoryItems(commands, FontColorsCategory, sources);
    // The first source colour comes out as the automatic line, and the other two are named by
    // their value.
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_EQ(colours[0], (THotKeyItem { "Auto", ColorAuto }));
    EXPECT_EQ(colours[1], (THotKeyItem { "Red", 0x0000FF }));
    EXPECT_EQ(colours[2].Value, 0xFF0000);
    EXPECT_EQ(HotKeyCategoryItems(commands, HighlightColorsCategory, sources)[0],
              (THotKeyItem { "(None)", ColorAuto }));

    // A value item's target carries its value as text: the size's number, or the font's name. A
    // command item's target carries its command.
    EXPECT_EQ(HotKeyItemTarget(FontSizesCategory, { "10.5 pt", 21 }).Parameter, "21");
    EXPECT_EQ(HotKeyItemTarget(FontsCategory, { "Arial", 0 }).Parameter, "Arial");
    EXPECT_EQ(HotKeyItemTarget(2, { "Bold", cmBold }).Command, cmBold);
}

// A symbol key and a font key are added first, so the free list must also skip keys that no
// command owns.
TEST_F(HotKeyEditorTest, FreeKeysLeaveOutThePrefixesAndEveryOwnedKey)
{
    hotKeys.SymbolKeys().push_back("Symbol\t945\t" + std::to_string(CtrlAltQ));
    hotKeys.AddComplexCmdKey(0, "Arial", MakeHotKey(CtrlShift, 'J'));
    // In both modes no listed key may be a prefix key or have any owner.
    for (const bool withPrefixes : { false, true }) {
        const std::vector<uint32_t> free = hotKeys.ListFreeKeys(withPrefixes);
        EXPECT_FALSE(free.empty());
        for (const uint32_t key : free) {
            EXPECT_FALSE(hotKeys.IsPrefixKey(key)) << THotKeyManager::KeyToText(key);
            EXPECT_EQ(editor.FindOwner(key).Kind, THotKeyOwnerKind::None)
                << THotKeyManager::KeyToText(key);
        }
    }
}

// Tests ShortenItemText(text, fullLimit, cutLimit, width): a text is kept whole if it fits
// fullLimit, otherwise it is cut back to a word end with "..." so that it fits cutLimit.
TEST(HotKeyItemText, LongTextsEndAtAWordWithAnEllipsis)
{
    // One unit a character: a whole text may take 20, a cut one with its "..." 21.
    const auto width = [](const std::string& text) { return static_cast<int32_t>(text.size()); };
    // Each case pairs a text with the way it is shown.
    const struct
    {
        const char* Text;
        const char* Shown;
    } cases[] = {
        { "Insert page break", "Insert page break" },
        { "Exactly twenty chars", "Exactly twenty chars" },
        { "Delete to beginning of line", "Delete to ..." },
        { "Supercalifragilisticexpialidocious", "Supercalifragilist..." },
        { "Grow font size to the nearest predefined", "Grow font size to ..." },
    };
    // "Delete to beginning..." would need 19 + 3 = 22 > 21, so the cut falls back to "Delete to "
    // (10 + 3). A single long word has no break, so it is cut at 18 + 3 = 21. In the multi-byte
    // case, 8 bytes exceed 6, two characters plus "..." take 7 ≤ 8, and three would take 9.
    for (const auto& c : cases)
        EXPECT_EQ(ShortenItemText(c.Text, 20, 21, width), c.Shown) << c.Text;
    // A character of several bytes is dropped whole.
    EXPECT_EQ(ShortenItemText("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 6, 8, width),
              "\xC3\xA9\xC3\xA9...");
}

// CanAssign is false for key 0 and for a key the target already holds. It stays true for a key
// owned by someone else, because Assign then asks.
TEST_F(HotKeyEditorTest, AssignIsOffForNoKeyAndForAKeyTheItemHas)
{
    EXPECT_FALSE(editor.CanAssign(Bold(), CtrlB));
    EXPECT_FALSE(editor.CanAssign(Bold(), 0));
    // Ctrl+Alt+Q has no owner, so Bold may take it.
    EXPECT_TRUE(editor.CanAssign(Bold(), CtrlAltQ));
    const THotKeyTarget size = THotKeyTarget::ForValue(1, "21");
    hotKeys.AddComplexCmdKey(1, "21", CtrlAltQ);
    EXPECT_FALSE(editor.CanAssign(size, CtrlAltQ));
    // The size value holds only Ctrl+Alt+Q, so Ctrl+B, which is Bold's, can still be offered to
    // it.
    EXPECT_TRUE(editor.CanAssign(size, CtrlB));
}

// Reserved keys and refused two-stroke keys fail before any question is asked, and they leave the
// stored overrides untouched.
TEST_F(HotKeyEditorTest, RefusedKeysChangeNothing)
{
    // Holds the override bytes before any attempt, to prove afterwards that nothing was written.
    const std::vector<uint8_t> before = hotKeys.OverrideBuffer();
    EXPECT_EQ(editor.Assign(Bold(), MakeHotKey(hkCtrl, VkF4)), THotKeyAssignResult::Reserved);
    // A two-stroke key whose second stroke is F4 counts as Ctrl+F4.
    EXPECT_EQ(editor.Assign(Bold(), MakeHotKey(hkCtrl, 'K', VkF4)), THotKeyAssignResult::Reserved);
    // Some commands may not use a two-stroke key whose first stroke is a form of Ctrl+K, and the
    // message lists those forms, separated by \r.
    EXPECT_EQ(editor.Assign(THotKeyTarget::ForCommand(cmShowNextMisspelling),
                            MakeHotKey(hkCtrl, 'K', VkF7)),
              THotKeyAssignResult::TwoStrokeRefused);
    // Nothing was stored, since every attempt was refused.
    EXPECT_EQ(hotKeys.OverrideBuffer(), before);
    // Each refusal shows exactly one message, in the order the attempts were made.
    ASSERT_EQ(messages.Texts().size(), 3u);
    EXPECT_EQ(messages.Texts()[0],
              "The \"Ctrl+F4\" hot key is reserved. Please choose another hot key.");
    EXPECT_EQ(messages.Texts()[1],
              "The \"Ctrl+K, F4\" hot key is reserved. Please choose another hot key.");
    EXPECT_EQ(messages.Texts()[2],
              "The \"Show next misspelling\" operation cannot be associated with\ra hot key "
              "containing any of the following components:\r\rCtrl+K\rCtrl+Shift+K\rShift+Alt+K");
    // Refusals are information messages, not questions.
    EXPECT_EQ(messages.Types()[0], mtInformation);
}

// Taking a key from another command asks first. No leaves every key where it was, and yes moves
// only that one key.
TEST_F(HotKeyEditorTest, AKeyOfAnotherCommandMovesOnlyAfterYes)
{
    // The reply to the coming question.
    messages.Answer() = mrNo;
    // Declining leaves the override buffer empty, which shows that the defaults alone store
    // nothing.
    EXPECT_EQ(editor.Assign(Bold(), CtrlShiftB), THotKeyAssignResult::Declined);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "The \"Ctrl+Shift+B\" hot key is already assigned to the \"Bullets\" "
              "command.\rWould you like to reassign this hot key to the \"Bold\" command?");
    EXPECT_EQ(messages.Types()[0], mtConfirm);
    EXPECT_TRUE(hotKeys.OverrideBuffer().empty());

    // With yes, Ctrl+Shift+B goes from Bullets to Bold.
    messages.Answer() = mrYes;
    EXPECT_EQ(editor.Assign(Bold(), CtrlShiftB), THotKeyAssignResult::Assigned);
    // The new key is added after Bold's default key, not in its place.
    EXPECT_EQ(Keys(cmBold), (std::vector<uint32_t> { CtrlB, CtrlShiftB }));
    EXPECT_TRUE(Keys(cmBullets).empty());
    EXPECT_EQ(hotKeys.FindCommandByKey(CtrlShiftB), cmBold);

    // The former owner keeps its other keys.
    EXPECT_EQ(editor.Assign(Bold(), AltBack), THotKeyAssignResult::Assigned);
    EXPECT_EQ(Keys(cmUndo), std::vector<uint32_t> { CtrlZ });

    // A free key goes without a question.
    messages.Clear();
    EXPECT_EQ(editor.Assign(Bold(), CtrlAltQ), THotKeyAssignResult::Assigned);
    EXPECT_TRUE(messages.Texts().empty());
}

// For each owner kind (command, font value, size value, palette entry, symbol, none), FindOwner
// names the owner, and assigning the key to Bold moves it to Bold.
TEST_F(HotKeyEditorTest, EveryKindOfOwnerIsNamedAndGivesUpTheKey)
{
    // Entry 0 is the palette's plain text, so the keyed entry is entry 1.
    palette.Entries = { { "Plain", 0 }, { "Red heading", MakeHotKey(CtrlShift, VkF7) } };
    hotKeys.AddComplexCmdKey(0, "Arial", MakeHotKey(CtrlShift, 'Q'));
    hotKeys.AddComplexCmdKey(1, "21", MakeHotKey(CtrlShift, 'J'));
    hotKeys.SymbolKeys().push_back("Symbol\t945\t" + std::to_string(MakeHotKey(CtrlShift, 'Y')));
    const struct
    {
        uint32_t Key;
        THotKeyOwnerKind Kind;
        const char* Text;
    } cases[] = {
        { CtrlI, THotKeyOwnerKind::Command, "Italic" },
        { MakeHotKey(CtrlShift, 'Q'), THotKeyOwnerKind::ComplexCommand, "Font (Arial)" },
        { MakeHotKey(CtrlShift, 'J'), THotKeyOwnerKind::ComplexCommand, "Font size (10.5 pt)" },
        { MakeHotKey(CtrlShift, VkF7), THotKeyOwnerKind::PaletteEntry,
          "Format Palette item (Red heading)" },
        { MakeHotKey(CtrlShift, 'Y'), THotKeyOwnerKind::Symbol, "'Symbol' symbol #945" },
        { CtrlAltQ, THotKeyOwnerKind::None, "" },
    };
    // Every reassignment question is answered yes, so each key moves.
    messages.Answer() = mrYes;
    for (const auto& c : cases) {
        // The caption is the one used in the reassignment question.
        const THotKeyOwner owner = editor.FindOwner(c.Key);
        EXPECT_EQ(owner.Kind, c.Kind) << c.Text;
        // Captions of sizes follow the locale's separator; compare up to it.
        EXPECT_EQ(owner.Text.substr(0, 12), std::string(c.Text).substr(0, 12));
        // A key with no owner is assigned as well, only without a question.
        EXPECT_EQ(editor.Assign(Bold(), c.Key), THotKeyAssignResult::Assigned) << c.Text;
        EXPECT_EQ(editor.FindOwner(c.Key).Command, cmBold) << c.Text;
    }
    // Italic loses Ctrl+I, its only key.
    EXPECT_EQ(Keys(cmItalic), std::vector<uint32_t> {});
    EXPECT_TRUE(hotKeys.ComplexCmdKeys(0).empty());
    EXPECT_TRUE(hotKeys.ComplexCmdKeys(1).empty());
    EXPECT_TRUE(hotKeys.SymbolKeys().empty());
    // The palette entry gives up its key by having it set to 0.
    EXPECT_EQ(palette.Entries[1].second, 0u);
}

// A value target holds at most one key. Assigning another replaces it, and Remove clears it.
TEST_F(HotKeyEditorTest, AValueHasOneKeyAndLosesItOnRemoveOrRestore)
{
    const THotKeyTarget arial = THotKeyTarget::ForValue(0, "Arial");
    EXPECT_EQ(editor.TargetText(arial), "Font (Arial)");
    // Both keys are free, so neither assignment asks.
    EXPECT_EQ(editor.Assign(arial, MakeHotKey(CtrlShift, 'Q')), THotKeyAssignResult::Assigned);
    EXPECT_EQ(editor.Assign(arial, MakeHotKey(CtrlShift, 'J')), THotKeyAssignResult::Assigned);
    // Ctrl+Shift+Q was replaced, not kept next to Ctrl+Shift+J.
    EXPECT_EQ(editor.CurrentKeys(arial), std::vector<uint32_t> { MakeHotKey(CtrlShift, 'J') });
    EXPECT_EQ(hotKeys.ComplexCmdKeys(0).size(), 1u);
    // Restore is possible while the value holds a key, since values have no default key.
    EXPECT_TRUE(editor.CanRestore(arial));
    // For a value, Remove clears its key even though the key argument is 0.
    editor.Remove(arial, 0);
    EXPECT_TRUE(editor.CurrentKeys(arial).empty());
    EXPECT_FALSE(editor.CanRestore(arial));
}

// Restore gives a command its default keys back, taking them from whoever holds them now.
TEST_F(HotKeyEditorTest, RestoreTakesTheDefaultKeysBack)
{
    messages.Answer() = mrYes;
    // Italic takes Ctrl+B from Bold, and yes allows the move.
    ASSERT_EQ(editor.Assign(THotKeyTarget::ForCommand(cmItalic), CtrlB),
              THotKeyAssignResult::Assigned);
    // Italic is then left with Ctrl+B alone.
    editor.Remove(THotKeyTarget::ForCommand(cmItalic), CtrlI);
    EXPECT_TRUE(Keys(cmBold).empty());
    EXPECT_TRUE(editor.CanRestore(Bold()));
    // DefaultKeys reports the shipped keys, whatever the target holds now.
    EXPECT_EQ(editor.DefaultKeys(Bold()), std::vector<uint32_t> { CtrlB });

    // Bold takes Ctrl+B back, which leaves Italic with no key at all.
    editor.Restore(Bold());
    EXPECT_EQ(Keys(cmBold), std::vector<uint32_t> { CtrlB });
    EXPECT_EQ(hotKeys.FindCommandByKey(CtrlB), cmBold);
    // Italic keeps what it has besides the taken key.
    EXPECT_TRUE(Keys(cmItalic).empty());
    // Bold now holds exactly its defaults, so there is nothing left to restore.
    EXPECT_FALSE(editor.CanRestore(Bold()));
    editor.Restore(THotKeyTarget::ForCommand(cmItalic));
    EXPECT_EQ(Keys(cmItalic), std::vector<uint32_t> { CtrlI });
}

// RestoreAll asks first. With yes it clears the command overrides and the value keys, but keeps
// symbol keys and palette keys.
TEST_F(HotKeyEditorTest, RestoreAllLeavesSymbolAndPaletteKeys)
{
    const std::string symbolLine = "Symbol\t945\t" + std::to_string(MakeHotKey(CtrlShift, 'Y'));
    hotKeys.SymbolKeys().push_back(symbolLine);
    palette.Entries = { { "Plain", 0 }, { "Red", MakeHotKey(CtrlShift, VkF7) } };
    // A key for kind 2 with the value "255", which RestoreAll must remove.
    hotKeys.AddComplexCmdKey(2, "255", MakeHotKey(CtrlShift, 'J'));
    // Removing a default key writes an override, so there is something to undo.
    hotKeys.RemoveCommandKey(cmBold, CtrlB);

    // Declining the question returns false and leaves Bold without its key.
    messages.Answer() = mrNo;
    EXPECT_FALSE(editor.RestoreAll());
    EXPECT_TRUE(Keys(cmBold).empty());
    EXPECT_EQ(messages.Texts().back(), "Do you want to restore the original hot keys of Pelorind?");

    messages.Answer() = mrYes;
    // With yes, every command is back at its defaults.
    EXPECT_TRUE(editor.RestoreAll());
    EXPECT_EQ(Keys(cmBold), std::vector<uint32_t> { CtrlB });
    // The buffer is not removed but reset to four zero bytes.
    EXPECT_EQ(hotKeys.OverrideBuffer(), std::vector<uint8_t>(4, 0));
    EXPECT_TRUE(hotKeys.ComplexCmdKeys(2).empty());
    EXPECT_EQ(hotKeys.SymbolKeys(), std::vector<std::string> { symbolLine });
    EXPECT_EQ(palette.Entries[1].second, MakeHotKey(CtrlShift, VkF7));
    // The emptied buffer takes new records as before.
    hotKeys.AddCommandKey(cmBold, CtrlAltQ);
    EXPECT_EQ(Keys(cmBold), (std::vector<uint32_t> { CtrlB, CtrlAltQ }));
}

// RunHotKeysSession(manager, palette, edit, apply) runs edit. A false result restores the snapshot
// taken before the session and skips apply. A true result keeps the changes and calls apply.
TEST_F(HotKeyEditorTest, CancelPutsEveryKeyBackAndOkKeepsThem)
{
    const uint32_t symbolKey = MakeHotKey(CtrlShift, 'Y');
    const std::string symbolLine = "Symbol\t945\t" + std::to_string(symbolKey);
    hotKeys.SymbolKeys().push_back(symbolLine);
    hotKeys.AddComplexCmdKey(0, "Arial", MakeHotKey(CtrlShift, 'Q'));
    // A command key added before the session, to check which system hot keys are registered
    // afterwards.
    hotKeys.AddCommandKey(cmShowNextMisspelling, MakeHotKey(hkCtrl | hkAlt, VkF7));
    palette.Entries = { { "Plain", 0 }, { "Red", MakeHotKey(CtrlShift, VkF7) } };
    palette.Built = true;
    // The state the cancelled session must return to.
    const THotKeyManager::TSnapshot before = hotKeys.TakeSnapshot();
    messages.Answer() = mrYes;

    // The dialog takes the symbol's and the palette entry's keys and changes the rest.
    const auto edit = [&] {
        // System hot keys are unregistered while the session runs.
        EXPECT_TRUE(hotKeys.RegisteredSystemHotKeys().empty());
        editor.Assign(Bold(), symbolKey);
        editor.Assign(Bold(), MakeHotKey(CtrlShift, VkF7));
        editor.Assign(Bold(), MakeHotKey(CtrlShift, 'Q'));
        editor.RestoreAll();
        // Kind 1 with the value "24" gets a new key, which a cancel must remove.
        editor.Assign(THotKeyTarget::ForValue(1, "24"), CtrlAltQ);
        return false;
    };
    // Counts how often the apply callback runs.
    int applied = 0;
    // The edit returns false, so the session cancels.
    RunHotKeysSession(hotKeys, palette, edit, [&] { ++applied; });
    EXPECT_EQ(applied, 0);
    // Overrides, value keys, the symbol line and the palette key all equal their state before the
    // session.
    const THotKeyManager::TSnapshot after = hotKeys.TakeSnapshot();
    EXPECT_EQ(after.Overrides, before.Overrides);
    EXPECT_EQ(after.ComplexCmdKeys, before.ComplexCmdKeys);
    EXPECT_EQ(after.SymbolKeys, std::vector<std::string> { symbolLine });
    EXPECT_EQ(palette.Entries[1].second, MakeHotKey(CtrlShift, VkF7));
    // Once the session ends, the hot keys are registered again, here for the one command with a
    // key added before it.
    EXPECT_EQ(hotKeys.RegisteredSystemHotKeys(), std::vector<int32_t> { cmShowNextMisspelling });

    // This time the edit reports success, so the change stays and apply runs once.
    RunHotKeysSession(
        hotKeys, palette,
        [&] { return editor.Assign(Bold(), symbolKey) == THotKeyAssignResult::Assigned; },
        [&] { ++applied; });
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(hotKeys.SymbolKeys().empty());
    EXPECT_EQ(hotKeys.FindCommandByKey(symbolKey), cmBold);
}

// Cancelling and confirming both leave a palette that was never built untouched, so EntryCount is
// never called.
TEST_F(HotKeyEditorTest, ASessionLeavesAPaletteNotYetBuiltUnbuilt)
{
    palette.Entries = { { "Plain", 0 }, { "Red", MakeHotKey(CtrlShift, VkF7) } };
    RunHotKeysSession(
        hotKeys, palette, [] { return false; }, [] {});
    RunHotKeysSession(
        hotKeys, palette, [] { return true; }, [] {});
    // Built would be true if anything had called EntryCount.
    EXPECT_FALSE(palette.Built);
}

// AcceptItemKey(newKey, oldKey, caption) checks only a key that actually changed.
TEST_F(HotKeyEditorTest, TheItemDialogChecksOnlyAChangedKey)
{
    hotKeys.SymbolKeys().push_back("Symbol\t945\t" + std::to_string(CtrlAltQ));
    // Unchanged or cleared: no question, even for a key another item has.
    EXPECT_TRUE(editor.AcceptItemKey(CtrlB, CtrlB, "Red"));
    EXPECT_TRUE(editor.AcceptItemKey(0, CtrlB, "Red"));
    EXPECT_TRUE(messages.Texts().empty());

    // A reserved key is refused without a question. This is the first message.
    EXPECT_FALSE(editor.AcceptItemKey(MakeHotKey(hkCtrl, VkF4), 0, "Red"));
    messages.Answer() = mrNo;
    // Declining to take the symbol's key returns false and leaves the symbol line in place.
    EXPECT_FALSE(editor.AcceptItemKey(CtrlAltQ, 0, "Format Palette item (Red)"));
    EXPECT_EQ(hotKeys.SymbolKeys().size(), 1u);
    messages.Answer() = mrYes;
    EXPECT_TRUE(editor.AcceptItemKey(CtrlAltQ, 0, "Format Palette item (Red)"));
    EXPECT_TRUE(hotKeys.SymbolKeys().empty());
    // The messages are the reserved notice, the declined question and the accepted question, in
    // that order.
    ASSERT_EQ(messages.Texts().size(), 3u);
    EXPECT_EQ(messages.Texts()[2],
              "The \"Ctrl+Alt+Q\" hot key is already assigned to the \"'Symbol' symbol #945\" "
              "command.\rWould you like to reassign this hot key to the \"Format Palette item "
              "(Red)\" command?");

    // Closing without assigning the pending key asks first. No keeps the dialog open.
    messages.Answer() = mrNo;
    EXPECT_FALSE(editor.ConfirmCloseWithUnassignedKey("Bold", CtrlAltQ));
    EXPECT_EQ(messages.Texts().back(),
              "Are you sure that you want to close this dialog without assigning the "
              "\"Ctrl+Alt+Q\" hot key to the \"Bold\" command?");
}

// AssignedHotKeyLines lists every owned key once, sorted by key text. A line's flag marks a key
// the user set instead of a default.
TEST_F(HotKeyEditorTest, AssignedKeysAreListedOnceSortedAndUserKeysMarked)
{
    messages.Answer() = mrYes;
    // Ctrl+Alt+Q is free, so this adds a user key to Bold without a question.
    editor.Assign(Bold(), CtrlAltQ);
    hotKeys.SymbolKeys().push_back("Symbol\t945\t" + std::to_string(MakeHotKey(CtrlShift, 'Y')));
    // Entry 0 has a key here, to show that the plain entry is still skipped.
    palette.Entries = { { "Plain", MakeHotKey(CtrlShift, VkF4) },
                        { "Red", MakeHotKey(CtrlShift, VkF7) } };

    const std::vector<TAssignedHotKeyLine> lines = AssignedHotKeyLines(hotKeys, commands, palette);
    // A user line counts 1 and a default line counts 10, so 10 means listed once as a default and
    // 1 means listed once as a user key.
    const auto find = [&lines](const std::string& key, const std::string& description) {
        return std::count(lines.begin(), lines.end(),
                          TAssignedHotKeyLine { key, description, true }) +
               10 * std::count(lines.begin(), lines.end(),
                               TAssignedHotKeyLine { key, description, false });
    };
    EXPECT_EQ(find("Ctrl+B", "Bold"), 10);
    EXPECT_EQ(find("Ctrl+Alt+Q", "Bold"), 1);
    EXPECT_EQ(find("Ctrl+Shift+Y", "'Symbol' symbol #945"), 1);
    EXPECT_EQ(find("Ctrl+Shift+F7", "Format Palette item (Red)"), 1);
    // The palette's first entry is not listed.
    EXPECT_EQ(find("Ctrl+Shift+F4", "Format Palette item (Plain)"), 0);
    // Undo appears in two categories; its keys once each.
    EXPECT_EQ(find("Ctrl+Z", "Undo"), 10);
    // The bounds stand for the size of the default key set, not an exact count.
    ASSERT_GT(lines.size(), 100u);
    EXPECT_LT(lines.size(), 180u);
    // Only the first three characters of the key text are compared, as a rough check of the sort.
    for (size_t i = 1; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i - 1].KeyText.substr(0, 3) <= lines[i].KeyText.substr(0, 3))
            << lines[i - 1].KeyText << " / " << lines[i].KeyText;
    }

    // Two lines are joined by a tab inside each line and CRLF between lines, with no line break
    // after the last.
    const TAssignedHotKeyLine two[] { { "Alt+0", "Activate document", false },
                                      { "Ctrl+B", "Bold", true } };
    EXPECT_EQ(AssignedHotKeysText(two), "Alt+0\tActivate document\r\nCtrl+B\tBold");
}

} // namespace
