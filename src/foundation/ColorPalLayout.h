#pragma once

#include "platform/Region.h"

#include <cstdint>
#include <vector>

// Where the parts of the colour grid go, in pixels of the grid: the special-value buttons
// on top, the colours eight to a row, the row of the custom colour when shown, and the
// "More Colors..." and "Customize..." buttons side by side at the bottom.
struct TColorPalLayout
{
    static constexpr int32_t ColumnCount = 8;
    static constexpr int32_t Margin = 7;

    int32_t Width { 0 };
    int32_t Height { 0 };
    std::vector<TPixelRect> SpecialButtons;
    std::vector<TPixelRect> ColorButtons;
    // The custom colour's row; empty rectangles when it is not shown.
    TPixelRect Separator;
    TPixelRect Label;
    TPixelRect ExtraButton;
    TPixelRect AddButton;
    TPixelRect MoreButton;
    TPixelRect CustomizeButton;
};

// The layout for square colour cells of the given size; the label of the custom colour's
// row is measured by the caller.
TColorPalLayout LayOutColorPal(int32_t cell, int32_t specialCount, int32_t colorCount,
                               bool withCustomRow, int32_t labelWidth, int32_t labelHeight);
