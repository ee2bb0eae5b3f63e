#include "output/EnvelopePrinting.h"

#include "editing/EditingTestSupport.h"
#include "foundation/Options.h"
#include "output/EnvelopeSections.h"
#include "platform/DeviceContext.h"
#include "platform/PrinterDevice.h"

#include <string>
#include <vector>

namespace {

// A printer that keeps what the job did: the papers set and where each page went.
class TRecordingEnvelopePrinter : public TPrinterDevice
{
public:
    struct TPlaced
    {
        int32_t Page;
        int32_t Left;
        int32_t Top;
        int32_t Width;
        int32_t Height;
    };
    struct TPaper
    {
        int32_t Width;
        int32_t Height;
        bool Landscape;
    };

    std::string Name() const override { return "Recorder"; }
    std::vector<TPaperSize> SupportedPapers() const override { return {}; }
    void SetPaper(int32_t widthTwips, int32_t heightTwips, bool landscape, TDuplexMode) override
    {
        Papers.push_back({ widthTwips, heightTwips, landscape });
    }
    int32_t ResolutionX() const override { return Resolution; }
    int32_t ResolutionY() const override { return Resolution; }
    int32_t PaperWidthPixels() const override { return PaperWidth; }
    int32_t PaperHeightPixels() const override { return PaperHeight; }
    TPrinterMargins MinimumMargins() const override { return {}; }
    bool BeginJob(const std::string& documentName) override
    {
        JobName = documentName;
        return Starts;
    }
    void EndJob() override { ++EndedJobs; }
    bool StartPage() override { return true; }
    TDeviceContext& Page() override { return m_canvas; }
    void EndPage() override {}
    void NotePagePlaced(int32_t page, int32_t left, int32_t top, int32_t width, int32_t height,
                        bool) override
    {
        Placed.push_back({ page, left, top, width, height });
    }

    int32_t Resolution { 300 };
    int32_t PaperWidth { 2550 };  // US Letter at 300 dpi
    int32_t PaperHeight { 3300 };
    bool Starts { true };
    std::string JobName;
    int32_t EndedJobs { 0 };
    std::vector<TPaper> Papers;
    std::vector<TPlaced> Placed;

private:
    TDeviceContext m_canvas { 300, 300 };
};

TEST(EnvelopeFeedTest, EachMethodPlacesTheEnvelopeOnThePaper)
{
    // A 900 x 500 envelope on 1000 x 1200 paper.
    struct TCase
    {
        uint8_t Method;
        bool FaceUp;
        TEnvelopeOffset Expected;
    };
    const TCase cases[] {
        { 0, false, { 0, 0 } },   { 1, false, { 50, 0 } },  { 2, false, { 100, 0 } },
        { 3, true, { 0, 700 } },  { 3, false, { 0, 0 } },   { 4, false, { 0, 350 } },
        { 5, false, { 0, 700 } }, { 5, true, { 0, 0 } },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(EnvelopeFeedOffset(c.Method, c.FaceUp, 900, 500, 1000, 1200), c.Expected)
            << "method " << int(c.Method) << (c.FaceUp ? " face up" : " face down");
    EXPECT_FALSE(EnvelopeFeedIsLandscape(2));
    EXPECT_TRUE(EnvelopeFeedIsLandscape(3));
}

TEST(EnvelopeFeedTest, CopiesPrintCollatedOrPageByPage)
{
    EXPECT_EQ(EnvelopePrintOrder(0, 1, 2, false), (std::vector<int32_t> { 0, 0, 1, 1 }));
    EXPECT_EQ(EnvelopePrintOrder(0, 1, 2, true), (std::vector<int32_t> { 0, 1, 0, 1 }));
    EXPECT_EQ(EnvelopePrintOrder(3, 3, 1, true), (std::vector<int32_t> { 3 }));
}

class EnvelopePrintingTest : public EditingTest
{
protected:
    EnvelopePrintingTest() : m_saved(GetOptions().Internal.Envelopes)
    {
        GetOptions().Internal.Envelopes = TEnvelopeOptions {};
    }
    ~EnvelopePrintingTest() override { GetOptions().Internal.Envelopes = m_saved; }

    TEnvelopeOptions& Options() { return GetOptions().Internal.Envelopes; }

private:
    TEnvelopeOptions m_saved;
};

TEST_F(EnvelopePrintingTest, TwoCopiesUncollatedPrintEachEnvelopeTwiceAgainstTheRightEdge)
{
    Options().FeedMethod = 2;
    const std::unique_ptr<TDoc> envelopes = MakeEnvelopeDocument({ u"Jane Roe", u"John Doe" }, u"");
    ASSERT_EQ(envelopes->PageCount(), 2);
    const int32_t zoomBefore = envelopes->VertZoom;

    TRecordingEnvelopePrinter printer;
    ASSERT_TRUE(PrintEnvelopePages(*envelopes, printer, { 0, 1, 2, false }, Options()));
    EXPECT_EQ(printer.JobName, "Pelorind - Envelopes");
    EXPECT_EQ(printer.EndedJobs, 1);
    ASSERT_EQ(printer.Placed.size(), 4u);
    const int32_t pages[] { 0, 0, 1, 1 };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(printer.Placed[i].Page, pages[i]);
        EXPECT_EQ(printer.Placed[i].Width, 9360 * 300 / 1440); // 6.5 in at 300 dpi
        EXPECT_EQ(printer.Placed[i].Left, printer.PaperWidth - printer.Placed[i].Width);
        EXPECT_EQ(printer.Placed[i].Top, 0);
    }
    ASSERT_EQ(printer.Papers.size(), 1u) << "both envelopes have one size";
    EXPECT_EQ(printer.Papers[0].Width, 9360);
    EXPECT_EQ(printer.Papers[0].Height, 5220);
    EXPECT_FALSE(printer.Papers[0].Landscape);
    EXPECT_EQ(envelopes->VertZoom, zoomBefore) << "the document's zoom comes back";
}

TEST_F(EnvelopePrintingTest, AJobThatDoesNotStartPrintsNothing)
{
    const std::unique_ptr<TDoc> envelopes = MakeEnvelopeDocument({ u"Jane Roe" }, u"Sender");
    TRecordingEnvelopePrinter printer;
    printer.Starts = false;
    EXPECT_FALSE(PrintEnvelopePages(*envelopes, printer, { 0, 0, 1, true }, Options()));
    EXPECT_TRUE(printer.Placed.empty());
    EXPECT_FALSE(PrintEnvelopePages(*envelopes, printer, { 0, 5, 1, true }, Options()))
        << "a range beyond the last page";
}

} // namespace
