#include "platform/Keyboard.h"

#include "platform/Application.h"

#include <QGuiApplication>

bool IsModifierKeyDown(TModifierKey key)
{
    if (!HasUserInterface())
        return false;
    // Asks the window system, not the last event: the state may have changed since.
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    switch (key) {
    case TModifierKey::Shift:
        return modifiers.testFlag(Qt::ShiftModifier);
    case TModifierKey::Control:
        return modifiers.testFlag(Qt::ControlModifier);
    case TModifierKey::Alt:
        return modifiers.testFlag(Qt::AltModifier);
    }
    return false;
}
