#pragma once

#include <cstdint>

class TLine;
class TPar;

// Lines are recycled instead of freed: re-layout of long documents must not allocate
// per line. A pooled line keeps its boundary buffer for the next build.

// A line for the paragraph, from the pool (the one released last) or new. Its stream
// offset and first position follow on from the paragraph's current last line, and its
// start format is the measuring state's format. The caller sets the available width
// and the index in the paragraph.
TLine* NewLine(TPar& paragraph);
// Unlinks the line from its box and gives it back to the pool.
void ReleaseLine(TLine* line);
// Number of lines waiting in the pool.
int32_t LinePoolCount();
