/*
 * Tests PrintDocumentTo, which prints a paginated document to a TPrinterDevice according to a
 * TPrintChoices, and the imposition helpers it relies on: page-list filtering, sheet grids and
 * booklet order. TRecordingPrinter records jobs, papers and sheet sides with the pages placed on
 * each, so expectations compare 1-based page numbers per side. TScriptedPrintingServices answers
 * the prompts between two-sided passes, and TRecordedMessages answers the margin questions. The
 * fixture keeps one printer and one set of choices, so a test changes choices step by step and
 * replaces the printer between runs.
 */
#include "output/PrintEngine.h"

#include "PrintEngineScriptedDialogs.h"
#include "RecordingPrinter.h"
#include "io/DocumentIoSupport.h"
#include "layout/BoxPainter.h"
#include "layout/Page.h"
#include "model/Doc.h"
#include "model/Section.h"
#include "output/PrintImposition.h"
#include "support/RecordedMessages.h"

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TSides = std::vector<std::vector<int32_t>>;

// "count" letter pages, one short paragraph each; pages from "landscapeFrom" (1-based) on
// are a landscape section.
std::string PagesRtf(int32_t count, int32_t landscapeFrom = 0, const std::string& lastSection = {})
{
    // \deff0 makes the single Times New Roman entry the default font.
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n";
    for (int32_t page = 1; page <= count; ++page) {
        // The first page needs no break. Later pages start with \page, except at landscapeFrom,
        // where a new section (\sectd resets it) begins on a new page with width and height
        // swapped to 15840 x 12240 twips, followed by the extra section properties in lastSection.
        if (page > 1) {
            if (page == landscapeFrom)
                rtf += "\\sect\\sectd\\sbkpage\\lndscpsxn\\pgwsxn15840\\pghsxn12240" + lastSection +
                       "\n";
            else
                rtf += "\\page\n";
        }
        rtf += "\\pard Page " + std::to_string(page) + ".\\par\n";
    }
    return rtf + "}";
}

class PrintEngineTest : public testing::Test
{
protected:
    void Open(const std::string& rtf)
    {
        ASSERT_TRUE(OpenFromMemory(doc, rtf));
        // Pages are laid out before printing; later tests also read doc.Pages.
        doc.PaginateAll();
    }

    bool Print() { return PrintDocumentTo(doc, printer, choices); }

    TDoc doc;
    TRecordingPrinter printer;
    TPrintChoices choices;
    TRecordedMessages messages;
};

TEST(PrintImposition, PageListsExpandFilterAndSaturate)
{
    struct TCase
    {
        std::vector<std::pair<int32_t, int32_t>> Ranges;
        uint8_t Subset;
        bool Reverse;
        std::vector<int32_t> Expected;
    };
    // Ranges are 0-based, clamped to 0..pageCount-1 and expanded in order without merging
    // overlaps. For example, {0, INT32_MAX} stops at index 4 for five pages, while a backward
    // range or one wholly past the end yields nothing.
    const std::vector<TCase> cases = {
        { { { 2, 4 } }, TPrintChoices::psOdd, false, { 2, 4 } }, // pages 3-5, odd: 3, 5
        { { { 2, 4 } }, TPrintChoices::psOdd, true, { 4, 2 } },  // reversed: 5, 3
        { { { 2, 4 } }, TPrintChoices::psEven, false, { 3 } },
        { { { 0, 1 }, { 1, 2 } }, TPrintChoices::psAll, false, { 0, 1, 1, 2 } }, // overlap kept
        { { { 0, INT32_MAX } }, TPrintChoices::psAll, false, { 0, 1, 2, 3, 4 } },
        { { { INT32_MIN, 1 } }, TPrintChoices::psAll, false, { 0, 1 } },
        { { { 4, 2 } }, TPrintChoices::psAll, false, {} },
        { { { 7, 9 } }, TPrintChoices::psAll, false, {} },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FilterAndOrderPageList(c.Ranges, 5, c.Subset, c.Reverse), c.Expected)
            << c.Ranges.front().first << "-" << c.Ranges.front().second;
    // Copy counts are bounded: 0 becomes 1, and INT32_MAX is cut to MaxPrintCopies.
    EXPECT_EQ(BoundedCopies(0), 1);
    EXPECT_EQ(BoundedCopies(INT32_MAX), MaxPrintCopies);
}

TEST(PrintImposition, GridsFavourTheLargestPages)
{
    // Letter pages on letter sheets.
    const TSheetGrid two = ChooseSheetGrid(2, 12240, 15840, 12240, 15840);
    EXPECT_EQ(two.Columns, 2);
    EXPECT_EQ(two.Rows, 1);
    EXPECT_TRUE(two.Landscape);
    EXPECT_EQ(two.SheetWidth, 15840);
    const TSheetGrid four = ChooseSheetGrid(4, 12240, 15840, 12240, 15840);
    EXPECT_EQ(four.Columns, 2);
    EXPECT_FALSE(four.Landscape);
    const TSheetGrid sixteen = ChooseSheetGrid(16, 12240, 15840, 12240, 15840);
    EXPECT_EQ(sixteen.Columns * sixteen.Rows, 16);
    EXPECT_EQ(sixteen.Columns, 4);
}

TEST(PrintImposition, BookletSequences)
{
    // 16 pages, one booklet, 4 a side (2 x 2): front 16|1 over 12|5, back 2|15 over 6|11.
    const std::vector<int32_t> sixteen = BookletSheetSequence(16, INT32_MAX, 4, 2);
    ASSERT_EQ(sixteen.size(), 16u);
    EXPECT_EQ(std::vector<int32_t>(sixteen.begin(), sixteen.begin() + 8),
              (std::vector<int32_t> { 15, 0, 11, 4, 1, 14, 5, 10 }));
    // 5 pages in booklets of 4: the second booklet has one page and three empty places.
    const std::vector<int32_t> five = BookletSheetSequence(5, 4, 2, 2);
    // Booklet two covers pages 5-8, giving front 8|5 and back 6|7; indexes 5, 6 and 7 lie past the
    // five pages and are the empty places.
    EXPECT_EQ(five, (std::vector<int32_t> { 3, 0, 1, 2, 7, 4, 5, 6 }));
    // Room for everything even with absurd booklet sizes.
    EXPECT_EQ(BookletSheetSequence(3, 0, 2, 2).size(), 4u);
}

TEST_F(PrintEngineTest, OddPagesOfARangeInEitherOrder)
{
    Open(PagesRtf(6));
    // Range {2, 4} is pages 3-5, and the odd subset keeps 3 and 5, each on its own side, in a
    // single job.
    choices.Ranges = { { 2, 4 } };
    choices.Subset = TPrintChoices::psOdd;
    ASSERT_TRUE(Print());
    EXPECT_EQ(printer.PageNumbersBySide(), (TSides { { 3 }, { 5 } }));
    EXPECT_EQ(printer.Jobs.size(), 1u);

    printer = TRecordingPrinter();
    choices.Reverse = true;
    ASSERT_TRUE(Print());
    EXPECT_EQ(printer.PageNumbersBySide(), (TSides { { 5 }, { 3 } }));

    // A range past the end prints nothing, not even an empty job.
    printer = TRecordingPrinter();
    // The range lies wholly past the six pages; the call still succeeds but opens no job.
    choices.Ranges = { { 7, 99999999 } };
    EXPECT_TRUE(Print());
    EXPECT_TRUE(printer.Jobs.empty());
}

TEST_F(PrintEngineTest, CopiesCollatedOrNotAndDuplexCopiesInJobsOfTheirOwn)
{
    Open(PagesRtf(2));
    // With the default choices, the copies come out collated: 1, 2, 1, 2.
    choices.Copies = 2;
    ASSERT_TRUE(Print());
    EXPECT_EQ(printer.PageNumbersBySide(), (TSides { { 1 }, { 2 }, { 1 }, { 2 } }));
    EXPECT_EQ(printer.Jobs.size(), 1u);

    printer = TRecordingPrinter();
    choices.Collate = false;
    ASSERT_TRUE(Print());
    EXPECT_EQ(printer.PageNumbersBySide(), (TSides { { 1 }, { 1 }, { 2 }, { 2 } }));

    printer = TRecordingPrinter();
    choices.Collate = true;
    // With printer duplex, each collated copy gets its own job, so side 2 (copy two's page 1) is
    // in job 1, and the paper is set to long-edge duplex.
    choices.TwoSidedInfo.Duplex = 1;
    choices.TwoSided = true;
    ASSERT_TRUE(Print());
    EXPECT_EQ(printer.Jobs.size(), 2u);
    EXPECT_EQ(printer.Sides[2].Job, 1);
    EXPECT_EQ(printer.Papers.front().Duplex, TDuplexMode::LongEdge);
}

TEST_F(PrintEngineTest, EveryPageButTheEnvelopesByDefault)
{
    Open(PagesRtf(3));
    ASSERT_TRUE(Print());
    EXPECT_EQ(printer.PageNumbersBySide(), (TSides { { 1 }, { 2 }, { 3 } }));
    // Each page on paper of its own size: letter, set once.
    ASSERT_EQ(printer.Papers.size(), 1u);
    EXPECT_EQ(printer.Papers.front().Width, 12240);
    EXPECT_EQ(printer.Papers.front().Height, 15840);
    // The page fills its paper at the printer's resolution.
    const TRecordingPrinter::TPlacement& placed = printer.Sides.front().Pages.front();
    // At 72 pixels per inch, letter paper is 612 x 792 pixels, and with no unprintable border the
    // page fills it from the left edge.
    EXPECT_NEAR(placed.Width, 612, 2);
    EXPECT_NEAR(placed.Height, 792, 2);
    EXPECT_NEAR(placed.Left, 0, 1);
}

TEST_F(PrintEngineTest, BookletOfSixteenPagesFourASide)
{
    Open(PagesRtf(16));
    choices.TwoSided = true;
    choices.Booklet = true;
    // Index 2 of the pages-per-sheet table means four pages a side.
    choices.PagesPerSheetIndex = 2; // 4
    choices.TwoSidedInfo.Duplex = 1;
    ASSERT_TRUE(Print());
    const TSides sides = printer.PageNumbersBySide();
    // Sixteen pages at four a side make four sides, two sheets, and the first two follow
    // BookletSheetSequence.
    ASSERT_EQ(sides.size(), 4u);
    EXPECT_EQ(sides[0], (std::vector<int32_t> { 16, 1, 12, 5 }));
    EXPECT_EQ(sides[1], (std::vector<int32_t> { 2, 15, 6, 11 }));
    // 16 and 1 side by side at the top, 12 under 16.
    const std::vector<TRecordingPrinter::TPlacement>& front = printer.Sides[0].Pages;
    EXPECT_LT(front[0].Left, front[1].Left);
    EXPECT_EQ(front[0].Top, front[1].Top);
    EXPECT_GT(front[2].Top, front[0].Top);
    EXPECT_EQ(front[2].Left, front[0].Left);
    EXPECT_FALSE(printer.Papers.front().Landscape);
}

TEST_F(PrintEngineTest, FivePagesInBookletsOfFour)
{
    Open(PagesRtf(5));
    choices.TwoSided = true;
    choices.Booklet = true;
    // Booklets of four at two a side: sheet one is 4|1 with back 2|3, and sheet two is the second
    // booklet.
    choices.BookletSize = 4;
    choices.PagesPerSheetIndex = 1; // 2
    choices.TwoSidedInfo.Duplex = 1;
    ASSERT_TRUE(Print());
    // The second booklet's sheet holds page 5 alone; its back comes out blank, so that a
    // further copy would not start on it.
    EXPECT_EQ(printer.PageNumbersBySide(), (TSides { { 4, 1 }, { 2, 3 }, { 5 }, {} }));
    // Two pages a side turn the sheet to landscape, and its duplex is then short-edge.
    EXPECT_TRUE(printer.Papers.front().Landscape);
    EXPECT_EQ(printer.Papers.front().Duplex, TDuplexMode::ShortEdge);
}

TEST_F(PrintEngineTest, OnePageBookletTakesTheSecondSlot)
{
    Open(PagesRtf(1));
    choices.TwoSided = true;
    choices.Booklet = true;
    choices.PagesPerSheetIndex = 1;
    // Duplex 0 is manual two-sided and 1 is printer duplex; in both, the lone page lands in the
    // second slot and no prompt is shown.
    for (const uint8_t duplex : { uint8_t { 0 }, uint8_t { 1 } }) {
        printer = TRecordingPrinter();
        choices.TwoSidedInfo.Duplex = duplex;
        TScriptedPrintingServices prompts;
        ASSERT_TRUE(Print());
        EXPECT_TRUE(prompts.Prompts.empty());
        ASSERT_FALSE(printer.Sides.empty());
        const TRecordingPrinter::TPlacement& placed = printer.Sides.front().Pages.front();
        EXPECT_EQ(placed.Page, 0);
        // The right half of the landscape sheet.
        EXPECT_GT(placed.Left, printer.PaperWidthPixels() / 2 - 1) << int { duplex };
    }
}

TEST_F(PrintEngineTest, ManualTwoSidedPassesAndPrompts)
{
    Open(PagesRtf(5));
    choices.TwoSided = true;
    // Five pages make three sheets with backs 2, 4 and nothing. Pass one prints the fronts and
    // then the empty back; pass two, job 1, prints 4 then 2. Each prompt reports its step and the
    // three sheets.
    choices.TwoSidedInfo.Tray = 1;
    TScriptedPrintingServices prompts;
    ASSERT_TRUE(Print());
    EXPECT_EQ(printer.PageNumbersBySide(), (TSides { { 1 }, { 3 }, { 5 }, {}, { 4 }, { 2 } }));
    EXPECT_EQ(printer.Jobs.size(), 2u);
    EXPECT_EQ(printer.Sides[4].Job, 1);
    EXPECT_EQ(prompts.Prompts, (std::vector<std::pair<int32_t, int32_t>> { { 1, 3 }, { 2, 3 } }));
    // The printer prints the sides itself only when it is a duplex printer.
    EXPECT_EQ(printer.Papers.front().Duplex, TDuplexMode::Simplex);

    // Tray 0: the blank page first, the pages from the end.
    printer = TRecordingPrinter();
    choices.TwoSidedInfo.Tray = 0;
    ASSERT_TRUE(Print());
    // Tray 0 reverses the first pass: the empty back comes first, then fronts 5, 3, 1, while the
    // second pass is still 4, 2.
    EXPECT_EQ(printer.PageNumbersBySide(), (TSides { {}, { 5 }, { 3 }, { 1 }, { 4 }, { 2 } }));
}

TEST_F(PrintEngineTest, ManualTwoSidedWithSeveralPagesASide)
{
    // Four pages a side: 9 pages are sides of 1-4, 5-8, 9; the first pass prints the fronts
    // (sides 1 and 3) and a blank back for the last sheet, the second the back.
    Open(PagesRtf(9));
    choices.TwoSided = true;
    choices.TwoSidedInfo.Tray = 1;
    choices.PagesPerSheetIndex = 2;
    TScriptedPrintingServices prompts;
    ASSERT_TRUE(Print());
    EXPECT_EQ(printer.PageNumbersBySide(), (TSides { { 1, 2, 3, 4 }, { 9 }, {}, { 5, 6, 7, 8 } }));
    // Both prompts report two sheets: 1-4 backed by 5-8, and 9 backed by nothing.
    EXPECT_EQ(prompts.Prompts, (std::vector<std::pair<int32_t, int32_t>> { { 1, 2 }, { 2, 2 } }));
}

TEST_F(PrintEngineTest, CancellingAPromptKeepsWhatWasSpooled)
{
    Open(PagesRtf(4));
    choices.TwoSided = true;
    choices.TwoSidedInfo.Tray = 1;
    const int32_t zoom = doc.VertZoom;
    const int32_t depth = doc.FlagDepth();
    {
        TScriptedPrintingServices prompts;
        // The first prompt is answered OK and pass one (1, 3) is spooled; refusing the second
        // stops printing with false.
        prompts.PromptAnswers = { true, false };
        EXPECT_FALSE(Print());
    }
    EXPECT_EQ(printer.PageNumbersBySide(), (TSides { { 1 }, { 3 } }));
    EXPECT_EQ(printer.Jobs.size(), 1u);
    // The spooled job is ended despite the cancel, and zoom and flag depth are back to their
    // earlier values.
    EXPECT_FALSE(printer.JobOpen);
    EXPECT_EQ(doc.VertZoom, zoom);
    EXPECT_EQ(doc.FlagDepth(), depth);

    // Cancelled at once: nothing at all.
    printer = TRecordingPrinter();
    TScriptedPrintingServices prompts;
    // Refusing the first prompt, before pass one, leaves no job at all.
    prompts.PromptAnswers = { false };
    EXPECT_FALSE(Print());
    EXPECT_TRUE(printer.Jobs.empty());
}

TEST_F(PrintEngineTest, MarginQuestionNamesTheSectionAndShrinks)
{
    // Section 2 (the landscape pages) has no margins at all.
    Open(PagesRtf(3, 2, "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0"));
    // A 360-twip (quarter-inch) unprintable border on every edge. Section 2's zero margins put its
    // content inside that border, so one question is asked and it names section 2. No keeps full
    // size.
    printer.Margins = { 360, 360, 360, 360 };
    TRecordedMessages::Answer() = mrNo;
    ASSERT_TRUE(Print());
    ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
    EXPECT_NE(TRecordedMessages::Texts().front().find("The margins of section 2 are set outside"),
              std::string::npos);
    // Side 1 holds page 2, the first landscape page, at full size.
    const int32_t fullWidth = printer.Sides[1].Pages.front().Width;

    // Yes: the pages print smaller, centred on their paper.
    TRecordedMessages::Clear();
    TRecordedMessages::Answer() = mrYes;
    printer = TRecordingPrinter();
    printer.Margins = { 360, 360, 360, 360 };
    ASSERT_TRUE(Print());
    const TRecordingPrinter::TPlacement& shrunk = printer.Sides[1].Pages.front();
    EXPECT_LT(shrunk.Width, fullWidth);
    // Shrunk pages are centred: left is about (paper width - page width) / 2.
    EXPECT_NEAR(shrunk.Left, (printer.PaperWidthPixels() - shrunk.Width) / 2, 2);

    // Cancel: nothing is printed.
    TRecordedMessages::Answer() = mrCancel;
    printer = TRecordingPrinter();
    printer.Margins = { 360, 360, 360, 360 };
    // Cancel makes the whole call fail before any side starts.
    EXPECT_FALSE(Print());
    EXPECT_TRUE(printer.Sides.empty());

    // Pages within the printer's reach ask nothing; shared sheets ask the other question.
    TRecordedMessages::Clear();
    printer = TRecordingPrinter();
    printer.Margins = { 360, 360, 360, 360 };
    // Only page 1, in section 1, is printed.
    choices.Ranges = { { 0, 0 } };
    ASSERT_TRUE(Print());
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
    choices.Ranges.clear();
    // Two pages a side ask a different question; rfind from position 0 checks that the text starts
    // with the given words.
    choices.PagesPerSheetIndex = 1;
    TRecordedMessages::Answer() = mrNo;
    ASSERT_TRUE(Print());
    ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
    EXPECT_EQ(TRecordedMessages::Texts().front().rfind("One or more of your document page", 0), 0u);
}

TEST_F(PrintEngineTest, ShrinkHasAFloor)
{
    Open(PagesRtf(1));
    // A border wider than the page: the factor would reach zero or below.
    printer.Margins = { 20000, 20000, 20000, 20000 };
    TRecordedMessages::Answer() = mrYes;
    // Yes asks for the shrink. Positive sizes and a non-negative left show that the factor is held
    // above zero.
    ASSERT_TRUE(Print());
    const TRecordingPrinter::TPlacement& placed = printer.Sides.front().Pages.front();
    EXPECT_GT(placed.Width, 0);
    EXPECT_GT(placed.Height, 0);
    EXPECT_GE(placed.Left, 0);
}

TEST_F(PrintEngineTest, LandscapePageTurnsOnASharedSheet)
{
    Open(PagesRtf(2, 2));
    choices.PagesPerSheetIndex = 1;
    // PaintPixels renders each side into a bitmap, so the ink can be checked.
    printer.PaintPixels = true;
    ASSERT_TRUE(Print());
    ASSERT_EQ(printer.Sides.size(), 1u);
    const std::vector<TRecordingPrinter::TPlacement>& placed = printer.Sides.front().Pages;
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_FALSE(placed[0].Rotated);
    EXPECT_TRUE(placed[1].Rotated);
    // Turned, the landscape page stands upright like its neighbour, side by side.
    EXPECT_LT(placed[1].Width, placed[1].Height);
    EXPECT_NEAR(placed[1].Width, placed[0].Width, 2);
    // The turned page starts at or after the first page's right edge, so they do not overlap.
    EXPECT_GT(placed[1].Left, placed[0].Left + placed[0].Width - 1);
    // Whatever was painted lies on the pages' places, and the turned page's line of text
    // runs up the sheet.
    const TServiceBitmap& pixels = *printer.Sides.front().Pixels;
    const TRecordingPrinter::TPlacement& turned = placed[1];
    int32_t inkLeft = INT32_MAX, inkRight = -1, inkTop = INT32_MAX, inkBottom = -1;
    for (int32_t y = 0; y < pixels.Height(); ++y) {
        for (int32_t x = 0; x < pixels.Width(); ++x) {
            // The top byte is not colour, so it is masked off; white is the background that
            // StartPage fills.
            if ((pixels.Pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                continue;
            const bool onAPage = std::any_of(placed.begin(), placed.end(), [&](const auto& p) {
                return x >= p.Left && x < p.Left + p.Width && y >= p.Top && y < p.Top + p.Height;
            });
            ASSERT_TRUE(onAPage) << x << "," << y;
            // Only ink at or right of the turned page's left edge counts toward its box.
            if (x >= turned.Left) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
        }
    }
    // Without drawn text, the orientation checks have nothing to measure.
    if (inkRight < 0)
        GTEST_SKIP() << "no font drew the text";
    // An ink box taller than it is wide means the line of text runs vertically.
    EXPECT_GT(inkBottom - inkTop, inkRight - inkLeft);
    // The page's top (its first line) lies at the left of its place, its start at the bottom.
    EXPECT_LT(inkLeft - turned.Left, turned.Width / 3);
    EXPECT_GT(inkBottom - turned.Top, turned.Height / 2);
}

// A device that breaks down on the second sheet side.
class TFailingPrinter : public TRecordingPrinter
{
public:
    bool StartPage() override
    {
        // The first StartPage records a side, so the second one throws.
        if (!Sides.empty())
            throw std::runtime_error("printer gone");
        return TRecordingPrinter::StartPage();
    }
};

TEST_F(PrintEngineTest, DocumentRestoredAfterAJobAndAfterAnException)
{
    Open(PagesRtf(3));
    const int32_t vertZoom = doc.VertZoom;
    const int32_t horzResolution = doc.HorzResolution;
    const int32_t depth = doc.FlagDepth();
    // These values are captured before printing so they can be compared after it;
    // UpdateBoxPixelRects fills PixelRect first so that its size can be measured.
    const TPageParams params = doc.Pages.front()->Section->PageParams;
    UpdateBoxPixelRects(doc.Pages.front());
    const TBoxRect pageRect = doc.Pages.front()->PixelRect;
    // Four pages a side puts all three pages on one sheet.
    choices.PagesPerSheetIndex = 2;
    ASSERT_TRUE(Print());
    EXPECT_EQ(doc.VertZoom, vertZoom);
    EXPECT_EQ(doc.HorzResolution, horzResolution);
    EXPECT_EQ(doc.FlagDepth(), depth);
    EXPECT_EQ(doc.Pages.front()->Section->PageParams, params);
    EXPECT_EQ(doc.Pages.front()->PixelRect.Width(), pageRect.Width());
    EXPECT_EQ(doc.Pages.front()->PixelRect.Height(), pageRect.Height());
    EXPECT_FALSE(IsPrintingDocument());

    TFailingPrinter failing;
    // One page a side makes page 2 call StartPage again, which throws mid-job.
    choices.PagesPerSheetIndex = 0;
    EXPECT_THROW(PrintDocumentTo(doc, failing, choices), std::runtime_error);
    EXPECT_EQ(doc.VertZoom, vertZoom);
    EXPECT_EQ(doc.HorzResolution, horzResolution);
    EXPECT_EQ(doc.FlagDepth(), depth);
    EXPECT_EQ(doc.Pages.front()->Section->PageParams, params);
    EXPECT_FALSE(IsPrintingDocument());
    // The direct-output flag must also be cleared when the job ends by an exception.
    EXPECT_FALSE(doc.Flag(dfDirectOutput));

    TRecordingPrinter refusing;
    // A device that refuses BeginJob makes PrintDocumentTo return false.
    refusing.FailBeginJob = true;
    EXPECT_FALSE(PrintDocumentTo(doc, refusing, choices));
}

} // namespace
