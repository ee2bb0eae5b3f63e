#pragma once

#include "platform/Bitmap.h"

#include <QImage>

// The bitmap as an image a painter can draw; palette formats keep their palettes. For the
// platform layer and the windows: the engine itself never sees a toolkit image.
QImage BitmapToImage(const TBitmap& bitmap);
