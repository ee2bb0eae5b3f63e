/*
 * Provides value operations on text positions and ranges: building them, ordering them, testing
 * emptiness and containment, intersecting them, taking their symmetric difference and moving one
 * step back. ComparePositions is the one ordering that all the others build on, so page and line
 * never change a result. Only StepPositionBack reads the document, to get the previous paragraph's
 * length.
 */
#include "model/TextPosition.h"

#include "model/Doc.h"

void MakePosition(int32_t paragraph, int32_t offset, TTextPosition& position)
{
    position.Paragraph = paragraph;
    position.Offset = offset;
}

void MakeRange(int32_t startParagraph, int32_t startOffset, int32_t endParagraph, int32_t endOffset,
               TTextRange& range)
{
    MakePosition(startParagraph, startOffset, range.Start);
    MakePosition(endParagraph, endOffset, range.End);
}

int ComparePositions(const TTextPosition& a, const TTextPosition& b)
{
    // The paragraph decides first, so any offset in an earlier paragraph sorts before any offset
    // in a later one.
    if (a.Paragraph != b.Paragraph)
        return a.Paragraph < b.Paragraph ? -1 : 1;
    if (a.Offset != b.Offset)
        return a.Offset < b.Offset ? -1 : 1;
    return 0;
}

bool IsEmptyRange(const TTextRange& range)
{
    // A reversed range, whose end lies before its start, does not count as empty.
    return ComparePositions(range.Start, range.End) == 0;
}

bool RangesEqual(const TTextRange& a, const TTextRange& b)
{
    return ComparePositions(a.Start, b.Start) == 0 && ComparePositions(a.End, b.End) == 0;
}

bool PositionInRange(const TTextPosition& position, const TTextRange& range)
{
    return ComparePositions(range.Start, position) <= 0 &&
           ComparePositions(position, range.End) < 0;
}

bool PositionInRangeInclusive(const TTextPosition& position, const TTextRange& range)
{
    return ComparePositions(range.Start, position) <= 0 &&
           ComparePositions(position, range.End) <= 0;
}

bool IntersectRanges(TTextRange* result, const TTextRange& a, const TTextRange& b)
{
    // For example, a = [(1,2),(1,8)) and b = [(1,5),(2,0)) give (1,5) to (1,8), which is an
    // overlap. Ranges that only meet at (1,5) give the empty (1,5) to (1,5) and return false.
    const TTextPosition& start = ComparePositions(a.Start, b.Start) >= 0 ? a.Start : b.Start;
    const TTextPosition& end = ComparePositions(a.End, b.End) < 0 ? a.End : b.End;
    const bool overlap = ComparePositions(start, end) < 0;
    if (result)
        *result = { start, end };
    return overlap;
}

int RangesSymmetricDifference(TTextRange& out1, TTextRange& out2, const TTextRange& a,
                              const TTextRange& b)
{
    // Copies first: the outputs may be the inputs.
    const TTextRange first = ComparePositions(a.Start, b.Start) < 0 ? a : b;
    // On a tie of starts, b becomes the first range.
    const TTextRange second = ComparePositions(a.Start, b.Start) < 0 ? b : a;
    // When one range is empty, the other is the whole difference. out2 is left untouched here, as
    // it is whenever fewer than two parts are returned.
    if (IsEmptyRange(a) || IsEmptyRange(b)) {
        if (IsEmptyRange(a) && IsEmptyRange(b))
            return 0;
        out1 = IsEmptyRange(a) ? b : a;
        return 1;
    }

    const int starts = ComparePositions(first.Start, second.Start);
    const int ends = ComparePositions(first.End, second.End);
    // Ranges that only touch fall through this test. For example, [0,5) and [5,9) reach the
    // staggered case and come back whole anyway.
    if (ComparePositions(first.End, second.Start) < 0) {
        out1 = first;
        out2 = second;
        return 2;
    }
    if (starts == 0 && ends == 0)
        return 0;
    if (starts == 0) {
        const bool firstShorter = ends < 0;
        // For example, [2,5) and [2,9) leave [5,9), the tail of the longer range.
        out1 = { firstShorter ? first.End : second.End, firstShorter ? second.End : first.End };
        return 1;
    }
    if (ends == 0) {
        out1 = { first.Start, second.Start };
        return 1;
    }
    // For example, [2,6) and [4,9) give [2,4) and [6,9). The range [2,9) around [4,6) gives the
    // same two parts.
    if (ends < 0) {
        out1 = { first.Start, second.Start };
        out2 = { first.End, second.End };
    } else {
        // The second lies inside the first.
        out1 = { first.Start, second.Start };
        out2 = { second.End, first.End };
    }
    return 2;
}

void RangeFromPositionLength(const TTextSpan& span, TTextRange& range)
{
    range.Start = span.Start;
    range.End = span.Start;
    // Only the offset moves, and the result is not checked against the paragraph's length.
    range.End.Offset += span.Length;
}

bool StepPositionBack(const TDoc& doc, TTextPosition& position)
{
    if (position.Offset > 0) {
        --position.Offset;
        return true;
    }
    if (position.Paragraph <= 0)
        return false;
    --position.Paragraph;
    position.Offset = doc.Par(position.Paragraph)->Length() - 1;
    return true;
}
