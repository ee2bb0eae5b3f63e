#pragma once

#include "docwindow/WheelInput.h"

#include <QCursor>
#include <QPixmap>

// The pictures of middle-button scrolling, drawn here in two colours on a transparent square
// of AutoscrollMarkSize pixels whose pixel (AutoscrollMarkOffset, AutoscrollMarkOffset) is
// the centre: the origin mark left where the button went down ("WhlScl11Stat": a circle with
// an arrow on each of its four sides), and the cursors that show which way the view moves
// ("WhlScl" + row + column: the circle with one arrow that way, or all four while the pointer
// rests near the origin). A device pixel ratio above 1 draws as many more pixels, so that the
// pictures stay sharp on a dense screen; sizes and hot spots stay in logical pixels.
QPixmap AutoscrollOriginImage(qreal pixelRatio = 1.0);
QCursor AutoscrollCursor(TAutoscrollDirection direction, qreal pixelRatio = 1.0);
