#include "foundation/ColorPalLayout.h"

#include <algorithm>

namespace {

TPixelRect Rect(int32_t left, int32_t top, int32_t width, int32_t height)
{
    return { left, top, left + width, top + height };
}

// The label of the custom colour's row starts here, left of the grid's margin.
constexpr int32_t LabelLeft = 14;

} // namespace

TColorPalLayout LayOutColorPal(int32_t cell, int32_t specialCount, int32_t colorCount,
                               bool withCustomRow, int32_t labelWidth, int32_t labelHeight)
{
    using L = TColorPalLayout;
    cell = std::max(cell, 1);
    specialCount = std::max(specialCount, 0);
    colorCount = std::max(colorCount, 0);
    const int32_t rows = (colorCount + L::ColumnCount - 1) / L::ColumnCount;
    const int32_t extra = withCustomRow ? 1 : 0;
    const int32_t buttonHeight = cell + 4;

    TColorPalLayout layout;
    layout.Width = L::ColumnCount * cell + 2 * L::Margin;
    layout.Height = specialCount * buttonHeight + (rows + extra) * cell +
                    extra * (2 * cell / 3) + buttonHeight + 2 * L::Margin;
    for (int32_t i = 0; i < specialCount; ++i)
        layout.SpecialButtons.push_back(
            Rect(L::Margin, L::Margin + i * buttonHeight, L::ColumnCount * cell, buttonHeight));
    const int32_t gridTop = L::Margin + specialCount * buttonHeight;
    for (int32_t i = 0; i < colorCount; ++i)
        layout.ColorButtons.push_back(Rect(L::Margin + i % L::ColumnCount * cell,
                                           gridTop + i / L::ColumnCount * cell, cell, cell));
    if (withCustomRow) {
        // The custom colour stands in the first whole cell right of its label.
        const int32_t x = L::Margin + (labelWidth + LabelLeft + cell - 1) / cell * cell;
        const int32_t top = gridTop + rows * cell + cell / 2;
        layout.ExtraButton = Rect(x, top, cell, cell);
        layout.AddButton = Rect(x + cell, top, cell, cell);
        layout.Separator = Rect(L::Margin, top - cell / 4 - 1, layout.Width - 2 * L::Margin, 2);
        layout.Label = Rect(LabelLeft, top + (cell - labelHeight) / 2, labelWidth, labelHeight);
    }
    const int32_t halfWidth = (layout.Width - 2 * L::Margin) / 2;
    const int32_t bottomTop = layout.Height - buttonHeight - L::Margin;
    layout.MoreButton = Rect(L::Margin, bottomTop, halfWidth, buttonHeight);
    layout.CustomizeButton = Rect(halfWidth + L::Margin, bottomTop, halfWidth, buttonHeight);
    return layout;
}
