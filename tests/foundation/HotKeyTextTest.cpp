/*
 * Checks how a packed hot key is turned into menu text and which values count as a default chord
 * prefix. MakeHotKey packs the modifier flags, a key code and an optional second key.
 */
#include "foundation/HotKeyText.h"

#include <gtest/gtest.h>

namespace {

TEST(HotKeyText, KeysReadAsMenusShowThem)
{
    const struct
    {
        uint32_t Value;
        const char* Text;
    } cases[] = {
        { 0, "" },
        { MakeHotKey(hkCtrl | hkShift | hkAlt, 0x74), "Ctrl+Shift+Alt+F5" },
        { MakeHotKey(hkShift | hkAlt, 'K', 'C'), "Shift+Alt+K, C" },
        { MakeHotKey(hkCtrl, 'K', 0x08), "Ctrl+K, BkSp" },
        { MakeHotKey(0, 0x0C), "5 (NumPad)" },
        { MakeHotKey(hkCtrl, 0x6B), "Ctrl++ (NumPad)" },
        { MakeHotKey(hkCtrl | hkShift, 0xBD), "Ctrl+Shift+-" },
        { MakeHotKey(hkAlt, '0'), "Alt+0" },
        // A typed character standing for its key: no virtual key has this code.
        { MakeHotKey(hkAlt, '='), "Alt+=" },
        { MakeHotKey(hkAlt, 0xBB), "Alt+=" },
    };
    // Zero gives empty text, a chord's second key follows a comma, keypad codes get "(NumPad)",
    // and a typed '=' reads the same as key code 0xBB.
    for (const auto& c : cases)
        EXPECT_EQ(DefaultHotKeyText(c.Value), c.Text) << c.Value;
}

TEST(HotKeyText, TheThreeDefaultPrefixes)
{
    // Ctrl, Ctrl+Shift and Shift+Alt with K count as prefixes; Alt alone, no modifier, a chord
    // that already has a second key, and a letter other than K do not.
    for (const uint8_t state : { hkCtrl, uint8_t(hkCtrl | hkShift), uint8_t(hkShift | hkAlt) })
        EXPECT_TRUE(IsDefaultHotKeyPrefix(MakeHotKey(state, 'K')));
    for (const uint32_t value : { MakeHotKey(hkAlt, 'K'), MakeHotKey(0, 'K'),
                                  MakeHotKey(hkCtrl, 'K', 'X'), MakeHotKey(hkCtrl, 'J') })
        EXPECT_FALSE(IsDefaultHotKeyPrefix(value));
}

} // namespace
