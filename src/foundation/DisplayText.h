#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TDeviceContext;

// The advance width of a UTF-16 character in the font selected into the context, in
// the context's pixels; 0 when the context has no font.
int32_t GetWideCharWidth(const TDeviceContext& dc, char16_t c);

// A caption as a menu item or button shows it literally: every "&" doubled, and the
// caption "-" made "- " so that it does not turn into a separator.
std::string EscapeAmpersands(std::string_view caption);
