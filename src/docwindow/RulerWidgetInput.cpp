/*
 * Forwards the widget's Qt events to its TRuler and carries out the TRulerHost calls the ruler
 * makes back. Each forwarded ruler call runs inside RunGuarded. The drag hint window is created on
 * the first ShowDragHint and destroyed by HideDragHint. The tooltip requery timer is created on
 * the first tooltip query and then kept. Guide lines are drawn in the document's view, which is
 * reached through the document's DocForm, so ruler pixels are mapped through screen coordinates
 * into view coordinates.
 */
#include "docwindow/RulerWidget.h"

#include "commands/CommandManager.h"
#include "docwindow/DocContextMenu.h"
#include "docwindow/DocView.h"
#include "docwindow/HintWindow.h"
#include "docwindow/MouseInputQt.h"
#include "foundation/EventGuard.h"
#include "foundation/MenuResources.h"
#include "model/Doc.h"
#include "platform/PixelRectQt.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

// The ruler widget's mouse: every event goes to the ruler's logic, which answers with
// the cursor, the capture, the value hint, the guide lines and the tooltips it wants.

namespace {

// The hint window's frame and margins around its text, both sides together.
constexpr int DragHintPadding = 2 * 4 + 2;

} // namespace

// Null when the document's form is not a TDocView; the callers here then do nothing.
TDocView* TRulerWidget::View() const
{
    return dynamic_cast<TDocView*>(m_ruler.Document().DocForm);
}

// --- TRulerHost: dragging, hints and the mouse ------------------------------------------

// The button's implicit grab is the capture: the moves and the release come here while
// the button is held, wherever the pointer goes.
void TRulerWidget::CaptureMouse() {}

// Releases only a grab this widget holds, so another widget's grab is left alone.
void TRulerWidget::ReleaseMouse()
{
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
}

// True during a ruler drag even without a Qt grab, since CaptureMouse takes none.
bool TRulerWidget::HasMouseCapture() const
{
    return QWidget::mouseGrabber() == this || m_ruler.IsDragging();
}

// Every cursor kind other than the two sizing ones falls back to the arrow.
void TRulerWidget::SetCursor(TRulerCursor cursor)
{
    switch (cursor) {
    case TRulerCursor::SizeHorizontal:
        setCursor(Qt::SizeHorCursor);
        break;
    case TRulerCursor::SizeVertical:
        setCursor(Qt::SizeVerCursor);
        break;
    default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

TPixelPoint TRulerWidget::ScreenOrigin() const
{
    return FromQPoint(mapToGlobal(QPoint(0, 0)));
}

// One window serves every move of a drag. For example, a text advance of 50 gives a width of 60;
// centred at X 200, the left edge is 170 and the anchor passed is 230.
void TRulerWidget::ShowDragHint(const std::u16string& text, TPixelPoint screenPoint, bool centred)
{
    if (!m_dragHint)
        m_dragHint = new THintWindow(this);
    const QString shown = QString::fromStdU16String(text);
    // The hint places itself by its top-right corner: find its width first.
    const int width = m_dragHint->fontMetrics().horizontalAdvance(shown) + DragHintPadding;
    const int left = centred ? screenPoint.X - width / 2 : screenPoint.X;
    m_dragHint->ShowText(shown, QPoint(left + width, screenPoint.Y), width, std::max(width, 1));
}

// Clearing the pointer makes the next ShowDragHint create a new window.
void TRulerWidget::HideDragHint()
{
    // The hint lives for one drag.
    if (m_dragHint) {
        m_dragHint->hide();
        m_dragHint->deleteLater();
        m_dragHint = nullptr;
    }
}

// The line runs across the ruler's direction: a horizontal ruler's coordinate is an x and gives a
// vertical line in the view, whose matching client coordinate is passed on.
void TRulerWidget::InvertGuideLine(int32_t coordinate, bool thin)
{
    TDocView* view = View();
    if (!view)
        return;
    const bool vertical = !m_ruler.Vertical;
    const QPoint global = mapToGlobal(vertical ? QPoint(coordinate, 0) : QPoint(0, coordinate));
    const QPoint client = view->mapFromGlobal(global);
    view->InvertRulerGuide(vertical, vertical ? client.x() : client.y(), thin);
}

// --- Events ----------------------------------------------------------------------------

bool TRulerWidget::event(QEvent* event)
{
    // Tooltip events always count as handled, but are marked ignored when the ruler has no text
    // for the point.
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    if (!ShowTooltip(help->pos(), help->globalPos()))
        event->ignore();
    return true;
}

// Each query restarts the single-shot timer with the ruler's reshow time, so a visible tooltip
// keeps being asked for again; the same text while the tip is still visible is not shown anew.
bool TRulerWidget::ShowTooltip(QPoint point, QPoint globalPoint)
{
    std::u16string text;
    int32_t reshowMs = 0;
    RunGuarded([&] { text = m_ruler.HintText(FromQPoint(point), reshowMs); });
    if (!m_tooltipRequery) {
        m_tooltipRequery = new QTimer(this);
        m_tooltipRequery->setSingleShot(true);
        connect(m_tooltipRequery, &QTimer::timeout, this, [this] { RequeryTooltip(); });
    }
    if (text.empty()) {
        m_tooltipText.clear();
        m_tooltipRequery->stop();
        QToolTip::hideText();
        return false;
    }
    m_tooltipRequery->start(reshowMs);
    if (text == m_tooltipText && QToolTip::isVisible())
        return true;
    m_tooltipText = text;
    QToolTip::showText(globalPoint, QString::fromStdU16String(text), this, QRect(), -1);
    return true;
}

// A pointer outside the widget hides the tip without restarting the timer, which ends the requery
// cycle.
void TRulerWidget::RequeryTooltip()
{
    if (!QToolTip::isVisible() || m_tooltipText.empty())
        return;
    const QPoint global = QCursor::pos();
    const QPoint local = mapFromGlobal(global);
    if (!rect().contains(local)) {
        m_tooltipText.clear();
        QToolTip::hideText();
        return;
    }
    ShowTooltip(local, global);
}

void TRulerWidget::mousePressEvent(QMouseEvent* event)
{
    const TMouseInput mouse = MouseInputOfEvent(*event);
    // Clearing the remembered text makes the next tooltip query show its text anew instead of
    // keeping the old tip.
    if (event->button() == Qt::LeftButton) {
        QToolTip::hideText();
        m_tooltipText.clear();
        RunGuarded([&] { m_ruler.LeftButtonDown(mouse); });
    } else if (event->button() == Qt::RightButton) {
        RunGuarded([&] { m_ruler.RightButtonDown(); });
    }
    // The right button's menu comes with the context menu event.
    event->accept();
}

void TRulerWidget::mouseMoveEvent(QMouseEvent* event)
{
    const TMouseInput mouse = MouseInputOfEvent(*event);
    // Outside a drag a move also updates the add-tab preview, and the view is told after every
    // move.
    RunGuarded([&] {
        m_ruler.MouseMove(mouse);
        if (!m_ruler.IsDragging())
            m_ruler.TrackAddTabPreview(mouse);
    });
    if (TDocView* view = View())
        view->AfterRulerMouseEvent();
}

void TRulerWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the left button's release reaches the ruler.
    if (event->button() != Qt::LeftButton)
        return;
    const TMouseInput mouse = MouseInputOfEvent(*event);
    RunGuarded([&] { m_ruler.LeftButtonUp(mouse); });
}

void TRulerWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const TMouseInput mouse = MouseInputOfEvent(*event);
    RunGuarded([&] { m_ruler.LeftButtonDoubleClick(mouse); });
}

void TRulerWidget::contextMenuEvent(QContextMenuEvent* event)
{
    TDocView* view = View();
    if (!view)
        return;
    TMenuNode tree;
    // The two rulers load different menu resources; the command manager, when present, prepares
    // the tree before it opens at the click point.
    LoadMenuFromResource(tree, m_ruler.Vertical ? "VERRULER" : "RULER");
    if (TCommandManager* manager = GetCommandManager())
        manager->PrepareMenu(tree);
    ShowContextMenuTree(*view, std::move(tree), event->globalPos(),
                        QRect(event->globalPos(), QSize(0, 0)));
}

void TRulerWidget::enterEvent(QEnterEvent* event)
{
    m_ruler.MouseEnter();
    QWidget::enterEvent(event);
}

void TRulerWidget::changeEvent(QEvent* event)
{
    // Another window took over: the drag ends without a change, whoever had the focus.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && m_ruler.IsDragging())
        RunGuarded([&] { m_ruler.CancelMode(); });
    QWidget::changeEvent(event);
}

void TRulerWidget::leaveEvent(QEvent* event)
{
    // The base handler runs after the ruler has handled the pointer leaving.
    RunGuarded([&] { m_ruler.MouseLeave(); });
    QWidget::leaveEvent(event);
}
