#include "DocumentIoSupport.h"
#include "layout/Page.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "support/ManySectionsRtf.h"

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

// Opens, paginates and saves the document, and checks what came of it.
void OpenPaginateSave(int32_t count)
{
    const std::string rtf = ManySectionsRtf(count);
    TDoc doc;
    EXPECT_TRUE(OpenFromMemory(doc, rtf));
    doc.PaginateAll();
    doc.UpdateSectionPageRanges(nullptr); // what page counting fields show
    const std::string saved = SaveToMemory(doc);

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
}

} // namespace

// Every page looks up its section's inherited headers and footers, its page setup and
// the section its text belongs to, and every section break its section: with many
// sections each of them must still find its own. How the time grows with the count is
// measured in bench/SectionsBench.cpp.
TEST(SectionScaling, ManySectionsOpenPaginateAndSaveWhole)
{
    for (const int32_t count : { 500, 20000 }) {
        SCOPED_TRACE(count);
        OpenPaginateSave(count);
    }
}
