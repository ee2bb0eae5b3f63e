#pragma once

#include <cstdint>

// Milliseconds of a steady clock, for time limits of background work; only
// differences mean something. 64 bits: it never wraps in a program's lifetime.
int64_t TickCount();

// Lets tests drive the clock: TickCount returns what the source returns while one is
// set; nullptr goes back to the steady clock.
using TTickSource = int64_t (*)();
void SetTickCountSource(TTickSource source);
