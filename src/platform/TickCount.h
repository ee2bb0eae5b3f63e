#pragma once

#include <cstdint>

// Milliseconds of a steady clock, for time limits of background work; only
// differences mean something.
int64_t TickCount();
