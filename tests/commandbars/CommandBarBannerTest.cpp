/*
 * Checks the banner text that BannerText builds for a toolbar number from a TBannerCounts, and the
 * flag checks of CanShowBanner. With counts it either returns the toolbar's plain name or joins
 * labels and counts with "\r" line breaks; with a null pointer it always gives the name.
 */
#include "commandbars/CommandBarBanner.h"

#include "commandbars/ToolbarSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandBarBanner, CountsShowFromTwoObjects)
{
    TBannerCounts counts;
    counts.Hyperlinks = 3;
    counts.Pictures = 1;
    counts.HorizontalLines = 2;
    counts.Footnotes = 2;
    counts.Endnotes = 0;
    // Needed for the outline-list texts of bars 16 and 17. A default TBannerCounts gives bar 16
    // its plain name instead.
    counts.MultiLevelList = true;
    struct Case
    {
        size_t bar;
        std::string expected;
    };
    // The rules differ by bar. One picture on bar 20 gives the name, bar 24 shows both counts even
    // when one is 0, and tbEdit has no count text.
    const Case cases[] = {
        { 11, "Hyperlinks (3)" },
        { 16, "Bulleted\rOutline List" },
        { 17, "Numbered\rOutline List" },
        { 20, std::string(ToolbarName(20)) }, // one picture: the name
        { 21, "Horizontal\rLines (2)" },
        { 22, "Footnotes (2)" },
        { 23, std::string(ToolbarName(23)) },
        { 24, "Footnotes (2) &\rEndnotes (0)" }, // both counts, always
        { tbEdit, "Edit" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(BannerText(c.bar, &counts), c.expected) << c.bar;

    // Customizing or without a document: the names alone.
    EXPECT_EQ(BannerText(11, nullptr), std::string(ToolbarName(11)));
    EXPECT_EQ(BannerText(24, nullptr), std::string(ToolbarName(24)));
    TBannerCounts singleLevel;
    EXPECT_EQ(BannerText(16, &singleLevel), std::string(ToolbarName(16)));
}

TEST(CommandBarBanner, TheClassicToolbarShowsNoBanner)
{
    // Only this combination of two true flags with tbCustom1 refuses the banner. With the first
    // flag false, even tbEdit gets none.
    EXPECT_FALSE(CanShowBanner(true, true, tbCustom1));
    EXPECT_TRUE(CanShowBanner(true, false, tbCustom1));
    EXPECT_TRUE(CanShowBanner(true, true, tbEdit));
    EXPECT_FALSE(CanShowBanner(false, false, tbEdit));
}

} // namespace
