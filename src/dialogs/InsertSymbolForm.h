#pragma once

#include <cstdint>
#include <string>

// Opens the Insert Symbol window (or brings it forward) showing the symbol of the font.
// Stand-in until the Insert Symbol window is built: there is no window to open.
inline void ShowInsertSymbolForm(const std::string& /*fontName*/, int32_t /*symbol*/) {}
