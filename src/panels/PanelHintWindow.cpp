/*
 * A frameless, tooltip-style widget that draws one line of text over a rectangle its page chooses.
 * ShowAt stores the text, font and text offset, pulls the rectangle left into the screen's work
 * area, then shows and repaints the widget; paintEvent draws only from those stored values, in the
 * application palette's tooltip colours with a one-pixel frame.
 */
#include "panels/PanelHintWindow.h"

#include <algorithm>

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

TPanelHintWindow::TPanelHintWindow(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus)
{
    // Together with the window flags, showing the hint does not activate it and mouse events pass
    // through to the page beneath.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TPanelHintWindow::ShowAt(const QString& text, const QFont& font, QRect place,
                              QPoint textOffset)
{
    m_text = text;
    m_font = font;
    m_textOffset = textOffset;
    // The screen under the rectangle's top left is used, else the primary screen; with neither,
    // the rectangle is kept as given.
    const QScreen* screen = QGuiApplication::screenAt(place.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect work = screen->availableGeometry();
        // Only the right edge is checked. Example: work area right edge 1919, width 300, right
        // edge 2000: the left moves to 1620, and never past the work area's left edge.
        if (place.right() > work.right())
            place.moveLeft(std::max(work.left(), work.right() - place.width() + 1));
    }
    setGeometry(place);
    show();
    // update() repaints even when the widget was already visible and only the text changed.
    update();
}

void TPanelHintWindow::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QPalette& colors = QApplication::palette();
    painter.fillRect(rect(), colors.color(QPalette::ToolTipBase));
    painter.setPen(colors.color(QPalette::ToolTipText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(m_font);
    // Plain text: no mnemonics, no markup.
    painter.drawText(rect().adjusted(m_textOffset.x(), m_textOffset.y(), 0, 0),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_text);
}
