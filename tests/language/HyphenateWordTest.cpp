#include "language/HyphenateWord.h"

#include "language/HyphManager.h"
#include "platform/Locale.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int32_t EnglishUS = 1033;
constexpr int32_t EnglishUK = 2057;
constexpr int32_t German = 1031;

using TBreaks = std::vector<int32_t>;

// English data as the keeper hands it over: a section with one inhibiting pattern, a few
// exception words, and the user's words, each list sorted by HyphenationKey.
class HyphenateWordTest : public ::testing::Test
{
protected:
    HyphenateWordTest()
    {
        m_data.Language = PrimaryLanguage(EnglishUS);
        m_data.HasData = true;
        // "s2k": no break between s and k, so "bas-ket" has nowhere to go.
        m_data.Patterns = THyphenationPatterns({ "s2k" });
        AddException("Pelorind", 0x24);
        AddException("oxen", 0x4);
        AddException("zebra", 0x4);
        AddException("ado", 0x2);
        AddUserWord("Hy-phen-ation");
        AddUserWord("ap-ple");
        AddUserWord("Ba-nana");
        AddUserWord("cher-ry");
        AddUserWord("o-x");
        AddUserWord("pe-lo-rind");
        AddUserWord("\xC9"
                    "co-le"); // École
    }

    void AddException(std::string word, uint32_t mask)
    {
        std::vector<THyphenationException> words = m_data.Exceptions.Words();
        words.push_back({ std::move(word), mask });
        m_data.Exceptions = THyphenationExceptions::FromWords(std::move(words));
    }

    // Keys and forms stay in step, sorted by the key.
    void AddUserWord(const std::string& form)
    {
        std::string key = form;
        key.erase(std::remove(key.begin(), key.end(), '-'), key.end());
        const auto at = std::upper_bound(m_data.UserKeys.begin(), m_data.UserKeys.end(), key,
                                         [](const std::string& k, const std::string& u) {
                                             return HyphenationKey(k) < HyphenationKey(u);
                                         });
        const auto index = at - m_data.UserKeys.begin();
        m_data.UserKeys.insert(at, key);
        m_data.UserForms.insert(m_data.UserForms.begin() + index, form);
    }

    TBreaks Hyphenate(const std::string& word) const
    {
        TBreaks breaks { 99 }; // stale content the call must clear
        HyphenateWord(m_data, word, breaks);
        return breaks;
    }

    TLangHyphData m_data;
};

TEST_F(HyphenateWordTest, UserWordsComeFirstInAnyCase)
{
    const struct
    {
        std::string Word;
        TBreaks Expected;
    } cases[] = {
        { "hyphenation", { 2, 6 } },
        { "Hyphenation", { 2, 6 } },
        { "HYPHENATION", { 2, 6 } },
        // Stored with a capital, which sorts before every lower-case byte: the list is in
        // key order, not byte order, and found from either case.
        { "banana", { 2 } },
        { "BANANA", { 2 } },
        { "apple", { 2 } },
        { "cherry", { 4 } },
        // Accented capitals of code page 1252 fold like plain ones.
        { "\xE9"
          "cole",
          { 3 } },
        { "\xC9"
          "COLE",
          { 3 } },
        // A user word beats the exception word of the same key.
        { "pelorind", { 2, 4 } },
        // Short words break where the user says.
        { "ox", { 1 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hyphenate(c.Word), c.Expected) << c.Word;
}

TEST_F(HyphenateWordTest, UserWordsServeLanguagesWithoutSection)
{
    m_data.HasData = false;
    EXPECT_EQ(Hyphenate("HYPHENATION"), (TBreaks { 2, 6 }));
    // Neither the exception words nor the rule speak without a section.
    EXPECT_EQ(Hyphenate("zebra"), TBreaks {});
    EXPECT_EQ(Hyphenate("window"), TBreaks {});
}

TEST_F(HyphenateWordTest, StoredBreaksStayInsideTheWordEachOnce)
{
    AddUserWord("com--bi-na-tion");
    AddUserWord("-quay-");
    AddException("quartz", 0x8000'0045); // bits 0, 6 and 31 lie outside the word
    EXPECT_EQ(Hyphenate("combination"), (TBreaks { 3, 5, 7 }));
    EXPECT_EQ(Hyphenate("quay"), TBreaks {});
    EXPECT_EQ(Hyphenate("quartz"), (TBreaks { 2 }));
}

TEST_F(HyphenateWordTest, ExceptionWordsBreakWhereTheirMaskSays)
{
    m_data.UserKeys.clear();
    m_data.UserForms.clear();
    const struct
    {
        std::string Word;
        TBreaks Expected;
    } cases[] = {
        { "pelorind", { 2, 5 } }, // mask 0x24
        { "PELORIND", { 2, 5 } },
        { "Pelorind", { 2, 5 } },
        { "zebra", { 2 } },
        { "oxen", { 2 } },
        // A short exception word breaks although the rule would not.
        { "ado", { 1 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hyphenate(c.Word), c.Expected) << c.Word;
}

TEST_F(HyphenateWordTest, OtherWordsGoToTheRuleAndItsPatterns)
{
    const struct
    {
        std::string Word;
        TBreaks Expected;
    } cases[] = {
        { "window", { 3 } },
        { "WINDOW", { 3 } },
        // The pattern "s2k" takes the rule's only break away.
        { "basket", {} },
        // Words of 1 to 3 characters that no list knows never break.
        { "a", {} },
        { "to", {} },
        { "cat", {} },
        { "", {} },
        // Near a listed word but not it: the rule decides.
        { "pelorinds", { 2, 4 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hyphenate(c.Word), c.Expected) << c.Word;
}

TEST(PrepareWordForHyphenation, EnglishLosesItsPossessiveAndFinalApostrophe)
{
    const struct
    {
        int32_t Language;
        std::string Word;
        std::optional<std::string> Expected;
    } cases[] = {
        { EnglishUS, "basket's", "basket" },
        { EnglishUS, "BASKET'S", "BASKET" },
        { EnglishUS, "basket`s", "basket" },
        { EnglishUS, "basket\x91s", "basket" },
        { EnglishUS, "basket\x92s", "basket" },
        { EnglishUK, "basket's", "basket" },
        // A final apostrophe after n stands for a dropped g.
        { EnglishUS, "runnin'", "running" },
        { EnglishUS, "RUNNIN\x92", "RUNNINg" },
        // Any other final apostrophe just goes.
        { EnglishUS, "baskets'", "baskets" },
        { EnglishUS, "baskets`", "baskets" },
        // Only one ending goes, and only at the end.
        { EnglishUS, "runnin's", "runnin" },
        { EnglishUS, "o'clock", "o'clock" },
        { EnglishUS, "baskets", "baskets" },
        { EnglishUS, "basket\"s", "basket\"s" },
        // Nothing left to hyphenate.
        { EnglishUS, "'s", std::nullopt },
        { EnglishUS, "'", std::nullopt },
        { EnglishUS, "n'", "ng" },
        { EnglishUS, "", std::nullopt },
        // Other languages keep their apostrophes.
        { German, "Hans'", "Hans'" },
        { German, "geht's", "geht's" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrepareWordForHyphenation(c.Language, c.Word), c.Expected) << c.Word;
}

TEST(PrepareWordForHyphenation, OnlyWordsUpToTheLongestAreHyphenated)
{
    const std::string longest(LongestHyphenatedWord, 'a');
    EXPECT_EQ(PrepareWordForHyphenation(German, "x"), "x");
    EXPECT_EQ(PrepareWordForHyphenation(German, longest), longest);
    EXPECT_EQ(PrepareWordForHyphenation(German, longest + "a"), std::nullopt);
    // The length counts after the possessive went.
    EXPECT_EQ(PrepareWordForHyphenation(EnglishUS, longest + "'s"), longest);
    EXPECT_EQ(PrepareWordForHyphenation(German, longest + "'s"), std::nullopt);
}

TEST_F(HyphenateWordTest, PreparedPossessiveBreaksLikeItsWord)
{
    const std::optional<std::string> word = PrepareWordForHyphenation(EnglishUS, "Window\x92s");
    ASSERT_TRUE(word.has_value());
    EXPECT_EQ(Hyphenate(*word), (TBreaks { 3 }));
}

} // namespace
