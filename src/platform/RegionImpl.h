#pragma once

// The Qt side of the pixel geometry, for the platform layer's own sources.

#include "platform/PixelRectQt.h"
#include "platform/Region.h"

#include <QRect>
#include <QRegion>

struct TRegion::TImpl
{
    QRegion Region;
};

