/*
 * Tests the page-settings dialog core. It covers mapping page sizes to rows of the paper-format
 * list, orientation swaps, per-byte flags, length edits that keep their exact twips, margin
 * limits, and the OK-button checks. The OK path is exercised in its order: size problems first,
 * then the printer's minimum margins from an injectable source, then the question about sections
 * joined by continuous breaks. Message boxes are captured and answered through TRecordedMessages.
 * A scoped helper installs the printer source and removes it afterwards, so no test leaks it into
 * another.
 */
#include "dialogs/PageSettingsCore.h"

#include "editing/EditingTestSupport.h"
#include "foundation/CommandState.h"
#include "foundation/MessageDialog.h"
#include "foundation/Units.h"
#include "model/Doc.h"
#include "model/OpenDocument.h"
#include "model/Section.h"
#include "support/RecordedMessages.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

using P = TPageParams;

// 11905 twips is the stored width; the length-edit test below shows why it must not be rounded to
// 11906.
constexpr int32_t A4Width = 11905;
constexpr int32_t A4Height = 16838;

// Builds a page of the given size with 720 twips on every margin and distance; the orientation
// byte is set apart from the shape, so tests can build records whose shape disagrees with it.
TPageParams Page(int32_t width, int32_t height, bool landscape = false)
{
    TPageParams page;
    page[P::ppWidth] = width;
    page[P::ppHeight] = height;
    page[P::ppOrientation] = landscape ? 1 : 0;
    for (const P::Slot slot : { P::ppLeftMargin, P::ppRightMargin, P::ppTopMargin,
                                P::ppBottomMargin, P::ppHeaderDistance, P::ppFooterDistance })
        page[slot] = 720;
    return page;
}

// Puts the printer's minimum margins in for the life of the scope.
class TMinMarginsScope
{
public:
    // The installed source answers every query with the same margins, whatever page size or
    // orientation it is asked about.
    explicit TMinMarginsScope(TPrinterMargins margins)
    {
        SetPrinterMinMarginsSource([margins](int32_t, int32_t, bool) { return margins; });
    }
    TMinMarginsScope(const TMinMarginsScope&) = delete;
    TMinMarginsScope& operator=(const TMinMarginsScope&) = delete;
    // Clearing the source on exit makes later PrinterMinMargins calls return zeros, as the
    // injected-source test shows.
    ~TMinMarginsScope() { SetPrinterMinMarginsSource(nullptr); }
};

TEST(PaperFormats, TheListOffersCustomOnlyForSizesMatchingNoneInEitherOrientation)
{
    struct TCase
    {
        int32_t Width;
        int32_t Height;
        int32_t Row;
    };
    // Rows index the paper-format table: 0 is Letter, 9 is A4 and 34 is the last envelope. A size
    // within 20 twips of a format on each side still matches it, while 21 off does not.
    const std::vector<TCase> cases {
        { A4Height, A4Width, 9 },        // A4 landscape is still A4
        { A4Width, A4Height, 9 },
        { 12240 + 20, 15840 - 20, 0 },   // Letter within the tolerance
        { 12240 + 21, 15840, CustomPageSize },
        { 12000, 12000, CustomPageSize },
        { 6236, 13039, 34 },             // the last envelope
    };
    for (const TCase& c : cases) {
        const TPageParams page = Page(c.Width, c.Height);
        const std::vector<TPaperFormatEntry> list = PaperFormatList(page);
        EXPECT_EQ(PaperFormatRow(page), c.Row) << c.Width << " x " << c.Height;
        const bool custom = c.Row == CustomPageSize;
        // A matching page gets the 35 table formats; only a page matching none gets an extra
        // trailing "custom" entry, for 36.
        ASSERT_EQ(list.size(), custom ? 36U : 35U) << c.Width << " x " << c.Height;
        EXPECT_EQ(list.back().Text, custom ? "custom" : "Italian Envelope, 110 x 230 mm");
    }
    // Descriptions are shown without their marks.
    const std::vector<TPaperFormatEntry> list = PaperFormatList(Page(A4Height, A4Width, true));
    EXPECT_EQ(list[9].Text, "A4 Sheet, 210 x 297 mm");
    EXPECT_EQ(list[0].Text, "US Letter, 8 1/2 x 11 in");
    // The '^' mark character is stripped from every description.
    for (const TPaperFormatEntry& entry : list)
        EXPECT_EQ(entry.Text.find('^'), std::string::npos) << entry.Text;
}

TEST(PaperFormats, ChoosingASizeFollowsTheOrientation)
{
    TPageParams portrait = Page(12000, 12000);
    // Choosing row 9 on a portrait record writes the A4 size with the shorter side as width.
    ASSERT_TRUE(ChoosePaperFormat(portrait, 9));
    EXPECT_EQ(portrait[P::ppWidth], A4Width);
    EXPECT_EQ(portrait[P::ppHeight], A4Height);

    TPageParams landscape = Page(12000, 12000, true);
    // On a landscape record the table size is written longest side first, so Letter-wide 12240
    // becomes the height and 20160 the width.
    ASSERT_TRUE(ChoosePaperFormat(landscape, 1));
    EXPECT_EQ(landscape[P::ppWidth], 20160);
    EXPECT_EQ(landscape[P::ppHeight], 12240);

    // "custom" and rows outside the table change nothing.
    for (const int32_t row : { CustomPageSize, -1, 99 }) {
        TPageParams page = Page(12000, 13000);
        EXPECT_FALSE(ChoosePaperFormat(page, row)) << row;
        // The record must equal a fresh one, so no slot is touched, not even the orientation.
        EXPECT_EQ(page, Page(12000, 13000)) << row;
    }
}

TEST(PageOrientation, SidesSwapOnlyWhenThePageHasTheShapeItLeaves)
{
    struct TCase
    {
        const char* Name;
        TPageParams Page;
        bool Landscape;
        bool Changed;
        int32_t Width;
    };
    // Width and height swap only when the page's shape disagrees with the requested orientation. A
    // page already shaped for it, or a square page, just gets its orientation byte changed, and
    // the call still reports a change. Only asking for the current orientation returns false.
    const std::vector<TCase> cases {
        { "tall portrait turns", Page(100, 200), true, true, 200 },
        { "wide page already landscape-shaped", Page(200, 100), true, true, 200 },
        { "wide landscape turns", Page(200, 100, true), false, true, 100 },
        { "tall page already portrait-shaped", Page(100, 200, true), false, true, 100 },
        { "square page", Page(150, 150), true, true, 150 },
        { "no change", Page(100, 200), false, false, 100 },
    };
    // Each case is copied by value so the shared table stays as written.
    for (TCase c : cases) {
        EXPECT_EQ(SetPageOrientation(c.Page, c.Landscape), c.Changed) << c.Name;
        EXPECT_EQ(IsLandscape(c.Page), c.Landscape) << c.Name;
        EXPECT_EQ(c.Page[P::ppWidth], c.Width) << c.Name;
    }
    // The bytes above the orientation byte stay.
    TPageParams page = Page(100, 200);
    // Low byte 0 means portrait and the upper bytes hold 3; turning landscape rewrites only the
    // low byte, giving 0x0301.
    page[P::ppOrientation] = 0x0300;
    SetPageOrientation(page, true);
    EXPECT_EQ(page[P::ppOrientation], 0x0301);
}

TEST(PageRecord, FlagBytesAreZeroOrOneAndLeaveTheOthers)
{
    TPageParams page;
    // Flags are stored one per byte: 0x01000001 sets the lowest byte (mirror margins) and the top
    // byte (no endnotes here).
    page[P::ppFlags] = 0x01000001; // mirror margins, no endnotes
    SetPageFlagByte(page, P::pfTitlePage, true);
    SetPageFlagByte(page, P::pfMirrorMargins, false);
    // Title page uses the second byte; setting it and clearing mirror margins yields 0x01010000
    // with the top byte kept.
    EXPECT_EQ(page[P::ppFlags], 0x01010000);
    EXPECT_TRUE(page.Flag(P::pfNoEndnotesHere));
}

TEST(PageRecord, LengthsKeepTheirTwipsUnlessTheEditChanged)
{
    // 11905 twips show as 21.00 cm, which reads back as 11906.
    const int32_t shown = TwipsToUnits(A4Width, muCentimetres);
    ASSERT_NE(UnitsToTwips(shown, muCentimetres), A4Width);
    // An edit still showing the displayed value returns the stored 11905 rather than its 11906
    // round trip, while a changed value such as 2500 is converted afresh.
    EXPECT_EQ(ReadLengthEdit(A4Width, shown, muCentimetres), A4Width);
    EXPECT_EQ(ReadLengthEdit(A4Width, 2500, muCentimetres), UnitsToTwips(2500, muCentimetres));
    // A changed inch value converts at 1440 twips per inch, so 200 gives 2880.
    EXPECT_EQ(ReadLengthEdit(1440, 200, muInches), 2880);
}

TEST(PageRecord, MarginMaximaLeaveTheMinimumTextExtent)
{
    const TPageParams page = Page(12240, 15840);
    // Margins may take all but 180 twips of the extent, so a 12240-wide page allows 12060.
    EXPECT_EQ(MaxSideMargin(page), 12240 - 180);
    EXPECT_EQ(MaxTopBottomMargin(page), 15840 - 180);
    // A page smaller than 180 twips clamps the maximum to 0 instead of going negative.
    EXPECT_EQ(MaxSideMargin(Page(100, 100)), 0);
}

TEST(PageSizeCheck, MarginsMayLeaveExactly180Twips)
{
    TPageParams page = Page(12240, 15840);
    page[P::ppLeftMargin] = 6000;
    // Left 6000 plus right 6060 leaves exactly 180 twips of text width on 12240, which passes; one
    // more twip fails.
    page[P::ppRightMargin] = 12240 - 180 - 6000;
    EXPECT_FALSE(PageSizeProblem(page));
    ++page[P::ppRightMargin];
    EXPECT_EQ(PageSizeProblem(page), "The left/right margins are too large for the page width.");

    page = Page(12240, 15840);
    page[P::ppTopMargin] = 15840 - 180;
    page[P::ppBottomMargin] = 0;
    EXPECT_FALSE(PageSizeProblem(page));
    page[P::ppBottomMargin] = 1;
    EXPECT_EQ(PageSizeProblem(page), "The top/bottom margins are too large for the page height.");

    // Sums that overflow 32 bits are still too large.
    page = Page(12240, 15840);
    // Each margin is close to the 32-bit maximum, so their sum would wrap negative; the check
    // still reports the margins as too large.
    page[P::ppLeftMargin] = page[P::ppRightMargin] = 0x7FFFFF00;
    EXPECT_TRUE(PageSizeProblem(page));
}

TEST(PrinterCheck, HeaderAndFooterDistancesCountOnlyWithHeadersOrFooters)
{
    const TPrinterMargins minimum { .Left = 300, .Top = 400, .Right = 300, .Bottom = 500 };
    TPageParams page = Page(12240, 15840);
    page[P::ppLeftMargin] = page[P::ppRightMargin] = 1440;
    page[P::ppTopMargin] = page[P::ppBottomMargin] = 1440;
    page[P::ppHeaderDistance] = 100;
    page[P::ppFooterDistance] = 600;
    // Without headers or footers only the four margins count, and all are 1440, above every
    // minimum. With them, the header distance of 100 falls below the top minimum of 400.
    EXPECT_FALSE(MarginsOutsidePrinter(page, minimum, false));
    EXPECT_TRUE(MarginsOutsidePrinter(page, minimum, true));

    TPageParams raised = page;
    RaiseToPrinterMinimum(raised, minimum, false);
    EXPECT_EQ(raised, page);
    RaiseToPrinterMinimum(raised, minimum, true);
    // The header distance rises to the top minimum of 400, while the footer distance of 600
    // already exceeds the bottom minimum of 500 and stays.
    EXPECT_EQ(raised[P::ppHeaderDistance], 400);
    EXPECT_EQ(raised[P::ppFooterDistance], 600);

    page[P::ppRightMargin] = 299;
    EXPECT_TRUE(MarginsOutsidePrinter(page, minimum, false));
    // Only the failing side is raised, to exactly its minimum; the left margin stays at 1440.
    RaiseToPrinterMinimum(page, minimum, false);
    EXPECT_EQ(page[P::ppRightMargin], 300);
    EXPECT_EQ(page[P::ppLeftMargin], 1440);
}

TEST(PrinterCheck, TheMinimumMarginsComeFromTheInjectedSourceWithTheRecordsSize)
{
    // Each query is recorded, so the test can check that the source is given the record's own
    // width, height and orientation.
    std::vector<std::tuple<int32_t, int32_t, bool>> asked;
    SetPrinterMinMarginsSource([&asked](int32_t width, int32_t height, bool landscape) {
        asked.emplace_back(width, height, landscape);
        return TPrinterMargins { .Left = 1 };
    });
    EXPECT_EQ(PrinterMinMargins(Page(A4Height, A4Width, true)).Left, 1);
    SetPrinterMinMarginsSource(nullptr);
    // With no source installed the minimum is zero and the old lambda is not called, so exactly
    // one query is recorded.
    EXPECT_EQ(PrinterMinMargins(Page(A4Height, A4Width, true)).Left, 0);
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0], std::make_tuple(A4Height, A4Width, true));
}

// Fixture over a one-paragraph document. Check runs the OK handler with a callback that counts how
// often the Margins tab is brought forward.
class PageSettingsOk : public EditingTest
{
protected:
    PageSettingsOk() { Paragraphs({ "text" }); }

    TPageSettingsOkResult Check(TPageParams& page, int32_t scope = atWholeDocument,
                                uint8_t flags = 0)
    {
        return CheckPageSettingsOk(&doc, page, scope, flags, [this] { ++marginsShown; });
    }

    // Captures the texts of message boxes shown while the fixture lives.
    TRecordedMessages messages;
    int32_t marginsShown { 0 };
};

TEST_F(PageSettingsOk, TheSizeCheckComesFirstAndKeepsTheDialogOpen)
{
    // The printer minimum would fail too, but only the size problem is reported and the Margins
    // tab is not brought forward.
    TMinMarginsScope printer({ .Left = 5000 });
    TPageParams page = Page(1440, 1440);
    page[P::ppLeftMargin] = 1440;
    const TPageSettingsOkResult result = Check(page);
    EXPECT_FALSE(result.Close);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string> { "The left/right margins are too large for the page width." });
    EXPECT_EQ(marginsShown, 0);
}

TEST_F(PageSettingsOk, PrinterQuestionYesRaisesNoClosesAsTypedCancelStays)
{
    TMinMarginsScope printer({ .Left = 500, .Top = 500, .Right = 500, .Bottom = 500 });
    const TPageParams typed = [] {
        TPageParams page = Page(12240, 15840);
        page[P::ppLeftMargin] = 200;
        page[P::ppHeaderDistance] = 100; // no header in the document: left alone
        return page;
    }();
    struct TCase
    {
        int32_t Answer;
        bool Close;
        bool Refill;
        int32_t Left;
        int32_t Top;
    };
    // Yes raises the left margin from 200 to 500 and keeps the dialog open to refill its edits. No
    // closes with the typed values, and Cancel stays with nothing changed. The top margin of 720
    // passes 500 in every case.
    const std::vector<TCase> cases {
        { mrYes, false, true, 500, 720 },
        { mrNo, true, false, 200, 720 },
        { mrCancel, false, false, 200, 720 },
    };
    for (const TCase& c : cases) {
        messages.Clear();
        marginsShown = 0;
        TRecordedMessages::Answer() = c.Answer;
        TPageParams page = typed;
        const TPageSettingsOkResult result = Check(page);
        EXPECT_EQ(result.Close, c.Close) << c.Answer;
        EXPECT_EQ(result.Refill, c.Refill) << c.Answer;
        EXPECT_EQ(page[P::ppLeftMargin], c.Left) << c.Answer;
        EXPECT_EQ(page[P::ppTopMargin], c.Top) << c.Answer;
        EXPECT_EQ(page[P::ppHeaderDistance], 100) << c.Answer;
        // There is no continuous-section question here, so the range stays unset.
        EXPECT_EQ(result.Range.Start.Paragraph, NotSet) << c.Answer;
        ASSERT_EQ(messages.Texts().size(), 1U) << c.Answer;
        EXPECT_EQ(messages.Texts()[0].rfind("One or more margins are set outside the printable "
                                            "area of the default printer.",
                                            0),
                  0U);
        EXPECT_EQ(marginsShown, 1) << "the Margins tab comes forward first";
    }
    // Yes leaves a record that now passes without a question.
    TRecordedMessages::Answer() = mrYes;
    TPageParams page = typed;
    Check(page);
    messages.Clear();
    // After Yes the record is already raised, so a second OK closes without a message.
    EXPECT_TRUE(Check(page).Close);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(PageSettingsOk, PrinterZerosNeverAsk)
{
    TPageParams page = Page(12240, 15840);
    // No printer source is installed, so every minimum is zero and zero margins never trigger the
    // question.
    page[P::ppLeftMargin] = page[P::ppHeaderDistance] = 0;
    EXPECT_TRUE(Check(page).Close);
    EXPECT_TRUE(messages.Texts().empty());
}

// Opens RTF text into a hidden, quietly opened document; a load failure fails the test, but the
// document is still returned.
std::unique_ptr<TDoc> OpenRtf(std::string_view rtf)
{
    auto doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
    doc->SetFlag(dfQuietOpen, true);
    EXPECT_TRUE(OpenDocumentFromMemory(
        *doc, { reinterpret_cast<const uint8_t*>(rtf.data()), rtf.size() }));
    return doc;
}

TEST(PrinterCheckDocument, HeadersAndFootersAreFoundInAnySection)
{
    EXPECT_FALSE(DocumentHasHeadersOrFooters(*OpenRtf("{\\rtf1\\ansi\\pard one\\par}")));
    EXPECT_TRUE(DocumentHasHeadersOrFooters(
        *OpenRtf("{\\rtf1\\ansi{\\footer\\pard foot\\par}\\pard one\\par}")));
    // A header found only in the second section still counts.
    EXPECT_TRUE(DocumentHasHeadersOrFooters(*OpenRtf(
        "{\\rtf1\\ansi\\pard one\\sect\\sectd{\\headerl\\pard head\\par}\\pard two\\par}")));
}

TEST(PrinterCheckDocument, YesRaisesTheHeaderDistanceOnlyWhereHeadersPrint)
{
    // Only the top minimum is nonzero, so the header distance of 100 is the only value that can
    // fail.
    TMinMarginsScope printer({ .Left = 0, .Top = 400, .Right = 0, .Bottom = 0 });
    TRecordedMessages messages;
    TRecordedMessages::Answer() = mrYes;
    for (const bool withHeader : { false, true }) {
        std::unique_ptr<TDoc> doc =
            OpenRtf(withHeader ? "{\\rtf1\\ansi{\\header\\pard head\\par}\\pard one\\par}"
                               : "{\\rtf1\\ansi\\pard one\\par}");
        messages.Clear();
        TPageParams page = Page(12240, 15840);
        page[P::ppHeaderDistance] = 100;
        const TPageSettingsOkResult result =
            CheckPageSettingsOk(doc.get(), page, atWholeDocument, 0, nullptr);
        // Without a header the distance does not count, so OK closes silently. With a header, Yes
        // raises the distance to 400 and keeps the dialog open.
        EXPECT_EQ(result.Close, !withHeader) << withHeader;
        EXPECT_EQ(page[P::ppHeaderDistance], withHeader ? 400 : 100) << withHeader;
        EXPECT_EQ(messages.Texts().size(), withHeader ? 1U : 0U) << withHeader;
    }
}

// "a§|b§|c§|d": b's break is continuous, so b and c share their pages.
class ContinuousSections : public PageSettingsOk
{
protected:
    // Paragraphs 0 to 3 hold sections a to d, and the final one is marked with LastSection.
    ContinuousSections()
    {
        BuildSections({ { "a", sbNextPage }, { "b", sbContinuous }, { "c", sbNextPage },
                        { "d", LastSection } });
    }
};

TEST_F(ContinuousSections, TheSectionsOfTheScopeWidenOverContinuousBreaks)
{
    struct TCase
    {
        int32_t Scope;
        int32_t From;
        int32_t To; // the selection's end paragraph; From alone places the caret
        bool Grown;
        int32_t First;
        int32_t Last;
        int32_t Count;
    };
    // "This section" grows from b or c to cover paragraphs 1 to 2, while a or d stand alone.
    // Selected sections a to b grow to a to c because b continues into c, and b to c is already
    // the whole pair. Whole-document and point-forward scopes never search, leaving the range
    // unset with a count of 0.
    const std::vector<TCase> cases {
        { atThisSection, 0, 0, false, 0, 0, 1 },
        { atThisSection, 1, 1, true, 1, 2, 2 },
        { atThisSection, 2, 2, true, 1, 2, 2 },
        { atThisSection, 3, 3, false, 3, 3, 1 },
        { atSelectedSections, 0, 1, true, 0, 2, 3 },
        { atSelectedSections, 1, 2, false, 1, 2, 2 },
        { atWholeDocument, 1, 1, false, NotSet, NotSet, 0 },
        { atThisPointForward, 1, 1, false, NotSet, NotSet, 0 },
    };
    for (const TCase& c : cases) {
        if (c.From == c.To)
            PlaceCaret(c.From, 0);
        else
            Select(c.From, 0, c.To, 1);
        const TContinuousSections run = FindContinuousSections(doc, c.Scope);
        const std::string name = std::to_string(c.Scope) + ": " + std::to_string(c.From) + "-" +
                                 std::to_string(c.To);
        EXPECT_EQ(run.Grown, c.Grown) << name;
        EXPECT_EQ(run.Range.Start.Paragraph, c.First) << name;
        // The end is checked only when a range was found.
        if (c.First != NotSet) {
            EXPECT_EQ(run.Range.End.Paragraph, c.Last) << name;
        }
        EXPECT_EQ(run.SectionCount, c.Count) << name;
    }
}

TEST_F(ContinuousSections, TheQuestionNamesTheSectionsAndItsAnswerDecidesTheRange)
{
    struct TCase
    {
        int32_t Answer;
        bool Close;
        int32_t First;
    };
    // Yes widens the range to paragraphs 1 to 2. No closes for the current section alone, with no
    // range, and Cancel keeps the dialog open. Each case asks exactly once.
    for (const TCase& c : std::vector<TCase> { { mrYes, true, 1 },
                                               { mrNo, true, NotSet },
                                               { mrCancel, false, NotSet } }) {
        messages.Clear();
        TRecordedMessages::Answer() = c.Answer;
        PlaceCaret(2, 0);
        TPageParams page = Page(12240, 15840);
        const TPageSettingsOkResult result = Check(page, atThisSection);
        EXPECT_EQ(result.Close, c.Close) << c.Answer;
        EXPECT_EQ(result.Range.Start.Paragraph, c.First) << c.Answer;
        if (c.First != NotSet) {
            EXPECT_EQ(result.Range.End.Paragraph, 2);
        }
        ASSERT_EQ(messages.Texts().size(), 1U);
        EXPECT_NE(messages.Texts()[0].find("(2 sections will be affected)"), std::string::npos);
    }

    // The Sections page asked already.
    messages.Clear();
    TPageParams page = Page(12240, 15840);
    // With csSectionDialogNoContinuousCheck the question is skipped and no range is proposed.
    const TPageSettingsOkResult result =
        Check(page, atThisSection, TCommandState::csSectionDialogNoContinuousCheck);
    EXPECT_TRUE(result.Close);
    EXPECT_EQ(result.Range.Start.Paragraph, NotSet);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(ContinuousSections, ScopesProposeWholeDocumentForSelectedTextAndOnlyThisSectionFromThePanel)
{
    // Selects text inside paragraph 0, so the selected-text scope becomes available.
    Select(0, 0, 0, 1);
    std::vector<TScopeListEntry> list;
    int32_t chosen = -1;
    // With text selected, the proposed choice is the whole document, though the selected-text
    // scope stays in the list.
    ListPageSettingsScopes(&doc, 0, list, chosen);
    EXPECT_EQ(chosen, atWholeDocument);
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const TScopeListEntry& entry) {
        return entry.Code == atSelectedText;
    })) << "the choice is only proposed; the list keeps the scope";

    // Called from the panel, the list shrinks to "this section" alone, which is also chosen.
    ListPageSettingsScopes(&doc, TCommandState::csSectionDialogFromPanel, list, chosen);
    ASSERT_EQ(list.size(), 1U);
    EXPECT_EQ(list[0].Code, atThisSection);
    EXPECT_EQ(chosen, atThisSection);

    // Without a document only the whole-document scope is offered.
    ListPageSettingsScopes(nullptr, 0, list, chosen);
    ASSERT_EQ(list.size(), 1U);
    EXPECT_EQ(chosen, atWholeDocument);
}

} // namespace
