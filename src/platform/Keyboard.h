#pragma once

// The state of the keyboard's modifier keys now; none is down without a GUI.
enum class TModifierKey
{
    Shift,
    Control,
    Alt,
};

bool IsModifierKeyDown(TModifierKey key);
