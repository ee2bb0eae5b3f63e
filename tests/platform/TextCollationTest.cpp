#include "platform/TextCollation.h"

#include <gtest/gtest.h>

namespace {

TEST(SameTextLocale, IgnoresCaseButNotAccentsOrPunctuation)
{
    const struct
    {
        std::string_view A;
        std::string_view B;
        bool Same;
    } cases[] = {
        { "Report.rtf", "REPORT.RTF", true },
        { "résumé", "RÉSUMÉ", true },
        { "resume", "résumé", false },
        { "a-b", "ab", false },
        { "a b", "ab", false },
        { "abc", "abd", false },
        { "", "", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameTextLocale(c.A, c.B), c.Same) << c.A << " / " << c.B;
    EXPECT_TRUE(SameTextLocale(u"Ωmega", u"ωMEGA"));
    EXPECT_FALSE(SameTextLocale(u"Ωmega", u"Omega"));
}

TEST(CompareTextLocale, CaseCountsOnlyWhenAskedFor)
{
    const struct
    {
        std::u16string_view A;
        std::u16string_view B;
        int32_t Ignoring;
        int32_t Distinguishing;
    } cases[] = {
        { u"apple", u"Banana", -1, -1 },  { u"Banana", u"apple", 1, 1 },
        { u"apple", u"APPLE", 0, -1 }, // small letters first
        { u"resume", u"Résumé", -1, -1 }, { u"", u"", 0, 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareTextLocale(c.A, c.B, TLetterCase::Ignore), c.Ignoring);
        EXPECT_EQ(CompareTextLocale(c.A, c.B, TLetterCase::Distinguish), c.Distinguishing);
    }
}

TEST(SameTextIgnoringAccents, IgnoresCaseAndAccentsButNotLettersOrPunctuation)
{
    const struct
    {
        std::u16string_view A;
        std::u16string_view B;
        bool Same;
    } cases[] = {
        { u"cafe", u"Café", true },
        { u"e", u"\u00C9", true },  // É
        { u"e", u"e\u0301", true }, // e and a combining acute
        { u"resume", u"RÉSUMÉ", true },
        { u"a-b", u"ab", false }, // punctuation counts
        { u"a b", u"ab", false },
        { u"e", u"f", false },
        { u"\u00E6", u"a", false }, // æ is not a
        { u"", u"", true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameTextIgnoringAccents(c.A, c.B), c.Same);
        // The keys agree with the comparison both ways.
        EXPECT_EQ(PrimaryCollationKey(c.A) == PrimaryCollationKey(c.B), c.Same);
    }
}

TEST(PrimaryCollationKey, EmptyOnlyForTextsTheFirstLevelIgnores)
{
    EXPECT_TRUE(PrimaryCollationKey(u"").empty());
    EXPECT_TRUE(PrimaryCollationKey(u"\u0301").empty()); // a lone combining mark
    // Characters the first level ignores all compare equal: a search must not take one
    // for another.
    EXPECT_TRUE(SameTextIgnoringAccents(u"\u200B", u"\u200D"));
    EXPECT_FALSE(PrimaryCollationKey(u"a").empty());
    EXPECT_FALSE(PrimaryCollationKey(u" ").empty());
    EXPECT_FALSE(PrimaryCollationKey(u"-").empty());
    // Keys of longer texts are longer than those of their parts: nothing is cut.
    EXPECT_GT(PrimaryCollationKey(u"abcdefghijklmnopqrstuvwxyz0123456789abcdef").size(),
              PrimaryCollationKey(u"abcdefghijklmnopqrstuvwxyz").size());
    EXPECT_NE(PrimaryCollationKey(u"abcdefghijklmnopqrstuvwxyz0123456789abcdef"),
              PrimaryCollationKey(u"abcdefghijklmnopqrstuvwxyz0123456789abcdeg"));
}

} // namespace
