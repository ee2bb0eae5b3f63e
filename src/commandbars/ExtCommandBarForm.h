#pragma once

#include <QWidget>

class TCommandBar;

// The borderless overflow window of a bar: what the bar's rows do not hold. It never
// takes activation from a click; the focus stays in the document. Only an editable combo
// of its bar takes the keyboard, for typing a value, and gives it back when done.
class TExtCommandBarForm : public QWidget
{
    Q_OBJECT

public:
    // Made for the owner bar; its Bar copies the owner's Customizable, Tag and click.
    explicit TExtCommandBarForm(TCommandBar& owner);

    TCommandBar& Bar() const { return *m_bar; }

    // Activates the window and focuses the control, so that keys typed go to it.
    void TakeKeyboardFor(QWidget& control);
    // Hands the keyboard back to the owner bar's window when this window has it.
    void ReturnKeyboard();

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The window refuses activation again, as it does by default.
    void RefuseActivation();

    TCommandBar* m_bar { nullptr }; // a child
    TCommandBar* m_owner { nullptr };
    // A combo asked for the keyboard: activation is let through until it ends.
    bool m_keyboardWanted { false };
};
