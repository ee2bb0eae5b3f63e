#pragma once

// The Qt side of the off-screen bitmap, for the platform layer's own sources.

#include "platform/ServiceBitmap.h"

#include <QImage>

struct TServiceBitmap::TImage
{
    QImage Image;
};
