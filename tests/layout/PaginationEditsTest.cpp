/*
 * Checks that every way of paginating reaches the same pages, comparing full, sliced, background
 * and post-edit passes line by line through PlacedLines. Further tests show that tables, section
 * breaks, footnotes and damaged formats still paginate to the end. MixedDocumentTest builds a
 * reproducible document of headings and varied paragraphs and edits a stream as typing would.
 * FootnoteTest adds notes whose container ranges FixNoteRanges must set once all paragraphs exist
 * and before pagination. ContinuousSectionNoteTest builds on it a two-section document with one
 * footnote.
 */
#include "PaginationFixture.h"
#include "layout/Pagination.h"
#include "layout/ParagraphQueries.h"
#include "model/PostActions.h"
#include "platform/TickCount.h"
#include "support/TableBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Plain paragraphs of varied length and formatting: headings that keep with the next
// paragraph, spacing, widow control, size and weight changes inside the text.
class MixedDocumentTest : public PaginationTest
{
protected:
    // Paragraphs 0, 9, 18 and so on are bold headings kept with the next paragraph. The others
    // alternate widow control, get space after on multiples of 3, and hold 10 to 129 random words
    // with occasional weight and size changes.
    void BuildMixed(int32_t paragraphs)
    {
        static const char* words[] = { "layout",   "of",    "pages",  "flows", "text",
                                       "into",     "boxes", "and",    "keeps", "lines",
                                       "together", "while", "widows", "move" };
        // A linear congruential generator with a fixed seed builds the same document on every run,
        // so two pagination passes can be compared. next(n) takes the upper bits modulo n, giving
        // 0 to n - 1.
        uint32_t seed = 12345;
        auto next = [&seed](uint32_t n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) % n;
        };
        for (int32_t p = 0; p < paragraphs; ++p) {
            TPar& par = Add();
            TParagraphBuilder builder(par);
            const bool heading = p % 9 == 0;
            if (heading) {
                par.Format[TParAttr::KeepWithNext] = 1;
                par.Format[TParAttr::SpaceBefore] = 240;
                builder.Attr(TCharAttr::Bold, 1).Attr(TCharAttr::Size, 28).Text("Heading ");
                builder.Text(std::to_string(p));
            } else {
                par.Format[TParAttr::WidowControl] = p % 2;
                par.Format[TParAttr::SpaceAfter] = p % 3 == 0 ? 120 : 0;
                const uint32_t count = 10 + next(120);
                for (uint32_t w = 0; w < count; ++w) {
                    if (next(17) == 0)
                        builder.Attr(TCharAttr::Bold, static_cast<int32_t>(next(2)));
                    if (next(29) == 0)
                        builder.Attr(TCharAttr::Size, 18 + 2 * static_cast<int32_t>(next(4)));
                    builder.Text(words[next(14)]).Text(" ");
                }
            }
            builder.End();
        }
    }

    // Inserts text into the paragraph's content stream and codes as typing would.
    void InsertText(int32_t paragraph, int32_t streamOffset, const std::string& text)
    {
        // The offset counts stream bytes, tags included, so the text lands exactly where
        // TextOffset points.
        TPar& par = *doc.Par(paragraph);
        std::string stream(reinterpret_cast<const char*>(par.Stream.Data()),
                           static_cast<size_t>(par.Stream.Size()));
        stream.insert(static_cast<size_t>(streamOffset), text);
        // Setting the flag again keeps the paragraph marked as laid out, which makes
        // RelayoutParagraph treat the change as an edit of existing lines.
        TParagraphBuilder(par).Bytes(stream).Finish();
        // An edit leaves the lines in place until the re-layout; only the stream's
        // canonical form is lost.
        par.Flags |= TPar::pfLaidOut;
    }

    // The offset of the n-th text byte of the paragraph's stream (behind its tags).
    int32_t TextOffset(int32_t paragraph, int32_t n)
    {
        // Only run items count toward n. For runs of 5 bytes at offset 4 and 3 bytes at offset 12,
        // n = 6 falls in the second run and gives 13. An n past the text gives 0.
        int32_t seen = 0;
        for (const TStreamItem& item : TStreamItems(*doc.Par(paragraph))) {
            if (!item.IsRun())
                continue;
            if (n < seen + item.Length)
                return item.Offset + (n - seen);
            seen += item.Length;
        }
        return 0;
    }

    // Lays everything out again from nothing.
    std::vector<TPlacedLine> FreshPagination()
    {
        // Dropping the pages and every layout leaves no cached line, so the result is the
        // reference that the incremental passes must match.
        doc.ClearPages();
        doc.InvalidateAllLayouts();
        doc.PaginateAll();
        return PlacedLines();
    }
};

TEST_F(MixedDocumentTest, SlicedPaginationGivesTheSamePagesAsFullPagination)
{
    BuildMixed(400);
    const std::vector<TPlacedLine> full = FreshPagination();
    ASSERT_GT(doc.PageCount(), 20);
    const int32_t pages = doc.PageCount();

    doc.ClearPages();
    doc.InvalidateAllLayouts();
    int32_t slices = 0;
    // Each call asks for five pages but may place one more. The cap of 1000 slices ends the loop
    // if pagination never reports itself done.
    while (!doc.Flag(dfPaginated) && slices < 1000) {
        const int32_t n = doc.PageCount();
        doc.Paginate(n, n + 5);
        EXPECT_LE(doc.PageCount(), n + 6);
        ++slices;
    }
    EXPECT_EQ(doc.PageCount(), pages);
    EXPECT_EQ(PlacedLines(), full);
}

// A clock that moves 10 ms at every reading: a background slice ends after a couple of
// readings, whatever the machine's speed.
int64_t g_slowClock = 0;
// Each reading advances 10 ms, so a background slice's time budget runs out after a fixed number
// of readings.
int64_t SlowClock()
{
    return g_slowClock += 10;
}

// One line a page and 2500 one-line paragraphs give exactly 2500 pages.
TEST_F(MixedDocumentTest, BackgroundSlicesRunToTheLastPageOfALongDocument)
{
    PageHoldingLines(1);
    for (int i = 0; i < 2500; ++i)
        AddText("one line");
    SetTickCountSource(&SlowClock);
    int32_t slices = 0;
    int32_t largestSlice = 0;
    for (bool done = false; !done && slices < 5000; ++slices) {
        const int32_t before = doc.PageCount();
        done = doc.PaginateInBackground();
        largestSlice = std::max(largestSlice, doc.PageCount() - before);
    }
    // The clock is restored before the checks run.
    SetTickCountSource(nullptr);
    // Each slice adds a few pages; together they reach the end, far past a thousand.
    EXPECT_GT(slices, 100);
    // Fewer than 50 pages a slice shows that each slice stops on its time budget instead of
    // running to the end.
    EXPECT_LT(largestSlice, 50);
    EXPECT_TRUE(doc.Flag(dfPaginated));
    EXPECT_EQ(doc.PageCount(), 2500);
}

TEST_F(MixedDocumentTest, RepaginatingFromAnEditedPageGivesTheSamePagesAsAFullPass)
{
    struct TCase
    {
        const char* Name;
        std::string Inserted;
    } cases[] = {
        { "a character", "x" },
        { "several lines of text", std::string(600, 'w') + " " + std::string(400, 'v') },
    };
    // One inserted character, and 1001 characters that wrap over several lines, both edit
    // paragraph 150, which lies past page 2.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        RestartDocument();
        BuildMixed(300);
        doc.PaginateAll();
        const int32_t p = 150;
        ASSERT_GT(PageOfLine(p, 0), 2);
        InsertText(p, TextOffset(p, 3), c.Inserted);
        // Clearing the post actions starts a new operation, so the relayout records only this
        // edit's effects.
        doc.GetPostActions().Reset(); // a new operation
        doc.RelayoutParagraph(p);
        // Pagination restarts from the mark the relayout left, and PaginateAll then finishes the
        // document.
        doc.RepaginateFromMark();
        doc.PaginateAll();
        const std::vector<TPlacedLine> incremental = PlacedLines();
        EXPECT_EQ(incremental, FreshPagination());
    }
}

TEST_F(MixedDocumentTest, AnEditThatKeepsTheLineHeightsKeepsThePages)
{
    BuildMixed(200);
    doc.PaginateAll();
    int32_t p = 100;
    // Headings are skipped because they keep with the next paragraph, which could move pages for
    // reasons other than line heights.
    while (doc.Par(p)->Format[TParAttr::KeepWithNext] != 0)
        ++p;
    const TPage* pageBefore = doc.Par(p)->Lines.front()->Box->Page;
    const int32_t pages = doc.PageCount();
    const size_t lines = doc.Par(p)->Lines.size();

    InsertText(p, TextOffset(p, 2), "a");
    doc.GetPostActions().Reset();
    doc.RelayoutParagraph(p);

    const TPostActions& post = doc.GetPostActions();
    // Whether the added letter wraps a new line depends on the text. Both outcomes are checked:
    // same line count means no repagination mark, a repaint starting at p and unchanged pages; a
    // changed count sets a relayout mark.
    if (doc.Par(p)->Lines.size() == lines) {
        EXPECT_EQ(post.RelayoutFrom, NoParagraph); // no re-pagination needed
        EXPECT_EQ(post.RepaintRange.Start.Paragraph, p);
        EXPECT_EQ(doc.PageCount(), pages);
        EXPECT_EQ(doc.Par(p)->Lines.front()->Box->Page, pageBefore);
        EXPECT_TRUE(doc.Flag(dfPaginated));
        EXPECT_EQ(PlacedLines(), FreshPagination());
    } else {
        EXPECT_NE(post.RelayoutFrom, NoParagraph);
    }
}

TEST_F(PaginationTest, TableLongerThanAPageContinuesOnTheNextPages)
{
    // The extra restart drops any earlier paragraphs, so the table follows a single "Before"
    // paragraph.
    PageHoldingLines(8);
    RestartDocument();
    TParagraphBuilder(*doc.Par(0)).Text("Before").End();
    TTableBuilder table(doc);
    for (int i = 0; i < 20; ++i)
        table.Row({ { "row " + std::to_string(i) }, { "cell" } }, 3000);
    const int32_t after = table.Text("After");
    doc.SetFlag(dfSectionBoundsDirty, true);
    PaginateAll();
    // One paragraph, 20 rows and "After" make 22 lines, filling pages as 8, 8 and 6.
    EXPECT_EQ(doc.PageCount(), 3); // eight lines a page: 22 lines of text and rows
    for (int32_t p = 0; p <= after; ++p)
        EXPECT_TRUE(ParagraphFullyPlaced(*doc.Par(p))) << p;
    const std::vector<TPlacedLine> full = PlacedLines();

    doc.ClearPages();
    // Paginating one page per call must split the table exactly as the full pass did.
    while (!doc.Flag(dfPaginated)) {
        const int32_t n = doc.PageCount();
        doc.Paginate(n, n);
    }
    EXPECT_EQ(PlacedLines(), full);
}

TEST_F(PaginationTest, SectionBreakStartsANewPageWithTheSectionsPageSize)
{
    // The section from NewSection ends at the break tag below and keeps portrait width. The last
    // section, landscape, holds the text after the break.
    TSection* first = doc.NewSection();
    first->PageParams[TPageParams::ppWidth] = 12240;
    first->Format.BreakKind = sbNextPage;
    TSection* last = doc.Sections.back().get();
    last->PageParams[TPageParams::ppWidth] = 15840; // landscape
    last->PageParams[TPageParams::ppHeight] = 12240;

    AddText("first section");
    TParagraphBuilder(Add()).Text("ends it").Tag(tkSectionBreak, first->Id).Finish();
    AddText("second section");
    PaginateAll();
    ASSERT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(PageOfLine(1, 0), 0);
    EXPECT_EQ(PageOfLine(2, 0), 1);
    EXPECT_EQ(doc.Pages[0]->Width(), 12240);
    EXPECT_EQ(doc.Pages[1]->Width(), 15840);
    EXPECT_EQ(doc.Pages[1]->Height(), 12240);
    EXPECT_EQ(doc.SectionOfPage(1), last);
    // A page index past the document still maps to the last section.
    EXPECT_EQ(doc.SectionOfPage(99), last);

    doc.UpdateSectionPageRanges(nullptr);
    EXPECT_EQ(first->LowestPage, 0);
    EXPECT_EQ(first->HighestPage, 0);
    EXPECT_EQ(last->LowestPage, 1);
}

TEST_F(PaginationTest, OddPageSectionAfterAnOddPageLeavesAnEmptyPage)
{
    TSection* first = doc.NewSection();
    // Page one is index 0, so an odd-page break leaves index 1 empty and the next section starts
    // on index 2.
    first->Format.BreakKind = sbOddPage;
    AddText("page one");
    TParagraphBuilder(Add()).Text("ends").Tag(tkSectionBreak, first->Id).Finish();
    AddText("page three");
    PaginateAll();
    ASSERT_EQ(doc.PageCount(), 3);
    EXPECT_TRUE(doc.Pages[1]->Children.empty());
    EXPECT_EQ(PageOfLine(2, 0), 2);
}

TEST_F(PaginationTest, ContinuousBreakBalancesTheColumnsAbove)
{
    TSection* columns = doc.NewSection();
    columns->Format.BreakKind = sbContinuous;
    columns->Format.ColumnCount = 2;
    const int32_t lines = 10;
    for (int i = 0; i < lines - 1; ++i)
        AddText("column text");
    // The tenth line ends the two-column section; "after the break" is paragraph 10.
    TParagraphBuilder(Add()).Text("last").Tag(tkSectionBreak, columns->Id).Finish();
    AddText("after the break");
    PaginateAll();
    ASSERT_EQ(doc.PageCount(), 1);
    const TBox* band = nullptr;
    for (const TBox* child : doc.Pages[0]->Children) {
        if (child->Has(bfBand)) {
            band = child;
            break;
        }
    }
    ASSERT_NE(band, nullptr);
    ASSERT_EQ(band->Children.size(), 2u);
    // Ten lines balanced across two columns sum to 10 and split 5 and 5, or at worst differ by
    // one.
    const int32_t left = CountBoxLines(band->Children[0], 0x07);
    const int32_t right = CountBoxLines(band->Children[1], 0x07);
    EXPECT_EQ(left + right, lines);
    EXPECT_LE(std::abs(left - right), 1);
    // The next section follows below the balanced band on the same page.
    EXPECT_EQ(PageOfLine(lines, 0), 0);
}

// A footnote whose text is a paragraph of the footnote story.
class FootnoteTest : public PaginationTest
{
protected:
    // Adds a main paragraph whose reference mark sits at its end; the note's text is a
    // paragraph inside its container's markers.
    TPar& AddReferencing(const std::string& text, int32_t noteLines)
    {
        // The note paragraph is written first, inside its container's markers; its range is set
        // later by FixNoteRanges.
        auto container = std::make_unique<TField>();
        container->Kind = fkNoteText;
        TField* containerField = container.get();
        doc.FieldTable.Add(std::move(container));
        TPar& note = *[&] {
            TPar& par = Add(siFootnotes);
            TParagraphBuilder builder(par);
            builder.Tag(tkFieldStart, containerField->Id);
            for (int32_t i = 0; i < noteLines; ++i) {
                builder.Text("note " + std::to_string(i));
                if (i + 1 < noteLines)
                    builder.Special(ccLineBreak);
            }
            builder.Special(ccParagraphMark).Tag(tkFieldEnd, containerField->Id).Finish();
            return &par;
        }();
        auto reference = std::make_unique<TField>();
        reference->Kind = fkNoteReference;
        reference->NoteContainer = containerField;
        // References are numbered 1, 2, 3 in the order they are added.
        reference->NoteNumber = ++m_notes;
        const int32_t referenceId = doc.FieldTable.Add(std::move(reference));
        // The container's link is looked up by the id the field table returned, because the unique
        // pointer was moved away.
        containerField->ReferenceMark = doc.FieldById(referenceId);
        m_containers.push_back({ containerField, &note });

        TPar& par = Add();
        TParagraphBuilder(par)
            .Text(text)
            .Tag(tkFieldStart, referenceId)
            .Text("1")
            .Tag(tkFieldEnd, referenceId)
            .End();
        return par;
    }
    // Note ranges follow the paragraphs, which move as paragraphs are added.
    void FixNoteRanges()
    {
        // Each note paragraph is found by a linear search for its pointer, and its range covers
        // the paragraph from offset 0 to its length.
        for (auto& [field, par] : m_containers) {
            int32_t index = 0;
            while (doc.Par(index) != par)
                ++index;
            MakeRange(index, 0, index, par->Length(), field->Range);
        }
        doc.SetFlag(dfFieldListDirty, true);
    }
    // -1 means the note paragraph has no lines or no placed box.
    int32_t NotePage(int32_t n) const
    {
        const TPar* par = m_containers[static_cast<size_t>(n)].second;
        return par->Lines.empty() || !par->Lines.front()->Box
                   ? -1
                   : par->Lines.front()->Box->Page->PageIndex;
    }

private:
    int32_t m_notes { 0 };
    std::vector<std::pair<TField*, TPar*>> m_containers;
};

TEST_F(FootnoteTest, NoteStandsOnThePageOfItsReference)
{
    // With twelve lines a page, fifteen one-line paragraphs push the referencing sixteenth onto
    // page 1, where its note must sit in the footnote area.
    PageHoldingLines(12);
    AddLines(1, "opening");
    for (int i = 0; i < 14; ++i)
        AddLines(1, "filler");
    AddReferencing("refers", 1);
    FixNoteRanges();
    PaginateAll();
    const int32_t referencePage = PageOfLine(doc.StoryLast(siMainText), 0);
    EXPECT_EQ(referencePage, 1);
    EXPECT_EQ(NotePage(0), referencePage);
    const TLine* noteLine = doc.Par(doc.StoryFirst(siFootnotes))->Lines.front();
    EXPECT_EQ(noteLine->Box->AreaKind, siFootnotes);
}

TEST_F(FootnoteTest, ReferenceLineMovesWithANoteThatDoesNotFit)
{
    PageHoldingLines(12);
    for (int i = 0; i < 10; ++i)
        AddLines(1, "filler");
    // Ten filler lines leave one line of room: the reference line alone would fit, but not with
    // its four-line note.
    AddReferencing("refers", 4); // one line of room left, the note needs four
    AddLines(1, "after");
    FixNoteRanges();
    PaginateAll();
    // The reference paragraph is the one before "after".
    const int32_t reference = doc.StoryLast(siMainText) - 1;
    EXPECT_EQ(PageOfLine(reference, 0), 1);
    EXPECT_EQ(NotePage(0), 1);
}

TEST_F(FootnoteTest, LongNoteAtThePageTopContinuesOnTheNextPage)
{
    // A twelve-line note cannot fit on a six-line page, so it starts beside its reference on page
    // 0 and runs onto later pages.
    PageHoldingLines(6);
    AddReferencing("refers", 12);
    AddLines(1, "after");
    FixNoteRanges();
    PaginateAll();
    EXPECT_EQ(PageOfLine(0, 0), 0);
    const TPar& note = *doc.Par(doc.StoryFirst(siFootnotes));
    const int32_t lastNotePage = note.Lines.back()->Box->Page->PageIndex;
    EXPECT_EQ(note.Lines.front()->Box->Page->PageIndex, 0);
    EXPECT_GT(lastNotePage, 0);
}

// A continuous section of a few lines, one of them referring to a footnote, then the
// next section's text; the note's reference stands in the first section or in the
// second.
class ContinuousSectionNoteTest : public FootnoteTest
{
protected:
    // next becomes the index of the second section's first paragraph, searched for only after all
    // paragraphs are added so the index stays right.
    void Build(bool referenceInFirst)
    {
        PageHoldingLines(20);
        first = doc.NewSection();
        first->Format.BreakKind = sbContinuous;
        AddLines(1, "first section");
        if (referenceInFirst)
            AddReferencing("refers", 1);
        TParagraphBuilder(Add()).Text("end").Tag(tkSectionBreak, first->Id).Finish();
        const TPar* second = &AddLines(1, "second section");
        if (!referenceInFirst)
            AddReferencing("refers", 1);
        FixNoteRanges();
        while (doc.Par(next) != second)
            ++next;
        doc.SetFlag(dfSectionBoundsDirty, true);
    }

    TSection* first { nullptr };
    int32_t next { 0 };
};

// At the page bottom, the first section's footnote ends page 0 and the second section moves to
// page 1 with BandMark 1. Beneath the text, the second section stays on page 0 and BandMark is 0.
TEST_F(ContinuousSectionNoteTest, FootnotesAtThePageBottomEndThePageAfterTheSection)
{
    Build(true);
    struct TCase
    {
        const char* Name;
        int32_t Position;
        int32_t NextSectionPage;
        uint8_t BandMark;
    };
    const TCase cases[] = {
        { "at the page bottom", npPageBottom, 1, 1 },
        { "beneath the text", npBeneathText, 0, 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        first->FootnoteSettings.Position = c.Position;
        doc.Sections.back()->FootnoteSettings.Position = c.Position;
        PaginateAll();
        EXPECT_EQ(NotePage(0), 0);
        EXPECT_EQ(PageOfLine(next, 0), c.NextSectionPage);
        EXPECT_EQ(first->BandMark, c.BandMark);
    }
}

// The note belongs to the second section, so that section still follows on page 0 with BandMark 0.
TEST_F(ContinuousSectionNoteTest, AFootnoteOfTheNextSectionLetsItFollowOnThePage)
{
    Build(false);
    first->FootnoteSettings.Position = npPageBottom;
    doc.Sections.back()->FootnoteSettings.Position = npPageBottom;
    PaginateAll();
    EXPECT_EQ(PageOfLine(next, 0), 0);
    EXPECT_EQ(NotePage(0), 0);
    EXPECT_EQ(first->BandMark, 0);
}

// Each case damages a fresh hundred-paragraph document with defaults restored. Pagination must
// still set dfPaginated and place the last main paragraph fully.
TEST_F(PaginationTest, DamagedDocumentsStillFinish)
{
    struct TCase
    {
        const char* Name;
        void (*Damage)(TDoc&);
    } cases[] = {
        { "zero page size",
          [](TDoc& d) {
              d.Sections.back()->PageParams[TPageParams::ppHeight] = 0;
              d.Sections.back()->PageParams[TPageParams::ppWidth] = 0;
          } },
        { "margins larger than the page",
          [](TDoc& d) {
              d.Sections.back()->PageParams[TPageParams::ppTopMargin] = 40000;
              d.Sections.back()->PageParams[TPageParams::ppBottomMargin] = 40000;
          } },
        { "a thousand columns",
          [](TDoc& d) {
              d.Sections.back()->Format.ColumnCount = 1000;
              d.Sections.back()->Format.Spacing = -500;
          } },
        { "huge spacing",
          [](TDoc& d) {
              d.Par(1)->Format[TParAttr::SpaceBefore] = INT32_MAX;
              d.Par(1)->Format[TParAttr::SpaceAfter] = INT32_MIN;
          } },
        { "a note range outside the notes",
          [](TDoc& d) {
              // The first page is paginated so that its footnote fragment exists, then its range
              // is pointed at paragraph indexes far past the document's.
              d.ClearPages();
              d.Paginate(0, 0);
              d.Pages.back()->FootnoteFragment->SetRange(900, 0, 950, 3);
          } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        RestartDocument();
        SetDefaultPageParams(Params());
        doc.Sections.back()->SetDefaults();
        for (int i = 0; i < 100; ++i)
            AddText("some words of text that wrap at narrow widths");
        c.Damage(doc);
        doc.PaginateAll();
        EXPECT_TRUE(doc.Flag(dfPaginated));
        EXPECT_TRUE(ParagraphFullyPlaced(*doc.Par(doc.StoryLast(siMainText))));
    }
}

} // namespace
