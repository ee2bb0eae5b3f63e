/*
 * Named shift-state combinations and virtual-key codes shared by the hot-key tests, so expected
 * keys read as names rather than raw numbers. Each combined state is a bitwise OR of the
 * single-modifier flags from HotKeyText.h, which MakeHotKey takes as its first argument.
 */
#pragma once

#include "foundation/HotKeyText.h"

#include <cstdint>

// Shift states and virtual keys that the hot-key tests press.
inline constexpr uint8_t CtrlShift = hkCtrl | hkShift;
inline constexpr uint8_t ShiftAlt = hkShift | hkAlt;
inline constexpr uint8_t CtrlAlt = hkCtrl | hkAlt;
inline constexpr int32_t VkBack = 0x08;
inline constexpr int32_t VkClear = 0x0C; // the keypad's 5 without Num Lock
inline constexpr int32_t VkEscape = 0x1B;
inline constexpr int32_t VkLeft = 0x25;
inline constexpr int32_t VkIns = 0x2D;
inline constexpr int32_t VkNumpad0 = 0x60;
inline constexpr int32_t VkNumpad5 = 0x65;
inline constexpr int32_t VkF1 = 0x70;
inline constexpr int32_t VkF2 = 0x71;
inline constexpr int32_t VkF4 = 0x73;
inline constexpr int32_t VkF5 = 0x74;
inline constexpr int32_t VkF6 = 0x75;
inline constexpr int32_t VkF7 = 0x76;
inline constexpr int32_t VkF10 = 0x79;
inline constexpr int32_t VkMinus = 0xBD;
