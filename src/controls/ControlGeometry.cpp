#include "controls/ControlGeometry.h"

#include <QCursor>
#include <QPoint>
#include <QRect>
#include <QWidget>

void GetCursorPosition(TPixelPoint& point)
{
    const QPoint position = QCursor::pos();
    point = { position.x(), position.y() };
}

void GetCursorPosInControl(const QWidget* control, TPixelPoint& point)
{
    QPoint position = QCursor::pos();
    if (control)
        position = control->mapFromGlobal(position);
    point = { position.x(), position.y() };
}

bool IsCursorInControl(const QWidget* control)
{
    if (!control)
        return false;
    const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
    return onScreen.contains(QCursor::pos());
}

void WorkspaceToScreenRect(const TPixelRect& rect, TPixelRect& result, const QWidget* window)
{
    result = rect;
    // A maximized or minimized window is not where its normal placement says: only a
    // window shown normally tells the offset.
    if (!window || window->isMaximized() || window->isMinimized() || window->isFullScreen())
        return;
    // Qt gives both in screen coordinates, so the offset is 0 unless the window
    // manager still moves the window.
    const QPoint offset = window->geometry().topLeft() - window->normalGeometry().topLeft();
    result = rect.Offset(offset.x(), offset.y());
}
