#pragma once

#include <cstdint>
#include <string>

// Hot-key values: byte 0 the shift state (hkShift, hkAlt, hkCtrl), byte 1 the virtual key,
// byte 2 the virtual key of a second stroke (0 for none); 0 is no hot key.
inline constexpr uint8_t hkShift = 0x01;
inline constexpr uint8_t hkAlt = 0x02;
inline constexpr uint8_t hkCtrl = 0x04;

constexpr uint32_t MakeHotKey(uint8_t shiftState, int32_t virtualKey, int32_t secondKey = 0)
{
    return shiftState | (static_cast<uint32_t>(virtualKey & 0xFF) << 8) |
           (static_cast<uint32_t>(secondKey & 0xFF) << 16);
}

constexpr uint8_t HotKeyShiftState(uint32_t value)
{
    return value & 0xFF;
}
constexpr int32_t HotKeyVirtualKey(uint32_t value)
{
    return (value >> 8) & 0xFF;
}
constexpr int32_t HotKeySecondKey(uint32_t value)
{
    return (value >> 16) & 0xFF;
}

// The modifiers of a shift state as key texts write them: "Ctrl+", "Shift+", "Alt+" in
// that order ("Ctrl+Shift+").
std::string HotKeyModifiersText(uint8_t shiftState);

// The display text of a hot-key value, as menus, hints and the hot-key manager show it:
// the modifiers, the key's name, and ", " and the second stroke's name for a two-stroke
// key ("Ctrl+Shift+B", "Ctrl+K, B"); empty for no key.
std::string DefaultHotKeyText(uint32_t value);

// The default two-stroke prefixes Ctrl+K, Ctrl+Shift+K and Shift+Alt+K, for a hot-key box
// that has not been given the hot-key manager's.
bool IsDefaultHotKeyPrefix(uint32_t value);
