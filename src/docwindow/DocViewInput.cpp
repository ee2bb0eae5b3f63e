#include "docwindow/DocView.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>

// Stand-in until the key routing is built: keys and input methods get Qt's handling.
bool TDocView::event(QEvent* event)
{
    return QWidget::event(event);
}

void TDocView::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event);
}

void TDocView::keyReleaseEvent(QKeyEvent* event)
{
    QWidget::keyReleaseEvent(event);
}

void TDocView::inputMethodEvent(QInputMethodEvent* event)
{
    QWidget::inputMethodEvent(event);
}

QVariant TDocView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    return QWidget::inputMethodQuery(query);
}

// Stand-in until input methods are handled: there is no preedit text.
void TDocView::PaintInputOverlay(QPainter& /*painter*/) {}
