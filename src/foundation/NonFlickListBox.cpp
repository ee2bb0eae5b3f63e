#include "foundation/NonFlickListBox.h"

#include "model/Colors.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

QColor FromColorRef(int32_t color)
{
    return QColor(color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
}

} // namespace

TNonFlickListBox::TNonFlickListBox(QWidget* owner) : QListWidget(owner)
{
    // paintEvent fills the background in the colour chosen.
    viewport()->setAutoFillBackground(false);
}

void TNonFlickListBox::SetBackgroundColor(int32_t color)
{
    m_backgroundColor = color;
    viewport()->update();
}

void TNonFlickListBox::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(viewport());
        painter.fillRect(event->rect(), ResolvedBackground());
    }
    QListWidget::paintEvent(event);
}

QColor TNonFlickListBox::ResolvedBackground() const
{
    // Resolved at each paint: the system colours and the scheme may change at any time.
    if (m_backgroundColor == SystemWindowColor)
        return palette().color(QPalette::Base);
    if (m_backgroundColor == SchemeBackgroundColor)
        return FromColorRef(GetColorManager().SchemePalette().Color(psPageBackground));
    return FromColorRef(m_backgroundColor);
}
