#include "foundation/HotKeyText.h"

#include "platform/Keyboard.h"

std::string HotKeyModifiersText(uint8_t shiftState)
{
    std::string text;
    if (shiftState & hkCtrl)
        text += "Ctrl+";
    if (shiftState & hkShift)
        text += "Shift+";
    if (shiftState & hkAlt)
        text += "Alt+";
    return text;
}

std::string DefaultHotKeyText(uint32_t value)
{
    if (value == 0)
        return {};
    std::string text =
        HotKeyModifiersText(HotKeyShiftState(value)) + VirtualKeyName(HotKeyVirtualKey(value));
    // The second stroke is shown without modifiers: they are not kept.
    if (const int32_t second = HotKeySecondKey(value))
        text += ", " + VirtualKeyName(second);
    return text;
}

bool IsDefaultHotKeyPrefix(uint32_t value)
{
    constexpr int32_t K = 'K';
    return value == MakeHotKey(hkCtrl, K) || value == MakeHotKey(hkCtrl | hkShift, K) ||
           value == MakeHotKey(hkShift | hkAlt, K);
}
