#pragma once

#include "platform/Region.h"

class QWidget;

// Where the mouse cursor is, measured against controls; screen coordinates are the
// desktop's logical pixels.

// The cursor's position on the screen.
void GetCursorPosition(TPixelPoint& point);
// The cursor's position in the control's client coordinates.
void GetCursorPosInControl(const QWidget* control, TPixelPoint& point);
// Whether the cursor lies on the control's client area (its position on the screen,
// its width and height); false without a control.
bool IsCursorInControl(const QWidget* control);

// A rectangle of a window's normal (restored) placement turned into screen
// coordinates: shifted by the offset between where the window is and where its normal
// placement says it is. The window's placement is saved this way with the main
// window's. Without a window the rectangle stays as it is.
void WorkspaceToScreenRect(const TPixelRect& rect, TPixelRect& result, const QWidget* window);
