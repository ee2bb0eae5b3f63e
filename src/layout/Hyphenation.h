#pragma once

#include <cstdint>
#include <vector>

class TLine;

// Automatic hyphenation at line ends: when a word runs past the margin, the line is
// measured again from its last break point with the word's hyphenation points as
// further break opportunities (a retry). The manual hyphenation tool uses the same
// hooks to offer a break position per overflowing word.

// The hyphenation state of the line being built; it lives for one line build. Each
// document has one in its layout state (TLayoutState::Hyphenation).
struct THyphenationState
{
    bool Retrying { false };
    // Offsets from the word start, optional hyphens not counted, after which a hyphen
    // may stand.
    std::vector<int32_t> Points;
    // Positions of the optional hyphens in the word.
    std::vector<int32_t> OptionalHyphens;
};

// Where a line that the manual tool works on ends.
enum class TManualBreakCase
{
    AtEnd,      // directly before the overflowing position
    AtOverflow, // back at the line's last break point
};

// Whether the manual hyphenation tool runs on this very line.
// Stand-in until hyphenation is built: never.
bool ManualHyphenationRunsOn(const TLine& line);
// Whether line layout must ask IsHyphenationPoint and NeedsHyphenRoom about each
// position of the line: only during a retry or while the manual tool works on it.
bool HyphenationWatchesLine(const TLine& line, const THyphenationState& state);

// Called when a position does not fit; returns whether a retry of the line starts from
// its last break point.
// Stand-in until hyphenation is built: ends a retry and never starts one.
bool HyphenateAtMargin(TLine& line, int32_t overflowPosition, THyphenationState& state);
// Whether a line may end after this position (a position index of the paragraph).
// Stand-in until hyphenation is built: never.
bool IsHyphenationPoint(const TLine& line, int32_t position, int32_t charClass);
// Whether the width test of the position must include the width of a hyphen.
bool NeedsHyphenRoom(const TLine& line, int32_t position);
// Lets the manual tool record where the word it offers would break.
// Stand-in until hyphenation is built: records nothing.
void OfferManualBreak(TLine& line, TManualBreakCase breakCase);
