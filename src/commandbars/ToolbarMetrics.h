#pragma once

#include <cstdint>

// The pixel metrics every command bar lays itself out with, and the colours derived from
// the toolbar background, for the current toolbar settings. LoadToolbarImages computes
// them whenever the settings change; until then they are those of "Normal" buttons with
// compact spacing on a white background at 96 dots per inch.

struct TToolbarMetrics
{
    int32_t ImageSize { 24 };     // side of a command picture as drawn
    int32_t ButtonSize { 30 };    // side of a square toolbar button
    int32_t ButtonGap { 2 };      // spacing between buttons and around rows
    int32_t DropDownWidth { 11 }; // width of a drop-down part, and of a separator
    int32_t ArrowWidth { 9 };     // width of the drop-down arrow and separator pictures

    friend bool operator==(const TToolbarMetrics&, const TToolbarMetrics&) = default;
};

// The metrics for a spacing (CompactSpacing, 0 or 1) and a button size (ButtonSize, 0 to 2)
// at a screen resolution.
TToolbarMetrics ComputeToolbarMetrics(uint8_t spacing, uint8_t size, int32_t pixelsPerInch);
const TToolbarMetrics& ToolbarMetrics();
void SetToolbarMetrics(const TToolbarMetrics& metrics);

inline int32_t ToolbarImageSize()
{
    return ToolbarMetrics().ImageSize;
}
inline int32_t ToolbarButtonSize()
{
    return ToolbarMetrics().ButtonSize;
}
inline int32_t ToolbarButtonGap()
{
    return ToolbarMetrics().ButtonGap;
}
inline int32_t ToolbarDropDownWidth()
{
    return ToolbarMetrics().DropDownWidth;
}
inline int32_t ToolbarArrowWidth()
{
    return ToolbarMetrics().ArrowWidth;
}

// The colours bars and buttons paint with, from the background setting.
struct TToolbarColors
{
    uint32_t BackColor { 0xFFFFFF }; // 0x00BBGGRR
    float BlendFactor { 0 };
    uint8_t Red { 255 };
    uint8_t Green { 255 };
    uint8_t Blue { 255 };
};

TToolbarColors ComputeToolbarColors(uint32_t backgroundColor);
const TToolbarColors& ToolbarColors();
inline uint32_t ToolbarBackColor()
{
    return ToolbarColors().BackColor;
}
inline float ToolbarBlendFactor()
{
    return ToolbarColors().BlendFactor;
}
// Derives the colours from the current settings' BackgroundColor; nothing while there is
// no toolbar manager.
void UpdateToolbarColors();

// The width of the system's vertical scroll bar, which bounds the combo widths; the user
// interface reports it at start-up.
int32_t SystemScrollBarWidth();
void SetSystemScrollBarWidth(int32_t width);
