/*
 * Checks the position and range helpers: ordering of positions, range equality and emptiness,
 * containment at a range's ends, intersection, symmetric difference, a range built from a span,
 * and stepping one position back across paragraphs. Ranges are written as
 * "paragraph:offset-paragraph:offset" text through ParseRange and read back with RangeText, so
 * each case is a row of a table looped with EXPECT. Page and Line are set in several places only
 * to show which helpers ignore them and which carry them along.
 */
#include "model/TextPosition.h"

#include "RangeText.h"
#include "model/Doc.h"

#include <gtest/gtest.h>

TEST(TextPosition, CompareTakesParagraphBeforeOffsetAndIgnoresPageAndLine)
{
    struct Case
    {
        TTextPosition a;
        TTextPosition b;
        int expected;
    };
    // Page and Line are filled in so that the last case shows comparison looks at Paragraph and
    // Offset alone: 7/3 against a plain Pos(1, 5) still gives 0.
    TTextPosition located = Pos(1, 5);
    located.Page = 7;
    located.Line = 3;
    const Case cases[] = {
        { Pos(3, 0), Pos(2, 999), 1 }, { Pos(2, 999), Pos(3, 0), -1 }, { Pos(1, 4), Pos(1, 5), -1 },
        { Pos(1, 5), Pos(1, 5), 0 },   { located, Pos(1, 5), 0 },
    };
    // The paragraph decides first, so 3:0 is after 2:999 even though its offset is smaller; the
    // result is only the sign -1, 0 or 1.
    for (const Case& c : cases)
        EXPECT_EQ(ComparePositions(c.a, c.b), c.expected)
            << c.a.Paragraph << ":" << c.a.Offset << " vs " << c.b.Paragraph << ":" << c.b.Offset;

    TTextRange range = ParseRange("1:5-2:0");
    // Changing End.Line shows RangesEqual, like ComparePositions, looks past Line.
    range.End.Line = 9;
    EXPECT_TRUE(RangesEqual(range, ParseRange("1:5-2:0")));
    EXPECT_FALSE(RangesEqual(ParseRange("1:5-2:0"), ParseRange("1:5-2:1")));
    EXPECT_TRUE(IsEmptyRange(ParseRange("4:2-4:2")));
    EXPECT_FALSE(IsEmptyRange(ParseRange("4:2-5:2")));
}

TEST(TextPosition, ContainmentAtTheEnds)
{
    struct Case
    {
        TTextPosition position;
        const char* range;
        bool inside;
        bool inclusive;
    };
    // PositionInRange is half-open (the start counts, the end does not); the inclusive form also
    // takes the end, which is the only way an empty range can hold anything.
    const Case cases[] = {
        { Pos(1, 5), "1:5-2:3", true, true },   // start
        { Pos(2, 3), "1:5-2:3", false, true },  // end
        { Pos(1, 900), "1:5-2:3", true, true }, // a later paragraph's offsets do not matter
        { Pos(1, 4), "1:5-2:3", false, false }, // before
        { Pos(2, 4), "1:5-2:3", false, false }, // after
        { Pos(3, 3), "3:3-3:3", false, true },  // an empty range holds only its own position
    };
    for (const Case& c : cases) {
        const TTextRange range = ParseRange(c.range);
        EXPECT_EQ(PositionInRange(c.position, range), c.inside) << c.range;
        EXPECT_EQ(PositionInRangeInclusive(c.position, range), c.inclusive) << c.range;
    }
}

TEST(TextPosition, IntersectReportsOverlapAndStoresEvenAnEmptyResult)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool overlap;
        const char* result;
    };
    // The stored result is the later start and the earlier end whether or not they overlap, so
    // 0:0-0:2 with 0:5-0:9 leaves 0:5-0:2; only the return value says whether there is an overlap,
    // and touching ends count as none.
    const Case cases[] = {
        { "1:5-1:9", "1:9-2:0", false, "1:9-1:9" }, // touching only
        { "1:5-2:4", "1:9-3:0", true, "1:9-2:4" },  { "1:9-3:0", "1:5-2:4", true, "1:9-2:4" },
        { "0:0-0:2", "0:5-0:9", false, "0:5-0:2" }, // apart: start after end
        { "0:0-0:9", "0:3-0:4", true, "0:3-0:4" },
    };
    for (const Case& c : cases) {
        TTextRange result;
        EXPECT_EQ(IntersectRanges(&result, ParseRange(c.a), ParseRange(c.b)), c.overlap) << c.a;
        EXPECT_EQ(RangeText(result), c.result) << c.a << " and " << c.b;
        // A null result pointer is accepted and gives the same answer, for callers who only ask
        // whether two ranges overlap.
        EXPECT_EQ(IntersectRanges(nullptr, ParseRange(c.a), ParseRange(c.b)), c.overlap) << c.a;
    }
}

// Page does not take part in comparison, so with equal ranges it reveals which input each end came
// from: the start from a, the end from b.
TEST(TextPosition, IntersectTakesAsStartAndBsEndOnTies)
{
    TTextRange a = ParseRange("0:2-0:8");
    TTextRange b = ParseRange("0:2-0:8");
    a.Start.Page = 1;
    a.End.Page = 1;
    b.Start.Page = 2;
    b.End.Page = 2;
    TTextRange result;
    ASSERT_TRUE(IntersectRanges(&result, a, b));
    EXPECT_EQ(result.Start.Page, 1);
    EXPECT_EQ(result.End.Page, 2);

    // The result may be one of the inputs.
    ASSERT_TRUE(IntersectRanges(&a, a, ParseRange("0:4-0:9")));
    EXPECT_EQ(RangeText(a), "0:4-0:8");
}

TEST(TextPosition, SymmetricDifference)
{
    struct Case
    {
        const char* a;
        const char* b;
        int count;
        const char* out1;
        const char* out2;
    };
    // The count says how many outputs were written; out1 always holds the earlier piece. Empty
    // ranges add nothing, touching ranges stay two pieces, and 0:0-0:6 with 0:4-1:2 leaves 0:0-0:4
    // and 0:6-1:2.
    const Case cases[] = {
        { "0:3-0:3", "0:5-0:5", 0, "", "" },               // two carets
        { "0:3-0:3", "0:5-0:9", 1, "0:5-0:9", "" },        // a caret
        { "0:5-0:9", "0:3-0:3", 1, "0:5-0:9", "" },        // b caret
        { "0:0-0:3", "1:0-1:4", 2, "0:0-0:3", "1:0-1:4" }, // apart
        { "1:0-1:4", "0:0-0:3", 2, "0:0-0:3", "1:0-1:4" }, // apart, b first
        { "0:0-0:4", "0:4-0:8", 2, "0:0-0:4", "0:4-0:8" }, // touching
        { "0:0-0:10", "0:0-0:10", 0, "", "" },             // equal
        { "0:0-0:10", "0:0-0:4", 1, "0:4-0:10", "" },      // same start
        { "0:0-0:4", "0:0-0:10", 1, "0:4-0:10", "" },
        { "0:0-0:8", "0:3-0:8", 1, "0:0-0:3", "" },          // same end
        { "0:0-0:10", "0:2-0:4", 2, "0:0-0:2", "0:4-0:10" }, // b inside a
        { "0:2-0:4", "0:0-0:10", 2, "0:0-0:2", "0:4-0:10" }, // a inside b
        { "0:0-0:6", "0:4-1:2", 2, "0:0-0:4", "0:6-1:2" },   // overlapping
        { "2:1-3:0", "1:5-2:6", 2, "1:5-2:1", "2:6-3:0" },
    };
    for (const Case& c : cases) {
        // Outputs past the count are not checked, so zeroed outputs keep the skipped ones defined.
        TTextRange out1 {};
        TTextRange out2 {};
        ASSERT_EQ(RangesSymmetricDifference(out1, out2, ParseRange(c.a), ParseRange(c.b)), c.count)
            << c.a << " and " << c.b;
        if (c.count >= 1) {
            EXPECT_EQ(RangeText(out1), c.out1) << c.a << " and " << c.b;
        }
        if (c.count == 2) {
            EXPECT_EQ(RangeText(out2), c.out2) << c.a << " and " << c.b;
        }
    }

    // The outputs may be the inputs.
    TTextRange a = ParseRange("0:0-0:6");
    TTextRange b = ParseRange("0:4-0:10");
    // The outputs are the inputs swapped: b receives the earlier piece 0:0-0:4 and a the later
    // 0:6-0:10.
    ASSERT_EQ(RangesSymmetricDifference(b, a, a, b), 2);
    EXPECT_EQ(RangeText(b), "0:0-0:4");
    EXPECT_EQ(RangeText(a), "0:6-0:10");
}

TEST(TextPosition, RangeFromSpanCarriesTheStartAlong)
{
    TTextSpan span;
    span.Start = Pos(2, 3);
    span.Start.Page = 5;
    span.Length = 4;
    TTextRange range;
    // The end is the start moved Length offsets within the same paragraph (2:3 plus 4 gives 2:7),
    // and the start's Page is copied to the end.
    RangeFromPositionLength(span, range);
    EXPECT_EQ(RangeText(range), "2:3-2:7");
    EXPECT_EQ(range.End.Page, 5);
}

TEST(TextPosition, StepBackCrossesToThePreviousEndMark)
{
    // Each length counts the paragraph mark, so paragraph i gets lengths[i] - 1 letters and then
    // the mark; paragraph 4 has length 7, so its mark sits at offset 6.
    TDoc doc;
    const int32_t lengths[] = { 3, 1, 1, 1, 7, 2 };
    // The document's own first paragraph is emptied so it can be filled like the five added after
    // it.
    doc.Par(0)->Codes.Clear();
    for (size_t i = 1; i < std::size(lengths); ++i)
        doc.Paragraphs.push_back(NewParagraph(&doc));
    for (size_t i = 0; i < std::size(lengths); ++i) {
        TMemory& codes = doc.Par(static_cast<int32_t>(i))->Codes;
        for (int32_t n = 0; n + 1 < lengths[i]; ++n)
            codes.AppendByte('a');
        codes.AppendByte(ccParagraphMark);
    }

    struct Case
    {
        TTextPosition from;
        bool moved;
        TTextPosition to;
    };
    // From the start of a paragraph the step lands on the previous paragraph's mark (5:0 to 4:6,
    // 1:0 to 0:2); from 0:0 it returns false and leaves the position as it was.
    const Case cases[] = {
        { Pos(5, 0), true, Pos(4, 6) },  { Pos(5, 2), true, Pos(5, 1) },
        { Pos(1, 0), true, Pos(0, 2) },  { Pos(0, 1), true, Pos(0, 0) },
        { Pos(0, 0), false, Pos(0, 0) },
    };
    for (const Case& c : cases) {
        TTextPosition position = c.from;
        EXPECT_EQ(StepPositionBack(doc, position), c.moved)
            << c.from.Paragraph << ":" << c.from.Offset;
        EXPECT_EQ(ComparePositions(position, c.to), 0)
            << c.from.Paragraph << ":" << c.from.Offset << " went to " << position.Paragraph << ":"
            << position.Offset;
    }
}
