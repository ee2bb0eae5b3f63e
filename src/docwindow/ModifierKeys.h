#pragma once

#include "layout/CaretKeys.h"

#include <cstdint>

#include <Qt>

// The shift byte of the window's logic (skShift, skAlt, skCtrl) for the keys a mouse or
// drag event says are held; Meta belongs to the desktop and never counts.
inline uint8_t ShiftStateOf(Qt::KeyboardModifiers modifiers)
{
    uint8_t keys = 0;
    if (modifiers & Qt::ShiftModifier)
        keys |= skShift;
    if (modifiers & Qt::ControlModifier)
        keys |= skCtrl;
    if (modifiers & Qt::AltModifier)
        keys |= skAlt;
    return keys;
}
