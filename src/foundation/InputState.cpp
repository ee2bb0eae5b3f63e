/*
 * Answers key and button queries by virtual-key code, sending modifiers and mouse buttons to the
 * window system's queries and every other code to the tracked key state.
 */
#include "foundation/InputState.h"

#include "platform/Keyboard.h"

bool IsKeyDown(int32_t virtualKey)
{
    switch (virtualKey) {
    // The left and right codes of a modifier ask the same question as the generic code, so they
    // cannot tell the two keys apart.
    case vk::Shift:
    case vk::LShift:
    case vk::RShift:
        return IsModifierKeyDown(TModifierKey::Shift);
    case vk::Control:
    case vk::LControl:
    case vk::RControl:
        return IsModifierKeyDown(TModifierKey::Control);
    case vk::Menu:
    case vk::LMenu:
    case vk::RMenu:
        return IsModifierKeyDown(TModifierKey::Alt);
    case vk::LButton:
        return IsMouseButtonDown(TMouseButton::Left);
    case vk::RButton:
        return IsMouseButtonDown(TMouseButton::Right);
    case vk::MButton:
        return IsMouseButtonDown(TMouseButton::Middle);
    default:
        return IsTrackedKeyDown(virtualKey);
    }
}

uint8_t GetAsyncShiftState()
{
    uint8_t state = 0;
    if (IsModifierKeyDown(TModifierKey::Shift))
        state |= ssShift;
    if (IsModifierKeyDown(TModifierKey::Control))
        state |= ssCtrl;
    if (IsMouseButtonDown(TMouseButton::Left))
        state |= ssLeft;
    if (IsMouseButtonDown(TMouseButton::Right))
        state |= ssRight;
    // Shift with the left button held gives 0x01 | 0x08 = 0x09.
    return state;
}
