/*
 * Implements the two owner-painted widgets of the list format dialog: a framed paint box that
 * hands its inside to the OnPaint callback, and a one-row gallery that scrolls sideways by whole
 * entries. In the gallery, the horizontal scroll bar's value is the index of the first visible
 * entry. ItemRect, ItemAt, ScrollIntoView and paintEvent all convert between pixels and indices
 * through that value and ItemWidth. Mouse clicks and arrow keys go through SetSelected, which
 * scrolls the choice into view, and then emit itemClicked.
 */
#include "dialogs/ListFormBoxes.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

TListPaintBox::TListPaintBox(QColor frame, QWidget* parent) : QWidget(parent), m_frame(frame) {}

void TListPaintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(m_frame);
    // The pen draws on pixel edges, so the rectangle shrinks by one at the right and bottom to
    // keep the frame inside the widget; OnPaint then gets only the area within the frame.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (OnPaint)
        OnPaint(painter, rect().adjusted(1, 1, -1, -1));
}

TListGalleryBox::TListGalleryBox(int32_t itemHeight, QWidget* parent)
    : QAbstractScrollArea(parent), m_itemHeight(itemHeight)
{
    // Scrolling is sideways only, and the bar counts entries rather than pixels.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    // Repaints on every scroll, since paintEvent takes the visible entries from the bar's value.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
}

QSize TListGalleryBox::sizeHint() const
{
    const int32_t frame = 2 * frameWidth();
    // Wide enough for four entries of 120 pixels, and one entry high above the scroll bar, plus
    // the frame on each side.
    return { 4 * 120 + frame, m_itemHeight + horizontalScrollBar()->sizeHint().height() + frame };
}

int32_t TListGalleryBox::ItemWidth() const
{
    // Clamped to 1 so the division in ItemAt cannot divide by zero when the viewport collapses.
    return std::max(1, viewport()->width() / Columns);
}

void TListGalleryBox::SetCount(int32_t count)
{
    m_count = std::max(0, count);
    // Pulls the selection back inside the new count: count 3 with selection 5 gives 2, and count 0
    // gives -1.
    m_selected = std::min(m_selected, m_count - 1);
    UpdateScrollBar();
    viewport()->update();
}

void TListGalleryBox::SetSelected(int32_t index)
{
    m_selected = index >= 0 && index < m_count ? index : -1;
    if (m_selected >= 0)
        ScrollIntoView(m_selected);
    viewport()->update();
}

QRect TListGalleryBox::ItemRect(int32_t index) const
{
    const int32_t width = ItemWidth();
    // With width 100 and bar value 2, entry 3 starts at x = 100 and entry 1 at x = -100, off the
    // left edge.
    return { index * width - horizontalScrollBar()->value() * width, 0, width, m_itemHeight };
}

int32_t TListGalleryBox::ItemAt(const QPoint& point) const
{
    if (point.y() < 0 || point.y() >= m_itemHeight)
        return -1;
    // With width 100 and bar value 2, x = 250 gives entry 4.
    const int32_t index = point.x() / ItemWidth() + horizontalScrollBar()->value();
    return index >= 0 && index < m_count ? index : -1;
}

void TListGalleryBox::ScrollIntoView(int32_t index)
{
    QScrollBar* bar = horizontalScrollBar();
    if (index < bar->value())
        bar->setValue(index);
    else if (index >= bar->value() + Columns)
        bar->setValue(index - Columns + 1);
}

void TListGalleryBox::UpdateScrollBar()
{
    QScrollBar* bar = horizontalScrollBar();
    // The maximum keeps the last four entries in view; with 10 entries the range is 0 to 6, and
    // with 4 or fewer it is 0.
    bar->setRange(0, std::max(0, m_count - Columns));
    bar->setPageStep(Columns);
}

void TListGalleryBox::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().base());
    const int32_t first = horizontalScrollBar()->value();
    // Draws the four entries in view plus the next one, never past the count.
    for (int32_t i = first; i < std::min(m_count, first + Columns + 1); ++i) {
        const QRect rect = ItemRect(i);
        if (OnDrawItem)
            OnDrawItem(painter, rect, i);
        if (i == m_selected) {
            QPen pen(palette().highlight(), SelectionFrame);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            // Inset by one pixel so the two-pixel pen stays inside the entry's rectangle.
            painter.drawRect(rect.adjusted(1, 1, -1, -1));
        }
    }
}

void TListGalleryBox::mousePressEvent(QMouseEvent* event)
{
    const int32_t index = ItemAt(event->position().toPoint());
    // A click outside every entry keeps the selection.
    if (index < 0)
        return;
    SetSelected(index);
    emit itemClicked(index);
}

void TListGalleryBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int32_t index = ItemAt(event->position().toPoint());
    if (index >= 0)
        emit itemDoubleClicked(index);
}

void TListGalleryBox::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBar();
}

void TListGalleryBox::keyPressEvent(QKeyEvent* event)
{
    int32_t target = m_selected;
    switch (event->key()) {
    case Qt::Key_Left:
        target = std::max(0, m_selected - 1);
        break;
    case Qt::Key_Right:
        target = std::min(m_count - 1, m_selected + 1);
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = m_count - 1;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // With nothing selected, Left or Right selects entry 0; with no entries the target is -1 and
    // nothing happens, and an unchanged target emits nothing.
    if (target != m_selected && target >= 0) {
        SetSelected(target);
        emit itemClicked(target);
    }
}
