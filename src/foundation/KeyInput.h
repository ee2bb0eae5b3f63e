#pragma once

#include <cstdint>

// A key stroke as the document window's handlers take it: what the window system knows
// of the key at the moment it arrives, without any toolkit type. Handlers set Used when
// the key was used, so that it goes no further.
struct TKeyInput
{
    int32_t VirtualKey { 0 }; // Windows numbering, as stored hot keys keep it; 0 unknown
    uint8_t ShiftState { 0 }; // skShift, skAlt, skCtrl
    char32_t Character { 0 }; // the character a typed key gives; 0 for none
    bool AutoRepeat { false };
    bool Keypad { false };
    bool RightAltDown { false }; // AltGr: typing, never a hot key
    bool NumLock { false };
    bool Used { false };
};
