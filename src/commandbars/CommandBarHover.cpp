#include "commandbars/CommandBar.h"

#include <QTimerEvent>

// Stand-in until the hover, expansion and dragging behaviour is built.
void TCommandBar::NoteHover(QWidget*) {}

void TCommandBar::CancelHover()
{
    HoverStart = 0;
}

void TCommandBar::CheckExpansion() {}

void TCommandBar::Expand() {}

void TCommandBar::Collapse()
{
    CancelHover();
    EnterTime = LeaveTime = 0;
}

void TCommandBar::Tick() {}

void TCommandBar::timerEvent(QTimerEvent* event)
{
    QWidget::timerEvent(event);
}

void TCommandBar::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
}

void TCommandBar::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
}

void TCommandBar::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
}

void TCommandBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
}
