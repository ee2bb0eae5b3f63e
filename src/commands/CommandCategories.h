#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The commands fall into categories named after the toolbars of the band, one per toolbar
// index: the hints, the Hot Keys dialog and the Customize Toolbars dialog list the
// commands by them.

inline constexpr size_t ToolbarCount = 30;
// Slots of a category row; a row ends at its first 0 or after all of them.
inline constexpr size_t CategorySlotCount = 65;

// The toolbar's name as its banner shows it; empty for an index outside the band.
std::string_view ToolbarName(size_t toolbarIndex);
// The name as lists show it: each carriage return a blank.
std::string ToolbarListName(size_t toolbarIndex);
// The commands of the toolbar's category row, zero-padded; empty for an index outside the
// band. The custom toolbars and the Document Bar have no category of their own.
std::span<const int32_t> ToolbarCategoryCommands(size_t toolbarIndex);
