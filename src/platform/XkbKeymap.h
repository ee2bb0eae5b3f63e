#pragma once

#include "platform/KeyboardLayouts.h"

#include <array>
#include <cstdint>
#include <optional>

// What every key of one keyboard layout types, with and without Shift, compiled from
// the system's XKB data (xkb-data); needs no display. Stands in for VkKeyScanEx and
// ToAsciiEx. Keys are named by their XKB key codes (8-255).
class TXkbKeymap
{
public:
    struct TKey
    {
        uint8_t KeyCode { 0 };
        bool Shift { false };
    };

    // A layout that XKB does not know gives a map in which no key types anything.
    explicit TXkbKeymap(const TXkbLayoutName& name);

    bool IsValid() const { return m_valid; }
    // The key that types the character: an unshifted one before a shifted one, then
    // the lowest key code. None when no key types it.
    std::optional<TKey> FindKey(char32_t c) const;
    // What the key types in this layout; 0 when it types nothing.
    char32_t CharOfKey(uint8_t keyCode, bool shift) const;

private:
    std::array<char32_t, 256> m_plain {};
    std::array<char32_t, 256> m_shifted {};
    bool m_valid { false };
};
