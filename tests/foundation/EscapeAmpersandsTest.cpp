/*
 * Checks that EscapeAmpersands doubles each ampersand and pads a lone "-" with a space, while "--"
 * and the empty caption come back unchanged.
 */
#include "foundation/DisplayText.h"

#include <gtest/gtest.h>

namespace {

TEST(EscapeAmpersands, CaptionsShowLiterally)
{
    const struct
    {
        const char* Caption;
        const char* Escaped;
    } cases[] = {
        { "Save & Close", "Save && Close" },
        { "&&", "&&&&" },
        { "-", "- " }, // not a menu separator
        { "--", "--" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeAmpersands(c.Caption), c.Escaped) << c.Caption;
}

} // namespace
