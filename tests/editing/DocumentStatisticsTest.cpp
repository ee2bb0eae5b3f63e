#include "EditingTestSupport.h"
#include "editing/DocStatistics.h"
#include "support/ParagraphBuilder.h"

namespace {

class DocumentStatisticsTest : public EditingTest
{
protected:
    // "one<tab>two<no-break space>three<em dash><picture>", then "Last words".
    DocumentStatisticsTest()
    {
        Paragraphs({ "", "Last words" });
        TParagraphBuilder(*doc.Par(0))
            .Text("one")
            .Tab()
            .Text("two")
            .Special(ccNoBreakSpace)
            .Text("three")
            .Special(ccEmDash)
            .Tag(tkPicture, 0)
            .End();
        Settle();
    }
};

TEST_F(DocumentStatisticsTest, CountsTheSelectionOrElseTheWholeText)
{
    struct TCase
    {
        const char* Name;
        TTextRange Selected; // nothing selected when empty
        int32_t Words;
        int32_t WithSpaces;
        int32_t WithoutSpaces;
        int32_t Pictures;
    };
    const TCase cases[] = {
        // Tabs and pictures are no characters; a no-break space is one, but a space.
        { "whole text", { At(0, 0), At(0, 0) }, 5, 23, 21, 1 },
        { "words cut by the selection count", { At(1, 2), At(1, 7) }, 2, 5, 4, 0 },
        { "two paragraphs", { At(0, 6), At(1, 4) }, 3, 12, 11, 1 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        PlaceCaret(0, 0);
        if (!IsEmptyRange(c.Selected))
            Select(c.Selected.Start.Paragraph, c.Selected.Start.Offset, c.Selected.End.Paragraph,
                   c.Selected.End.Offset);
        TDocStatistics statistics;
        doc.GetStatistics(false, statistics);
        EXPECT_EQ(statistics.Words, c.Words);
        EXPECT_EQ(statistics.CharsWithSpaces, c.WithSpaces);
        EXPECT_EQ(statistics.CharsWithoutSpaces, c.WithoutSpaces);
        EXPECT_EQ(statistics.Pictures, c.Pictures);
    }
}

} // namespace
