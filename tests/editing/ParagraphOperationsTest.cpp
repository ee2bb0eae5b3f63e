/*
 * Tests the paragraph operations: joining paragraphs or lines, splitting at displayed lines,
 * sorting, moving paragraphs and table rows, and the recorders that table operations call. Each
 * change runs through RunAndUndo, whose result the tests read as whether a step was recorded, and
 * the result is checked as text with '|' between paragraphs. LinesParagraph and TwoRowTable build
 * the starting text. InOperation runs recorders inside a typing operation through the recording
 * main form.
 */
#include "UndoCheckingTest.h"
#include "editing/OperationRequests.h"
#include "layout/Line.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

class ParagraphOperationsTest : public UndoCheckingTest
{
protected:
    ParagraphOperationsTest() { GetOptions().Edit.Flags |= TEditOptions::efWiseCutAndPaste; }

    // A paragraph whose parts are separated by line breaks.
    void LinesParagraph(const std::vector<std::string>& parts)
    {
        // Resets to one main paragraph with the default format, so an earlier case leaves nothing
        // behind.
        KeepOnlyFirstMainParagraph(doc);
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder builder(*doc.Par(0));
        for (size_t i = 0; i < parts.size(); ++i) {
            if (i > 0)
                builder.Special(ccLineBreak);
            builder.Text(parts[i]);
        }
        builder.End();
        Settle();
    }

    // Two rows of two cells between "top" and "bottom".
    void TwoRowTable(const std::vector<std::string>& first, const std::vector<std::string>& second)
    {
        Paragraphs({ "top" });
        TTableBuilder table(doc);
        table.Row({ { first[0] }, { first[1] } });
        table.Row({ { second[0] }, { second[1] } });
        table.Text("bottom");
        Settle();
    }

    // Runs the body inside an operation of its own, as the table operations call the
    // recorders.
    template <typename Body>
    void InOperation(Body body)
    {
        // The typing format may be asked for more than once; the body runs once.
        bool ran = false;
        mainForm.InsideTyping = [&] {
            // std::exchange returns the old value and sets ran, so only the first query runs the
            // body.
            if (!std::exchange(ran, true))
                body();
        };
        const TMemory text;
        doc.Perform(TInsertAtCaretRequest { .Text = text, .Flags = 0 });
        mainForm.InsideTyping = nullptr;
    }
};

TEST_F(ParagraphOperationsTest, JoinKeepsBlankParagraphsAsSeparators)
{
    struct TCase
    {
        const char* Name;
        std::vector<std::string> Texts;
        const char* Result;
    };
    // An empty or blank paragraph stays a paragraph of its own and splits the join into blocks.
    // Neighbours inside a block join with one space, and trailing spaces fold into that space.
    const TCase cases[] = {
        { "two words", { "a", "b" }, "a b" },
        { "an empty paragraph between", { "a", "", "b" }, "a||b" },
        { "blocks around a blank line", { "a", "b", " ", "c", "d" }, "a b| |c d" },
        { "trailing spaces fold into one", { "one  ", "two" }, "one two" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        KeepOnlyFirstMainParagraph(doc);
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*doc.Par(0)).Text(c.Texts[0]).End();
        // The builder appends the remaining texts as paragraphs after paragraph 0.
        TTableBuilder builder(doc);
        for (size_t i = 1; i < c.Texts.size(); ++i)
            builder.Text(c.Texts[i]);
        Settle();
        const int32_t last = static_cast<int32_t>(c.Texts.size()) - 1;
        RunAndUndo([&] { doc.Perform(TJoinParagraphsRequest { .First = 0, .Last = last }); });
        EXPECT_EQ(Text(), c.Result);
    }
}

TEST_F(ParagraphOperationsTest, LongJoinsShowTheirProgress)
{
    Paragraphs({ "w0" });
    TTableBuilder builder(doc);
    for (int i = 1; i < 60; ++i)
        builder.Text("w" + std::to_string(i));
    Settle();
    doc.Perform(TJoinParagraphsRequest { .First = 0, .Last = 59 });
    EXPECT_EQ(doc.StoryLast(siMainText), 0);
    EXPECT_EQ(mainForm.ProgressText, "Performing join paragraphs ...");
    // 60 paragraphs give 59 joins, and the progress maximum is that count plus 6.
    EXPECT_EQ(mainForm.ProgressMaximum, 59 + 6);
}

TEST_F(ParagraphOperationsTest, JoinTurnsSingleLineBreaksIntoSpaces)
{
    LinesParagraph({ "one", "two", "", "three" });
    // Line breaks show as \a in Text(). The single breaks become spaces, and the double break
    // stays as an empty line.
    ASSERT_EQ(Text(), "one\atwo\a\athree");
    Select(0, 0, 0, doc.Par(0)->Length() - 1);
    EXPECT_TRUE(RunAndUndo([&] { doc.Perform(TJoinParagraphsRequest { .First = 0, .Last = 0 }); }));
    EXPECT_EQ(Text(), "one two\a\athree");
}

TEST_F(ParagraphOperationsTest, SelectedWholeLinesBecomeAParagraphOfTheirOwn)
{
    struct TCase
    {
        const char* Name;
        int32_t Start;
        int32_t End;
        const char* Result;
    };
    // "one \atwo\athree \afour": lines start at 0, 5, 9 and 16.
    const TCase cases[] = {
        { "middle lines", 5, 15, "one|two three|four" },
        { "first lines", 0, 8, "one two|three \afour" },
        { "last line", 16, 20, "one \atwo\athree|four" },
        { "part of a line joins all its lines", 6, 15, "one two three four" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        LinesParagraph({ "one ", "two", "three ", "four" });
        Select(0, c.Start, 0, c.End);
        RunAndUndo([&] { doc.Perform(TJoinParagraphsRequest { .First = 0, .Last = 0 }); });
        EXPECT_EQ(Text(), c.Result);
    }
}

TEST_F(ParagraphOperationsTest, JoiningOneParagraphWithoutBreaksChangesNothing)
{
    Paragraphs({ "alone", "next" });
    // With one paragraph and no line breaks there is nothing to join, with or without a selection,
    // so no step is recorded.
    EXPECT_FALSE(
        RunAndUndo([&] { doc.Perform(TJoinParagraphsRequest { .First = 0, .Last = 0 }); }));
    Select(0, 0, 0, 3);
    EXPECT_FALSE(
        RunAndUndo([&] { doc.Perform(TJoinParagraphsRequest { .First = 0, .Last = 0 }); }));
    EXPECT_EQ(Text(), "alone|next");
}

TEST_F(ParagraphOperationsTest, SplitEndsAParagraphAtEachDisplayedLine)
{
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += "word" + std::to_string(i) + " ";
    words += "end";
    Paragraphs({ words, "next" });
    // Layout runs first so Lines holds the displayed lines the split follows.
    doc.EnsureParagraphLaidOut(0);
    const auto lines = static_cast<int32_t>(doc.Par(0)->Lines.size());
    ASSERT_GE(lines, 3);
    std::vector<std::string> expected;
    // Each expected paragraph is the slice a line covers, FirstPosition for Count characters.
    for (const TLine* line : doc.Par(0)->Lines)
        expected.push_back(ParagraphText(doc, 0).substr(static_cast<size_t>(line->FirstPosition),
                                                        static_cast<size_t>(line->Count)));
    EXPECT_TRUE(
        RunAndUndo([&] { doc.Perform(TSplitParagraphsAtLinesRequest { .First = 0, .Last = 0 }); }));
    // Paragraphs 0 to lines − 1 hold the lines, so "next" is at index lines and is the story's
    // last.
    ASSERT_EQ(doc.StoryLast(siMainText), lines);
    for (int32_t p = 0; p < lines; ++p) {
        SCOPED_TRACE(p);
        std::string text = expected[static_cast<size_t>(p)];
        // Trailing blanks and the \x02 code are trimmed from the expectation, and trailing blanks
        // from the result, so only the words are compared.
        while (!text.empty() && (text.back() == ' ' || text.back() == '\x02'))
            text.pop_back();
        std::string got = ParagraphText(doc, p);
        while (!got.empty() && got.back() == ' ')
            got.pop_back();
        EXPECT_EQ(got, text);
    }
    EXPECT_EQ(ParagraphText(doc, lines), "next");

    // A paragraph of one line stays as it is.
    Paragraphs({ "short", "next" });
    EXPECT_FALSE(
        RunAndUndo([&] { doc.Perform(TSplitParagraphsAtLinesRequest { .First = 0, .Last = 1 }); }));
}

TEST_F(ParagraphOperationsTest, SortOrdersEachRunOnItsOwn)
{
    Paragraphs({ "pear", "apple" });
    TTableBuilder table(doc);
    // The first cell holds three paragraphs. Each cell, and the runs before and after the table,
    // sort on their own.
    table.Row({ { "k", "c", "f" }, { "b", "a" } });
    table.Text("zebra");
    table.Text("yak");
    Settle();
    const int32_t last = doc.StoryLast(siMainText);
    RunAndUndo(
        [&] { doc.Perform(TSortParagraphsRequest { .First = 0, .Last = last, .Order = 0 }); });
    EXPECT_EQ(Text(), "apple|pear|c|f|k]a|b]#yak|zebra");

    Paragraphs({ "b", "c", "a" });
    // Order 1 sorts in reverse.
    RunAndUndo([&] { doc.Perform(TSortParagraphsRequest { .First = 0, .Last = 2, .Order = 1 }); });
    EXPECT_EQ(Text(), "c|b|a");

    // By the locale: accents and case come after the base letters.
    Paragraphs({ "\xE9"
                 "clair",
                 "Eve", "eve", "zoo", "Apple" });
    RunAndUndo([&] { doc.Perform(TSortParagraphsRequest { .First = 0, .Last = 4, .Order = 0 }); });
    EXPECT_EQ(Text(), "Apple|\xE9"
                      "clair|eve|Eve|zoo");

    // A run already in order records nothing.
    Paragraphs({ "a", "b" });
    EXPECT_FALSE(RunAndUndo(
        [&] { doc.Perform(TSortParagraphsRequest { .First = 0, .Last = 1, .Order = 0 }); }));
}

TEST_F(ParagraphOperationsTest, MoveParagraphsUpAndDown)
{
    struct TCase
    {
        const char* Name;
        TTextRange Selection; // empty: the caret at its start
        int32_t Direction;
        const char* Result;
        bool Recorded;
    };
    // Direction is 1 down, -1 up, 0 none. A block ending at offset 0 of paragraph 2 covers
    // paragraph 1 only. Moving past either end, or in no direction, records nothing.
    const TCase cases[] = {
        { "caret paragraph down", Range(1, 1, 1, 1), 1, "a|c|b|d", true },
        { "caret paragraph up", Range(1, 1, 1, 1), -1, "b|a|c|d", true },
        { "selected block up", Range(1, 0, 2, 1), -1, "b|c|a|d", true },
        { "block ending at a paragraph start", Range(1, 0, 2, 0), 1, "a|c|b|d", true },
        { "first paragraph up", Range(0, 1, 0, 1), -1, "a|b|c|d", false },
        { "last paragraph down", Range(3, 0, 3, 0), 1, "a|b|c|d", false },
        { "no direction", Range(1, 0, 1, 0), 0, "a|b|c|d", false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Paragraphs({ "a", "b", "c", "d" });
        if (IsEmptyRange(c.Selection))
            PlaceCaret(c.Selection.Start.Paragraph, c.Selection.Start.Offset);
        else
            Select(c.Selection.Start.Paragraph, c.Selection.Start.Offset, c.Selection.End.Paragraph,
                   c.Selection.End.Offset);
        EXPECT_EQ(
            RunAndUndo([&] { doc.Perform(TMoveParagraphsRequest { .Direction = c.Direction }); }),
            c.Recorded);
        EXPECT_EQ(Text(), c.Result);
    }
}

TEST_F(ParagraphOperationsTest, MovingATableRowSwapsItWithItsNeighbour)
{
    TwoRowTable({ "a", "b" }, { "c", "d" });
    ASSERT_EQ(Text(), "top|a]b]#c]d]#bottom");
    PlaceCaret(2, 0); // "b", first row
    RunAndUndo([&] { doc.Perform(TMoveParagraphsRequest { .Direction = 1 }); });
    // A caret in a cell moves its whole row; moving the first row down swaps it with the second.
    EXPECT_EQ(Text(), "top|c]d]#a]b]#bottom");

    TwoRowTable({ "a", "b" }, { "c", "d" });
    PlaceCaret(1, 0);
    RunAndUndo([&] { doc.Perform(TMoveParagraphsRequest { .Direction = -1 }); });
    // Moving the first row up swaps it with the "top" paragraph.
    EXPECT_EQ(Text(), "a]b]#top|c]d]#bottom");
}

TEST_F(ParagraphOperationsTest, MoveRefusesSeveralFragments)
{
    Paragraphs({ "a", "b", "c", "d" });
    Select(0, 0, 0, 1);
    doc.SaveSelection();
    // ssAddRange adds a second fragment, and a move over several fragments must record nothing.
    doc.SetSelection(2, 0, 2, 1, TDoc::ssAddRange);
    ASSERT_EQ(doc.Selection->Count(), 2);
    EXPECT_FALSE(RunAndUndo([&] { doc.Perform(TMoveParagraphsRequest { .Direction = 1 }); }));
    EXPECT_EQ(Text(), "a|b|c|d");
}

TEST_F(ParagraphOperationsTest, RecordersChangeItemsAndMoveBlocksAsOneStep)
{
    LinesParagraph({ "one", "two" });
    EXPECT_TRUE(RunAndUndo([&] {
        InOperation([&] {
            // In "one\atwo" offset 3 is the line break and offset 7 the end mark. Only the page
            // break at 3 and the cell end at 7 are applied.
            doc.RecordItemCodeChange(0, 3, ccPageBreak);
            doc.RecordItemCodeChange(0, 0, ccPageBreak);  // a letter is no item
            doc.RecordItemCodeChange(0, 99, ccPageBreak); // past the paragraph
            // A break never takes the place of the end mark, nor a mark that of a break.
            doc.RecordItemCodeChange(0, 7, ccLineBreak);
            doc.RecordItemCodeChange(0, 3, ccParagraphMark);
            doc.RecordItemCodeChange(0, 7, ccCellEnd);
        });
    }));
    EXPECT_EQ(Text(), "one\btwo");
    EXPECT_EQ(doc.Par(0)->CodeAt(7), ccCellEnd);

    Paragraphs({ "a", "b", "c", "d" });
    EXPECT_TRUE(RunAndUndo([&] {
        InOperation([&] {
            // Moves paragraphs 2 and 3 to the front. The second call targets where the block
            // already sits and changes nothing, so both calls make one step.
            doc.RecordMoveParagraphs(2, 3, false, 0);
            doc.RecordMoveParagraphs(0, 1, false, 1); // onto itself: nothing
        });
    }));
    EXPECT_EQ(Text(), "c|d|a|b");
}

} // namespace
