#pragma once

#include "commandbars/ToolbarMetrics.h"
#include "platform/Region.h"

#include <cstdint>
#include <functional>

#include <QPointer>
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

    // Shows the palette left of the control (its screen rectangle), kept above the work
    // area's bottom, without activating it, and refreshes its buttons. The place follows
    // the palette's outer size, which the window manager may change once it is shown.
    void ShowPinned(const TPixelRect& control, int32_t workAreaBottom, int32_t paddedBorder);
    // Where the palette's outer top-left corner belongs.
    QPoint PinnedPoint() const;

    // Runs when the palette hides (the opener's button is released).
    std::function<void()> OnHide;
    // The window the wheel scrolls; nullptr for none.
    std::function<QWidget*()> WheelTarget;
    // While it answers true (a document is open), the palette goes back to its pinned
    // point whenever it is moved.
    std::function<bool()> KeepsPinned;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // While it shows: a click or key elsewhere in the program, or another window
    // activated, hides it; its own activation goes back to the window that had it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartWatching();
    void StopWatching();
    // Sizes the palette and lays out its bar for the current button metrics.
    void LayOut();
    void KeepPinned();
    void GiveActivationBack();

    int32_t m_kind { 0 };
    TCommandBar* m_bar { nullptr }; // a child
    TToolbarMetrics m_metrics;
    TPixelRect m_control;
    int32_t m_workAreaBottom { 0 };
    int32_t m_paddedBorder { 0 };
    bool m_watching { false };
    // The window and widget that had the keyboard when the palette showed.
    QPointer<QWidget> m_ownerWindow;
    QPointer<QWidget> m_ownerFocus;
};
