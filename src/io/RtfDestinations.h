#pragma once

#include <cstdint>

class TRtfReader;

// Handles a group that opens with a destination word (id index). The read position is
// past the opening "{\" (and "*" of a starred group) and the word; the handler reads up
// to and including the group's closing brace. Destinations without a handler are
// skipped whole (reader.SkipRtfGroup).
void ReadRtfDestination(TRtfReader& reader, int32_t index);
