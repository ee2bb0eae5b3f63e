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

} // namespace
