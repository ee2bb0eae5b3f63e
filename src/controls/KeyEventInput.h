#pragma once

#include "foundation/KeyInput.h"

class QKeyEvent;

// The key record of a Qt key event, as the windows hand keys to their logic and to the
// hot-key manager: the virtual key of the program's key table, the shift byte (Shift, Alt,
// Ctrl; Meta never counts), AltGr as the right Alt key, auto-repeat and the keypad. Num Lock
// is left off: the window system does not tell, only keypad keys over time show it. The
// key's text is not taken: typing has rules of its own.
TKeyInput KeyInputOf(const QKeyEvent& event);

// Meta (Super) belongs to the desktop: a key held with it is left alone.
bool HasDesktopModifier(const QKeyEvent& event);
