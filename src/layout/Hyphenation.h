#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TLine;

// Automatic hyphenation at line ends: when a word runs past the margin, the line is
// measured again from its last break point with the word's hyphenation points as
// further break opportunities (a retry). The manual hyphenation tool uses the same
// hooks to offer a break position per overflowing word.

// The longest word that is hyphenated; longer ones are left whole.
inline constexpr int32_t MaxHyphenatedWordLength = 48;

// What the manual hyphenation tool asks of line layout and what layout answers: the
// tool names one line; when that line is built again, the word that would overflow it
// is offered with its breaks.
struct TManualHyphenationRequest
{
    // In: the tool runs on this line (a paragraph index of the document and a line
    // index within the paragraph).
    bool Active { false };
    int32_t Paragraph { 0 };
    int32_t Line { 0 };
    // Out: a word is offered, where it stands in the paragraph, its prepared text and
    // language, how many of its characters fit on the line (optional hyphens not
    // counted) and the breaks the language gives it (empty when none).
    bool WordOffered { false };
    int32_t WordStart { 0 };
    int32_t WordLength { 0 };
    std::string Word;
    int32_t Language { 0 };
    int32_t FittingCount { 0 };
    std::vector<int32_t> Breaks;
};

// The hyphenation state of the line being built; it lives for one line build. Each
// document has one in its layout state (TLayoutState::Hyphenation).
struct THyphenationState
{
    bool Retrying { false };
    // The word being tried: its first position in the paragraph and its length.
    int32_t WordStart { 0 };
    int32_t WordLength { 0 };
    // Whether the room left at the line's last break point is wider than the
    // hyphenation zone (always so without a zone).
    bool ZoneAllows { true };
    // Offsets from the word start, optional hyphens not counted, after which a hyphen
    // may stand.
    std::vector<int32_t> Points;
    // Positions of the optional hyphens in the word.
    std::vector<int32_t> OptionalHyphens;
    TManualHyphenationRequest Manual;
};

// Where a line that the manual tool works on ends.
enum class TManualBreakCase
{
    AtEnd,      // directly before the overflowing position
    AtOverflow, // back at the line's last break point
};

// Whether the manual hyphenation tool runs on this very line.
bool ManualHyphenationRunsOn(const TLine& line);
// Whether line layout must ask IsHyphenationPoint and NeedsHyphenRoom about each
// position of the line: only during a retry or while the manual tool works on it.
bool HyphenationWatchesLine(const TLine& line, const THyphenationState& state);

// Called when a position does not fit, with the count of the line's positions before
// its last break point (0 when it has none); returns whether a retry of the line starts
// from that break point.
bool HyphenateAtMargin(TLine& line, int32_t overflowPosition, int32_t breakPointCount,
                       THyphenationState& state);
// Whether a line may end after this position (a position index of the paragraph) of
// the class (its character code or special-character value).
bool IsHyphenationPoint(const TLine& line, int32_t position, int32_t charClass);
// Whether the width test of the position must include the width of a hyphen.
bool NeedsHyphenRoom(const TLine& line, int32_t position);
// Lets the manual tool record where the word it offers would break.
void OfferManualBreak(TLine& line, TManualBreakCase breakCase);
// The number of lines directly before this one in its paragraph that end at a
// hyphenation point.
int32_t CountHyphenatedLinesBefore(const TLine& line);
