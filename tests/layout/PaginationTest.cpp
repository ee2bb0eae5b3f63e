/*
 * Tests pagination through the fixture. Each test writes paragraphs with Add, AddLines or AddText,
 * often sizes the page with PageHoldingLines, and then runs PaginateAll or LocatePosition. It then
 * reads the placement back through PageOfLine, LinesOnPage, PlacedLines or the paragraphs' applied
 * spacing. RestartDocument lets one test run several cases on the same document in turn. Step
 * counts come from PlacementStepsPerLine, which reads the layout state's counter before and after
 * a full pagination. Progress is observed by installing a recording main-form service for the
 * length of a test.
 */
#include "layout/Pagination.h"

#include "PaginationFixture.h"
#include "layout/LineQueries.h"
#include "model/DocumentFormat.h"
#include "model/MainFormServices.h"
#include "model/OpenDocument.h"
#include "support/TempDir.h"

#include <algorithm>
#include <fstream>

namespace {

// Words of one to eleven letters, without a paragraph break, about length characters.
std::string LongParagraphText(size_t length)
{
    // Reserving length + 12 covers the overshoot: the loop only appends while the text is shorter
    // than length, and one append adds at most 11 letters and a blank.
    std::string text;
    text.reserve(length + 12);
    for (uint32_t word = 0; text.size() < length; ++word) {
        // Word length cycles through 1 to 11. For example, word 0 gives "a", word 1 gives 1 + 7 %
        // 11 = 8 letters of 'b', word 2 gives 1 + 14 % 11 = 4 'c', and word 3 gives 1 + 22 % 11 =
        // 1 'd'.
        text.append(1 + (word * 7 + word / 3) % 11, static_cast<char>('a' + word % 26));
        text += ' ';
    }
    return text;
}

TEST_F(PaginationTest, EmptyDocumentHasOnePage)
{
    // The first paragraph gets no text, and the page params are left as the document made them.
    // The expected 12240 by 15840 twips is 8.5 by 11 inches.
    TParagraphBuilder(*doc.Par(0)).End();
    PaginateAll();
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(PageOfLine(0, 0), 0);
    EXPECT_EQ(doc.Pages[0]->Width(), 12240);
    EXPECT_EQ(doc.Pages[0]->Height(), 15840);
}

TEST_F(PaginationTest, EmptyParagraphWithoutAMarkTakesOneLineOnOnePage)
{
    // What reading an empty file leaves when no final mark is added, and what a new
    // document holds before it is set up: a paragraph of no text and no mark, or only
    // a format tag.
    for (const bool formatTag : { false, true }) {
        SCOPED_TRACE(formatTag ? "a format tag" : "nothing");
        RestartDocument();
        TPar& par = *doc.Par(0);
        // With both the stream and the codes cleared, the paragraph has no final mark. The
        // format-tag case then adds a single size item and nothing else.
        par.Stream.Clear();
        par.Codes.Clear();
        if (formatTag)
            AppendObjectItem(par.Stream, static_cast<int>(TCharAttr::Size), 24);
        ReformatParagraph(par, TRelayout::No, 0);
        PaginateAll();
        EXPECT_EQ(doc.PageCount(), 1);
        ASSERT_EQ(par.Lines.size(), 1u);
        EXPECT_EQ(PageOfLine(0, 0), 0);
        EXPECT_TRUE(doc.PaginationComplete());
    }
}

TEST_F(PaginationTest, EmptyFilesOpenAsOnePage)
{
    const TempDir folder;
    for (const std::string name : { "empty.txt", "empty.rtf" }) {
        SCOPED_TRACE(name);
        // Opening the stream creates a file of zero bytes, and the temporary closes it at once.
        std::ofstream(folder.File(name), std::ios::binary).flush();
        TDoc opened;
        TDocOpeningOptions options;
        options.FileName = folder.File(name);
        options.Format = DetectDocumentFormatCode;
        ASSERT_TRUE(opened.OpenDocument(options));
        ASSERT_EQ(opened.StoryCounts[siMainText], 1);
        opened.PaginateAll();
        EXPECT_EQ(opened.PageCount(), 1);
    }
}

TEST_F(PaginationTest, TextFlowsOntoFollowingPagesInOrder)
{
    // Seven four-line paragraphs make 28 lines. At 10 lines a page that is 10, 10 and 8 lines, so
    // 3 pages.
    PageHoldingLines(10);
    for (int i = 0; i < 7; ++i)
        AddLines(4);
    PaginateAll();
    EXPECT_EQ(doc.PageCount(), 3);
    const std::vector<TPlacedLine> placed = PlacedLines();
    ASSERT_EQ(placed.size(), 28u);
    for (size_t i = 1; i < placed.size(); ++i) {
        // Reading order: pages ascend, and within a page the tops.
        const TPlacedLine& a = placed[i - 1];
        const TPlacedLine& b = placed[i];
        EXPECT_TRUE(a.Page < b.Page || (a.Page == b.Page && a.Top < b.Top)) << a << " " << b;
    }
    // Only the first two pages are checked for 10 lines; the last page takes the remaining 8.
    for (int page = 0; page < 2; ++page) {
        const auto onPage = std::count_if(placed.begin(), placed.end(),
                                          [page](const TPlacedLine& l) { return l.Page == page; });
        EXPECT_EQ(onPage, 10) << "page " << page;
    }
}

TEST_F(PaginationTest, HardPageBreakEndsThePage)
{
    TPar& first = Add();
    // The page break inside the paragraph splits it into two lines. The line after the break and
    // the next paragraph both start page 1.
    TParagraphBuilder(first).Text("before").Special(ccPageBreak).Text("after").End();
    AddText("next paragraph");
    PaginateAll();
    ASSERT_EQ(doc.PageCount(), 2);
    ASSERT_EQ(first.Lines.size(), 2u);
    EXPECT_EQ(PageOfLine(0, 0), 0);
    EXPECT_EQ(PageOfLine(0, 1), 1);
    EXPECT_EQ(PageOfLine(1, 0), 1);
}

TEST_F(PaginationTest, PageBreakBeforeStartsANewPageUnlessThePageIsEmpty)
{
    // PageBreakBefore is set on the first and third paragraphs. Only the third one produces a
    // second page.
    AddText("opening").Format[TParAttr::PageBreakBefore] = 1;
    AddText("second");
    AddText("third").Format[TParAttr::PageBreakBefore] = 1;
    PaginateAll();
    ASSERT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(PageOfLine(0, 0), 0); // no blank page before the document's start
    EXPECT_EQ(PageOfLine(1, 0), 0);
    EXPECT_EQ(PageOfLine(2, 0), 1);
}

// A filler of `room` lines less than the page holds, then a four-line paragraph.
struct TKeepCase
{
    const char* Name;
    int32_t Room;    // lines of the paragraph that would fit on the first page
    bool Widow;      // widow and orphan control
    bool Together;   // keep lines together
    int32_t OnFirst; // lines expected on the first page
};

TEST_F(PaginationTest, WidowOrphanAndKeepTogetherRules)
{
    // Room 3 with widow control would leave a single line for page 1, so one more line moves and
    // the split is 2 and 2. Room 1 would strand one orphan line, so all 4 lines move.
    const TKeepCase cases[] = {
        { "three fit, widow control leaves two", 3, true, false, 2 },
        { "two fit, widow control keeps two", 2, true, false, 2 },
        { "one fits, the orphan moves along", 1, true, false, 0 },
        { "three fit without rules", 3, false, false, 3 },
        { "one fits without rules", 1, false, false, 1 },
        { "keep together moves the paragraph", 3, false, true, 0 },
        { "keep together with widow control", 3, true, true, 0 },
    };
    for (const TKeepCase& c : cases) {
        SCOPED_TRACE(c.Name);
        RestartDocument();
        PageHoldingLines(10);
        // Each filler is a one-line paragraph, so 10 - Room fillers leave exactly Room free lines
        // on the first page.
        for (int32_t i = 0; i < 10 - c.Room; ++i)
            AddLines(1, "filler");
        TPar& target = AddLines(4);
        target.Format[TParAttr::WidowControl] = c.Widow ? 1 : 0;
        target.Format[TParAttr::KeepTogether] = c.Together ? 1 : 0;
        PaginateAll();
        // The target is the last paragraph added.
        const int32_t p = doc.ParCount() - 1;
        EXPECT_EQ(LinesOnPage(p, 0), c.OnFirst);
        EXPECT_EQ(LinesOnPage(p, 1), 4 - c.OnFirst);
    }
}

TEST_F(PaginationTest, KeepTogetherSplitsAParagraphLongerThanAPage)
{
    // Eight lines cannot fit on a five-line page even when kept together. The paragraph still
    // splits as 5 and 3 instead of moving whole.
    PageHoldingLines(5);
    AddLines(8).Format[TParAttr::KeepTogether] = 1;
    PaginateAll();
    EXPECT_EQ(LinesOnPage(0, 0), 5);
    EXPECT_EQ(LinesOnPage(0, 1), 3);
}

TEST_F(PaginationTest, KeepWithNextMovesAHeadingWithTheFirstLineAfterIt)
{
    PageHoldingLines(6);
    AddLines(5, "filler");
    AddText("Heading").Format[TParAttr::KeepWithNext] = 1;
    AddLines(3, "body");
    PaginateAll();
    EXPECT_EQ(PageOfLine(1, 0), 1);
    EXPECT_EQ(PageOfLine(2, 0), 1);
}

TEST_F(PaginationTest, KeepWithNextChainAtThePageTopIsBrokenWhereItMust)
{
    // Six chained paragraphs cannot share one four-line page. Paragraphs 0 to 3 stay on page 0 and
    // paragraph 4 starts page 1.
    PageHoldingLines(4);
    for (int i = 0; i < 6; ++i)
        AddText("chained").Format[TParAttr::KeepWithNext] = 1;
    AddText("end");
    PaginateAll();
    // The chain can never fit: what the first page holds stays there.
    EXPECT_EQ(PageOfLine(0, 0), 0);
    EXPECT_EQ(PageOfLine(3, 0), 0);
    EXPECT_EQ(PageOfLine(4, 0), 1);
}

TEST_F(PaginationTest, SpaceBeforeIsDroppedAtThePageTopButNotAfterAHardBreak)
{
    // The filler fills page 0, so topOfPage flows to the top of page 1 and loses its space before.
    // The page break in breaking ends page 1, so afterBreak starts page 2 and keeps its 240.
    PageHoldingLines(3);
    AddLines(3, "filler");
    TPar& topOfPage = AddText("flows to the top");
    topOfPage.Format[TParAttr::SpaceBefore] = 240;
    TPar& breaking = AddText("ends the page");
    TParagraphBuilder(breaking).Text("ends the page").Special(ccPageBreak).End();
    TPar& afterBreak = AddText("after the break");
    afterBreak.Format[TParAttr::SpaceBefore] = 240;
    PaginateAll();
    ASSERT_EQ(PageOfLine(1, 0), 1);
    EXPECT_EQ(topOfPage.SpaceBeforeApplied, 0);
    ASSERT_EQ(PageOfLine(3, 0), 2);
    EXPECT_EQ(afterBreak.SpaceBeforeApplied, 240);
}

TEST_F(PaginationTest, SpacingBetweenParagraphsIsTheLargerOfAfterAndBefore)
{
    struct TCase
    {
        int32_t After;
        int32_t Before;
        int32_t AppliedBefore;
    } cases[] = { { 120, 240, 120 }, { 240, 120, 0 }, { 0, 300, 300 } };
    for (const TCase& c : cases) {
        // Each case builds a fresh two-paragraph document by hand: b goes in at index 1, the
        // main-text count is set to 2, and the section bounds are marked dirty.
        TDoc local;
        local.BaseResolution = 96;
        TPar& a = *local.Par(0);
        a.Format = DefaultParFormat();
        a.Format[TParAttr::SpaceAfter] = c.After;
        TParagraphBuilder(a).Text("first").End();
        TPar* b = NewParagraph(&local);
        b->Format = DefaultParFormat();
        b->Format[TParAttr::SpaceBefore] = c.Before;
        TParagraphBuilder(*b).Text("second").End();
        local.Paragraphs.insert(local.Paragraphs.begin() + 1, b);
        local.StoryCounts[0] = 2;
        local.SetFlag(dfSectionBoundsDirty, true);
        local.PaginateAll();
        EXPECT_EQ(b->SpaceBeforeApplied, c.AppliedBefore) << c.After << "/" << c.Before;
    }
}

TEST_F(PaginationTest, AutomaticSpacingIsZeroBetweenItemsOfOneList)
{
    for (int i = 0; i < 3; ++i) {
        TPar& par = AddText("item");
        // Every spacing is set to -20. The expectations show it resolving to 0 between the two
        // items of list 7, 280 after the last item of that list, and 0 at the end of the story.
        par.Format[TParAttr::SpaceBefore] = -20;
        par.Format[TParAttr::SpaceAfter] = -20;
        par.Format[TParAttr::List] = i < 2 ? 7 : 0;
    }
    PaginateAll();
    EXPECT_EQ(doc.Par(0)->SpaceAfterApplied, 0);  // same list follows
    EXPECT_EQ(doc.Par(1)->SpaceBeforeApplied, 0); // same list before
    EXPECT_EQ(doc.Par(1)->SpaceAfterApplied, 280);
    EXPECT_EQ(doc.Par(2)->SpaceAfterApplied, 0); // the story ends
}

TEST_F(PaginationTest, DraftViewFillsVirtualPagesWithoutPageBreaks)
{
    // In ViewMode 1 the page break inside the first paragraph does not move its second line off
    // page 0. The first page is at least letter height and as wide as the draft text area with the
    // left margin on both sides.
    doc.ViewMode = 1;
    TParagraphBuilder(Add()).Text("before").Special(ccPageBreak).Text("after").End();
    for (int i = 0; i < 200; ++i)
        AddLines(3);
    PaginateAll();
    ASSERT_GE(doc.PageCount(), 1);
    const TPage& first = *doc.Pages[0];
    EXPECT_GE(first.Height(), 15840);
    int32_t left = 0;
    int32_t width = 0;
    doc.GetDraftTextArea(left, width);
    EXPECT_EQ(first.Width(), 2 * left + width);
    EXPECT_EQ(PageOfLine(0, 1), 0); // a page break does not end a virtual page
    EXPECT_TRUE(ParagraphFullyPlaced(*doc.Par(doc.StoryLast(siMainText))));
}

TEST_F(PaginationTest, LocatePositionPaginatesUntilThePositionIsPlaced)
{
    // Forty two-line paragraphs on five-line pages give far more pages than reaching paragraph 7
    // needs. The checks below show pagination stopping early.
    PageHoldingLines(5);
    for (int i = 0; i < 40; ++i)
        AddLines(2);
    TTextPosition position;
    position.Paragraph = 7;
    position.Offset = 8; // on the paragraph's second line
    doc.LocatePosition(position);
    EXPECT_EQ(position.Line, 1);
    EXPECT_EQ(position.Page, PageOfLine(7, 1));
    EXPECT_FALSE(doc.Flag(dfPaginated)); // only as far as needed
    EXPECT_LE(doc.PageCount(), 7);       // 1 + 2 + 4 pages at most
}

TEST_F(PaginationTest, LineOrdinalCountsTheLinesBeforeOnThePage)
{
    PageHoldingLines(5);
    AddLines(3);
    AddLines(4);
    PaginateAll();
    const TLine* line = doc.Par(1)->Lines[3]; // the second line of page 2
    ASSERT_EQ(line->Box->Page->PageIndex, 1);
    EXPECT_EQ(LineOrdinalInPage(line->Box->Page, line), 1);
    EXPECT_EQ(LineOrdinalInPage(doc.Pages[0], doc.Par(1)->Lines[1]), 4);
}

TEST_F(PaginationTest, ClearingPagesUnlinksEveryLine)
{
    // Seven lines on three-line pages make 3 pages, so the clearing below has lines on every page
    // to unlink.
    PageHoldingLines(3);
    AddLines(7);
    PaginateAll();
    EXPECT_EQ(doc.PageCount(), 3);
    doc.ClearPages();
    EXPECT_TRUE(doc.Pages.empty());
    for (const TLine* line : doc.Par(0)->Lines)
        EXPECT_EQ(line->Box, nullptr);
    EXPECT_FALSE(doc.Flag(dfPaginated));
}

} // namespace

namespace {

TEST_F(PaginationTest, PaginationLooksAtEachLineOfALongParagraphAFewTimes)
{
    // Placing the lines of a paragraph that runs over many pages must not go back over
    // the paragraph's lines on every page: four times the text, four times the work.
    PageHoldingLines(10);
    // Each run starts from one paragraph of the given length. More than 20 pages ensures the
    // paragraph runs over many pages.
    const auto visitsPerLine = [&](size_t length) {
        RestartDocument();
        const double steps = PlacementStepsPerLine(AddText(LongParagraphText(length)));
        EXPECT_GT(doc.PageCount(), 20);
        return steps;
    };
    const double small = visitsPerLine(40'000);
    const double large = visitsPerLine(160'000);
    // The per-line cost must stay below 8 steps. Quadrupling the text may raise it by less than
    // half, so the total work grows about linearly.
    EXPECT_LT(small, 8.0);
    EXPECT_LT(large, 1.5 * small) << "small " << small << ", large " << large;
}

TEST_F(PaginationTest, LongParagraphFillsEveryPageWithItsLinesInOrder)
{
    PageHoldingLines(10);
    const TPar& par = AddText(LongParagraphText(30'000));
    PaginateAll();
    const std::vector<TPlacedLine> placed = PlacedLines();
    ASSERT_EQ(placed.size(), par.Lines.size());
    ASSERT_GT(placed.size(), 200u);
    // Ten lines fill each page, so the page count is the number of lines divided by 10, rounded
    // up. For example, 205 lines give (205 + 9) / 10 = 21 pages.
    EXPECT_EQ(doc.PageCount(), static_cast<int32_t>((placed.size() + 9) / 10));
    int32_t next = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
        const TLine& line = *par.Lines[i];
        EXPECT_EQ(placed[i].Page, static_cast<int32_t>(i / 10)) << i;
        EXPECT_EQ(placed[i].FirstPosition, next) << i;
        // Blanks at the end of a line may hang into the margin; the text may not.
        int32_t end = line.Count;
        while (end > 0 && LineCode(line, end - 1) == ' ')
            --end;
        EXPECT_LE(line.Boundary(end), line.AvailableWidth) << i;
        // Each line must start where the previous one ended. After the loop, the last end must
        // equal the paragraph's length.
        next = line.FirstPosition + line.Count;
    }
    EXPECT_EQ(next, par.Length());

    // Laid out again from nothing, the paragraph breaks into the same lines and pages.
    doc.InvalidateAllLayouts();
    PaginateAll();
    // The defaulted == compares page, paragraph, first position, top and story of every line.
    EXPECT_EQ(PlacedLines(), placed);
}

TEST_F(PaginationTest, LongParagraphLaidOutForAnotherWidthIsLaidOutAgainAsItIsPlaced)
{
    PageHoldingLines(10);
    const TPar& par = AddText(LongParagraphText(30'000));
    PaginateAll();
    const int32_t oldWidth = par.Lines.front()->AvailableWidth;

    // Wider margins: the lines still hold the old width until pagination places them.
    Params()[TPageParams::ppLeftMargin] += 1440;
    Params()[TPageParams::ppRightMargin] += 720;
    doc.SetFlag(dfSectionBoundsDirty, true);
    PaginateAll();
    const std::vector<TPlacedLine> placed = PlacedLines();
    ASSERT_EQ(placed.size(), par.Lines.size());
    for (const TLine* line : par.Lines)
        ASSERT_LT(line->AvailableWidth, oldWidth);

    doc.InvalidateAllLayouts();
    PaginateAll();
    EXPECT_EQ(PlacedLines(), placed);
}

} // namespace

namespace {

// Keeps the progress steps shown while it is installed.
class TPaginationProgress : public TMainFormServices
{
public:
    // Installing itself in the constructor and putting the previous service back in the destructor
    // confines the recording to this object's scope. Copying is deleted so the previous service is
    // restored only once.
    TPaginationProgress() : m_previous(GetMainForm()) { SetMainForm(this); }
    ~TPaginationProgress() override { SetMainForm(m_previous); }
    TPaginationProgress(const TPaginationProgress&) = delete;
    TPaginationProgress& operator=(const TPaginationProgress&) = delete;

    void RequestUpdate() override {}
    bool IsProgressShown() const override { return Shown; }
    void BeginProgress(int32_t maximum, const std::string& text) override
    {
        Shown = true;
        ++Begun;
        Maximum = maximum;
        Text = text;
    }
    void SetProgressPosition(int32_t position) override { Positions.push_back(position); }
    void EndProgress() override { Shown = false; }

    bool Shown { false };
    int32_t Begun { 0 };
    int32_t Maximum { 0 };
    std::string Text;
    std::vector<int32_t> Positions;

private:
    TMainFormServices* m_previous;
};

TEST_F(PaginationTest, LocatingTheEndOfAParagraphOfMegabytesShowsProgress)
{
    // A paragraph of about 1.1 million characters is long enough for LocatePosition to show
    // progress.
    TPaginationProgress recorder;
    AddText("short");
    TPar& longPar = AddText(LongParagraphText(1'100'000));
    TTextPosition position;
    position.Paragraph = 1;
    position.Offset = longPar.Length();
    doc.LocatePosition(position);

    // Exactly one progress run is expected, already ended, with its maximum equal to the paragraph
    // length. At least five positions are reported, in ascending order, and the last one reaches
    // the paragraph's end.
    EXPECT_EQ(recorder.Begun, 1);
    EXPECT_FALSE(recorder.Shown);
    EXPECT_EQ(recorder.Maximum, longPar.Length());
    EXPECT_EQ(recorder.Text, "Laying out pages ...");
    ASSERT_GE(recorder.Positions.size(), 5u);
    EXPECT_TRUE(std::is_sorted(recorder.Positions.begin(), recorder.Positions.end()));
    EXPECT_EQ(recorder.Positions.back(), longPar.Length());
    EXPECT_EQ(position.Page, doc.PageCount() - 1);

    // A short paragraph is located without it.
    doc.ClearPages();
    position = {};
    doc.LocatePosition(position);
    EXPECT_EQ(recorder.Begun, 1);
}

} // namespace
