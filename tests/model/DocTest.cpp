#include "model/Doc.h"

#include <algorithm>

#include <gtest/gtest.h>

TEST(Doc, NewDocumentHasOneMainTextParagraph)
{
    TDoc doc;
    ASSERT_EQ(doc.ParCount(), 1);
    EXPECT_EQ(doc.StoryCounts, (std::array<int32_t, StoryCount> { 1, 0, 0, 0 }));
    EXPECT_EQ(doc.Par(0)->Owner, &doc);
    EXPECT_EQ(doc.Par(0)->Format, DefaultParFormat());
}

TEST(Doc, ParagraphsReturnToThePoolWithTheDocument)
{
    const int32_t before = ParagraphPoolCount();
    {
        TDoc doc;
    }
    EXPECT_EQ(ParagraphPoolCount(), std::max(before, 1));
}

namespace {

// A document whose stories hold the given numbers of paragraphs.
void SetStories(TDoc& doc, std::array<int32_t, StoryCount> counts)
{
    int32_t total = 0;
    for (int32_t count : counts)
        total += count;
    while (doc.ParCount() < total)
        doc.Paragraphs.push_back(NewParagraph(&doc));
    doc.StoryCounts = counts;
}

} // namespace

TEST(Doc, StoryQueries)
{
    TDoc doc;
    SetStories(doc, { 3, 0, 0, 2 });
    EXPECT_EQ(doc.StoryFirst(siFootnotes), 3);
    EXPECT_EQ(doc.StoryLast(siFootnotes), 2); // empty: first - 1
    EXPECT_EQ(doc.StoryFirst(siHeadersFooters), 3);
    EXPECT_EQ(doc.StoryLast(siHeadersFooters), 4);
    EXPECT_EQ(doc.StoryOfParagraph(2), siMainText);
    EXPECT_EQ(doc.StoryOfParagraph(3), siHeadersFooters);
    EXPECT_EQ(doc.StoryOfParagraph(99), siHeadersFooters); // past the end
}

TEST(Doc, LastParagraphIsInHeadersOnlyWhenThereAreSome)
{
    TDoc doc;
    SetStories(doc, { 2, 1, 1, 0 });
    EXPECT_EQ(doc.StoryOfParagraph(1), siMainText);
    EXPECT_EQ(doc.StoryOfParagraph(2), siFootnotes);
    EXPECT_EQ(doc.StoryOfParagraph(3), siEndnotes);
    EXPECT_EQ(doc.StoryFirst(siHeadersFooters), 4);
}
