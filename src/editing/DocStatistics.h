#pragma once

#include "model/DocStatistics.h"
#include "model/TextCounts.h"

#include <cstdint>

class TDoc;

// The counts of the main text, headers, footers and notes, added up from each paragraph's
// cached counts: what the idle counting and the writing target's progress take as the
// whole document.
TTextCounts CountWholeText(TDoc& doc);
