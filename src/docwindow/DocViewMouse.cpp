#include "commands/MainTimers.h"
#include "controls/DocCursors.h"
#include "docwindow/DocContextMenu.h"
#include "docwindow/DocView.h"
#include "docwindow/MouseInputQt.h"
#include "docwindow/RulerWidget.h"
#include "docwindow/TextDragData.h"
#include "foundation/EventGuard.h"
#include "model/Doc.h"
#include "platform/PixelRectQt.h"
#include "platform/TickCount.h"

#include <algorithm>
#include <vector>

#include <QCursor>
#include <QDrag>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleHints>

namespace {

// The key state of the moves the drag autoscroll sends: the left button, and Ctrl.
constexpr int32_t ScrollMoveLeftButton = 1;
constexpr int32_t ScrollMoveCtrl = 8;
// How often a drag out of the window looks whether the pointer came back, milliseconds.
constexpr int DragReturnCheckPeriod = 50;
// The drop caret is never thinner than this, so that its dots show.
constexpr int DropCaretMinWidth = 2;

TTextDragOutcome OutcomeOf(Qt::DropAction action)
{
    switch (action) {
    case Qt::MoveAction:
        return TTextDragOutcome::Moved;
    // A target that moved the text itself leaves the source nothing to delete.
    case Qt::CopyAction:
    case Qt::TargetMoveAction:
        return TTextDragOutcome::Copied;
    default:
        return TTextDragOutcome::Cancelled;
    }
}

// Bars one pixel thick of dots one pixel apart: black on white, so that they show on the
// page, on pictures and on the grey around the pages alike. The dots lie on the screen's
// checkerboard, so that the corners of a frame and every repaint agree.
void DrawDottedBars(QPainter& painter, const std::vector<QRect>& bars)
{
    for (const QRect& bar : bars) {
        painter.fillRect(bar, Qt::white);
        painter.fillRect(bar, QBrush(Qt::black, Qt::Dense4Pattern));
    }
}

void DrawDottedRect(QPainter& painter, const QRect& rect)
{
    if (rect.isEmpty())
        return;
    DrawDottedBars(painter, { QRect(rect.left(), rect.top(), rect.width(), 1),
                              QRect(rect.left(), rect.bottom(), rect.width(), 1),
                              QRect(rect.left(), rect.top(), 1, rect.height()),
                              QRect(rect.right(), rect.top(), 1, rect.height()) });
}

// The outline of a rectangle, one pixel thick.
QRegion Outline(const QRect& rect)
{
    return QRegion(rect) - QRegion(rect.adjusted(1, 1, -1, -1));
}

} // namespace

// --- Buttons ----------------------------------------------------------------------------------

void TDocView::mousePressEvent(QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    // Any other button ends middle-button scrolling.
    if (button != Qt::MiddleButton && m_core.Flag(dwMiddleAutoscroll))
        StopMiddleAutoscroll();
    const TMouseInput mouse = MouseInputOfEvent(*event);
    if (button == Qt::LeftButton)
        LeftButtonDown(mouse);
    else if (button == Qt::RightButton)
        RightButtonDown(mouse);
    else
        MiddleButtonDown(mouse);
    AfterMouseEvent();
}

void TDocView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const TMouseInput mouse = MouseInputOfEvent(*event);
    switch (event->button()) {
    case Qt::LeftButton:
        event->accept();
        RunGuarded([&] { m_core.WMLButtonDblClk(mouse); });
        break;
    case Qt::RightButton:
        event->accept();
        RunGuarded([&] { m_core.WMRButtonDblClk(mouse); });
        break;
    case Qt::MiddleButton:
        // A quick second middle click starts scrolling again, as a first one does.
        event->accept();
        MiddleButtonDown(mouse);
        break;
    default:
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    AfterMouseEvent();
}

void TDocView::mouseReleaseEvent(QMouseEvent* event)
{
    const TMouseInput mouse = MouseInputOfEvent(*event);
    switch (event->button()) {
    case Qt::LeftButton:
        event->accept();
        RunGuarded([&] { m_core.WMLButtonUp(mouse); });
        break;
    case Qt::RightButton:
        event->accept();
        RunGuarded([&] { m_core.WMRButtonUp(mouse); });
        break;
    case Qt::MiddleButton:
        event->accept();
        RunGuarded([&] { m_core.ButtonPrologue(mouse); });
        StopMiddleAutoscroll();
        break;
    default:
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // A grab that no gesture holds any more would keep the pointer from the desktop.
    if (event->buttons() == Qt::NoButton && QWidget::mouseGrabber() == this &&
        !m_doc.IsWindowTracking())
        releaseMouse();
    AfterMouseEvent();
}

void TDocView::LeftButtonDown(const TMouseInput& mouse)
{
    RunGuarded([&] { m_core.WMLButtonDown(mouse); });
}

void TDocView::RightButtonDown(const TMouseInput& mouse)
{
    bool showMenu = false;
    RunGuarded([&] { showMenu = m_core.WMRButtonDown(mouse); });
    if (!showMenu)
        return;
    const QPoint point(mouse.Point.X, mouse.Point.Y);
    RunGuarded([&] { ShowDocContextMenu(*this, point, TMenuPoint::Pointer); });
}

void TDocView::MiddleButtonDown(const TMouseInput& mouse)
{
    RunGuarded([&] {
        if (!m_core.ButtonPrologue(mouse))
            return;
        const TDocFormCore::TButtonDownHold held(m_doc);
        m_core.ButtonDownPreliminaries();
        CancelMode();
        StartMiddleAutoscroll(QPoint(mouse.Point.X, mouse.Point.Y));
    });
}

// --- Moves ---------------------------------------------------------------------------------

void TDocView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const TMouseInput mouse = MouseInputOfEvent(*event);
    if (m_core.Flag(dwMiddleAutoscroll)) {
        // Middle-button scrolling shows its own cursor, by the pointer's direction.
        m_autoscrollPointer = event->position().toPoint();
        UpdateAutoscrollCursor();
    }
    HandleMouseMove(mouse);
    AfterMouseEvent();
}

void TDocView::HandleMouseMove(const TMouseInput& mouse)
{
    std::string_view name;
    RunGuarded([&] { name = m_core.WMMouseMove(mouse); });
    if (name.empty() || m_core.Flag(dwMiddleAutoscroll))
        return;
    // The window that holds the mouse decides the cursor.
    const QWidget* grabber = QWidget::mouseGrabber();
    if (grabber && grabber != this)
        return;
    const QCursor& shape = DocCursor(name);
    if (cursor() != shape)
        setCursor(shape);
}

void TDocView::AfterMouseEvent()
{
    if (m_core.Flag(dwAutoscrollTimer)) {
        if (!m_dragScrollTimer.isActive())
            m_dragScrollTimer.start(
                TMainTimerWork::TimerPeriod(TMainTimerWork::TTimer::AutoScroll));
    } else {
        m_dragScrollTimer.stop();
    }
    RepaintChangedDragFeedback();
}

void TDocView::DragScrollTick()
{
    std::optional<TDragScrollMove> move;
    RunGuarded([&] { move = m_core.DragAutoscrollTick(); });
    if (move) {
        // The view moved under the held pointer: the window, or the ruler being dragged,
        // follows as for a real move.
        TRulerWidget* ruler = DraggedRuler();
        QWidget* target = ruler ? static_cast<QWidget*>(ruler) : this;
        TMouseInput mouse;
        mouse.Point = move->Point;
        mouse.ScreenPoint =
            FromQPoint(target->mapToGlobal(QPoint(move->Point.X, move->Point.Y)));
        mouse.Keys = (move->Keys & ScrollMoveCtrl) ? skCtrl : 0;
        mouse.LeftButton = (move->Keys & ScrollMoveLeftButton) != 0;
        mouse.Tick = TickCount();
        if (ruler) {
            RunGuarded([&] {
                ruler->Ruler().UpdateFromDocument();
                ruler->Ruler().MouseMove(mouse);
            });
        } else {
            HandleMouseMove(mouse);
        }
    }
    AfterMouseEvent();
}

// --- What the window's logic asks of the view ----------------------------------------------

void TDocView::CaptureMouse()
{
    if (QWidget::mouseGrabber() != this)
        grabMouse();
}

void TDocView::TakeFocus()
{
    setFocus(Qt::MouseFocusReason);
}

int32_t TDocView::DoubleClickTime() const
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

bool TDocView::IsOverOwnWindow(const QPoint& screenPoint) const
{
    const QWidget* frame = FrameWindow();
    return frame->rect().contains(frame->mapFromGlobal(screenPoint));
}

TTextDragOutcome TDocView::DragTextOut()
{
    // The drag takes the pointer itself; the window takes it back afterwards.
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    QPointer<TTextDragData> data = new TTextDragData(*this);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // Back over the window, the pointer ends the drag to other programs: the drag inside
    // the window goes on while the button is held.
    bool cameBack = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [this, &cameBack] {
        if (IsOverOwnWindow(QCursor::pos())) {
            cameBack = true;
            QDrag::cancel();
        }
    });
    watch.start(DragReturnCheckPeriod);
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    watch.stop();
    if (data) {
        // The program that took the drop may ask for the data only now, after the drag;
        // a move takes the text away right after this.
        if (action != Qt::IgnoreAction && !cameBack)
            data->RenderAll();
        data->Detach();
    }
    // Dropped, refused or given up with Esc: the window's mode ends, as after a release.
    if (!cameBack)
        QMetaObject::invokeMethod(
            this, [this] { CancelMode(); }, Qt::QueuedConnection);
    return cameBack ? TTextDragOutcome::Cancelled : OutcomeOf(action);
}

// --- Drag feedback ---------------------------------------------------------------------------

TDocView::TDragOverlays TDocView::CurrentDragOverlays() const
{
    TDragOverlays overlays;
    if (m_core.ObjectResize.Drawn)
        overlays.ObjectFrame = ToQRect(m_core.ObjectFrameInClient());
    if (m_core.TableDrag.Drawn && m_core.TableDrag.Guide.X != TTableDrag::NoGuide)
        overlays.TableGuide = m_core.TableGuideInClient();
    if (m_core.Flag(dwDropCaretShown)) {
        const QPoint at = EngineCaretPoint();
        overlays.DropCaret = QRect(at.x(), at.y(), std::max(DropCaretMinWidth, m_doc.CaretWidth),
                                   std::max(1, m_doc.CaretHeight));
    }
    return overlays;
}

QRegion TDocView::DragOverlayRegion(const TDragOverlays& overlays)
{
    QRegion region;
    if (overlays.ObjectFrame)
        region += Outline(*overlays.ObjectFrame);
    if (overlays.TableGuide) {
        const QRect guide = ToQRect(overlays.TableGuide->Rect);
        region += overlays.TableGuide->Kind == TTableGuideShape::TKind::Frame ? Outline(guide)
                                                                              : QRegion(guide);
    }
    if (overlays.DropCaret)
        region += *overlays.DropCaret;
    return region;
}

void TDocView::RepaintChangedDragFeedback()
{
    const TDragOverlays now = CurrentDragOverlays();
    if (now == m_shownOverlays)
        return;
    update(DragOverlayRegion(m_shownOverlays) + DragOverlayRegion(now));
    m_shownOverlays = now;
}

void TDocView::PaintDragFeedback(QPainter& painter)
{
    const TDragOverlays overlays = CurrentDragOverlays();
    painter.save();
    painter.setClipRect(ToQRect(m_doc.ViewRect), Qt::IntersectClip);
    if (overlays.ObjectFrame)
        DrawDottedRect(painter, *overlays.ObjectFrame);
    if (overlays.TableGuide) {
        const QRect guide = ToQRect(overlays.TableGuide->Rect);
        // A border's guide is a line across the view; a moved or resized table's a frame.
        if (overlays.TableGuide->Kind == TTableGuideShape::TKind::Frame)
            DrawDottedRect(painter, guide);
        else
            DrawDottedBars(painter, { guide });
    }
    // The drop caret: a grey bar of dots, where the solid text caret would stand, with
    // the text showing through.
    if (overlays.DropCaret)
        painter.fillRect(*overlays.DropCaret, QBrush(Qt::black, Qt::Dense4Pattern));
    painter.restore();
    // Feedback that moved since it was painted last is drawn again where it was and is.
    if (overlays != m_shownOverlays) {
        const QRegion stale = DragOverlayRegion(m_shownOverlays) + DragOverlayRegion(overlays);
        m_shownOverlays = overlays;
        update(stale - painter.clipRegion());
    }
}
