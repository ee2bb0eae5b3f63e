/*
 * Checks the table of font name equivalents. Every row's name finds its own row, every row has a
 * non-empty equivalent, and indexes outside the rows give empty strings. Name lookup ignores ASCII
 * case but matches whole names only, and some rows point at each other, as Helvetica and Arial do.
 */
#include "model/FontEquivalents.h"

#include <gtest/gtest.h>

TEST(FontEquivalents, EveryRowIsFoundByItsName)
{
    for (int32_t row = 0; row < FontEquivalentCount; ++row) {
        SCOPED_TRACE(FontEquivalentName(row));
        EXPECT_EQ(FindFontEquivalentRow(FontEquivalentName(row)), row);
        EXPECT_FALSE(FontEquivalentOf(row).empty());
    }
    EXPECT_EQ(FontEquivalentName(FontEquivalentCount), "");
    EXPECT_EQ(FontEquivalentOf(-1), "");
}

TEST(FontEquivalents, LookUpIgnoresAsciiCase)
{
    struct TCase
    {
        const char* Name;
        int32_t Row;
        const char* Equivalent;
    };
    for (const TCase& c :
         { TCase { "Helv", 26, "Helvetica" }, TCase { "HELVETICA", 27, "Arial" },
           TCase { "arial", 0, "Helvetica" }, TCase { "ZapfDingbats", 70, "Zapf Dingbats" },
           TCase { "Courier", 19, "Courier New" } }) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FindFontEquivalentRow(c.Name), c.Row);
        EXPECT_EQ(FontEquivalentOf(c.Row), c.Equivalent);
    }
    // A prefix, a trailing blank or an empty name finds no row.
    for (const char* missing : { "", "Helve", "Helvetica ", "Zzz" })
        EXPECT_EQ(FindFontEquivalentRow(missing), -1) << missing;
}
