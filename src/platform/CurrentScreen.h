#pragma once

#include <cstdint>

// A screen's rectangle in the virtual desktop's pixels.
struct TScreenRect
{
    int32_t Left { 0 };
    int32_t Top { 0 };
    int32_t Width { 0 };
    int32_t Height { 0 };

    friend bool operator==(const TScreenRect&, const TScreenRect&) = default;
};

// The monitor that shows the main window: where message boxes are centred, floating
// windows are kept and how large the shared off-screen bitmap starts. Until the main
// window reports its monitor it is the primary screen; without a GUI, a 1024 x 768
// screen at the origin.
TScreenRect CurrentScreen();
void SetCurrentScreen(const TScreenRect& screen);
