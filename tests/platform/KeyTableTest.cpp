/*
 * Checks the two-way mapping between Qt key strokes and the virtual key codes that stored hot keys
 * use, and the names menus show for those codes. A stroke is a Qt key, a keypad flag and an XKB
 * key code (the physical position). The position decides which key is meant for digits, letters
 * and punctuation on other layouts. Each case table is walked in a loop, and every failure carries
 * the case's label.
 */
#include "platform/Keyboard.h"

#include <Qt>
#include <gtest/gtest.h>

namespace {

// XKB key codes of some positions (evdev code + 8) on a PC keyboard.
constexpr uint32_t PosQ = 16 + 8;
// A stroke with position 0 has no known position, so only its Qt key can decide: the "shifted
// digit, no position" case gives ParenRight → 0x30.
constexpr uint32_t PosC = 46 + 8;
constexpr uint32_t Pos1 = 2 + 8;
constexpr uint32_t PosMinus = 12 + 8;
constexpr uint32_t PosSemicolon = 39 + 8;
constexpr uint32_t PosLeftBracket = 26 + 8;
constexpr uint32_t Pos102nd = 86 + 8;

// Expected codes depend on the keypad flag as well as the key. Qt::Key_Minus gives 0x6D on the
// keypad but 0xBD on the main keys.
TEST(KeyTable, QtKeysGiveTheVirtualKeysStoredHotKeysUse)
{
    const struct
    {
        const char* What;
        // Initialised as Qt key, keypad flag, XKB key code. The last case, an unknown character at
        // position 200, must give 0 rather than guess.
        TQtKeyStroke Stroke;
        // 0 means the stroke has no virtual key, as for Meta or an empty stroke.
        int32_t VirtualKey;
    } cases[] = {
        { "letter", { Qt::Key_A, false, 0 }, 0x41 },
        { "letter Z", { Qt::Key_Z, false, 0 }, 0x5A },
        // Latin layouts: the letter the layout puts there (the French A sits where US has Q).
        { "layout letter", { Qt::Key_A, false, PosQ }, 0x41 },
        // Cyrillic ES sits where US has C: the US letter of the position.
        { "non-Latin letter", { 0x0421, false, PosC }, 0x43 },
        { "digit", { Qt::Key_7, false, 0 }, 0x37 },
        // Digits by position: the French digit row gives "&" unshifted; US Shift+1 gives "!".
        { "digit by position", { Qt::Key_Ampersand, false, Pos1 }, 0x31 },
        { "shifted digit by position", { Qt::Key_Exclam, false, Pos1 }, 0x31 },
        { "shifted digit, no position", { Qt::Key_ParenRight, false, 0 }, 0x30 },
        { "F1", { Qt::Key_F1, false, 0 }, 0x70 },
        { "F24", { Qt::Key_F24, false, 0 }, 0x87 },
        { "keypad digit (Num Lock on)", { Qt::Key_5, true, 0 }, 0x65 },
        { "keypad 0", { Qt::Key_0, true, 0 }, 0x60 },
        { "keypad 5 (Num Lock off)", { Qt::Key_Clear, true, 0 }, 0x0C },
        { "keypad Home (Num Lock off)", { Qt::Key_Home, true, 0 }, 0x24 },
        { "keypad Ins (Num Lock off)", { Qt::Key_Insert, true, 0 }, 0x2D },
        { "keypad *", { Qt::Key_Asterisk, true, 0 }, 0x6A },
        { "keypad +", { Qt::Key_Plus, true, 0 }, 0x6B },
        { "keypad -", { Qt::Key_Minus, true, 0 }, 0x6D },
        { "keypad decimal", { Qt::Key_Period, true, 0 }, 0x6E },
        { "keypad decimal comma", { Qt::Key_Comma, true, 0 }, 0x6E },
        { "keypad /", { Qt::Key_Slash, true, 0 }, 0x6F },
        { "keypad Enter", { Qt::Key_Enter, true, 0 }, 0x0D },
        { "-", { Qt::Key_Minus, false, 0 }, 0xBD },
        { "=", { Qt::Key_Equal, false, 0 }, 0xBB },
        { "Shift+= is +", { Qt::Key_Plus, false, 0 }, 0xBB },
        { ";", { Qt::Key_Semicolon, false, 0 }, 0xBA },
        { "'", { Qt::Key_Apostrophe, false, 0 }, 0xDE },
        { "`", { Qt::Key_QuoteLeft, false, 0 }, 0xC0 },
        { "\\", { Qt::Key_Backslash, false, 0 }, 0xDC },
        // German: the sharp s where US has "-", the o umlaut where US has ";", the u
        // umlaut where US has "[", and "<" on the extra key of European keyboards.
        { "sharp s by position", { Qt::Key_ssharp, false, PosMinus }, 0xBD },
        { "o umlaut by position", { Qt::Key_Odiaeresis, false, PosSemicolon }, 0xBA },
        { "u umlaut by position", { Qt::Key_Udiaeresis, false, PosLeftBracket }, 0xDB },
        { "102nd key", { Qt::Key_Less, false, Pos102nd }, 0xE2 },
        { "Tab", { Qt::Key_Tab, false, 0 }, 0x09 },
        { "Shift+Tab", { Qt::Key_Backtab, false, 0 }, 0x09 },
        { "Esc", { Qt::Key_Escape, false, PosQ }, 0x1B },
        { "Space", { Qt::Key_Space, false, 0 }, 0x20 },
        { "Num Lock", { Qt::Key_NumLock, false, 0 }, 0x90 },
        { "Meta is not ours", { Qt::Key_Meta, false, 0 }, 0 },
        { "nothing", { 0, false, 0 }, 0 },
        { "unknown position", { 0x0416, false, 200 }, 0 },
    };
    // The stroke is passed whole, because the position and keypad flag can override the Qt key.
    // For example, Key_Exclam at Pos1 gives 0x31.
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyFromQtKey(c.Stroke), c.VirtualKey) << c.What;
}

TEST(KeyTable, EveryNamedVirtualKeyComesBackFromItsUsKey)
{
    // Round trip over every one-byte code. Codes with no Qt key come back with Key 0 and are
    // skipped, so only the named codes must map back to themselves.
    for (int32_t virtualKey = 1; virtualKey < 256; ++virtualKey) {
        const TQtKeyStroke stroke = QtKeyFromVirtualKey(virtualKey);
        if (stroke.Key == 0)
            continue;
        EXPECT_EQ(VirtualKeyFromQtKey(stroke), virtualKey) << virtualKey;
    }
    // 0x65 and 0xBD show the Keypad flag keeping the keypad digit apart from a main-key stroke.
    EXPECT_EQ(QtKeyFromVirtualKey(0x65).Key, Qt::Key_5);
    EXPECT_TRUE(QtKeyFromVirtualKey(0x65).Keypad);
    EXPECT_EQ(QtKeyFromVirtualKey(0xBD).Key, Qt::Key_Minus);
    EXPECT_FALSE(QtKeyFromVirtualKey(0xBD).Keypad);
    // A code with no key gives Key 0, which is the skip condition of the loop above.
    EXPECT_EQ(QtKeyFromVirtualKey(0x07).Key, 0);
}

// Unnamed codes such as 0x07, 0x6C and 0xFF give an empty name rather than a number. Keypad codes
// get a " (NumPad)" suffix.
TEST(KeyTable, KeyNamesAsMenusShowThem)
{
    const struct
    {
        int32_t VirtualKey;
        const char* Name;
    } cases[] = {
        { 0x08, "BkSp" },       { 0x09, "Tab" },        { 0x0C, "5 (NumPad)" },
        { 0x0D, "Enter" },      { 0x1B, "Esc" },        { 0x20, "Space" },
        { 0x21, "PgUp" },       { 0x22, "PgDn" },       { 0x2D, "Ins" },
        { 0x2E, "Del" },        { 0x30, "0" },          { 0x4B, "K" },
        { 0x60, "0 (NumPad)" }, { 0x6A, "* (NumPad)" }, { 0x6B, "+ (NumPad)" },
        { 0x6D, "- (NumPad)" }, { 0x6F, "/ (NumPad)" }, { 0x70, "F1" },
        { 0x87, "F24" },        { 0xBD, "-" },          { 0xBB, "=" },
        { 0x07, "" },           { 0x6C, "" },           { 0xFF, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyName(c.VirtualKey), c.Name) << c.VirtualKey;
}

} // namespace
