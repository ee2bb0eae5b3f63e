#include "controls/HotKey.h"

#include "foundation/HotKeyText.h"
#include "foundation/InputState.h"
#include "platform/Keyboard.h"

#include <QKeyEvent>

namespace {

bool IsModifierVirtualKey(int32_t virtualKey)
{
    return virtualKey == vk::Shift || virtualKey == vk::Control || virtualKey == vk::Menu;
}

uint8_t ShiftStateOfModifierKey(int32_t virtualKey)
{
    switch (virtualKey) {
    case vk::Shift:
        return hkShift;
    case vk::Control:
        return hkCtrl;
    case vk::Menu:
        return hkAlt;
    default:
        return 0;
    }
}

uint8_t ShiftStateOf(Qt::KeyboardModifiers modifiers)
{
    uint8_t state = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        state |= hkShift;
    if (modifiers.testFlag(Qt::AltModifier))
        state |= hkAlt;
    if (modifiers.testFlag(Qt::ControlModifier))
        state |= hkCtrl;
    return state;
}

int32_t VirtualKeyOf(const QKeyEvent& event)
{
    return VirtualKeyFromQtKey(
        { event.key(), event.modifiers().testFlag(Qt::KeypadModifier), event.nativeScanCode() });
}

} // namespace

THotKey::THotKey(QWidget* parent)
    : QLineEdit(parent), KeyToText(DefaultHotKeyText), IsPrefixKey(IsDefaultHotKeyPrefix)
{
    setReadOnly(true);
    // The box takes Tab itself and offers no input method: keys are keys here.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    SetHotKey(0);
}

void THotKey::SetHotKey(uint32_t value)
{
    const int32_t key = HotKeyVirtualKey(value);
    if (key == vk::Capital || key == vk::Escape || key == vk::NumLock || key == vk::Scroll)
        value = 0;
    m_hotKeyValue = value;
    m_waitingForSecondKey = false;
    ShowText(value != 0 ? KeyToText(value) : EmptyText);
}

void THotKey::ShowText(const std::string& text)
{
    setText(QString::fromLatin1(text));
    setCursorPosition(static_cast<int>(this->text().size()));
}

bool THotKey::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Every key is a candidate hot key: no shortcut or mnemonic may take it first.
        event->accept();
        return true;
    case QEvent::KeyPress: {
        // Tab and Shift+Tab are keys to record, not focus moves.
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (keyEvent->key() == Qt::Key_Tab || keyEvent->key() == Qt::Key_Backtab) {
            keyPressEvent(keyEvent);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QLineEdit::event(event);
}

void THotKey::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    int32_t key = VirtualKeyOf(*event);
    if (key == 0)
        return;
    uint8_t shiftState = ShiftStateOf(event->modifiers());
    // The window system may or may not count a modifier key in its own press.
    shiftState |= ShiftStateOfModifierKey(key);
    // Keypad 5 without Num Lock is recorded as the keypad digit, unless it is Alt's.
    if (key == vk::Clear && shiftState != hkAlt)
        key = vk::Numpad5;

    if (m_waitingForSecondKey) {
        if (IsModifierVirtualKey(key))
            return;
        SetHotKey((m_hotKeyValue & 0xFFFF) | (static_cast<uint32_t>(key) << 16));
        return;
    }
    if (IsModifierVirtualKey(key)) {
        m_hotKeyValue = 0;
        ShowText(HotKeyModifiersText(shiftState));
        return;
    }

    // A plain or shifted printable character is text, not a hot key. Anything with Ctrl
    // or Alt is taken, Ctrl+Shift+Space too: it is one of the default keys, and the
    // window system reports a printable space for it.
    const QString text = event->text();
    const bool printable = text.size() == 1 && text[0].unicode() >= 32;
    const bool ctrl = (shiftState & hkCtrl) != 0;
    const bool alt = (shiftState & hkAlt) != 0;
    const bool taken = !printable || alt || ctrl;
    if (!taken)
        return;

    const uint32_t value = MakeHotKey(shiftState, key);
    if (!IsPrefixKey(value)) {
        SetHotKey(value);
        return;
    }
    if (!m_supportsComplexHotKeys) {
        SetHotKey(0);
        return;
    }
    SetHotKey(value);
    ShowText(KeyToText(value) + ", ");
    m_waitingForSecondKey = true;
}

void THotKey::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
    const int32_t key = VirtualKeyOf(*event);
    if (m_waitingForSecondKey || m_hotKeyValue != 0 || !IsModifierVirtualKey(key))
        return;
    const uint8_t held = ShiftStateOf(event->modifiers()) & ~ShiftStateOfModifierKey(key);
    ShowText(held != 0 ? HotKeyModifiersText(held) : EmptyText);
}

void THotKey::focusOutEvent(QFocusEvent* event)
{
    if (m_waitingForSecondKey)
        SetHotKey(0);
    else if (m_hotKeyValue == 0)
        ShowText(EmptyText);
    QLineEdit::focusOutEvent(event);
}
