#pragma once

#include <cstdint>

// The height in pixels of the text "A" in the application's user-interface font; 0
// without a GUI.
int32_t UiFontTextHeight();
