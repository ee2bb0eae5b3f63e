#pragma once

#include <cstdint>
#include <functional>

class QMouseEvent;
class QPoint;
class QWidget;

// The inner edge of a bar docked at the left or right of a window, by which the user
// makes it wider or narrower: the cursor shows the edge, a drag of it sizes the bar
// between its bounds, and a double click on it runs the bar's command (which switches it
// off). The bar hands its own mouse events over; the edge answers whether it took them.
class TSizingEdge
{
public:
    // Which side of the bar the edge runs along: the side that faces the documents.
    enum class TSide : uint8_t
    {
        None, // the bar is not sized by an edge (docked at the top or bottom)
        Left,
        Right,
    };

    TSide Side { TSide::None };
    // How many pixels from the bar's border the edge reaches in.
    int32_t Thickness { 2 };
    int32_t MinimumWidth { 0 };
    int32_t MaximumWidth { 0 };
    // Run by a double click on the edge; 0 for none.
    int32_t Command { 0 };
    // The drag ended with the bar at this width.
    std::function<void(int32_t width)> OnSized;

    bool Contains(const QWidget& bar, const QPoint& point) const;
    bool Sizing() const { return m_sizing; }

    // A left press on the edge begins sizing: true when it did.
    bool Press(const QWidget& bar, const QMouseEvent& event);
    // While sizing, the bar takes the width the pointer asks for (within the bounds);
    // otherwise over the edge it shows the sizing cursor. True when the move was the
    // edge's: the bar then leaves the cursor alone.
    bool Move(QWidget& bar, const QMouseEvent& event);
    // Ends sizing and reports the width; true when sizing ran.
    bool Release(const QWidget& bar);
    // Runs the command on a double click on the edge; true when it was on the edge.
    bool DoubleClick(const QWidget& bar, const QMouseEvent& event);
    // Drops a drag without reporting it (the bar hid, or lost the mouse).
    void Cancel() { m_sizing = false; }

    // The width within the bounds; a maximum below the minimum gives way to it.
    int32_t Clamped(int32_t width) const;

private:
    bool m_sizing { false };
};
