#pragma once

#include <cstdint>

#include <QPoint>
#include <QRect>

class QScreen;
class QWidget;

// The main window as a widget; nullptr before it exists and after it is gone.
QWidget* MainFormWidget();

// The screen showing the main window, or the primary screen while there is none.
QScreen* MainFormScreen();

// The part of a screen that panels and task bars leave free: that of the screen
// showing the main window, or of the primary screen while there is none.
QRect GetWorkArea();

// The screen around a global point, for a pop-up placed there: its work area, its height
// and its logical dots per inch; those of GetWorkArea when no screen is found.
struct TScreenPlace
{
    QRect WorkArea;
    int ScreenHeight { 0 };
    int PixelsPerInch { 96 };
};
TScreenPlace ScreenPlaceAt(const QPoint& point, const QWidget& near);

// Bounds of a window that fills the screen, left room for an auto-hiding task bar to
// come back. Linux desktops offer no common way to ask for an auto-hiding panel, so
// the bounds stay as they are.
void AdjustForAutoHideTaskbar(int32_t& left, int32_t& top, int32_t& width, int32_t& height);

// The border the visual theme pads windows with beyond their frame. Qt's frame
// geometry already holds all of the window manager's decoration: 0.
int32_t GetThemedPaddedBorder();
