#include "layout/Hyphenation.h"

// No hyphenation data is loaded yet, so no word has hyphenation points: no retry ever
// starts, and the manual tool never runs.

bool ManualHyphenationRunsOn(const TLine& line)
{
    return false;
}

bool HyphenationWatchesLine(const TLine& line, const THyphenationState& state)
{
    return state.Retrying || ManualHyphenationRunsOn(line);
}

bool HyphenateAtMargin(TLine& line, int32_t overflowPosition, THyphenationState& state)
{
    // A second overflow during a retry only ends it: a word is hyphenated at most once
    // per line build.
    state.Retrying = false;
    return false;
}

bool IsHyphenationPoint(const TLine& line, int32_t position, int32_t charClass)
{
    return false;
}

bool NeedsHyphenRoom(const TLine& line, int32_t position)
{
    return IsHyphenationPoint(line, position, 0);
}

void OfferManualBreak(TLine& line, TManualBreakCase breakCase) {}
