/*
 * Maps a mouse tool and a cursor kind to a cursor name, and a middle-button scrolling direction to
 * one of nine scrolling cursor names. Four tables each hold one flavour's six names in TToolCursor
 * order. Flavour picks the table for the tool, and the kind's underlying value indexes it. A
 * direction's row and column are each clamped to 0..2 before they index the 3×3 table.
 */
#include "docwindow/CursorNames.h"

#include "model/MainFormServices.h"

#include <algorithm>

namespace {

using namespace CursorNames;

// Each table is indexed by a TToolCursor's underlying value, so every kind must stay below this
// count.
constexpr size_t KindCount = 6;

// Per flavour, the cursors in the order of TToolCursor.
constexpr std::array<std::string_view, KindCount> Plain {
    NormCar, ItCar, Arrow, SelLine, SelectTableCell, SelectTableCol
};
constexpr std::array<std::string_view, KindCount> Brush { FBrNormCar, FBrItCar,   FBrNormArr,
                                                          FBrSelLine, FBrSelCell, FBrSelCol };
constexpr std::array<std::string_view, KindCount> Marker { HltNormCar, HltItCar,   HltNormArr,
                                                           HltSelLine, HltSelCell, HltSelCol };
constexpr std::array<std::string_view, KindCount> Colour { FntClrNormCar, FntClrItCar,
                                                           FntClrNormArr, FntClrSelLine,
                                                           FntClrSelCell, FntClrSelCol };

const std::array<std::string_view, KindCount>& Flavour(uint8_t mouseTool)
{
    switch (mouseTool) {
    case mtFormatBrush:
        return Brush;
    case mtHighlight:
        return Marker;
    case mtFontColor:
        return Colour;
    default:
        return Plain;
    }
}

// Rows, then columns.
constexpr std::array<std::array<std::string_view, 3>, 3> Directions { {
    { WhlScl00, WhlScl01, WhlScl02 },
    { WhlScl10, WhlScl11, WhlScl12 },
    { WhlScl20, WhlScl21, WhlScl22 },
} };

} // namespace

std::string_view ToolCursorName(uint8_t mouseTool, TToolCursor kind)
{
    // For example, mtHighlight with SelLine (value 3) returns HltSelLine.
    return Flavour(mouseTool)[static_cast<size_t>(kind)];
}

std::string_view AutoscrollCursorName(TAutoscrollDirection direction)
{
    // A direction comes from comparisons against the origin; clamping keeps a stray value
    // from reading outside the table.
    const auto row = static_cast<size_t>(std::clamp(direction.Row, 0, 2));
    // For example, a row of 5 reads row 2, and a column of -1 reads column 0.
    const auto column = static_cast<size_t>(std::clamp(direction.Column, 0, 2));
    return Directions[row][column];
}
