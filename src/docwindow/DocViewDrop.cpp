#include "docwindow/DocView.h"
#include "docwindow/ModifierKeys.h"
#include "foundation/Abort.h"
#include "foundation/MessageDialog.h"
#include "platform/ClipboardDropSource.h"
#include "platform/PixelRectQt.h"
#include "platform/TickCount.h"

#include <exception>
#include <memory>
#include <string>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

// The document window as the target of drags from other windows and programs. Each
// event is handed to the window's logic with the dragged data as a clipboard source;
// the effect it answers goes back to the drag.

namespace {

uint8_t EffectsOf(Qt::DropActions actions)
{
    uint8_t effects = deNone;
    if (actions & Qt::CopyAction)
        effects |= deCopy;
    if (actions & Qt::MoveAction)
        effects |= deMove;
    return effects;
}

Qt::DropAction ActionOf(uint8_t effect)
{
    switch (effect) {
    case deMove:
        return Qt::MoveAction;
    case deCopy:
        return Qt::CopyAction;
    default:
        return Qt::IgnoreAction;
    }
}

// The event as the window's logic reads it, with the dragged data as a clipboard source
// that lives as long as the event.
struct TDragEvent
{
    TDragEvent(const QWidget& view, const QDropEvent& event)
        : Source(event.mimeData() ? MakeDropSource(*event.mimeData()) : nullptr)
    {
        const QPoint point = event.position().toPoint();
        Input.Point = FromQPoint(point);
        Input.ScreenPoint = FromQPoint(view.mapToGlobal(point));
        Input.Keys = ShiftStateOf(event.modifiers());
        Input.Allowed = EffectsOf(event.possibleActions());
        Input.Data = Source.get();
        Input.Tick = TickCount();
    }
    std::unique_ptr<TClipboardSource> Source;
    TDropInput Input;
};

// A message or dialog the drop brought up (a file that could not be read, a question)
// may lie behind the program the drag came from, which still has the focus.
void RaiseShownPopUp()
{
    QWidget* popUp = QApplication::activeModalWidget();
    if (!popUp)
        popUp = QApplication::activePopupWidget();
    if (!popUp || !popUp->isVisible())
        return;
    popUp->raise();
    popUp->activateWindow();
}

} // namespace

template <typename TStep>
uint8_t TDocView::RunDropStep(TStep&& step)
{
    std::string failure;
    try {
        return step();
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "Unexpected error.";
    }
    // The logic put back what it had set up; what the window shows of the drag goes too.
    CancelMode();
    // A message box now would hold the drag's source waiting for the drop's answer.
    if (!failure.empty())
        QMetaObject::invokeMethod(
            this, [failure] { ShowError(failure); }, Qt::QueuedConnection);
    return deNone;
}

void TDocView::AnswerDrag(QDropEvent& event, uint8_t effect)
{
    const Qt::DropAction action = ActionOf(effect);
    if (action == Qt::IgnoreAction) {
        event.setDropAction(Qt::IgnoreAction);
        event.ignore();
    } else {
        event.setDropAction(action);
        event.accept();
    }
    AfterMouseEvent();
}

void TDocView::dragEnterEvent(QDragEnterEvent* event)
{
    const TDragEvent drag(*this, *event);
    AnswerDrag(*event, RunDropStep([&] { return m_core.OleDragEnter(drag.Input); }));
}

void TDocView::dragMoveEvent(QDragMoveEvent* event)
{
    const TDragEvent drag(*this, *event);
    AnswerDrag(*event, RunDropStep([&] { return m_core.OleDragOver(drag.Input); }));
}

void TDocView::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
    RunDropStep([this] {
        m_core.OleDragLeave();
        return uint8_t { deNone };
    });
    AfterMouseEvent();
}

void TDocView::dropEvent(QDropEvent* event)
{
    const TDragEvent drag(*this, *event);
    AnswerDrag(*event, RunDropStep([&] { return m_core.OleDrop(drag.Input); }));
    // After the drag's source has its answer and gave up the pointer.
    QMetaObject::invokeMethod(this, &RaiseShownPopUp, Qt::QueuedConnection);
}
