/*
 * Checks ParsePageRanges, which reads 1-based page text for a document of a given page count into
 * 0-based inclusive pairs. It returns false for malformed, backward, out-of-document or
 * overflowing items, and reads no more than MaxPageRangeTextLength characters.
 */
#include "output/PageRanges.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using TRanges = std::vector<std::pair<int32_t, int32_t>>;

TEST(PageRanges, ItemsSeparatedByCommasAndSemicolonsGiveZeroBasedPairs)
{
    struct TCase
    {
        const char* Text;
        TRanges Expected;
    };
    // Commas and semicolons both separate items, and spaces around numbers and dashes are skipped.
    // For example, "5-7" gives {4, 6}, while empty or blank text succeeds with no ranges.
    const TCase cases[] {
        { "1,3;5-7", { { 0, 0 }, { 2, 2 }, { 4, 6 } } },
        { " 2 - 4 , 9 ", { { 1, 3 }, { 8, 8 } } },
        { "10", { { 9, 9 } } },
        { "", {} },
        { "   ", {} },
        { "3-3", { { 2, 2 } } },
    };
    for (const TCase& c : cases) {
        TRanges ranges;
        EXPECT_TRUE(ParsePageRanges(c.Text, 10, ranges)) << c.Text;
        EXPECT_EQ(ranges, c.Expected) << c.Text;
    }
}

TEST(PageRanges, ItemsOutsideTheDocumentOrBackwardsAreInvalid)
{
    // "0" fails because pages start at 1, "11" and "1-11" fail because they pass the ten pages,
    // and "1,," and "1," fail because an item is empty.
    for (const char* text : { "7-5", "0", "2-", "-3", "11", "1-11", "a", "1,,2", "1,",
                              "99999999999", "4294967297", "1-99999999999" }) {
        TRanges ranges;
        EXPECT_FALSE(ParsePageRanges(text, 10, ranges)) << text;
    }
}

TEST(PageRanges, AHugeNumberStaysInvalidWhereWrappingWouldMakeItAPage)
{
    // 4294967298 wraps to 2 in 32 bits.
    TRanges ranges;
    EXPECT_FALSE(ParsePageRanges("4294967298", 2, ranges));
    EXPECT_FALSE(ParsePageRanges("1-4294967298", 2, ranges));
    // 2147483647 is the largest int32_t; a document with that many pages accepts it as index
    // 2147483646.
    EXPECT_TRUE(ParsePageRanges("2147483647", 2147483647, ranges));
    EXPECT_EQ(ranges, (TRanges { { 2147483646, 2147483646 } }));
}

TEST(PageRanges, TextBeyondTheReadLengthIsIgnored)
{
    // The spaces plus "2" fill the read length exactly, so ",X" lies past it and is never parsed.
    std::string text(MaxPageRangeTextLength - 1, ' ');
    text += "2,X";
    TRanges ranges;
    EXPECT_TRUE(ParsePageRanges(text, 5, ranges)) << "only \"2\" is read";
    EXPECT_EQ(ranges, (TRanges { { 1, 1 } }));
}

} // namespace
