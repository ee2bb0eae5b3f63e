/*
 * Turns wheel events, middle-button scrolling and hint requests into calls on the window core
 * `m_core`, and paints the marker where middle-button scrolling began. Wheel events that reach the
 * filter from either scroll bar go through the view's own wheel handler. `StartMiddleAutoscroll`
 * records the origin and starts a timer; each tick passes the last pointer position to the core
 * until the `dwMiddleAutoscroll` flag is cleared, and then `EndAutoscrollFeedback` stops the timer
 * and gives the cursor back. `ShowDocHint` asks the core for a hint and keeps its text, and a
 * requery timer calls `RequeryDocHint`, which asks again at the pointer while the tooltip shows.
 */
#include "commands/MainTimers.h"
#include "controls/AutoscrollImages.h"
#include "controls/DocCursors.h"
#include "docwindow/CursorNames.h"
#include "docwindow/DocView.h"
#include "foundation/EventGuard.h"
#include "foundation/InputState.h"
#include "platform/PixelRectQt.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>
#include <QWheelEvent>

namespace {

// No desktop scrolls more lines a notch than this; a larger setting is taken as this.
constexpr int MaxWheelLines = 100;

// Shift, Ctrl and the buttons of the event, as GetAsyncShiftState reports them.
uint8_t WheelShiftState(const QWheelEvent& event)
{
    uint8_t state = 0;
    if (event.modifiers() & Qt::ShiftModifier)
        state |= ssShift;
    if (event.modifiers() & Qt::ControlModifier)
        state |= ssCtrl;
    if (event.buttons() & Qt::LeftButton)
        state |= ssLeft;
    if (event.buttons() & Qt::RightButton)
        state |= ssRight;
    return state;
}

} // namespace

// --- Wheel ------------------------------------------------------------------------------------

void TDocView::wheelEvent(QWheelEvent* event)
{
    TWheelInput wheel;
    wheel.Delta = event->angleDelta().y();
    wheel.ShiftState = WheelShiftState(*event);
    wheel.X = static_cast<int32_t>(event->position().x());
    // A desktop setting of 3 lines gives 3; one of 500 gives `MaxWheelLines`, 100.
    wheel.Lines = std::min(QApplication::wheelScrollLines(), MaxWheelLines);
    // The vertical bar's line and page steps go along, so the core can scroll by either.
    wheel.SmallChange = m_vertical->singleStep();
    wheel.LargeChange = m_vertical->pageStep();
    RunGuarded([&] { m_core.WMMouseWheel(wheel); });
    event->accept();
}

bool TDocView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && (watched == m_vertical || watched == m_horizontal)) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // The view's handler reads no position, so the bar's own coordinates serve.
        wheelEvent(wheel);
        // Returning true keeps the bar from scrolling on its own as well, so one notch scrolls
        // once.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// --- Middle-button scrolling ------------------------------------------------------------------

void TDocView::StartMiddleAutoscroll(QPoint origin)
{
    RunGuarded([&] { m_core.StartMiddleAutoscroll(FromQPoint(origin)); });
    m_autoscrollPointer = origin;
    // Cleared so that `UpdateAutoscrollCursor` sets the cursor even when the direction matches one
    // kept from an earlier scroll.
    m_autoscrollCursor.reset();
    UpdateAutoscrollCursor();
    m_autoscrollTimer.start(TMainTimerWork::TimerPeriod(TMainTimerWork::TTimer::AutoScroll));
}

void TDocView::StopMiddleAutoscroll()
{
    CancelMode();
}

void TDocView::AutoscrollTimerTick()
{
    // Whatever cleared the mode (a cancel, the loss of the focus) ends its feedback here too.
    if (!m_core.Flag(dwMiddleAutoscroll)) {
        EndAutoscrollFeedback();
        return;
    }
    // The point is the one the last mouse move stored, so a pointer held still keeps scrolling at
    // the same speed.
    RunGuarded([&] { m_core.AutoscrollTick(FromQPoint(m_autoscrollPointer)); });
}

void TDocView::EndAutoscrollFeedback()
{
    m_autoscrollTimer.stop();
    m_core.EndMiddleAutoscroll();
    // Only a cursor this mode set is unset; otherwise the view's cursor is left alone.
    if (m_autoscrollCursor) {
        m_autoscrollCursor.reset();
        unsetCursor();
    }
}

void TDocView::UpdateAutoscrollCursor()
{
    const TAutoscrollDirection direction =
        m_core.AutoscrollDirection(FromQPoint(m_autoscrollPointer));
    // Unchanged direction: no `setCursor` on every move.
    if (m_autoscrollCursor == direction)
        return;
    m_autoscrollCursor = direction;
    setCursor(DocCursor(AutoscrollCursorName(direction)));
}

void TDocView::InvalidateClientRect(const TPixelRect& rect)
{
    update(ToQRect(rect));
}

void TDocView::PaintAutoscrollOrigin(QPainter& painter)
{
    if (!m_core.IsAutoscrollOriginDrawn())
        return;
    painter.drawPixmap(ToQRect(m_core.AutoscrollOriginRect()).topLeft(),
                       AutoscrollOriginImage(devicePixelRatioF()));
}

// --- Hints ------------------------------------------------------------------------------------

QString TDocView::HintToolTipText(const std::u16string& text)
{
    QString lines = QString::fromStdU16String(text);
    // Pairs go first: "a\r\nb" becomes "a\nb", where replacing lone CRs first would give "a\n\nb".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    // Escaped and wrapped in a paragraph, the text can only be shown as written.
    return Qt::convertFromPlainText(lines, Qt::WhiteSpaceNormal);
}

bool TDocView::ShowDocHint(QPoint point, QPoint globalPoint)
{
    const QWidget* grabber = QWidget::mouseGrabber();
    TDocHint hint;
    // The core learns whether another widget holds the mouse.
    RunGuarded([&] { hint = m_core.CMHintShow(FromQPoint(point), grabber && grabber != this); });
    if (!hint.Show || hint.Text.empty()) {
        m_hintText.clear();
        m_hintRequery.stop();
        QToolTip::hideText();
        return false;
    }
    // Restarted on each shown hint, so the requery comes `ReshowTimeout` after the latest one.
    m_hintRequery.start(hint.ReshowTimeout);
    // Same text still on screen: the tooltip stays where it is instead of jumping to the pointer.
    if (hint.Text == m_hintText && QToolTip::isVisible())
        return true;
    m_hintText = hint.Text;
    QToolTip::showText(globalPoint, HintToolTipText(hint.Text), this);
    return true;
}

void TDocView::RequeryDocHint()
{
    if (!QToolTip::isVisible() || m_hintText.empty())
        return;
    const QPoint global = QCursor::pos();
    const QPoint local = mapFromGlobal(global);
    // With the pointer outside the view there is nothing to ask about; the tooltip is left as it
    // is.
    if (!rect().contains(local))
        return;
    ShowDocHint(local, global);
}
