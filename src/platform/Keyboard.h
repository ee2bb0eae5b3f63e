#pragma once

#include <cstdint>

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
