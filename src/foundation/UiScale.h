#pragma once

#include "foundation/MulDiv.h"

#include <cstdint>

// Hand-made layouts (dialog margins, button sizes, list item heights, menu glyphs)
// are drawn for a user-interface font whose "A" is 13 pixels high.
inline constexpr int32_t BaseUiFactor = 13;

// The height of "A" in the user-interface font, measured once the GUI exists; 13
// before that and in programs without windows.
int32_t UiFactor();

// A hand-made pixel size at the given factor: unchanged below 14, so that fonts a
// little smaller than the layouts' own never shrink them, else scaled to the font.
constexpr int32_t ScaleByUiFactor(int32_t size, int32_t factor)
{
    return factor <= BaseUiFactor ? size : MulDiv(size, factor, BaseUiFactor);
}

// A hand-made pixel size at the user-interface factor.
int32_t ScaleToUiFont(int32_t size);

// A pixel size given at 96 dots per inch, at the screen's resolution.
int32_t ScaleToScreenDpi(int32_t size);
