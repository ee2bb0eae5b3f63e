#pragma once

#include <cstdint>
#include <functional>

#include <QWidget>

class TCommandBar;

// A small palette of command buttons in a tool window of its own, pinned beside the
// control that opened it. It never takes the focus from the document: clicks on it
// leave the keyboard where it was, the wheel goes on to the document, and it hides as
// soon as the user turns to anything else.
class TFloatingToolbar : public QWidget
{
    Q_OBJECT

public:
    explicit TFloatingToolbar(int32_t kind, QWidget* owner = nullptr);

    int32_t Kind() const { return m_kind; }
    TCommandBar& Bar() const { return *m_bar; }

    // Shows the palette with its outer top-left corner at the screen point, without
    // activating it, and refreshes its buttons.
    void ShowPinned(const QPoint& point);
    QPoint PinnedPoint() const { return m_pinned; }

    // Runs when the palette hides (the opener's button is released).
    std::function<void()> OnHide;
    // The window the wheel scrolls; nullptr for none.
    std::function<QWidget*()> WheelTarget;
    // While it answers true (a document is open), the palette goes back to its pinned
    // point whenever it is moved.
    std::function<bool()> KeepsPinned;

protected:
    void moveEvent(QMoveEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // While it shows: a click or key elsewhere in the program hides it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartWatching();
    void StopWatching();

    int32_t m_kind { 0 };
    TCommandBar* m_bar { nullptr }; // a child
    QPoint m_pinned;
    bool m_watching { false };
};
