#include "language/HyphenationPatterns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int32_t English = 9;
constexpr int32_t German = 7;

TEST(HyphenationPatterns, VowelRuleProposesSyllableBreaks)
{
    const struct
    {
        int32_t Language;
        std::string Word;
        std::string Expected;
    } cases[] = {
        { English, "basket", "bas-ket" },
        // Only 2 characters would follow a break before the last "na".
        { German, "banana", "ba-nana" },
        // Of a cluster, all but the first consonant open the next syllable.
        { German, "fenster", "fen-ster" },
        { English, "hyphenation", "hyp-he-na-tion" },
        { English, "handbook", "hand-book" },
        // A prefix and the rule again on the rest, which here gets no break.
        { English, "afterwards", "af-ter-wards" },
        // The rest goes through the table again.
        { English, "unreal", "un-re-al" },
        { English, "innate", "in-nate" },
        // A word equal to a prefix is not split by the table, only by the walk.
        { English, "after", "af-ter" },
        // The prefixes are English only, and they need not leave 3 characters.
        { English, "overt", "over-t" },
        { German, "overt", "overt" },
        { English, "cat", "cat" },
        { German, "aha", "aha" },
        { English, "", "" },
        // The break the walk places in front of the first vowel is taken back.
        { English, "strength", "strength" },
        // Case is kept; the vowels are judged in lower case.
        { English, "BASKET", "BAS-KET" },
        // Accented vowels of code page 1252 are vowels; ç is a consonant.
        { German, "b\xE4"
                  "cker",
          "b\xE4"
          "c-ker" },
        { German, "fa\xE7"
                  "ade",
          "fa-\xE7"
          "ade" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplyVowelRule(c.Language, c.Word), c.Expected) << c.Word;
}

TEST(HyphenationPatterns, FindsTheLeftmostMatchAndWildcardsNeverMatchTheWordEnds)
{
    const struct
    {
        std::string Letters;
        std::string Text;
        size_t Expected;
    } cases[] = {
        { "na", ".banana.", 4 }, { ".ba", ".banana.", 1 }, { "a.", ".banana.", 7 },
        { "x", ".banana.", 0 },  { "?a", ".banana.", 2 },  { "a?", ".banana.", 3 },
        { "?b", ".banana.", 0 }, { "a?", ".ba.", 0 },      { "banana..", ".banana.", 0 },
        { "", ".a.", 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindPatternPos(c.Letters, c.Text), c.Expected) << c.Letters << " in " << c.Text;
}

TEST(HyphenationPatterns, LevelsTakeTheHighestDigitOfEachPatternsFirstMatch)
{
    const struct
    {
        std::vector<std::string> Lines;
        std::string Expected;
    } cases[] = {
        // ".banana.": each level belongs to the gap before its character.
        { { "n1a" }, "####1###" },
        { { "b1a", "b3a", "b2a" }, "##3#####" },
        { { "n?1" }, "#####1##" },
        // The only b follows the "." that "?" does not stand for.
        { { "1?b" }, "########" },
        { { ".2b4a" }, "#24#####" },
        // A digit after the closing "." lies outside the text and is ignored.
        { { "na1.", "a9." }, "#######9" },
        { { "?a9." }, "#######9" },
        { {}, "########" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(THyphenationPatterns(c.Lines).Levels(".banana."), c.Expected) << c.Lines.front();
    // A last line without its end: the search for what is not there still ends.
    const auto lone = std::make_shared<const std::string>("x1");
    EXPECT_EQ(THyphenationPatterns::FromText(lone, 0, lone->size()).Levels(".banana."), "########");
}

TEST(HyphenationPatterns, PatternsKeepMoveOrDropTheProposedBreaks)
{
    const struct
    {
        int32_t Language;
        std::string Word;
        std::vector<std::string> Patterns;
        std::string Expected;
    } cases[] = {
        { English, "basket", {}, "bas-ket" },
        { English, "basket", { "s1k", "s9a" }, "bas-ket" },
        // Inhibited, with a strong gap one to the left.
        { English, "basket", { "s2k", "a5s" }, "ba-sket" },
        // English: an odd level on the left takes it, "1" does not.
        { English, "basket", { "s2k", "a3s" }, "ba-sket" },
        { English, "basket", { "s2k", "a1s" }, "basket" },
        // A strong gap two to the left.
        { English, "handbook", { "d2b", "a5n" }, "ha-ndbook" },
        // English moves right behind a consonant when the next gap is not inhibited.
        { English, "handbook", { "d2b" }, "handb-ook" },
        { English, "handbook", { "d2b", "b2o" }, "handbook" },
        // Moving right would leave one character before the next break: dropped.
        { English, "hyphenation", { "e2n" }, "hyp-hena-tion" },
        // Other languages move right only into a strong gap, else left when that is free.
        { German, "fenster", { "n2s", "s5t" }, "fens-ter" },
        { German, "fenster", { "n2s", "s1t" }, "fe-nster" },
        { German, "fenster", { "n2s", "e2n" }, "fenster" },
        // Patterns never add a break where the rule proposed none.
        { English, "strength", { "s1t", "t1r", "e1n", "n1g", "g1t", "t1h" }, "strength" },
        { German, "aha", { "a1h", "h1a" }, "aha" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ApplyHyphenationPatterns(c.Language, THyphenationPatterns(c.Patterns), c.Word),
                  c.Expected)
            << c.Word;
    }
}

TEST(HyphenationPatterns, APatternActsOnlyAtItsFirstMatch)
{
    // "se-same": "2s" speaks for the gap before the first s only, so the break before the
    // second stays; "e2s" and "?2s" first match there and inhibit it (the "?" cannot stand
    // for the "." before the word).
    EXPECT_EQ(ApplyHyphenationPatterns(German, THyphenationPatterns({ "2s" }), "sesame"), "se-same");
    EXPECT_EQ(ApplyHyphenationPatterns(German, THyphenationPatterns({ "e2s" }), "sesame"), "sesame");
    EXPECT_EQ(ApplyHyphenationPatterns(German, THyphenationPatterns({ "?2s" }), "sesame"), "sesame");
}

TEST(HyphenationPatterns, RuleBreaksCountCharactersBeforeEachBreak)
{
    const THyphenationPatterns none;
    EXPECT_EQ(RuleBreaks(English, none, "basket"), (std::vector<int32_t> { 3 }));
    EXPECT_EQ(RuleBreaks(English, none, "afterwards"), (std::vector<int32_t> { 2, 5 }));
    EXPECT_EQ(RuleBreaks(German, none, "banana"), (std::vector<int32_t> { 2 }));
    EXPECT_EQ(RuleBreaks(English, none, "hyphenation"), (std::vector<int32_t> { 3, 5, 7 }));
    // The primary id decides: English (United Kingdom) is English.
    EXPECT_EQ(RuleBreaks(2057, none, "afterwards"), (std::vector<int32_t> { 2, 5 }));
    EXPECT_EQ(RuleBreaks(English, none, "overt"), (std::vector<int32_t> { 4 }));
    EXPECT_TRUE(RuleBreaks(English, none, "cat").empty());
}

// Any word and any patterns: the walk ends, and the breaks lie inside the word, ascending and
// each once.
TEST(HyphenationPatterns, BreaksStayInsideTheWordForArbitraryPatterns)
{
    std::mt19937 random(1234);
    const std::string alphabet = "abcdeinorstuy\xE4\xE7";
    const std::string patternAlphabet = alphabet + ".?0123456789";
    const auto pick = [&random](const std::string& from, size_t length) {
        std::string text;
        for (size_t i = 0; i < length; ++i)
            text.push_back(from[random() % from.size()]);
        return text;
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> lines;
        for (int line = 0; line < 40; ++line)
            lines.push_back(pick(patternAlphabet, 1 + random() % 7));
        const THyphenationPatterns patterns(lines);
        for (int word = 0; word < 20; ++word) {
            const std::string text = pick(alphabet, 1 + random() % 20);
            for (const int32_t language : { English, German }) {
                const std::vector<int32_t> breaks = RuleBreaks(language, patterns, text);
                for (size_t b = 0; b < breaks.size(); ++b) {
                    ASSERT_GT(breaks[b], 0) << text;
                    ASSERT_LT(breaks[b], static_cast<int32_t>(text.size())) << text;
                    if (b > 0) {
                        ASSERT_LT(breaks[b - 1], breaks[b]) << text;
                    }
                }
            }
        }
    }
}

// The levels as the patterns define them, one pattern at a time: the table, made from the
// lines or from a text with whatever line ends, must agree.
std::string ReferenceLevels(const std::vector<std::string>& lines, std::string_view text)
{
    std::string levels(text.size(), '#');
    for (const std::string& line : lines) {
        std::string letters;
        std::vector<std::pair<size_t, char>> digits;
        for (const char c : line) {
            if (c >= '0' && c <= '9')
                digits.emplace_back(letters.size(), c);
            else
                letters.push_back(c);
        }
        const size_t position = letters.empty() ? 0 : FindPatternPos(letters, text);
        for (const auto& [offset, digit] : digits) {
            const size_t at = position - 1 + offset;
            if (position > 0 && at < levels.size() && digit > levels[at])
                levels[at] = digit;
        }
    }
    return levels;
}

TEST(HyphenationPatterns, TheTableAgreesWithThePatternsOneByOne)
{
    std::mt19937 random(99);
    const std::string alphabet = "abn.\xE4";
    const auto pick = [&random](const std::string& from, size_t length) {
        std::string text;
        for (size_t i = 0; i < length; ++i)
            text.push_back(from[random() % from.size()]);
        return text;
    };
    const std::string lineEnds[] = { "\n", "\r\n", "\r" };
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> lines;
        for (int line = 0; line < 30; ++line)
            lines.push_back(pick(alphabet + "?0123456789", 1 + random() % 6));
        std::string text;
        for (const std::string& line : lines)
            text += line + lineEnds[random() % 3];
        const THyphenationPatterns fromLines(lines);
        const std::string padded = "x\r\n" + text + "y";
        const THyphenationPatterns fromText = THyphenationPatterns::FromText(
            std::make_shared<const std::string>(padded), 3, text.size());
        for (int word = 0; word < 20; ++word) {
            const std::string dotted = "." + pick("abn\xE4", 1 + random() % 10) + ".";
            const std::string expected = ReferenceLevels(lines, dotted);
            ASSERT_EQ(fromLines.Levels(dotted), expected) << dotted;
            ASSERT_EQ(fromText.Levels(dotted), expected) << dotted;
        }
    }
}

TEST(HyphenationPatterns, MasksAndHyphenStringsGiveTheirCounts)
{
    EXPECT_EQ(MaskToBreaks(0x24), (std::vector<int32_t> { 2, 5 }));
    EXPECT_EQ(MaskToBreaks(0x80000001u), (std::vector<int32_t> { 0, 31 }));
    EXPECT_EQ(HyphenStringToBreaks("com-bi-na-tion"), (std::vector<int32_t> { 3, 5, 7 }));
    EXPECT_TRUE(HyphenStringToBreaks("word").empty());
}

} // namespace
