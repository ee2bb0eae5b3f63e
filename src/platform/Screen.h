#pragma once

#include "platform/CurrentScreen.h"

#include <cstdint>
#include <vector>

// The primary screen's logical pixels per inch (vertical), the layout resolution of
// documents; 96 without a GUI, as in tests and the command-line tools.
int32_t ScreenPixelsPerInch();

// The screens of the desktop in logical pixels, the primary screen first; without a GUI
// one 1024 x 768 screen at the origin. Settings keyed by the screen size and window
// placements restored at start-up are checked against these.
std::vector<TScreenRect> DesktopScreens();
// Makes DesktopScreens report these screens (and ScreenPixelsPerInch the dots per
// inch, when above 0) instead of the system's, so that screen-dependent settings can be
// tested; an empty list gives the system's screens back.
void SetDesktopScreensForTesting(std::vector<TScreenRect> screens, int32_t pixelsPerInch = 0);
