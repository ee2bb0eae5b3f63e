#pragma once

#include "platform/TickCount.h"

#include <cstdint>

// The time of the user's last command, which background work measures its idle time
// from. The command manager notes every command, also one that was not enabled. A
// command may change the settings: noting it also schedules their save.
void NoteUserInput(int64_t tick = TickCount());
// At least that many milliseconds have passed since the last command (or none was given).
bool InputIdleFor(int64_t milliseconds);
// Milliseconds since the last command; very large when there was none.
int64_t MillisecondsSinceUserInput();
