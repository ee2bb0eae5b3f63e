#include "commands/HotKeys.h"

#include "CommandStateFixture.h"
#include "HotKeyTestKeys.h"
#include "foundation/HotKeyText.h"
#include "foundation/InputState.h"
#include "foundation/MessageDialog.h"
#include "foundation/ScopeGuard.h"
#include "foundation/SettingsStorage.h"
#include "model/LayoutManager.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "services/HelpManager.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

void AppendInt(std::vector<uint8_t>& buffer, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        buffer.push_back(static_cast<uint8_t>(value >> shift));
}

// An override record: command, key count, keys.
std::vector<uint8_t> Record(int32_t command, uint32_t count, std::vector<uint32_t> keys)
{
    std::vector<uint8_t> buffer;
    AppendInt(buffer, static_cast<uint32_t>(command));
    AppendInt(buffer, count);
    for (const uint32_t key : keys)
        AppendInt(buffer, key);
    return buffer;
}

std::vector<uint8_t> Joined(std::vector<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> buffer;
    for (const auto& part : parts)
        buffer.insert(buffer.end(), part.begin(), part.end());
    return buffer;
}

TEST(HotKeyOverrides, ARecordReplacesTheDefaultKeys)
{
    THotKeyManager manager;
    const uint32_t ctrlN = MakeHotKey(hkCtrl, 'N');
    const uint32_t ctrlS = MakeHotKey(hkCtrl, 'S');
    const uint32_t f2 = MakeHotKey(0, 0x71);

    // Save loses Ctrl+S: F2 stays, Ctrl+S runs nothing until another command takes it.
    manager.RemoveCommandKey(180, ctrlS);
    EXPECT_EQ(manager.GetCommandKeys(180), std::vector<uint32_t> { f2 });
    EXPECT_EQ(manager.FindCommandByKey(ctrlS), -1);
    manager.AddCommandKey(100, ctrlS);
    EXPECT_EQ(manager.GetCommandKeys(100), (std::vector<uint32_t> { ctrlN, ctrlS }));
    EXPECT_EQ(manager.FindCommandByKey(ctrlS), 100);
    EXPECT_EQ(manager.AppendKeyText(180, "&Save"), "&Save\tF2");

    // An empty record removes every key; the defaults come back with the record gone.
    manager.SetCommandKeys(100, {});
    EXPECT_TRUE(manager.GetCommandKeys(100).empty());
    EXPECT_EQ(manager.FindCommandByKey(ctrlN), -1);
    EXPECT_EQ(manager.AppendKeyText(100, "&New"), "&New");
    manager.DeleteCommandOverride(100);
    EXPECT_EQ(manager.GetCommandKeys(100), std::vector<uint32_t> { ctrlN });

    // A command edited back to its defaults keeps one record, at the front.
    manager.AddCommandKey(180, ctrlS);
    manager.RemoveCommandKey(180, ctrlS);
    manager.AddCommandKey(180, ctrlS);
    EXPECT_EQ(manager.OverrideBuffer(), Record(180, 2, { f2, ctrlS }));
}

TEST(HotKeyOverrides, ADamagedBufferIsReadOnlyAsFarAsItHolds)
{
    const uint32_t ctrlN = MakeHotKey(hkCtrl, 'N');
    const uint32_t ctrlS = MakeHotKey(hkCtrl, 'S');
    const struct
    {
        const char* Name;
        std::vector<uint8_t> Buffer;
        std::vector<uint32_t> KeysOf100;
        std::vector<uint32_t> KeysOf180;
    } cases[] = {
        // "Restore All" leaves four zero bytes: no record.
        { "four zero bytes", { 0, 0, 0, 0 }, { ctrlN }, { ctrlS, MakeHotKey(0, 0x71) } },
        { "a count past the end", Record(100, 0x7FFFFFFF, { ctrlS }), { ctrlN },
          { ctrlS, MakeHotKey(0, 0x71) } },
        { "a count one key too many", Record(100, 2, { ctrlS }), { ctrlN },
          { ctrlS, MakeHotKey(0, 0x71) } },
        // A sound record before the damage still counts.
        { "a truncated second record",
          Joined({ Record(180, 1, { ctrlN }), Record(100, 3, { ctrlS, ctrlS }) }),
          { ctrlN },
          { ctrlN } },
        { "a stray byte at the end", Joined({ Record(100, 1, { ctrlS }), { 7 } }), { ctrlS },
          { ctrlS, MakeHotKey(0, 0x71) } },
    };
    for (const auto& c : cases) {
        THotKeyManager manager;
        manager.SetOverrideBuffer(c.Buffer);
        EXPECT_EQ(manager.GetCommandKeys(100), c.KeysOf100) << c.Name;
        EXPECT_EQ(manager.GetCommandKeys(180), c.KeysOf180) << c.Name;
        // Editing a damaged buffer neither reads past it nor loses the sound records.
        manager.AddCommandKey(3880, MakeHotKey(CtrlAlt, 'U'));
        EXPECT_EQ(manager.FindCommandByKey(MakeHotKey(CtrlAlt, 'U')), 3880) << c.Name;
        EXPECT_EQ(manager.GetCommandKeys(180), c.KeysOf180) << c.Name;
    }
}

TEST(HotKeyManager, ReservedKeys)
{
    const struct
    {
        uint32_t Key;
        bool Reserved;
    } cases[] = {
        { MakeHotKey(0, VkEscape), true },
        { MakeHotKey(CtrlShift, VkLeft), true },
        { MakeHotKey(hkAlt, VkLeft), false }, // Back
        { MakeHotKey(hkAlt, VkF4), true },
        { MakeHotKey(hkAlt, ' '), true },
        { MakeHotKey(hkCtrl, VkF6), true },
        { MakeHotKey(hkShift, VkF10), true },
        { MakeHotKey(0, VkF10), false },
        // The second stroke of a two-stroke key is compared in the first one's place.
        { MakeHotKey(hkCtrl, 'K', VkF4), true },
        { MakeHotKey(hkCtrl, 'K', VkF5), false },
        { MakeHotKey(hkCtrl, 'K'), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsReservedHotKey(c.Key), c.Reserved) << std::hex << c.Key;
}

TEST(HotKeyManager, ComplexCommandAndSymbolKeysFromTheLastLine)
{
    THotKeyManager manager;
    const uint32_t first = MakeHotKey(CtrlAlt, 'Q');
    const uint32_t second = MakeHotKey(CtrlAlt, 'W');
    manager.AddComplexCmdKey(0, "Arial", first);
    manager.AddComplexCmdKey(0, "Arial", second);
    manager.AddComplexCmdKey(1, "24", first);
    manager.ComplexCmdKeys(2).push_back("red\t" + std::to_string(second));

    int32_t line = 0;
    EXPECT_EQ(manager.FindComplexCmdKey(0, "Arial", line), second);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(manager.FindComplexCmdKey(0, "arial", line), 0u);
    EXPECT_EQ(line, -1);
    EXPECT_EQ(manager.FindComplexCmdKey(1, "24", line), first);
    EXPECT_EQ(line, 0);

    int32_t kind = -1;
    std::string parameter;
    // Kinds in order: the font name's line wins over the size's.
    EXPECT_EQ(manager.FindComplexCmdByKey(first, kind, parameter), 0);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(parameter, "Arial");
    manager.ComplexCmdKeys(0).clear();
    EXPECT_EQ(manager.FindComplexCmdByKey(first, kind, parameter), 0);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(parameter, "24");
    // A colour that is no number binds nothing.
    EXPECT_EQ(manager.FindComplexCmdByKey(second, kind, parameter), -1);

    std::vector<std::string>& symbols = manager.SymbolKeys();
    symbols = { "Symbol\t169\t" + std::to_string(first), "Wingdings\t74\t" + std::to_string(first),
                "Symbol\t169\t" + std::to_string(second), "Symbol\t31\t" + std::to_string(second) };
    EXPECT_EQ(manager.FindSymbolKey("Symbol", 169, line), second);
    EXPECT_EQ(line, 2);
    int32_t code = 0;
    std::string font;
    EXPECT_EQ(manager.FindSymbolByKey(first, code, font), 1);
    EXPECT_EQ(code, 74);
    EXPECT_EQ(font, "Wingdings");
}

TEST(HotKeyManager, FreeKeysAreNeitherBoundNorReserved)
{
    THotKeyManager manager;
    manager.AddComplexCmdKey(0, "Arial", MakeHotKey(CtrlAlt, 'Q'));
    const std::vector<uint32_t> plain = manager.ListFreeKeys(false);
    const auto has = [&plain](uint32_t key) {
        return std::find(plain.begin(), plain.end(), key) != plain.end();
    };
    EXPECT_TRUE(has(MakeHotKey(CtrlShift, 'E')));
    EXPECT_TRUE(has(MakeHotKey(hkCtrl, '3')));
    EXPECT_FALSE(has(MakeHotKey(hkCtrl, 'N')));       // New
    EXPECT_FALSE(has(MakeHotKey(CtrlAlt, 'Q')));      // a complex command
    EXPECT_FALSE(has(MakeHotKey(hkCtrl, VkF4)));      // reserved
    EXPECT_FALSE(has(MakeHotKey(hkShift, 'E')));      // typing
    EXPECT_FALSE(has(MakeHotKey(hkShift, '3')));      // typing
    EXPECT_FALSE(has(MakeHotKey(hkCtrl, 'K', 'Q')));  // only when asked
    const std::vector<uint32_t> withPrefixes = manager.ListFreeKeys(true);
    EXPECT_NE(std::find(withPrefixes.begin(), withPrefixes.end(), MakeHotKey(hkCtrl, 'K', 'Q')),
              withPrefixes.end());
    EXPECT_EQ(std::find(withPrefixes.begin(), withPrefixes.end(), MakeHotKey(hkCtrl, 'K', 'Y')),
              withPrefixes.end());
}

// Records the commands that run instead of running them.
class RecordingExecutor : public TCommandExecutor
{
public:
    bool Handles(int32_t) const override { return true; }
    void Execute(TCommandManager&, int32_t commandId) override { Ran.push_back(commandId); }

    std::vector<int32_t> Ran;
};

// Key input with a document in a window, the commands recorded and message texts kept.
class HotKeyInputTest : public CommandStateTest
{
public:
    HotKeyInputTest()
    {
        for (int range = 1; range < CommandRangeCount; ++range)
            manager.SetExecutor(static_cast<TCommandRange>(range), &recorder);
        SetCommandManager(&manager);
        SetMessageDialogRunner([this](const TMessageDlgRequest& request) {
            Messages.push_back(request.Info.Text);
            return std::optional<TMessageDlgOutcome>(TMessageDlgOutcome { mrOk, mbOK });
        });
        TDoc& doc = OpenDocument();
        window = std::make_unique<WindowWithLogic>(doc);
        doc.DocForm = window.get();
    }
    ~HotKeyInputTest() override
    {
        for (const auto& doc : GetDocDispatcher().Documents) {
            if (doc->DocForm == window.get())
                doc->DocForm = nullptr;
        }
        SetMessageDialogRunner(nullptr);
        SetCommandManager(nullptr);
    }

    // An Alt+numpad key stroke with Num Lock on; returns the message's result.
    int32_t SysKeyDown(int32_t virtualKey, uint8_t shift = hkAlt)
    {
        THotKeyMessage message { virtualKey, shift, false, true };
        keys.WMSysKeyDown(message);
        return message.Result;
    }
    int32_t SysKeyUp(int32_t virtualKey)
    {
        THotKeyMessage message { virtualKey, hkAlt, false, true };
        keys.WMSysKeyUp(message);
        return message.Result;
    }

    RecordingExecutor recorder;
    THotKeyManager keys;
    std::unique_ptr<WindowWithLogic> window;
    std::vector<std::string> Messages;
};

TEST_F(HotKeyInputTest, TwoStrokeKeys)
{
    // The prefix waits; Shift alone keeps it waiting; the second stroke runs the command.
    EXPECT_EQ(keys.KeyDown(hkCtrl, 'K'), 1);
    EXPECT_EQ(keys.CurrentKey(), MakeHotKey(hkCtrl, 'K'));
    EXPECT_EQ(keys.KeyDown(hkShift, vk::Shift), 0);
    EXPECT_TRUE(keys.WouldUseKey(0, 'Q'));
    EXPECT_EQ(keys.KeyDown(0, 'Y'), 1);
    EXPECT_EQ(recorder.Ran, std::vector<int32_t> { 3280 });
    EXPECT_EQ(keys.CurrentKey(), 0u);

    // An unbound second stroke is swallowed and the next key starts afresh.
    EXPECT_EQ(keys.KeyDown(hkCtrl, 'K'), 1);
    EXPECT_EQ(keys.KeyDown(CtrlAlt, 'N'), 1);
    EXPECT_EQ(keys.CurrentKey(), 0u);
    EXPECT_FALSE(keys.WouldUseKey(CtrlAlt, 'N'));
    EXPECT_EQ(keys.KeyDown(CtrlAlt, 'N'), 0);
    EXPECT_EQ(keys.KeyDown(hkCtrl, 'A'), 1);
    EXPECT_EQ(recorder.Ran, (std::vector<int32_t> { 3280, 3740 }));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(HotKeyInputTest, StrokesThatRunCommands)
{
    const struct
    {
        uint8_t Shift;
        int32_t Key;
        bool RightAlt;
        int32_t Command; // -1: nothing runs and the key is not used
    } cases[] = {
        { hkCtrl, 'A', false, 3740 },
        // The keypad 5 without Num Lock: the keypad's 5, except under Alt alone.
        { hkCtrl, VkClear, false, 3740 },
        { hkAlt, VkClear, false, 4220 },
        // AltGr types characters: Ctrl+Alt with the right Alt never fires.
        { CtrlAlt, 'Y', false, 3648 },
        { CtrlAlt, 'Y', true, -1 },
        { hkCtrl, 'A', true, -1 },
        { hkCtrl, vk::Control, false, -1 },
        { CtrlAlt, 'N', false, -1 },
    };
    for (const auto& c : cases) {
        recorder.Ran.clear();
        const int32_t used = keys.KeyDown(c.Shift, c.Key, c.RightAlt);
        EXPECT_EQ(used, c.Command >= 0 ? 1 : 0) << int(c.Shift) << " " << c.Key;
        EXPECT_EQ(recorder.Ran, c.Command >= 0 ? std::vector<int32_t> { c.Command }
                                               : std::vector<int32_t> {})
            << int(c.Shift) << " " << c.Key;
    }
}

TEST_F(HotKeyInputTest, KeysFromTheWindowsMessages)
{
    // A system character is its key: Shift+Alt+d inserts the date.
    THotKeyMessage character { 0, hkShift | hkAlt, false, false, u'd' };
    keys.WMSysChar(character);
    EXPECT_EQ(character.Result, 1);
    EXPECT_EQ(recorder.Ran, std::vector<int32_t> { 3540 });

    // Esc leaves full screen, and is an ordinary unbound key otherwise.
    THotKeyMessage escape { VkEscape };
    keys.CNKeyDown(escape);
    EXPECT_EQ(escape.Result, 0);
    mainForm.FullScreen = true;
    keys.CNKeyDown(escape);
    EXPECT_EQ(escape.Result, 1);
    EXPECT_EQ(recorder.Ran, (std::vector<int32_t> { 3540, 7000 }));
}

// Alt with a letter that nothing else takes opens the main menu's item of that letter; with
// a Cyrillic or Greek layout the key's character reaches the menu, and the hot keys, by the
// Latin letter of its key.
TEST_F(HotKeyInputTest, AltLettersWorkByTheirKeysLatinLetter)
{
    class MenuMainForm : public TRuleMainForm
    {
    public:
        bool OpenMainMenuByAccelerator(char letter) override
        {
            Opened += letter;
            return letter != 'Q'; // no menu item has Q
        }
        std::string Opened;
    } menus;
    SetMainForm(&menus);
    TLayoutManager& layouts = GetLayoutManager();
    const TScopeGuard restore([this, &layouts] {
        layouts.Refresh();
        SetMainForm(&mainForm);
    });

    EXPECT_EQ(SysKeyDown('F'), 1);
    EXPECT_EQ(SysKeyDown('Q'), 0);
    EXPECT_EQ(keys.KeyDown(hkAlt | hkShift, 'F'), 0); // no menu letter with Shift
    EXPECT_EQ(keys.KeyDown(CtrlAlt, 'F'), 1);          // Insert footnote: a hot key first
    EXPECT_EQ(keys.KeyDown(hkAlt, '1'), 1);             // Activate document #1
    EXPECT_EQ(menus.Opened, "FQ");
    EXPECT_EQ(recorder.Ran, (std::vector<int32_t> { 5051, 90105 }));

    const struct
    {
        const char* Layout;
        char16_t Character;
        uint8_t Shift;
        const char* Opened;
        std::vector<int32_t> Ran;
    } cases[] = {
        { "ru", u'\u0430', hkAlt, "F", {} },        // Cyrillic a, on the F key
        { "ru", u'\u0412', hkAlt, "D", {} },        // capital Ve, on the D key
        { "gr", u'\u03C6', hkAlt, "F", {} },        // Greek phi, on the F key
        { "ru", u'\u0432', hkShift | hkAlt, "", { 3540 } }, // Shift+Alt+D: the date
        { "ru", u'\u00E9', hkAlt, "", {} },         // no key of the layout types it
    };
    for (const auto& c : cases) {
        layouts.Refresh({ { { c.Layout, "" } }, 0 });
        menus.Opened.clear();
        recorder.Ran.clear();
        // The key-down comes first, without a virtual key: only the character names it.
        THotKeyMessage down { 0, c.Shift, false, false };
        keys.WMSysKeyDown(down);
        EXPECT_EQ(down.Result, 0);
        THotKeyMessage character { 0, c.Shift, false, false, c.Character };
        keys.WMSysChar(character);
        EXPECT_EQ(character.Result, *c.Opened || !c.Ran.empty() ? 1 : 0) << c.Layout;
        EXPECT_EQ(menus.Opened, c.Opened) << c.Layout;
        EXPECT_EQ(recorder.Ran, c.Ran) << c.Layout;
    }
}

TEST_F(HotKeyInputTest, AltNumpadEntry)
{
    const auto keypad = [](int digit) { return VkNumpad0 + digit; };
    // The window's logic names the code of a character beyond 16 bits, which it refuses:
    // that shows which code the entry handed it.
    const auto refused = [](const std::string& code) {
        return "Sorry but no font on your system has a character with code " + code + ".";
    };
    // Decimal: Alt + 0, 0, 1, 2, 8, 5, 1, 2; the key byte tells the window to ignore the
    // system's own character until Alt is released.
    for (const int digit : { 0, 0, 1, 2, 8, 5, 1, 2 })
        EXPECT_EQ(SysKeyDown(keypad(digit)), 1);
    EXPECT_TRUE(keys.AltNumpadKey());
    EXPECT_EQ(SysKeyUp(vk::Menu), 0);
    EXPECT_FALSE(keys.AltNumpadKey());
    EXPECT_FALSE(keys.IsAltNumpadEntryActive());
    // Hexadecimal: Alt + X, 1, F, 6, 0, 0, with letters after the X.
    EXPECT_EQ(SysKeyDown('X'), 1);
    EXPECT_EQ(SysKeyDown(keypad(1)), 1);
    EXPECT_EQ(SysKeyDown('F'), 1);
    EXPECT_EQ(SysKeyUp(keypad(1)), 1); // a key-up within the entry is swallowed
    for (const int digit : { 6, 0, 0 })
        SysKeyDown(keypad(digit));
    SysKeyUp(vk::Menu);
    EXPECT_EQ(Messages, (std::vector<std::string> { refused("128512"), refused("1F600") }));

    // A letter ends a decimal entry without inserting, and goes on as a hot key.
    Messages.clear();
    SysKeyDown(keypad(6));
    EXPECT_EQ(SysKeyDown('0'), 1); // Alt+0
    EXPECT_EQ(recorder.Ran, std::vector<int32_t> { 90100 });
    EXPECT_FALSE(keys.IsAltNumpadEntryActive());
    SysKeyUp(vk::Menu);
    // An overlong digit string names no character.
    for (int i = 0; i < 40; ++i)
        SysKeyDown(keypad(9));
    SysKeyUp(vk::Menu);
    EXPECT_TRUE(Messages.empty());
    // Without Num Lock the keypad's navigation keys still mark the system's character
    // until Alt is released.
    THotKeyMessage home { 0x24, hkAlt, false, false };
    keys.WMSysKeyDown(home);
    EXPECT_TRUE(keys.AltNumpadKey());
    SysKeyUp(vk::Menu);
    EXPECT_FALSE(keys.AltNumpadKey());
}

// A main window whose toolbars open the control of a command, or have none to offer.
class BandMainForm : public TRuleMainForm
{
public:
    bool ActivateBandCommandControl(int32_t command) override
    {
        Opened.push_back(command);
        return Offers;
    }

    bool Offers { true };
    std::vector<int32_t> Opened;
};

// The key of a list or menu button opens its control on the toolbars; without one on
// them the command runs as before, and other keys never ask the toolbars.
TEST_F(HotKeyInputTest, ListAndMenuKeysOpenTheirToolbarControl)
{
    BandMainForm band;
    SetMainForm(&band);
    const uint32_t spacingKey[] = { MakeHotKey(CtrlAlt, 'N') };
    keys.SetCommandKeys(9235, spacingKey);

    EXPECT_EQ(keys.KeyDown(CtrlAlt, 'N'), 1);
    EXPECT_EQ(band.Opened, std::vector<int32_t> { 9235 });
    EXPECT_TRUE(recorder.Ran.empty());

    band.Offers = false;
    EXPECT_EQ(keys.KeyDown(CtrlAlt, 'N'), 1);
    EXPECT_EQ(recorder.Ran, std::vector<int32_t> { 9235 });

    band.Opened.clear();
    EXPECT_EQ(keys.KeyDown(hkCtrl, 'A'), 1);
    EXPECT_TRUE(band.Opened.empty());
    EXPECT_EQ(recorder.Ran, (std::vector<int32_t> { 9235, 3740 }));
    SetMainForm(&mainForm);
}

TEST_F(HotKeyInputTest, DisabledCommandsAreReportedExceptTheQuietOnes)
{
    // Without a document, Save and Undo stay silent; Copy says why it cannot run.
    Reset();
    EXPECT_EQ(keys.KeyDown(hkCtrl, 'S'), 1);
    EXPECT_EQ(keys.KeyDown(hkCtrl, 'Z'), 1);
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(keys.KeyDown(hkCtrl, 'C'), 1);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Messages[0].starts_with("The \"Copy\" command is currently unavailable because"))
        << Messages[0];
    EXPECT_TRUE(recorder.Ran.empty());
}

// The key of an unbuilt command says so and does nothing else; a command that nothing runs
// and no list names has no reason to give, and no half sentence ends in "because .".
TEST_F(HotKeyInputTest, AnUnbuiltCommandsKeySaysItIsNotAvailableYet)
{
    const struct
    {
        uint8_t Shift;
        int32_t Key;
        std::optional<TCommandRange> WithoutExecutor;
        const char* Message;
    } cases[] = {
        { hkCtrl | hkShift, 'Y', CommandRangeOf(890), "command is not available yet." },
        { hkCtrl, 'B', TCommandRange::Font, nullptr },
    };
    // No unbuilt command has a key of its own: Overused Words gets one for the test.
    const uint32_t overusedWordsKey = MakeHotKey(hkCtrl | hkShift, 'Y');
    keys.AddCommandKey(890, overusedWordsKey);
    for (const auto& c : cases) {
        Messages.clear();
        if (c.WithoutExecutor)
            manager.SetExecutor(*c.WithoutExecutor, nullptr);
        EXPECT_EQ(keys.KeyDown(c.Shift, c.Key), 1) << c.Key;
        if (c.Message) {
            ASSERT_EQ(Messages.size(), 1u) << c.Key;
            EXPECT_TRUE(Messages[0].starts_with("The \"")) << Messages[0];
            EXPECT_TRUE(Messages[0].ends_with(c.Message)) << Messages[0];
        } else {
            EXPECT_TRUE(Messages.empty()) << Messages.front();
        }
        EXPECT_TRUE(recorder.Ran.empty()) << recorder.Ran.front();
        if (c.WithoutExecutor)
            manager.SetExecutor(*c.WithoutExecutor, &recorder);
    }
    keys.DeleteCommandOverride(890);
}

TEST_F(HotKeyInputTest, F1UnderACommandBarTooltipOpensItsHelp)
{
    class RecordingHelp : public THelpManager
    {
    public:
        void ShowTopic(int32_t id) override { Topics.push_back(id); }
        std::vector<int32_t> Topics;
    } help;
    SetHelpManager(&help);
    keys.SetHelpContext(4711);
    EXPECT_EQ(keys.KeyDown(0, VkF1), 1);
    EXPECT_EQ(help.Topics, std::vector<int32_t> { 4711 });
    EXPECT_EQ(keys.HelpContext(), 0);
    EXPECT_EQ(keys.KeyDown(0, VkF1), 1);
    EXPECT_EQ(recorder.Ran, std::vector<int32_t> { 100000 });
    SetHelpManager(nullptr);
}

TEST_F(HotKeyInputTest, KeysOfTheActiveDocumentNeedItsWindow)
{
    TDoc& doc = *GetActiveDoc();
    const uint32_t styleKey = MakeHotKey(CtrlAlt, 'J');
    auto style = std::make_unique<TStyle>();
    style->HotKey = static_cast<int32_t>(styleKey);
    doc.Styles->Add(std::move(style));
    const uint32_t fontKey = MakeHotKey(CtrlAlt, 'Q');
    keys.AddComplexCmdKey(0, "Arial", fontKey);
    for (const uint32_t key : { styleKey, fontKey })
        EXPECT_TRUE(keys.WouldUseKey(HotKeyShiftState(key), HotKeyVirtualKey(key)));
    // Without a window the document's keys do nothing.
    doc.DocForm = nullptr;
    for (const uint32_t key : { styleKey, fontKey }) {
        EXPECT_FALSE(keys.WouldUseKey(HotKeyShiftState(key), HotKeyVirtualKey(key)));
        EXPECT_EQ(keys.ExecuteKey(key), 0);
    }
    EXPECT_EQ(keys.ExecuteKey(MakeHotKey(hkCtrl, 'K', 'Q')), 0);
}

TEST_F(HotKeyInputTest, DamagedSymbolLinesGoWhenAKeyReachesThem)
{
    const uint32_t key = MakeHotKey(CtrlAlt, 'J');
    keys.SymbolKeys() = { "Symbol\t31\t" + std::to_string(MakeHotKey(CtrlAlt, 'Z')),
                          "Symbol\tx\t1", "\t65\t" + std::to_string(key) };
    EXPECT_EQ(keys.ExecuteKey(key), 0);
    EXPECT_TRUE(keys.SymbolKeys().empty());
}

// Keeps values in memory as the shared long-string and binary operations write them.
class TMemoryStore : public TSettingsStorage
{
public:
    void OpenSection(std::string_view section) override { m_section = std::string(section); }
    int32_t ReadInteger(std::string_view name, int32_t min, int32_t max,
                        int32_t defaultValue) const override
    {
        const auto value = Values.find(m_section + '/' + std::string(name));
        return value == Values.end() ? defaultValue
                                     : std::clamp(std::stoi(value->second), min, max);
    }
    std::string ReadString(std::string_view name, std::string_view defaultValue) const override
    {
        const auto value = Values.find(m_section + '/' + std::string(name));
        return value == Values.end() ? std::string(defaultValue) : value->second;
    }
    void WriteInteger(std::string_view name, int32_t value) override
    {
        Values[m_section + '/' + std::string(name)] = std::to_string(value);
    }
    void WriteString(std::string_view name, std::string_view value) override
    {
        Values[m_section + '/' + std::string(name)] = value;
    }

    std::map<std::string, std::string> Values;

private:
    std::string m_section;
};

TEST(HotKeySettings, RoundTripAndDamagedLines)
{
    const uint32_t key = MakeHotKey(CtrlAlt, 'Q');
    const std::string keyText = std::to_string(key);
    THotKeyManager saved;
    saved.SetCommandKeys(100, {});
    saved.AddCommandKey(180, key);
    saved.AddComplexCmdKey(0, "Times New Roman", key);
    saved.AddComplexCmdKey(3, "65535", MakeHotKey(CtrlAlt, 'H'));
    saved.SymbolKeys().push_back("Symbol\t169\t" + keyText);
    TMemoryStore store;
    saved.SaveSettings(store);

    THotKeyManager loaded;
    loaded.LoadSettings(store);
    EXPECT_EQ(loaded.OverrideBuffer(), saved.OverrideBuffer());
    for (int32_t kind = 0; kind < ComplexCmdKindCount; ++kind)
        EXPECT_EQ(loaded.ComplexCmdKeys(kind), saved.ComplexCmdKeys(kind)) << kind;
    EXPECT_EQ(loaded.SymbolKeys(), saved.SymbolKeys());
    EXPECT_TRUE(loaded.GetCommandKeys(100).empty());

    // Lines that do not read are skipped; the good ones around them stay.
    store.WriteLongString("ComplexCmdHotKeys1",
                          "24\t" + keyText + "||big\t" + keyText + "||\t" + keyText +
                              "||12\tkey||99999999999\t" + keyText + "||12\t-5||12\t" + keyText);
    store.WriteLongString("SymbolHotKeys", "Symbol\t169\t" + keyText + "||Symbol\t70000\t" +
                                               keyText + "||Symbol\t31\t" + keyText +
                                               "||\t65\t" + keyText + "||Symbol\t65||A\t66\t" +
                                               keyText + "\textra||Wingdings\t74\t" + keyText);
    loaded.LoadSettings(store);
    EXPECT_EQ(loaded.ComplexCmdKeys(1),
              (std::vector<std::string> { "24\t" + keyText, "12\t" + keyText }));
    EXPECT_EQ(loaded.SymbolKeys(), (std::vector<std::string> { "Symbol\t169\t" + keyText,
                                                               "Wingdings\t74\t" + keyText }));

    // Nothing stored: empty overrides and lists.
    TMemoryStore empty;
    loaded.LoadSettings(empty);
    EXPECT_TRUE(loaded.OverrideBuffer().empty());
    EXPECT_TRUE(loaded.SymbolKeys().empty());
    EXPECT_EQ(loaded.GetCommandKeys(100), std::vector<uint32_t> { MakeHotKey(hkCtrl, 'N') });
}

} // namespace
