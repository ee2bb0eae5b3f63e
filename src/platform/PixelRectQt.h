#pragma once

#include "platform/Region.h"

#include <QPoint>
#include <QRect>

// The program's pixel rectangles (right and bottom exclusive) and Qt's, for the platform
// layer and the windows: the engine itself never sees a toolkit type.
inline QRect ToQRect(const TPixelRect& rect)
{
    return QRect(rect.Left, rect.Top, rect.Width(), rect.Height());
}

inline TPixelRect FromQRect(const QRect& rect)
{
    return { rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height() };
}

inline TPixelPoint FromQPoint(QPoint point)
{
    return { point.x(), point.y() };
}
