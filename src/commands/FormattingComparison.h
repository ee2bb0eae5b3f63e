#pragma once

#include <cstdint>

class TDoc;

// Comparison states of the Reveal formatting page, as TPanelViewState::RevealCompareState
// holds them.
enum TRevealCompareState : int32_t
{
    csNone = 0,
    csFirst = 1,  // waiting for the first fragment
    csSecond = 2, // waiting for the second
    csResult = 3,
};

// "Compare formatting" (17005): a selection of two ranges is compared at once; one range
// is recorded as the first fragment and the second is awaited; otherwise the first is.
void StartFormattingComparison(TDoc& doc);
