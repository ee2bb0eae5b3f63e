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

namespace {

// Runs the background count to the end of its pass.
void CountToTheEnd(TDoc& doc)
{
    doc.RestartCountWhenChanged();
    for (int slices = 0; slices < 100 && !doc.CountSlice(1000); ++slices) {
    }
}

TEST_F(DocumentStatisticsTest, TheBackgroundCountAgreesWithTheFullCount)
{
    CountToTheEnd(doc);
    TDocStatistics statistics;
    doc.GetStatistics(false, statistics);
    EXPECT_EQ(doc.Counts, (TTextCounts { statistics.CharsWithoutSpaces,
                                         statistics.CharsWithSpaces, statistics.Words }));
    EXPECT_LT(doc.CountCursor, 0);

    // A selection is counted alone; dropping it counts the whole text again.
    Select(1, 0, 1, 4);
    CountToTheEnd(doc);
    EXPECT_EQ(doc.Counts, (TTextCounts { 4, 4, 1 }));
    PlaceCaret(0, 0);
    CountToTheEnd(doc);
    EXPECT_EQ(doc.Counts.Words, statistics.Words);
}

TEST_F(DocumentStatisticsTest, TypingRecountsOnlyTheChangedParagraph)
{
    CountToTheEnd(doc);
    const TTextCounts before = doc.Counts;
    ASSERT_TRUE(doc.Par(0)->Counts.has_value());

    PlaceCaret(1, 10);
    Type(" more");
    EXPECT_TRUE(doc.Par(0)->Counts.has_value());
    doc.RestartCountWhenChanged();
    EXPECT_EQ(doc.CountCursor, TDoc::NewCountPass);
    CountToTheEnd(doc);
    EXPECT_EQ(doc.Counts.Words, before.Words + 1);
    EXPECT_EQ(doc.Counts.CharsWithSpaces, before.CharsWithSpaces + 5);

    // Nothing changed: no new pass.
    doc.RestartCountWhenChanged();
    EXPECT_LT(doc.CountCursor, 0);
}

TEST_F(DocumentStatisticsTest, AWritingTargetIsReachedOnce)
{
    doc.WritingTarget.Kind = TWritingTarget::wtWords;
    doc.WritingTarget.StartCount = 3;
    doc.WritingTarget.Amount = 4;
    CountToTheEnd(doc);
    EXPECT_EQ(doc.WritingTarget.Progress, 2);
    EXPECT_NE(doc.WritingTarget.Progress, TWritingTarget::Reached);

    PlaceCaret(1, 10);
    Type(" and more");
    CountToTheEnd(doc);
    EXPECT_EQ(doc.WritingTarget.Progress, TWritingTarget::Reached);
    CountToTheEnd(doc);
    EXPECT_EQ(doc.WritingTarget.Progress, TWritingTarget::Reached);
}

} // namespace
