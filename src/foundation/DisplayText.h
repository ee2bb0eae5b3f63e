#pragma once

#include <cstdint>

class TDeviceContext;

// The advance width of a UTF-16 character in the font selected into the context, in
// the context's pixels; 0 when the context has no font.
int32_t GetWideCharWidth(const TDeviceContext& dc, char16_t c);
