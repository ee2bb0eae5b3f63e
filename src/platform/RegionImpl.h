#pragma once

// The Qt side of the pixel geometry, for the platform layer's own sources.

#include "platform/Region.h"

#include <QRect>
#include <QRegion>

struct TRegion::TImpl
{
    QRegion Region;
};

inline QRect ToQRect(const TPixelRect& rect)
{
    return QRect(rect.Left, rect.Top, rect.Width(), rect.Height());
}

inline TPixelRect FromQRect(const QRect& rect)
{
    return { rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height() };
}
