/*
 * Implements the drag strip. The constructor lays it over one edge of its target and keeps it
 * there by filtering the target's move and resize events; it hides itself once the target is
 * destroyed. A left press records the start x and the start size. Each move turns the horizontal
 * travel into a clamped size, which a tooltip shows. The release reports the final size through
 * OnResizeDone. A double click ends any drag and calls OnDoubleClick instead.
 */
#include "commandbars/CustomizeToolbarsBorder.h"

#include "foundation/MessageDialog.h"

#include <algorithm>
#include <string>

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// Wide enough to grab over the toolbar's two-pixel red frame.
constexpr int GripWidth = 4;
const QColor GripColor(255, 0, 0);

} // namespace

TCustomizeBorderGrip::TCustomizeBorderGrip(QWidget& parent, QWidget& target, TEdge edge)
    : QWidget(&parent), m_target(&target), m_edge(edge)
{
    setCursor(Qt::SizeHorCursor);
    target.installEventFilter(this);
    // A combo goes when its toolbar is built again; its border waits to be replaced.
    connect(&target, &QObject::destroyed, this, &QWidget::hide);
    Place();
    show();
    raise();
}

QString TCustomizeBorderGrip::SizeHintText(int32_t size)
{
    return QString::fromStdString(FillPlaceholder("%d pixels", "%d", std::to_string(size)));
}

void TCustomizeBorderGrip::Place()
{
    if (!m_target)
        return;
    // The target's rectangle in the parent's coordinates (the parent may be the target).
    const QRect area = m_target == parentWidget()
                           ? m_target->rect()
                           : QRect(m_target->mapTo(parentWidget(), QPoint(0, 0)), m_target->size());
    // Example: a target spanning x 100..199 gets a right strip at 196..199 and a left strip at
    // 100..103.
    const int left = m_edge == TEdge::Left ? area.left() : area.right() + 1 - GripWidth;
    setGeometry(left, area.top(), GripWidth, area.height());
    raise();
}

int32_t TCustomizeBorderGrip::SizeAt(int globalX) const
{
    const int moved = globalX - m_startX;
    // Moving away from the target grows it. With the left edge, moving left by 10 adds 10.
    // Example: start size 150, right edge dragged from x 500 to 530 gives 180.
    const int32_t size = m_startSize + (m_edge == TEdge::Right ? moved : -moved);
    // The upper bound is raised to Minimum when Maximum is lower, so std::clamp always gets lo <=
    // hi.
    return std::clamp(size, Minimum, std::max(Minimum, Maximum));
}

void TCustomizeBorderGrip::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), GripColor);
}

void TCustomizeBorderGrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_startX = event->globalPosition().toPoint().x();
    // Without CurrentSize, the start size is the target's width, or 0 once the target is gone.
    m_startSize = CurrentSize ? CurrentSize() : (m_target ? m_target->width() : 0);
    m_size = std::clamp(m_startSize, Minimum, std::max(Minimum, Maximum));
    QToolTip::showText(event->globalPosition().toPoint(), SizeHintText(m_size), this);
}

void TCustomizeBorderGrip::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const QPoint global = event->globalPosition().toPoint();
    m_size = SizeAt(global.x());
    QToolTip::showText(global, SizeHintText(m_size), this);
}

void TCustomizeBorderGrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    QToolTip::hideText();
    m_size = SizeAt(event->globalPosition().toPoint().x());
    if (OnResizeDone)
        OnResizeDone(m_size);
}

void TCustomizeBorderGrip::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    QToolTip::hideText();
    if (OnDoubleClick)
        OnDoubleClick();
}

bool TCustomizeBorderGrip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        Place();
    return QWidget::eventFilter(watched, event);
}
