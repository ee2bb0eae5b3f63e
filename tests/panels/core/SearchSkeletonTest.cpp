#include "SearchTestSupport.h"

// The search unit's pieces fit together: a document opens for searching and the escape
// table is complete.
TEST(SearchSkeleton, DocumentAndEscapeTable)
{
    TDoc doc;
    OpenRtfBody(doc, "one\\par two");
    EXPECT_EQ(MainTextWithEscapes(doc), "one^ptwo");
    EXPECT_EQ(SpecialEscapes.size(), 23u);
}
