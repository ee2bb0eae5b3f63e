#pragma once

#include "controls/AdvComboBox.h"

#include <cstdint>
#include <functional>

class QKeyEvent;

// The value combo box of a toolbar: zoom, style, outline level, font, font size. Its Tag
// is the value command.
class TCommandBarComboBox : public TAdvComboBox
{
    Q_OBJECT

public:
    explicit TCommandBarComboBox(QWidget* owner = nullptr);

    int32_t Tag { 0 };
    int32_t ListIndex { 0 };

    void showPopup() override;
    void hidePopup() override;

    // Runs when the user picks an item of the list.
    std::function<void(TCommandBarComboBox& combo)> OnApply;
    // Sees every key typed into the combo first; true swallows it.
    std::function<bool(TCommandBarComboBox& combo, const QKeyEvent& key)> OnKey;
    // Whether its list is dropped down.
    bool IsDropped() const;

protected:
    // In an overflow window, which takes no keyboard of its own: lets it in for typing
    // into the edit, and hands it back when the typing ends.
    void TakeKeyboard();
    void ReturnKeyboard();
    // Offers the key to OnKey; true when it was swallowed.
    bool HandleKey(const QKeyEvent& key);

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // An item was picked since the list last dropped.
    bool m_picked { false };
    // The focus is leaving the combo.
    bool m_losingFocus { false };
};
