#pragma once

#include "controls/ComboBoxW.h"

#include <functional>

// The combo box for lists the user browses: the arrow keys open a closed list instead
// of moving through it, a selection counts only once the list closes with a choice
// (Qt reports none while the list is open, nor when it is cancelled), the owner hears
// when the list opens and closes, and the list is as wide as its widest item.
class TAdvComboBox : public TComboBoxW
{
    Q_OBJECT

public:
    // The sound event played when the list drops down.
    static constexpr int32_t DropDownSound = 410;

    explicit TAdvComboBox(QWidget* owner = nullptr);

    // Whether the list was last closed by cancelling (Esc); cleared when it opens.
    bool SelCancelled() const { return m_selCancelled; }
    // The width the open list takes: its widest item, never narrower than the box.
    int32_t DropDownWidth() const;

    // Called when the list has dropped down.
    std::function<void(QObject* sender)> OnDropDown;
    // Called when the list closes.
    std::function<void(QObject* sender)> OnListClose;

    void showPopup() override;
    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_selCancelled { false };
    bool m_listOpen { false };
};
