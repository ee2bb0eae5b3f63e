#include "controls/NonFlickListBox.h"

#include "model/Colors.h"
#include "platform/ColorRef.h"

#include <QPaintEvent>
#include <QPainter>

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
        return ColorRefToQColor(GetColorManager().SchemePalette().Color(psPageBackground));
    return ColorRefToQColor(m_backgroundColor);
}
