#pragma once

#include <cstdint>

// The keyboard and mouse as the program's key tables name them, by Windows virtual-key
// codes.
namespace vk {
inline constexpr int32_t LButton = 0x01;
inline constexpr int32_t RButton = 0x02;
inline constexpr int32_t MButton = 0x04;
inline constexpr int32_t Shift = 0x10;
inline constexpr int32_t Control = 0x11;
inline constexpr int32_t Menu = 0x12; // Alt
inline constexpr int32_t LShift = 0xA0;
inline constexpr int32_t RShift = 0xA1;
inline constexpr int32_t LControl = 0xA2;
inline constexpr int32_t RControl = 0xA3;
inline constexpr int32_t LMenu = 0xA4;
inline constexpr int32_t RMenu = 0xA5;
} // namespace vk

// Whether the key or mouse button is held down now. Modifiers and mouse buttons come from
// the window system; other keys from the key-state tracker of the user interface.
bool IsKeyDown(int32_t virtualKey);

// The shift state bits of GetAsyncShiftState.
inline constexpr uint8_t ssShift = 0x01;
inline constexpr uint8_t ssCtrl = 0x04;
inline constexpr uint8_t ssLeft = 0x08;
inline constexpr uint8_t ssRight = 0x10;

// Shift, Ctrl and the left and right mouse buttons held down now; Alt is never reported.
uint8_t GetAsyncShiftState();
