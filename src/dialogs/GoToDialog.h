#pragma once

#include <cstdint>

// The modeless "Go To" window, made on first use, with the object kind chosen.
// Stand-in until the window is built: nothing.
void ShowGoToDialog(uint8_t objectKind);
