#pragma once

#include <cstdint>
#include <string>

// The state of the keyboard's modifier keys now; none is down without a GUI.
enum class TModifierKey
{
    Shift,
    Control,
    Alt,
};

bool IsModifierKeyDown(TModifierKey key);

// The mouse buttons held down now; none without a GUI.
enum class TMouseButton
{
    Left,
    Right,
    Middle,
};

bool IsMouseButtonDown(TMouseButton button);

// Whether a key other than a modifier is held down, by its Windows virtual-key code. The
// window system does not tell, so the user interface tracks key presses and registers
// the answer here (an application event filter); without one no key is down.
using TKeyStateSource = bool (*)(int32_t virtualKey);
void SetKeyStateSource(TKeyStateSource source);
bool IsTrackedKeyDown(int32_t virtualKey);

// A key as Qt reports it, without Qt types: the Qt::Key code, whether it came from the
// numeric keypad (Qt::KeypadModifier) and the window system's code of the key's position
// (QKeyEvent::nativeScanCode: the XKB key code, evdev code + 8; 0 when unknown).
struct TQtKeyStroke
{
    int Key { 0 };
    bool Keypad { false };
    uint32_t NativeScanCode { 0 };
};

// The Windows virtual-key code of a key, the numbering stored hot keys keep; 0 for keys the
// program's tables do not name. Letters follow the layout, except on layouts whose letters
// are not Latin, where the key's position gives the US letter (so Ctrl+C works everywhere);
// digits and punctuation go by position (the US layout's meaning of the key); keypad keys
// by the keypad flag, with Num Lock on (digits) and off (navigation keys, Clear).
int32_t VirtualKeyFromQtKey(const TQtKeyStroke& stroke);

// The virtual key that the character key at the window system's key code (an XKB key code)
// has on the US layout; 0 for keys that type no character there.
int32_t VirtualKeyOfNativeScanCode(uint32_t nativeScanCode);

// The key that gives a virtual-key code on the US layout (Key 0 when none): for synthesised
// key strokes.
TQtKeyStroke QtKeyFromVirtualKey(int32_t virtualKey);

// The name of a virtual key as menus and hints show it ("BkSp", "PgUp", "F5", "A", "5"):
// keypad keys 96 to 111 with " (NumPad)", Clear as "5 (NumPad)"; punctuation keys by the
// US layout's character; empty for keys without a name.
std::string VirtualKeyName(int32_t virtualKey);

// Caps Lock. Only an X11 session lets a program read and switch it; Wayland compositors
// keep it to themselves, and without a GUI there is none.
enum class TCapsLockState
{
    Off,
    On,
    Unknown,
};
TCapsLockState CapsLockState();
// Releases the lock as pressing the key again would; false when the session cannot.
bool SwitchCapsLockOff();

// Tests put a keyboard of their own in place of the session's (nullptr: the session's).
struct TCapsLockSource
{
    TCapsLockState (*State)() { nullptr };
    bool (*SwitchOff)() { nullptr };
};
void SetCapsLockSource(const TCapsLockSource* source);
