#pragma once

#include "docwindow/WheelInput.h"

#include <QCursor>
#include <QPixmap>

// The pictures of middle-button scrolling, drawn here in two colours on a transparent square
// of AutoscrollMarkSize pixels whose pixel (AutoscrollMarkOffset, AutoscrollMarkOffset) is
// the centre: the origin mark left where the button went down ("WhlScl11Stat": a circle with
// an arrow on each of its four sides), and the cursors that show which way the view moves
// ("WhlScl" + row + column: the circle with one arrow that way, or all four while the pointer
// rests near the origin).
QPixmap AutoscrollOriginImage();
QCursor AutoscrollCursor(TAutoscrollDirection direction);
