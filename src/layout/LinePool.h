#pragma once

#include <cstdint>

class TLine;

// Lines are recycled instead of freed: re-layout of long documents must not allocate
// per line.

// Gives a line back to the pool.
void ReleaseLine(TLine* line);
// Number of lines waiting in the pool.
int32_t LinePoolCount();
