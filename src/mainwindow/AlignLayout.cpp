/*
 * Lays out the main window's frame. Each entry pairs a layout item with an alignment. Adding,
 * realigning or replacing an entry invalidates the layout, and Qt's next setGeometry calls Arrange
 * unless the layout is suspended. Arrange passes every entry's alignment, size along its edge and
 * visibility to ArrangeFrame in entry order, then applies the rectangles it returns. A counter
 * lets suspensions nest, so only the outermost Resume arranges.
 */
#include "mainwindow/AlignLayout.h"

#include <QWidget>
#include <QWidgetItem>

TAlignLayout::TAlignLayout(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

// The layout deletes the items it still holds, both its own QWidgetItems and those passed to
// addItem; items taken out with takeAt are no longer here.
TAlignLayout::~TAlignLayout()
{
    for (const TEntry& entry : m_entries)
        delete entry.Item;
}

void TAlignLayout::AddWidget(QWidget* widget, TFrameAlign align)
{
    addChildWidget(widget);
    m_entries.push_back({ new QWidgetItem(widget), align });
    invalidate();
}

TFrameAlign TAlignLayout::AlignOf(const QWidget* widget) const
{
    for (const TEntry& entry : m_entries) {
        if (entry.Item->widget() == widget)
            return entry.Align;
    }
    return TFrameAlign::None;
}

void TAlignLayout::SetAlign(QWidget* widget, TFrameAlign align)
{
    for (TEntry& entry : m_entries) {
        // Invalidates only on a real change, so setting the same alignment on every refresh causes
        // no relayout.
        if (entry.Item->widget() == widget && entry.Align != align) {
            entry.Align = align;
            invalidate();
        }
    }
}

bool TAlignLayout::ReplaceWidget(QWidget* widget, QWidget* replacement)
{
    for (TEntry& entry : m_entries) {
        if (entry.Item->widget() != widget)
            continue;
        addChildWidget(replacement);
        // Only the wrapper item is deleted, not the old widget; the entry keeps its index and
        // alignment, so the bar order holds.
        delete entry.Item;
        entry.Item = new QWidgetItem(replacement);
        invalidate();
        return true;
    }
    return false;
}

void TAlignLayout::Suspend()
{
    ++m_suspended;
}

void TAlignLayout::Resume()
{
    // An unmatched Resume is ignored, so the counter never goes below zero.
    if (m_suspended == 0)
        return;
    if (--m_suspended == 0)
        Arrange();
}

void TAlignLayout::addItem(QLayoutItem* item)
{
    // Items that Qt adds directly fill the client area.
    m_entries.push_back({ item, TFrameAlign::Client });
}

QLayoutItem* TAlignLayout::itemAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size())
        return nullptr;
    return m_entries[static_cast<size_t>(index)].Item;
}

QLayoutItem* TAlignLayout::takeAt(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size())
        return nullptr;
    QLayoutItem* item = m_entries[static_cast<size_t>(index)].Item;
    m_entries.erase(m_entries.begin() + index);
    return item;
}

int TAlignLayout::count() const
{
    return static_cast<int>(m_entries.size());
}

QSize TAlignLayout::sizeHint() const
{
    return minimumSize().expandedTo(QSize(640, 480));
}

QSize TAlignLayout::minimumSize() const
{
    // The frame itself asks for nothing: the main window keeps its own minimum size.
    return QSize(0, 0);
}

void TAlignLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    if (!IsSuspended())
        Arrange();
}

void TAlignLayout::Arrange()
{
    // A change of alignment invalidates the layout, which forgets its rectangle until Qt
    // lays it out again; resuming in between still arranges over the whole frame.
    QRect area = geometry();
    if (!area.isValid() && parentWidget())
        area = parentWidget()->contentsRect();
    std::vector<TFrameChild> children;
    children.reserve(m_entries.size());
    for (const TEntry& entry : m_entries) {
        const QWidget* widget = entry.Item->widget();
        const bool visible = widget ? !widget->isHidden() : !entry.Item->isEmpty();
        const QSize hint = entry.Item->sizeHint();
        const bool vertical = entry.Align == TFrameAlign::Top || entry.Align == TFrameAlign::Bottom;
        // For a Top bar with a 640×32 hint the extent is 32; for a Left bar with 200×400 it is
        // 200.
        children.push_back({ entry.Align, vertical ? hint.height() : hint.width(), visible });
    }
    // Right and bottom are exclusive here: a rectangle at 0,0 of 800×600 gives 0,0,800,600, not
    // QRect's inclusive right of 799.
    const std::vector<TPixelRect> rects = ArrangeFrame(
        { area.left(), area.top(), area.left() + area.width(), area.top() + area.height() },
        children);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // Entries were pushed in the same order as the children, so index i matches the rectangle;
        // hidden and unaligned widgets keep the geometry they have.
        if (!children[i].Visible || children[i].Align == TFrameAlign::None)
            continue;
        const TPixelRect& r = rects[i];
        m_entries[i].Item->setGeometry(QRect(r.Left, r.Top, r.Width(), r.Height()));
    }
}
