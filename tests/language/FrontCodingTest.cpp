/*
 * Checks that FrontCodePairs shortens each line against the line before it and that
 * ExpandFrontCodedPairs undoes this, with the key and value on either side of a tab shortened
 * separately. A shared prefix of 2 to 18 bytes becomes one byte from 15 to 31, followed by the
 * rest of the line. In every case at least one byte of the line is its own, so two equal lines are
 * both written in full.
 */
#include "language/FrontCoding.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(FrontCoding, SharesTwoToEighteenBytesAndKeepsOneOfItsOwn)
{
    const struct
    {
        std::vector<std::string> Lines;
        std::string Expected;
    } cases[] = {
        { { "apple", "apples", "applied", "b" }, "apple\n\x12s\n\x11ied\nb" },
        // One shared byte is not worth a byte.
        { { "ab", "ac" }, "ab\nac" },
        { { "ab", "abc" },
          "ab\n\x0F"
          "c" },
        { { "ab", "ab" }, "ab\nab" },
        { { "abcdefghijklmnopqrst", "abcdefghijklmnopqrsu" }, "abcdefghijklmnopqrst\n\x1Fsu" },
        // Keys and values are abbreviated apart; a line without a value resets the value.
        { { "avd.\tavenue", "avda.\tavenida", "x", "avdb\tavenidas" },
          "avd.\tavenue\n\x10"
          "a.\t\x11ida\nx\navdb\tavenidas" },
        { {}, "" },
    };
    for (const auto& c : cases) {
        const std::string coded = FrontCodePairs(c.Lines);
        EXPECT_EQ(coded, c.Expected);
        std::vector<std::string> lines;
        size_t start = 0;
        // Splits at every newline and keeps a field that follows a final newline; an empty coded
        // string gives no lines rather than one empty line.
        for (size_t end; !coded.empty() && start <= coded.size(); start = end + 1) {
            end = coded.find('\n', start);
            if (end == std::string::npos)
                end = coded.size();
            lines.push_back(coded.substr(start, end - start));
        }
        EXPECT_EQ(ExpandFrontCodedPairs(lines), c.Lines) << c.Expected;
    }
}

TEST(FrontCoding, ExpandingTakesWhatTheFieldBeforeHolds)
{
    // Byte 31 asks for 18 characters; the line before has 3.
    const std::vector<std::string> lines { "abc", "\x1Fz", "\x0E", "\x1F\tv" };
    // Byte 14 shares one character, so the third line is "a"; the fourth line's key takes that
    // same "a", and its value is written in full.
    EXPECT_EQ(ExpandFrontCodedPairs(lines), (std::vector<std::string> { "abc", "abcz", "a", "a\tv" }));
}

TEST(FrontCoding, AFieldBeginningWithACodeByteCannotBeWritten)
{
    const std::vector<std::string> lines { "a", "\x14oops" };
    EXPECT_THROW(FrontCodePairs(lines), std::invalid_argument);
}

TEST(FrontCoding, CommaListsAbbreviateWordByWordAcrossLineEnds)
{
    const std::vector<std::string> lines { "accept,\x13s", "\x11pts,except" };
    EXPECT_EQ(ExpandFrontCodedCommaLists(lines),
              (std::vector<std::string> { "accept,accepts", "accepts,except" }));
}

} // namespace
