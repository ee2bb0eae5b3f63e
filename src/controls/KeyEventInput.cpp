/*
 * Turns a Qt key event into the program's key record and says whether a key belongs to the
 * desktop. KeyInputOf gets the virtual key from the Qt key, keypad flag and native scan code, ORs
 * the Shift, Alt and Ctrl bits into ShiftState, and copies the AltGr and auto-repeat flags.
 * HasDesktopModifier is separate, and Meta never sets a ShiftState bit.
 */
#include "controls/KeyEventInput.h"

#include "platform/Keyboard.h"

#include <QKeyEvent>

namespace {

// The bits of ShiftState; with Shift and Ctrl held, for example, ShiftState is 1 | 4 = 5.
constexpr uint8_t ShiftBit = 1;
constexpr uint8_t AltBit = 2;
constexpr uint8_t CtrlBit = 4;

} // namespace

TKeyInput KeyInputOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    TKeyInput key;
    key.Keypad = modifiers.testFlag(Qt::KeypadModifier);
    // The keypad flag goes into the lookup, so a key on the keypad can map to a different virtual
    // key than the same key elsewhere.
    key.VirtualKey = VirtualKeyFromQtKey({ event.key(), key.Keypad, event.nativeScanCode() });
    if (modifiers.testFlag(Qt::ShiftModifier))
        key.ShiftState |= ShiftBit;
    if (modifiers.testFlag(Qt::AltModifier))
        key.ShiftState |= AltBit;
    if (modifiers.testFlag(Qt::ControlModifier))
        key.ShiftState |= CtrlBit;
    // True either for the AltGr key itself or for any key pressed while the group-switch modifier
    // is on.
    key.RightAltDown = event.key() == Qt::Key_AltGr || modifiers.testFlag(Qt::GroupSwitchModifier);
    key.AutoRepeat = event.isAutoRepeat();
    return key;
}

bool HasDesktopModifier(const QKeyEvent& event)
{
    // True while Meta is held, and also for the Meta and Super keys themselves, whose own press
    // may not carry the modifier flag yet.
    return event.modifiers().testFlag(Qt::MetaModifier) || event.key() == Qt::Key_Meta ||
           event.key() == Qt::Key_Super_L || event.key() == Qt::Key_Super_R;
}
