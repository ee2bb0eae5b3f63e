#pragma once

#include "docwindow/MouseInput.h"
#include "docwindow/ModifierKeys.h"
#include "platform/PixelRectQt.h"
#include "platform/TickCount.h"

#include <QMouseEvent>

// A Qt mouse event as the document window's logic and its rulers take it.
inline TMouseInput MouseInputOfEvent(const QMouseEvent& event)
{
    TMouseInput mouse;
    mouse.Point = FromQPoint(event.position().toPoint());
    mouse.ScreenPoint = FromQPoint(event.globalPosition().toPoint());
    mouse.Keys = ShiftStateOf(event.modifiers());
    mouse.LeftButton = (event.buttons() & Qt::LeftButton) != 0;
    mouse.Tick = TickCount();
    return mouse;
}
