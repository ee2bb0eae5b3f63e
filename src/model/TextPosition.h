#pragma once

#include <cstdint>
#include <type_traits>

class TDoc;

// A paragraph value that means "no position" where an operation says so.
inline constexpr int32_t NoParagraph = INT32_MIN;

// A place in the text: a paragraph of the document's list (all stories) and an
// offset inside it, 0 = before the first position. Only paragraph and offset take
// part in comparisons; page and line travel along and are filled by locating the
// position on the laid-out pages.
struct TTextPosition
{
    int32_t Paragraph { 0 };
    int32_t Offset { 0 };
    int32_t Page { 0 };
    int32_t Line { 0 }; // index of the paragraph's line that shows the position
};

// The end is exclusive; a range whose ends are equal is empty (a caret).
struct TTextRange
{
    TTextPosition Start;
    TTextPosition End;
};

// A piece of one paragraph.
struct TTextSpan
{
    TTextPosition Start;
    int32_t Length { 0 };
};

// Ranges are stored raw in byte buffers (selections, undo records).
static_assert(std::is_trivially_copyable_v<TTextPosition> && sizeof(TTextPosition) == 16);
static_assert(std::is_trivially_copyable_v<TTextRange> && sizeof(TTextRange) == 32);
static_assert(std::is_trivially_copyable_v<TTextSpan> && sizeof(TTextSpan) == 20);

// The empty range at paragraph 0, offset 0: "nothing in particular".
inline constexpr TTextRange EmptyRange {};

// Both leave page and line as they are.
void MakePosition(int32_t paragraph, int32_t offset, TTextPosition& position);
void MakeRange(int32_t startParagraph, int32_t startOffset, int32_t endParagraph, int32_t endOffset,
               TTextRange& range);

// -1, 0 or 1 as a lies before, at or after b.
int ComparePositions(const TTextPosition& a, const TTextPosition& b);
bool IsEmptyRange(const TTextRange& range);
bool RangesEqual(const TTextRange& a, const TTextRange& b);
// End exclusive: an empty range contains nothing.
bool PositionInRange(const TTextPosition& position, const TTextRange& range);
// Both ends inclusive: an empty range contains its own position.
bool PositionInRangeInclusive(const TTextPosition& position, const TTextRange& range);

// Returns whether a and b overlap (ranges that only touch do not). The intersection
// (the later start, the earlier end) is stored in result, when one is given, even
// when it is empty; whole positions are copied, a's start on a tie of starts and
// b's end on a tie of ends.
bool IntersectRanges(TTextRange* result, const TTextRange& a, const TTextRange& b);

// The parts covered by exactly one of a and b, in out1 and then out2; returns how
// many (0-2). Repainting only these parts redraws what a selection change altered.
int RangesSymmetricDifference(TTextRange& out1, TTextRange& out2, const TTextRange& a,
                              const TTextRange& b);

// From the span's start to the same position advanced by the span's length.
void RangeFromPositionLength(const TTextSpan& span, TTextRange& range);

// Moves the position one back, from a paragraph's start to the end mark of the
// previous paragraph. Returns false, leaving the position as it was, at the start
// of the first paragraph.
bool StepPositionBack(const TDoc& doc, TTextPosition& position);
