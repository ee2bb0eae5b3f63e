#pragma once

#include <cstdint>

// The keyboard and mouse as the program's key tables name them, by Windows virtual-key
// codes.
namespace vk {
inline constexpr int32_t LButton = 0x01;
inline constexpr int32_t RButton = 0x02;
inline constexpr int32_t MButton = 0x04;
inline constexpr int32_t Back = 0x08;
inline constexpr int32_t Tab = 0x09;
inline constexpr int32_t Clear = 0x0C; // keypad 5 with Num Lock off
inline constexpr int32_t Return = 0x0D;
inline constexpr int32_t Shift = 0x10;
inline constexpr int32_t Control = 0x11;
inline constexpr int32_t Menu = 0x12; // Alt
inline constexpr int32_t Pause = 0x13;
inline constexpr int32_t Capital = 0x14; // Caps Lock
inline constexpr int32_t Escape = 0x1B;
inline constexpr int32_t Space = 0x20;
inline constexpr int32_t Prior = 0x21; // PgUp
inline constexpr int32_t Next = 0x22;  // PgDn
inline constexpr int32_t End = 0x23;
inline constexpr int32_t Home = 0x24;
inline constexpr int32_t Left = 0x25;
inline constexpr int32_t Up = 0x26;
inline constexpr int32_t Right = 0x27;
inline constexpr int32_t Down = 0x28;
inline constexpr int32_t Insert = 0x2D;
inline constexpr int32_t Delete = 0x2E;
inline constexpr int32_t Numpad0 = 0x60;
inline constexpr int32_t Numpad5 = 0x65;
inline constexpr int32_t Numpad9 = 0x69;
inline constexpr int32_t Decimal = 0x6E; // the keypad's decimal point
inline constexpr int32_t F1 = 0x70;
inline constexpr int32_t F4 = 0x73;
inline constexpr int32_t F6 = 0x75;
inline constexpr int32_t F10 = 0x79;
inline constexpr int32_t F12 = 0x7B;
inline constexpr int32_t NumLock = 0x90;
inline constexpr int32_t Scroll = 0x91; // Scroll Lock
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
