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

} // namespace
