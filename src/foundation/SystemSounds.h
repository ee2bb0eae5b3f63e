#pragma once

#include <cstdint>

// Plays the desktop's sound for a message-beep type, only when the desktop's sound theme
// has one: 48 exclamation ("dialog-warning"), 16 hand ("dialog-error"), 64 asterisk
// ("dialog-information"), 32 question ("dialog-question", falling back to the exclamation
// sound when the theme has no question sound). Any other type plays the theme's bell.
void PlaySystemSound(uint32_t type);
