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

namespace {

std::string HotKeyName(int32_t virtualKey)
{
    // Codes 0x3A to 0x40 are no virtual keys: they arrive when a typed character below 128
    // stands for its key (the Alt+= of the default table), and read as that character.
    if (virtualKey >= 0x3A && virtualKey <= 0x40)
        return std::string(1, static_cast<char>(virtualKey));
    return VirtualKeyName(virtualKey);
}

} // namespace

std::string DefaultHotKeyText(uint32_t value)
{
    if (value == 0)
        return {};
    std::string text =
        HotKeyModifiersText(HotKeyShiftState(value)) + HotKeyName(HotKeyVirtualKey(value));
    // The second stroke is shown without modifiers: they are not kept.
    if (const int32_t second = HotKeySecondKey(value))
        text += ", " + HotKeyName(second);
    return text;
}

bool IsDefaultHotKeyPrefix(uint32_t value)
{
    constexpr int32_t K = 'K';
    return value == MakeHotKey(hkCtrl, K) || value == MakeHotKey(hkCtrl | hkShift, K) ||
           value == MakeHotKey(hkShift | hkAlt, K);
}
