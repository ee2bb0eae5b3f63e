#pragma once

#include "docwindow/WheelInput.h"

#include <array>
#include <cstdint>
#include <string_view>

// The names of the document window's cursors; the window's widget turns a name into the
// cursor it shows.
namespace CursorNames {

#define CURSOR(identifier, name) inline constexpr std::string_view identifier { name };
#include "docwindow/CursorNames.def"
#undef CURSOR

inline constexpr std::array All {
#define CURSOR(identifier, name) identifier,
#include "docwindow/CursorNames.def"
#undef CURSOR
};

} // namespace CursorNames

// The cursors that come in a flavour per mouse tool.
enum class TToolCursor : uint8_t
{
    NormCar, // the text cursor
    ItCar,   // the text cursor over italic text
    NormArr, // the arrow
    SelLine, // the selection bar's arrow
    SelCell, // selecting a table cell
    SelCol,  // selecting a table column
};

// The cursor of that kind for the mouse tool (TMouseTool): the format brush, highlighter and
// font colour tools have their own; every other tool shows the plain one.
std::string_view ToolCursorName(uint8_t mouseTool, TToolCursor kind);

// The cursor of middle-button scrolling toward that direction.
std::string_view AutoscrollCursorName(TAutoscrollDirection direction);
