#pragma once

#include "commands/StatusBarActions.h"
#include "commands/StatusBarModel.h"
#include "commands/StatusTextStack.h"
#include "commands/ZoomSlider.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QMenu;
class TDoc;

// The bar at the bottom of the main window: panels of information about the active
// document, several of them clickable, or while a long step runs its message with an
// optional 20-cell progress indicator. Painted by itself, not a QStatusBar: panels hide
// from the right-hand end of the left group when the window narrows, the view buttons and
// the zoom slider stay at the right edge.
class TStatusBar : public QWidget
{
public:
    explicit TStatusBar(QWidget* parent = nullptr);
    ~TStatusBar() override;

    // The panel refresh of the main window's interface update: the shown panels' texts
    // of the document ("SBarPanels3"); nullptr clears them.
    void Update(TDoc* doc);
    // The same from inputs gathered elsewhere (nullptr: no active document).
    void ApplyInfo(const TStatusInfo* info, uint32_t shownPanels);

    // A message in place of the panels; kind None with an empty text brings them back.
    // Repaints only when kind or text changes.
    void SetStatusText(TStatusMessageKind kind, const std::string& text);
    TStatusMessageKind MessageKind() const { return m_messageKind; }
    const std::string& MessageText() const { return m_messageText; }
    // The main window's message stack and progress, forwarded here.
    void PushStatusText();
    void PopStatusText();
    void ClearStatusText() { SetStatusText(TStatusMessageKind::None, {}); }
    void BeginProgress(int32_t maximum, const std::string& text);
    // Shows the full bar first when asked to, then the panels again.
    void EndProgress(bool fillFirst);
    // Clamped to 0..maximum; repaints only when the filled cell count changes.
    void SetProgressPosition(int32_t position);
    int32_t ProgressPosition() const { return m_progressPosition; }
    int32_t ProgressMaximum() const { return m_progressMaximum; }
    const TStatusTextStack& TextStack() const { return m_textStack; }

    // Panels and layout, for the main window and tests.
    const std::string& PanelText(int32_t panel) const;
    int32_t PanelWidth(int32_t panel) const;
    uint32_t ShownPanels() const { return m_shownPanels; }
    uint32_t HiddenPanels() const { return m_hiddenPanels; }
    // The panel's rectangle; empty when it is not shown or hidden.
    QRect PanelRect(int32_t panel) const;
    // The panel under the point, or spNone when the bar does not take clicks now.
    int32_t HitTest(const QPoint& point) const;
    TZoomSlider ZoomSlider() const;
    // The hint of the point; empty for none. A panel whose click runs a greyed command
    // adds why it is greyed.
    std::string HintAt(const QPoint& point);
    // A greyed command's hint from the menu item or button under the pointer, shown in
    // place of the panels; an empty text gives the panels back. Messages and progress of
    // the program stay above it.
    void ShowCommandHint(const std::string& text);
    // The context menu the last right click opened, while it shows.
    QMenu* PopupMenu() const;
    int32_t PanelMargin() const;

    // The phase of a reached writing target's blinking, switched by the main window's timer.
    void SetWritingTargetBlink(bool secondPhase);

    // Clears pressed and hovered state (a capture was lost).
    void CancelMode();
    // One step of the held zoom button's repeat: first after 350 ms, then every 50 ms.
    // Driven by the bar's own timer; public for the main window and tests.
    void ZoomRepeatTick(int64_t nowMs);

    // Not owned; nullptr goes back to the command manager.
    void SetActions(TStatusBarActions* actions);
    // The millisecond clock of zoom repeats and thumb double clicks.
    void SetClock(std::function<int64_t()> clock);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    int32_t TextTop() const;
    int32_t Unit() const;
    void Relayout();
    void SetHot(int32_t panel, uint8_t zoomPart);
    void RunPanelAction(int32_t panel, const QPoint& point);
    void ReleaseOnZoomSlider(const QPoint& point);
    void SetZoom(int32_t zoom);
    bool IsPanelClickable(int32_t panel);
    void PaintPanels(QPainter& painter);
    void PaintProgress(QPainter& painter);
    void PaintPanel(QPainter& painter, int32_t panel, const QRect& rect);
    void PaintZoomSlider(QPainter& painter);
    void TintPanel(QImage& image, int32_t panel, const QRect& rect);
    std::string ViewButtonHint(int32_t panel);
    std::string PanelHintAt(const QPoint& point);

    std::array<std::string, StatusPanelCount> m_texts;
    std::array<int32_t, StatusPanelCount> m_widths {};
    uint32_t m_shownPanels { 0 };
    uint32_t m_hiddenPanels { 0 };
    bool m_hasDocument { false };
    int32_t m_lastViewMode { -1 };
    TStatusInfo m_info;

    TStatusMessageKind m_messageKind { TStatusMessageKind::None };
    std::string m_messageText;
    int32_t m_progressMaximum { 0 };
    int32_t m_progressPosition { 0 };
    TStatusTextStack m_textStack;

    int32_t m_hotPanel { spNone };
    int32_t m_pressedPanel { spNone };
    uint8_t m_hotZoomPart { TZoomSlider::zpNone };
    uint8_t m_pressedZoomPart { TZoomSlider::zpNone };
    bool m_mouseInside { false };
    bool m_zoomStepped { false };
    int32_t m_repeatCount { 0 };
    int64_t m_repeatTime { 0 };
    int64_t m_lastThumbClick { INT64_MIN / 2 };
    bool m_targetBlink { false };

    TStatusBarActions m_defaultActions;
    TStatusBarActions* m_actions { &m_defaultActions };
    std::function<int64_t()> m_clock;
    QTimer m_repeatTimer;
    QImage m_buffer;
    QPointer<QMenu> m_popupMenu;
    // The message shown is a command hint of ShowCommandHint.
    bool m_hintShown { false };
};
