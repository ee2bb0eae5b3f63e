/*
 * Tests THotKeyManager's built-in key table from several sides: the default and current keys of a
 * command, the reverse lookup from a key to its command, which first strokes act as prefixes of
 * two-stroke keys, and the menu text of a key. Every test builds a fresh manager, so it sees only
 * the default table. Keys are built with MakeHotKey from a shift state, a virtual key and, for
 * two-stroke keys, a second key. The last test walks the whole table and checks it against the
 * reverse lookup.
 */
#include "commands/HotKeys.h"

#include "HotKeyTestKeys.h"
#include "foundation/HotKeyText.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

// A command's keys come back in table order, so the first entry is the one menus show. Unknown
// commands, command 0 and -1 all yield an empty list rather than failing.
TEST(HotKeyManager, DefaultKeysOfCommandsFirstKeyFirst)
{
    const THotKeyManager manager;
    const struct
    {
        int32_t Command;
        std::vector<uint32_t> Keys;
    } cases[] = {
        { 100, { MakeHotKey(hkCtrl, 'N') } },
        { 180, { MakeHotKey(hkCtrl, 'S'), MakeHotKey(0, VkF2) } },
        { 3280, { MakeHotKey(hkCtrl, 'K', 'Y') } },
        { 3840, { MakeHotKey(hkCtrl, 'Z'), MakeHotKey(hkAlt, VkBack) } },
        { 3860,
          { MakeHotKey(hkCtrl, 'Y'), MakeHotKey(CtrlShift, 'Z'), MakeHotKey(ShiftAlt, VkBack) } },
        { 3008, { MakeHotKey(CtrlShift, VkMinus) } },
        { 3510, { MakeHotKey(ShiftAlt, 'K', 'C') } },
        { 3647, { MakeHotKey(hkCtrl | ShiftAlt, VkF5) } },
        // The keypad 5 under Alt alone is the Clear key; under Ctrl the keypad's own 5.
        { 3740, { MakeHotKey(hkCtrl, 'A'), MakeHotKey(hkCtrl, VkNumpad5) } },
        { 4220, { MakeHotKey(hkAlt, VkClear) } },
        { 4120, { MakeHotKey(hkAlt, 61), MakeHotKey(hkAlt, 0xBB) } },
        { 90113, { MakeHotKey(hkAlt, '9') } },
        { 100070, { MakeHotKey(hkShift, 0x70) } },
        // Commands without a default key, and command 0 that owns the prefixes.
        { 3880, {} },
        { 0, {} },
        { -1, {} },
    };
    // Nothing has been rebound on a fresh manager, so the current keys must equal the defaults for
    // every case.
    for (const auto& c : cases) {
        EXPECT_EQ(manager.GetDefaultCommandKeys(c.Command), c.Keys) << c.Command;
        EXPECT_EQ(manager.GetCommandKeys(c.Command), c.Keys) << c.Command;
    }
}

// FindCommandByKey answers -1 for any key that no command owns. That includes a prefix stroke on
// its own, a two-stroke key whose second stroke nothing uses, and the key value 0.
TEST(HotKeyManager, FindsTheCommandOfAKey)
{
    const THotKeyManager manager;
    const struct
    {
        uint32_t Key;
        int32_t Command;
    } cases[] = {
        { MakeHotKey(hkCtrl, 'N'), 100 },
        { MakeHotKey(0, VkF2), 180 },
        { MakeHotKey(hkCtrl, 'K', 'Y'), 3280 },
        { MakeHotKey(ShiftAlt, 'K', 'V'), 3511 },
        { MakeHotKey(CtrlAlt, VkIns), 3380 },
        { MakeHotKey(hkAlt, '0'), 90100 },
        // Unbound keys, a second stroke nothing takes, a prefix alone and no key.
        { MakeHotKey(hkCtrl, 'K', 'Q'), -1 },
        { MakeHotKey(CtrlAlt, 'N'), -1 },
        { MakeHotKey(hkCtrl, 'K'), -1 },
        { 0, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager.FindCommandByKey(c.Key), c.Command) << std::hex << c.Key;
}

// The prefixes are Ctrl+K, Ctrl+Shift+K and Shift+Alt+K. The same letter under Alt alone is not a
// prefix, and neither is a complete two-stroke key or an ordinary single key.
TEST(HotKeyManager, PrefixKeysAreTheFirstStrokesOfTwoStrokeKeys)
{
    const THotKeyManager manager;
    for (const uint8_t state : { hkCtrl, CtrlShift, ShiftAlt })
        EXPECT_TRUE(manager.IsPrefixKey(MakeHotKey(state, 'K'))) << int(state);
    for (const uint32_t key : { uint32_t(0), MakeHotKey(hkAlt, 'K'), MakeHotKey(hkCtrl, 'K', 'Y'),
                                MakeHotKey(hkCtrl, 'N') })
        EXPECT_FALSE(manager.IsPrefixKey(key)) << std::hex << key;
}

// KeyToText is static and needs no table. Modifiers come out in Ctrl, Shift, Alt order and the
// second stroke follows after ", ". Keypad keys get a "(NumPad)" suffix, and key 0 gives an empty
// string.
TEST(HotKeyManager, KeyTextsAsMenusShowThem)
{
    const struct
    {
        uint32_t Key;
        const char* Text;
    } cases[] = {
        { MakeHotKey(hkCtrl, 'N'), "Ctrl+N" },
        { MakeHotKey(CtrlShift, 'B'), "Ctrl+Shift+B" },
        { MakeHotKey(hkCtrl, 'K', 'Y'), "Ctrl+K, Y" },
        { MakeHotKey(ShiftAlt, 'K', VkBack), "Shift+Alt+K, BkSp" },
        { MakeHotKey(hkCtrl | ShiftAlt, VkF5), "Ctrl+Shift+Alt+F5" },
        { MakeHotKey(hkAlt, VkClear), "Alt+5 (NumPad)" },
        { MakeHotKey(hkCtrl, VkNumpad5), "Ctrl+5 (NumPad)" },
        { MakeHotKey(CtrlShift, VkMinus), "Ctrl+Shift+-" },
        { 0, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(THotKeyManager::KeyToText(c.Key), c.Text) << std::hex << c.Key;
}

// A caption gains a tab and the text of the command's first key. Mnemonic ampersands are kept, and
// a command without a key leaves the caption unchanged.
TEST(HotKeyManager, AppendsTheFirstKeyToACaption)
{
    const THotKeyManager manager;
    EXPECT_EQ(manager.AppendKeyText(180, "&Save"), "&Save\tCtrl+S");
    EXPECT_EQ(manager.AppendKeyText(3500, "Duplicate Selectio&n"),
              "Duplicate Selectio&n\tCtrl+K, C");
    EXPECT_EQ(manager.AppendKeyText(3880, "Undo All"), "Undo All");
    // A separator or heading carries tag 0, the command of the prefix entries.
    EXPECT_EQ(manager.AppendKeyText(0, "Tool&bars"), "Tool&bars");
}

// Each command's default keys are looked up again, so two commands sharing a key would make one
// lookup answer the other command.
TEST(HotKeyManager, TheDefaultTableIsWhole)
{
    // Every key of the table belongs to exactly one command, and the prefixes to none.
    const THotKeyManager manager;
    size_t keys = 0;
    // The bound lies above 100070, the largest command number these tests use. Starting at 1
    // leaves command 0 out, and with it the prefix entries.
    for (int32_t command = 1; command < 103000; ++command) {
        for (const uint32_t key : manager.GetDefaultCommandKeys(command)) {
            EXPECT_EQ(manager.FindCommandByKey(key), command) << std::hex << key;
            ++keys;
        }
    }
    // The 168 entries of the table minus the three prefixes checked above, which belong to command
    // 0 and are never counted by the loop.
    EXPECT_EQ(keys, 168u - 3u);
}

} // namespace
