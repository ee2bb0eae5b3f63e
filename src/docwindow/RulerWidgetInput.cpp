#include "docwindow/RulerWidget.h"

#include <QEvent>

// Stand-in until the rulers' mouse handling is built: the widget takes no input.

void TRulerWidget::CaptureMouse() {}
void TRulerWidget::ReleaseMouse() {}

bool TRulerWidget::HasMouseCapture() const
{
    return false;
}

void TRulerWidget::SetCursor(TRulerCursor /*cursor*/) {}

TPixelPoint TRulerWidget::ScreenOrigin() const
{
    return {};
}

void TRulerWidget::ShowDragHint(const std::u16string& /*text*/, TPixelPoint /*screenPoint*/,
                                bool /*centred*/)
{
}

void TRulerWidget::HideDragHint() {}
void TRulerWidget::InvertGuideLine(int32_t /*coordinate*/, bool /*thin*/) {}

bool TRulerWidget::event(QEvent* event)
{
    return QWidget::event(event);
}

void TRulerWidget::mousePressEvent(QMouseEvent* /*event*/) {}
void TRulerWidget::mouseMoveEvent(QMouseEvent* /*event*/) {}
void TRulerWidget::mouseReleaseEvent(QMouseEvent* /*event*/) {}
void TRulerWidget::mouseDoubleClickEvent(QMouseEvent* /*event*/) {}
void TRulerWidget::contextMenuEvent(QContextMenuEvent* /*event*/) {}
void TRulerWidget::enterEvent(QEnterEvent* /*event*/) {}
void TRulerWidget::leaveEvent(QEvent* /*event*/) {}
