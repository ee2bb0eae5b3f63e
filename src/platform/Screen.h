#pragma once

#include <cstdint>

// The primary screen's logical pixels per inch (vertical), the layout resolution of
// documents; 96 without a GUI, as in tests and the command-line tools.
int32_t ScreenPixelsPerInch();
