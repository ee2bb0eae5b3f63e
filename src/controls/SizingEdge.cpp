/*
 * Hit-tests and drags the inner edge of a bar docked at the side. A press on the edge starts
 * sizing; each later move sets the bar's fixed width from the pointer's global position; a release
 * ends the drag and reports the width. A double click runs the bar's command instead. Move and
 * Release only size the bar after a Press has set m_sizing.
 */
#include "controls/SizingEdge.h"

#include "foundation/CommandState.h"

#include <algorithm>

#include <QMouseEvent>
#include <QWidget>

bool TSizingEdge::Contains(const QWidget& bar, const QPoint& point) const
{
    switch (Side) {
    case TSide::Left:
        // The edge band lies Thickness pixels inside the border: with Thickness 2 on the left, x 0
        // and 1 count.
        return point.x() >= 0 && point.x() < Thickness;
    case TSide::Right:
        return point.x() >= bar.width() - Thickness && point.x() < bar.width();
    case TSide::None:
        break;
    }
    return false;
}

bool TSizingEdge::Press(const QWidget& bar, const QMouseEvent& event)
{
    // Any other button, or a press off the edge, clears m_sizing, so each press starts the state
    // afresh.
    m_sizing = event.button() == Qt::LeftButton && Contains(bar, event.position().toPoint());
    return m_sizing;
}

bool TSizingEdge::Move(QWidget& bar, const QMouseEvent& event)
{
    // When not sizing, the move is claimed only over the edge; elsewhere the bar keeps its own
    // cursor.
    if (!m_sizing) {
        if (!Contains(bar, event.position().toPoint()))
            return false;
        bar.setCursor(Qt::SizeHorCursor);
        return true;
    }
    // Measured from the outer border, which stays where it is.
    const int32_t pointer = event.globalPosition().toPoint().x();
    // A right edge gives the pointer minus the bar's left edge on screen; a left edge gives the
    // bar's right edge minus the pointer. For example, a bar at x 100 with the pointer at 260 on a
    // right edge wants 160.
    const int32_t wanted = Side == TSide::Right
                               ? pointer - bar.mapToGlobal(QPoint(0, 0)).x()
                               : bar.mapToGlobal(QPoint(bar.width(), 0)).x() - pointer;
    const int32_t width = Clamped(wanted);
    // This is skipped when the clamped width equals the current one, for instance while the
    // pointer stays past a bound.
    if (width != bar.width())
        bar.setFixedWidth(width);
    return true;
}

bool TSizingEdge::Release(const QWidget& bar)
{
    if (!m_sizing)
        return false;
    m_sizing = false;
    if (OnSized)
        OnSized(bar.width());
    return true;
}

bool TSizingEdge::DoubleClick(const QWidget& bar, const QMouseEvent& event)
{
    if (!Contains(bar, event.position().toPoint()))
        return false;
    // The drag started by the first press is dropped, so a following release reports no width.
    m_sizing = false;
    if (Command != 0)
        ExecuteCommand(Command);
    return true;
}

int32_t TSizingEdge::Clamped(int32_t width) const
{
    // The upper bound is raised to at least MinimumWidth so that std::clamp gets lo <= hi. With a
    // minimum of 100 and a maximum of 50, every width becomes 100.
    return std::clamp(width, MinimumWidth, std::max(MinimumWidth, MaximumWidth));
}
