#include "docwindow/HintWindow.h"

#include <algorithm>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

THintWindow::THintWindow(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);
    setAutoFillBackground(true);
    setFont(HintFont(font()));
}

QFont THintWindow::HintFont(const QFont& base)
{
    QFont bold = base;
    bold.setBold(true);
    return bold;
}

int THintWindow::ShowText(const QString& text, QPoint topRight, int minWidth, int maxWidth)
{
    m_text = text;
    if (text.isEmpty()) {
        hide();
        return 0;
    }
    const int textRoom = std::max(1, maxWidth - 2 * Margin);
    const QRect needed = fontMetrics().boundingRect(QRect(0, 0, textRoom, 1 << 16),
                                                    Qt::TextWordWrap, text);
    // Two pixels more to the right and the bottom, so that the text never touches the
    // frame; never narrower than the hint was earlier in the same drag.
    const int width = std::max(minWidth, needed.width() + 2 * Margin + 2);
    const int height = needed.height() + 2 * Margin + 2;
    QPoint topLeft(topRight.x() - width, topRight.y());
    if (const QScreen* screen = QGuiApplication::screenAt(topRight))
        topLeft.setX(std::max(topLeft.x(), screen->geometry().left()));
    setGeometry(QRect(topLeft, QSize(width, height)));
    show();
    raise();
    update();
    return width;
}

QRect THintWindow::TextRect() const
{
    return rect().adjusted(Margin, Margin, -Margin, -Margin);
}

void THintWindow::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // drawText with a rectangle and no Qt::TextShowMnemonic draws the text as it stands:
    // no "&" prefixes and no rich text.
    painter.drawText(TextRect(), Qt::TextWordWrap, m_text);
}
