#include "docwindow/DocFormCore.h"
#include "docwindow/Ruler.h"
#include "foundation/Options.h"
#include "model/Doc.h"
#include "platform/TickCount.h"

#include <algorithm>
#include <limits>

// The view scrolls while a drag holds the pointer near or beyond its edges: each tick
// of the window's autoscroll timer moves it by 5/9 of the overshoot.

namespace {

// The band inside the view's edges that already scrolls, pixels.
constexpr int32_t ScrollBand = 10;
// A text drag waits this long before the view scrolls, so that a drop near the edge
// stays possible, milliseconds.
constexpr int64_t TextDragScrollDelay = 200;
// How far a table drag may scroll the view beyond its guide's limits, pixels.
constexpr int32_t TableScrollReachX = 20;
constexpr int32_t TableScrollReachY = 50;
// The key state of the synthesized moves: the left button, and Ctrl.
constexpr int32_t LeftButtonKeys = 1;
constexpr int32_t CtrlKeys = 8;
// The vertical ruler scrolls the page on only while its margin marker is within this many
// pixels of the ruler's end, pixels.
constexpr int32_t RulerScrollReach = 20;

int16_t To16Bit(int32_t value)
{
    return static_cast<int16_t>(std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

TPixelRect ScrollArea(const TPixelRect& view)
{
    return { view.Left + ScrollBand, view.Top + ScrollBand, view.Right - ScrollBand,
             view.Bottom - ScrollBand };
}

// Keeps value within [low .. high], the range first widened to include current.
int32_t KeepWithin(int32_t value, int32_t low, int32_t high, int32_t current)
{
    low = std::min(low, current);
    high = std::max(high, current);
    return std::clamp(value, low, std::max(low, high));
}

} // namespace

void TDocFormCore::CheckDragAutoscroll(TPixelPoint pointer, bool ctrl, const TRuler* ruler)
{
    const bool running = Flag(dwAutoscrollTimer);
    SetFlag(dwAutoscrollTimer, false);
    bool inside = false;
    if (ruler) {
        // Only along the ruler: beyond its ends, in its own pixels.
        const TPixelPoint origin = ruler->Host().OriginInWindow();
        pointer = { pointer.X - origin.X, pointer.Y - origin.Y };
        inside = ruler->Vertical ? pointer.Y >= 0 && pointer.Y < ruler->Host().Height()
                                 : pointer.X >= 0 && pointer.X < ruler->Host().Width();
    } else {
        const TPixelRect area = ScrollArea(m_doc.ViewRect);
        inside = pointer.X >= area.Left && pointer.X < area.Right && pointer.Y >= area.Top &&
                 pointer.Y < area.Bottom;
    }
    if (!inside)
        SetFlag(dwAutoscrollTimer, true);
    DragScroll.Ruler = ruler;
    const TPixelPoint point { To16Bit(pointer.X), To16Bit(pointer.Y) };
    // The move the timer sent itself keeps the time the scrolling started.
    if (!running || point != DragScroll.Point)
        DragScroll.Start = TickCount();
    DragScroll.Point = point;
    DragScroll.Keys = ctrl ? LeftButtonKeys | CtrlKeys : LeftButtonKeys;
}

std::optional<TDragScrollMove> TDocFormCore::DragAutoscrollTick()
{
    if (!Flag(dwAutoscrollTimer) || !IsUsable())
        return std::nullopt;
    if (Flag(dwPendingDrag) && TickCount() - DragScroll.Start < TextDragScrollDelay)
        return std::nullopt;
    TPixelPoint& point = DragScroll.Point;
    TPixelPoint origin = m_doc.ScrollOrigin;
    int32_t dx = 0;
    int32_t dy = 0;
    if (const TRuler* ruler = DragScroll.Ruler; ruler && ruler->IsDragging()) {
        RulerScrollStep(*ruler, dx, dy);
    } else {
        DragScroll.Ruler = nullptr;
        ViewScrollStep(dx, dy);
    }
    origin.X += dx;
    origin.Y += dy;
    if (Flag(dwDraggingTable))
        KeepTableDragInView(origin);
    m_doc.ClampScrollPos(origin);
    if (origin == m_doc.ScrollOrigin)
        return std::nullopt;
    point = { To16Bit(point.X + dx), To16Bit(point.Y + dy) };
    CancelDragFeedback();
    m_doc.SetScrollPos(origin);
    RedrawDragFeedback();
    return TDragScrollMove { point, DragScroll.Keys };
}

void TDocFormCore::RulerScrollStep(const TRuler& ruler, int32_t& dx, int32_t& dy) const
{
    const TPixelPoint point = DragScroll.Point;
    if (!ruler.Vertical) {
        const int32_t width = ruler.Host().Width();
        if (point.X < 0)
            dx = -AutoscrollStep(-point.X);
        else if (point.X >= width)
            dx = AutoscrollStep(point.X - width);
        return;
    }
    // Up or down only while the page's end is still near the ruler's end: a drag past the
    // ruler does not run away from the page.
    const int32_t height = ruler.Host().Height();
    if (point.Y < 0 && ruler.MarkerRects[TRuler::TopMarginRect].Top < RulerScrollReach)
        dy = -AutoscrollStep(-point.Y);
    else if (point.Y >= height &&
             ruler.MarkerRects[TRuler::BottomMarginRect].Bottom > height - RulerScrollReach)
        dy = AutoscrollStep(point.Y - height);
}

void TDocFormCore::ViewScrollStep(int32_t& dx, int32_t& dy) const
{
    const TPixelRect area = ScrollArea(m_doc.ViewRect);
    const TPixelPoint point = DragScroll.Point;
    if (point.X <= area.Left)
        dx = -AutoscrollStep(area.Left - point.X);
    else if (point.X >= area.Right)
        dx = AutoscrollStep(point.X - area.Right);
    if (point.Y <= area.Top)
        dy = -AutoscrollStep(area.Top - point.Y);
    else if (point.Y >= area.Bottom)
        dy = AutoscrollStep(point.Y - area.Bottom);
}

void TDocFormCore::KeepTableDragInView(TPixelPoint& origin) const
{
    const TTableDrag& drag = TableDrag;
    const TPixelRect& view = m_doc.ViewRect;
    const TPixelPoint current = m_doc.ScrollOrigin;
    origin.X = KeepWithin(origin.X, drag.MinX - TableScrollReachX,
                          drag.MaxX - view.Width() + TableScrollReachX, current.X);
    origin.Y = KeepWithin(origin.Y, drag.MinY - TableScrollReachY,
                          drag.MaxY - view.Height() + TableScrollReachY, current.Y);
    // A table moved sideways or a column border has nothing to find above or below.
    const bool sideways =
        drag.Kind == TTableDrag::TKind::Move ||
        (drag.Kind == TTableDrag::TKind::Border && drag.BorderKind != TTableDrag::HorizontalBorder);
    if (sideways)
        origin.Y = current.Y;
}

void TDocFormCore::RedrawDragFeedback()
{
    if (Flag(dwPendingDrag) && GetOptions().Edit.Has(TEditOptions::efDragAndDrop))
        SetFlag(dwDropCaretShown, true);
    if (Flag(dwResizingObject) && !ObjectResize.Drawn)
        XorObjectFrame();
    if (Flag(dwDraggingTable) && !TableDrag.Drawn && TableDrag.Guide.X != TTableDrag::NoGuide)
        XorTableDragGuide();
}
