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

bool IsMouseButtonDown(TMouseButton button)
{
    if (!HasUserInterface())
        return false;
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    switch (button) {
    case TMouseButton::Left:
        return buttons.testFlag(Qt::LeftButton);
    case TMouseButton::Right:
        return buttons.testFlag(Qt::RightButton);
    case TMouseButton::Middle:
        return buttons.testFlag(Qt::MiddleButton);
    }
    return false;
}

namespace {

TKeyStateSource g_keyStateSource = nullptr;

} // namespace

void SetKeyStateSource(TKeyStateSource source)
{
    g_keyStateSource = source;
}

bool IsTrackedKeyDown(int32_t virtualKey)
{
    return g_keyStateSource && g_keyStateSource(virtualKey);
}
