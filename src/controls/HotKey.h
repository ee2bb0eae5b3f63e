#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QLineEdit>

class QKeyEvent;

// The read-only box in which the user presses the key combination to assign: it shows the
// modifiers while they are held, takes one hot key, and, when two-stroke keys are
// allowed, a prefix such as Ctrl+K followed by a second key. Every key is its own,
// Tab included, before focus navigation and shortcuts see it.
class THotKey : public QLineEdit
{
    Q_OBJECT

public:
    explicit THotKey(QWidget* parent = nullptr);

    // Shows a hot-key value; Caps Lock, Esc, Num Lock and Scroll Lock are no hot key.
    void SetHotKey(uint32_t value);

    uint32_t HotKeyValue() const { return m_hotKeyValue; }
    bool WaitingForSecondKey() const { return m_waitingForSecondKey; }
    bool SupportsComplexHotKeys() const { return m_supportsComplexHotKeys; }
    void SetSupportsComplexHotKeys(bool supports) { m_supportsComplexHotKeys = supports; }

    std::string EmptyText { "(None)" };

    // The key texts and the first strokes of two-stroke keys: the hot-key dialogs give the
    // hot-key manager's; without them the default texts and prefixes.
    std::function<std::string(uint32_t)> KeyToText;
    std::function<bool(uint32_t)> IsPrefixKey;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ShowText(const std::string& text);

    bool m_waitingForSecondKey { false };
    uint32_t m_hotKeyValue { 0 };
    bool m_supportsComplexHotKeys { true };
};
