#include "DocumentIoSupport.h"
#include "layout/Page.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "support/ManySectionsRtf.h"

#include <chrono>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace {

int32_t CountSectionBreaks(const std::string& rtf)
{
    int32_t count = 0;
    for (size_t at = rtf.find("\\sect"); at != std::string::npos; at = rtf.find("\\sect", at + 1)) {
        const char next = at + 5 < rtf.size() ? rtf[at + 5] : ' ';
        if (!(next >= 'a' && next <= 'z'))
            ++count;
    }
    return count;
}

// Opens, paginates and saves the document; returns the seconds it took.
double OpenPaginateSave(int32_t count)
{
    const std::string rtf = ManySectionsRtf(count);
    const auto started = std::chrono::steady_clock::now();
    TDoc doc;
    EXPECT_TRUE(OpenFromMemory(doc, rtf));
    doc.PaginateAll();
    doc.UpdateSectionPageRanges(nullptr); // what page counting fields show
    const std::string saved = SaveToMemory(doc);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    EXPECT_EQ(static_cast<int32_t>(doc.Sections.size()), count);
    EXPECT_TRUE(doc.Flag(dfPaginated));
    // One page per section that starts a new page, the first one included.
    EXPECT_EQ(doc.PageCount(), (count + 2) / 3);
    const TPage* last = doc.Pages.back();
    EXPECT_NE(last->HeaderField, nullptr);
    EXPECT_EQ(last->FooterField, nullptr);
    EXPECT_EQ(CountSectionBreaks(saved), count - 1);
    for (const int32_t i : { 0, 1, 2, 3, count / 2, count - 1 }) {
        const TSection& section = *doc.Sections[static_cast<size_t>(i)];
        EXPECT_EQ(section.LowestPage, i / 3) << i;
        EXPECT_EQ(section.HighestPage, i / 3) << i;
    }
    return seconds;
}

} // namespace

// Every page looks up its section's inherited headers and footers, its page setup and
// the section its text belongs to, and every section break its section: none of it
// may cross all sections each time.
TEST(SectionScaling, OpeningPaginatingAndSavingGrowLinearly)
{
    OpenPaginateSave(500); // first use of fonts and tables out of the measurement
    const double small = OpenPaginateSave(5000);
    const double large = OpenPaginateSave(20000);
    // Four times the sections: linear work takes about four times as long, work that
    // crosses all sections for each one sixteen times.
    EXPECT_LT(large, 8 * small) << small << " s for 5000 sections, " << large << " s for 20000";
}
