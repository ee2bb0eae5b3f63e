#pragma once

#include <cstdint>
#include <string_view>

// The built-in table of font equivalents: for a face that may be missing, a face
// that can stand in for it. The font manager follows it from name to equivalent until
// it reaches an installed family.

inline constexpr int32_t FontEquivalentCount = 71;

// The row of the table that names this face (names compare ignoring ASCII case), or
// -1 when the table does not name it.
int32_t FindFontEquivalentRow(std::string_view name);
// The face named by a row, and its equivalent; empty for a row outside the table.
std::string_view FontEquivalentName(int32_t row);
std::string_view FontEquivalentOf(int32_t row);
