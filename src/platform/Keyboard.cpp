/*
 * Reports the modifier keys and mouse buttons by asking Qt directly, and answers for other keys
 * through a callback the user interface registers. It also converts between Qt key strokes and
 * Windows virtual-key codes using two tables: KeyTable, which pairs Qt keys with virtual keys, and
 * PositionTable, which gives the US meaning of each evdev key position. VirtualKeyFromQtKey tries
 * the keypad rows, then Latin letters, then the key's position, then digits, F keys and the
 * remaining KeyTable rows. QtKeyFromVirtualKey goes the other way. VirtualKeyName builds the text
 * shown in menus.
 */
#include "platform/Keyboard.h"

#include "platform/Application.h"

#include <QGuiApplication>

#include <iterator>
#include <utility>

bool IsModifierKeyDown(TModifierKey key)
{
    if (!HasUserInterface())
        return false;
    // Asks the window system, not the last event: the state may have changed since.
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    switch (key) {
    case TModifierKey::Shift:
        return modifiers.testFlag(Qt::ShiftModifier);
    case TModifierKey::Control:
        return modifiers.testFlag(Qt::ControlModifier);
    case TModifierKey::Alt:
        return modifiers.testFlag(Qt::AltModifier);
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return false;
}

bool IsMouseButtonDown(TMouseButton button)
{
    if (!HasUserInterface())
        return false;
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    switch (button) {
    case TMouseButton::Left:
        return buttons.testFlag(Qt::LeftButton);
    case TMouseButton::Right:
        return buttons.testFlag(Qt::RightButton);
    case TMouseButton::Middle:
        return buttons.testFlag(Qt::MiddleButton);
    }
    return false;
}

namespace {

// Null until the user interface registers a source, and until then IsTrackedKeyDown answers false
// for every key.
TKeyStateSource g_keyStateSource = nullptr;

} // namespace

void SetKeyStateSource(TKeyStateSource source)
{
    g_keyStateSource = source;
}

bool IsTrackedKeyDown(int32_t virtualKey)
{
    return g_keyStateSource && g_keyStateSource(virtualKey);
}

namespace {

// Keypad tells apart rows that share a Qt key: Key_Asterisk without it is 0x38, and with it is
// 0x6A.
struct TKeyEntry
{
    int32_t VirtualKey;
    int QtKey;
    bool Keypad;
};

// One row per Qt key; the first row of a virtual key is the key that gives it on the US
// layout. Shifted punctuation stands for its key, as a layout without position codes
// (synthesised events) reports it.
constexpr TKeyEntry KeyTable[] = {
    { 0x08, Qt::Key_Backspace, false },
    { 0x09, Qt::Key_Tab, false },
    { 0x09, Qt::Key_Backtab, false },
    { 0x0C, Qt::Key_Clear, false },
    { 0x0D, Qt::Key_Return, false },
    { 0x0D, Qt::Key_Enter, false },
    { 0x10, Qt::Key_Shift, false },
    { 0x11, Qt::Key_Control, false },
    { 0x12, Qt::Key_Alt, false },
    { 0x12, Qt::Key_AltGr, false },
    { 0x13, Qt::Key_Pause, false },
    { 0x14, Qt::Key_CapsLock, false },
    { 0x1B, Qt::Key_Escape, false },
    { 0x20, Qt::Key_Space, false },
    { 0x21, Qt::Key_PageUp, false },
    { 0x22, Qt::Key_PageDown, false },
    { 0x23, Qt::Key_End, false },
    { 0x24, Qt::Key_Home, false },
    { 0x25, Qt::Key_Left, false },
    { 0x26, Qt::Key_Up, false },
    { 0x27, Qt::Key_Right, false },
    { 0x28, Qt::Key_Down, false },
    { 0x2C, Qt::Key_Print, false },
    { 0x2D, Qt::Key_Insert, false },
    { 0x2E, Qt::Key_Delete, false },
    { 0x2F, Qt::Key_Help, false },
    { 0x31, Qt::Key_Exclam, false },
    { 0x32, Qt::Key_At, false },
    { 0x33, Qt::Key_NumberSign, false },
    { 0x34, Qt::Key_Dollar, false },
    { 0x35, Qt::Key_Percent, false },
    { 0x36, Qt::Key_AsciiCircum, false },
    { 0x37, Qt::Key_Ampersand, false },
    { 0x38, Qt::Key_Asterisk, false },
    { 0x39, Qt::Key_ParenLeft, false },
    { 0x30, Qt::Key_ParenRight, false },
    { 0x5D, Qt::Key_Menu, false },
    { 0x60, Qt::Key_0, true },
    { 0x61, Qt::Key_1, true },
    { 0x62, Qt::Key_2, true },
    { 0x63, Qt::Key_3, true },
    { 0x64, Qt::Key_4, true },
    { 0x65, Qt::Key_5, true },
    { 0x66, Qt::Key_6, true },
    { 0x67, Qt::Key_7, true },
    { 0x68, Qt::Key_8, true },
    { 0x69, Qt::Key_9, true },
    { 0x6A, Qt::Key_Asterisk, true },
    { 0x6B, Qt::Key_Plus, true },
    { 0x6D, Qt::Key_Minus, true },
    { 0x6E, Qt::Key_Period, true },
    { 0x6E, Qt::Key_Comma, true },
    { 0x6F, Qt::Key_Slash, true },
    { 0x90, Qt::Key_NumLock, false },
    { 0x91, Qt::Key_ScrollLock, false },
    { 0xBA, Qt::Key_Semicolon, false },
    { 0xBA, Qt::Key_Colon, false },
    { 0xBB, Qt::Key_Equal, false },
    { 0xBB, Qt::Key_Plus, false },
    { 0xBC, Qt::Key_Comma, false },
    { 0xBC, Qt::Key_Less, false },
    { 0xBD, Qt::Key_Minus, false },
    { 0xBD, Qt::Key_Underscore, false },
    { 0xBE, Qt::Key_Period, false },
    { 0xBE, Qt::Key_Greater, false },
    { 0xBF, Qt::Key_Slash, false },
    { 0xBF, Qt::Key_Question, false },
    { 0xC0, Qt::Key_QuoteLeft, false },
    { 0xC0, Qt::Key_AsciiTilde, false },
    { 0xDB, Qt::Key_BracketLeft, false },
    { 0xDB, Qt::Key_BraceLeft, false },
    { 0xDC, Qt::Key_Backslash, false },
    { 0xDC, Qt::Key_Bar, false },
    { 0xDD, Qt::Key_BracketRight, false },
    { 0xDD, Qt::Key_BraceRight, false },
    { 0xDE, Qt::Key_Apostrophe, false },
    { 0xDE, Qt::Key_QuoteDbl, false },
};

// The virtual key of each character key's position, by evdev code, as the US layout names
// it; 0 for positions that are not character keys.
constexpr uint8_t PositionTable[] = {
    0,    0,    0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, // 0..9
    0x39, 0x30, 0xBD, 0xBB, 0,    0,    'Q',  'W',  'E',  'R',  // 10..19
    'T',  'Y',  'U',  'I',  'O',  'P',  0xDB, 0xDD, 0,    0,    // 20..29
    'A',  'S',  'D',  'F',  'G',  'H',  'J',  'K',  'L',  0xBA, // 30..39
    0xDE, 0xC0, 0,    0xDC, 'Z',  'X',  'C',  'V',  'B',  'N',  // 40..49
    'M',  0xBC, 0xBE, 0xBF, 0,    0,    0,    0,    0,    0,    // 50..59
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    // 60..69
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    // 70..79
    0,    0,    0,    0,    0,    0,    0xE2,                   // 80..86
};

// XKB key codes are evdev codes shifted by 8.
constexpr uint32_t XkbKeyCodeOffset = 8;

// Linear scan that returns the first row matching both the key and the keypad flag. For example,
// (Key_Plus, false) gives 0xBB and (Key_Plus, true) gives 0x6B. Returns null when no row matches.
const TKeyEntry* FindEntry(int qtKey, bool keypad)
{
    for (const TKeyEntry& entry : KeyTable)
        if (entry.QtKey == qtKey && entry.Keypad == keypad)
            return &entry;
    return nullptr;
}

} // namespace

// Codes below 8 and evdev codes past the table's 87 entries give 0. For example, XKB code 38 is
// evdev 30, which is 'A'. XKB code 95 is evdev 87, which is out of range, so it gives 0.
int32_t VirtualKeyOfNativeScanCode(uint32_t nativeScanCode)
{
    if (nativeScanCode < XkbKeyCodeOffset)
        return 0;
    const uint32_t evdev = nativeScanCode - XkbKeyCodeOffset;
    return evdev < std::size(PositionTable) ? PositionTable[evdev] : 0;
}

int32_t VirtualKeyFromQtKey(const TQtKeyStroke& stroke)
{
    const int key = stroke.Key;
    // With Num Lock off, Qt reports keypad navigation keys such as Key_Home with the keypad flag.
    // No keypad row matches them, so they fall through and Key_Home gives 0x24.
    if (stroke.Keypad) {
        if (const TKeyEntry* entry = FindEntry(key, true))
            return entry->VirtualKey;
        // Num Lock off: the keypad's navigation keys and Clear are the ordinary keys.
    }
    // Latin letters follow the layout rather than the position: Key_C gives 0x43 wherever that key
    // sits.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 0x41 + (key - Qt::Key_A);
    // A character key that is no Latin letter: its position decides.
    const bool characterKey = key > 0 && key < Qt::Key_Escape;
    if (characterKey && !stroke.Keypad) {
        if (const int32_t positional = VirtualKeyOfNativeScanCode(stroke.NativeScanCode))
            return positional;
    }
    // Reached when the position is unknown (scan code 0) or names no character key. Key_5 then
    // gives 0x35.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 0x30 + (key - Qt::Key_0);
    // Qt numbers F1 to F24 consecutively, so Key_F24 gives 0x87.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    // Shifted punctuation without a position lands here: Key_Exclam gives 0x31 and Key_Colon gives
    // 0xBA.
    if (const TKeyEntry* entry = FindEntry(key, false))
        return entry->VirtualKey;
    return 0;
}

// Letters, digits and F keys are computed before the table, so 0x31 gives Key_1 rather than the
// Key_Exclam row. Other codes take the first KeyTable row, so 0x0D gives Key_Return, not
// Key_Enter. The scan code is always 0, and an unknown code gives Key 0.
TQtKeyStroke QtKeyFromVirtualKey(int32_t virtualKey)
{
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return { Qt::Key_A + (virtualKey - 'A'), false, 0 };
    if (virtualKey >= '0' && virtualKey <= '9')
        return { Qt::Key_0 + (virtualKey - '0'), false, 0 };
    if (virtualKey >= 0x70 && virtualKey <= 0x87)
        return { Qt::Key_F1 + (virtualKey - 0x70), false, 0 };
    for (const TKeyEntry& entry : KeyTable)
        if (entry.VirtualKey == virtualKey)
            return { entry.QtKey, entry.Keypad, 0 };
    return {};
}

std::string VirtualKeyName(int32_t virtualKey)
{
    static constexpr std::pair<int32_t, const char*> Names[] = {
        { 0x08, "BkSp" },  { 0x09, "Tab" },    { 0x0D, "Enter" }, { 0x13, "Pause" },
        { 0x1B, "Esc" },   { 0x20, "Space" },  { 0x21, "PgUp" },  { 0x22, "PgDn" },
        { 0x23, "End" },   { 0x24, "Home" },   { 0x25, "Left" },  { 0x26, "Up" },
        { 0x27, "Right" }, { 0x28, "Down" },   { 0x2D, "Ins" },   { 0x2E, "Del" },
        { 0x6A, "*" },     { 0x6B, "+" },      { 0x6D, "-" },     { 0x6E, "." },
        { 0x6F, "/" },     { 0x14, "Caps Lock" }, { 0x90, "Num Lock" },
        { 0x91, "Scroll Lock" }, { 0x2C, "Print" }, { 0x5D, "Menu" },
        { 0xBA, ";" },     { 0xBB, "=" },      { 0xBC, "," },     { 0xBD, "-" },
        { 0xBE, "." },     { 0xBF, "/" },      { 0xC0, "`" },     { 0xDB, "[" },
        { 0xDC, "\\" },    { 0xDD, "]" },      { 0xDE, "'" },     { 0xE2, "\\" },
    };
    std::string name;
    // Clear (0x0C) is the keypad 5 with Num Lock off, so it is named "5" and gets the keypad
    // suffix below.
    if (virtualKey == 0x0C)
        name = "5";
    else if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        name = std::string(1, static_cast<char>(virtualKey));
    else if (virtualKey >= 0x60 && virtualKey <= 0x69)
        name = std::string(1, static_cast<char>('0' + virtualKey - 0x60));
    else if (virtualKey >= 0x70 && virtualKey <= 0x87)
        name = "F" + std::to_string(virtualKey - 0x70 + 1);
    else
        for (const auto& [key, text] : Names)
            if (key == virtualKey) {
                name = text;
                break;
            }
    // 0x0C and the range 0x60 to 0x6F take the suffix: 0x6B becomes "+ (NumPad)". 0x6C has no
    // name, so it stays empty and gets no suffix.
    const bool keypad = virtualKey == 0x0C || (virtualKey >= 0x60 && virtualKey <= 0x6F);
    if (keypad && !name.empty())
        name += " (NumPad)";
    return name;
}
