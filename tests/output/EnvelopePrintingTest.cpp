/*
 * Tests envelope printing: the helpers that place an envelope on the paper for each feed method
 * and order the copies, then PrintEnvelopePages driving a TRecordingEnvelopePrinter over a
 * document of envelope pages. The fixture resets the global envelope options to their defaults and
 * restores the saved ones when it is destroyed, so one test's option changes never reach another.
 */
#include "output/EnvelopePrinting.h"

#include "editing/EditingTestSupport.h"
#include "foundation/Options.h"
#include "output/EnvelopeRecordingPrinter.h"
#include "output/EnvelopeSections.h"

#include <string>
#include <vector>

namespace {

// There are 100 units of spare width and 700 of spare height. Methods 0 to 2 put the envelope
// left, centred (50) and right along the top. Methods 3 to 5 move it down that height, and face up
// swaps 3 and 5 between 0 and 700.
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
        { 0, false, { 0, 0 } },   { 1, false, { 50, 0 } }, { 2, false, { 100, 0 } },
        { 3, true, { 0, 700 } },  { 3, false, { 0, 0 } },  { 4, false, { 0, 350 } },
        { 5, false, { 0, 700 } }, { 5, true, { 0, 0 } },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(EnvelopeFeedOffset(c.Method, c.FaceUp, 900, 500, 1000, 1200), c.Expected)
            << "method " << int(c.Method) << (c.FaceUp ? " face up" : " face down");
    EXPECT_FALSE(EnvelopeFeedIsLandscape(2));
    EXPECT_TRUE(EnvelopeFeedIsLandscape(3));
}

// The arguments are the first page, the last page, the copy count and the collate flag. Uncollated
// prints each page every time before the next page; collated repeats the whole range.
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

// Feed method 2 pushes each page against the paper's right edge. The 9360-twip width at 300 dpi is
// 9360 × 300 / 1440 = 1950 pixels. SetPaper is called once because both envelopes share a size,
// and printing must leave the document's vertical zoom as it found it.
TEST_F(EnvelopePrintingTest, TwoCopiesUncollatedPrintEachEnvelopeTwiceAgainstTheRightEdge)
{
    Options().FeedMethod = 2;
    const std::unique_ptr<TDoc> envelopes = MakeEnvelopeDocument({ u"Jane Roe", u"John Doe" }, u"");
    ASSERT_EQ(envelopes->PageCount(), 2);
    const int32_t zoomBefore = envelopes->VertZoom;

    TEnvelopePrintRecord job;
    TRecordingEnvelopePrinter printer(job);
    ASSERT_TRUE(PrintEnvelopePages(*envelopes, printer, { 0, 1, 2, false }, Options()));
    EXPECT_EQ(job.JobName, "Pelorind - Envelopes");
    EXPECT_EQ(job.EndedJobs, 1);
    ASSERT_EQ(job.Placed.size(), 4u);
    const int32_t pages[] { 0, 0, 1, 1 };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(job.Placed[i].Page, pages[i]);
        EXPECT_EQ(job.Placed[i].Width, 9360 * 300 / 1440); // 6.5 in at 300 dpi
        EXPECT_EQ(job.Placed[i].Left, TRecordingEnvelopePrinter::PaperWidth - job.Placed[i].Width);
        EXPECT_EQ(job.Placed[i].Top, 0);
    }
    ASSERT_EQ(job.Papers.size(), 1u) << "both envelopes have one size";
    EXPECT_EQ(job.Papers[0].Width, 9360);
    EXPECT_EQ(job.Papers[0].Height, 5220);
    EXPECT_FALSE(job.Papers[0].Landscape);
    EXPECT_EQ(envelopes->VertZoom, zoomBefore) << "the document's zoom comes back";
}

// When BeginJob returns false, nothing is placed and PrintEnvelopePages reports failure. A page
// range past the document's pages fails too.
TEST_F(EnvelopePrintingTest, AJobThatDoesNotStartPrintsNothing)
{
    const std::unique_ptr<TDoc> envelopes = MakeEnvelopeDocument({ u"Jane Roe" }, u"Sender");
    TEnvelopePrintRecord job;
    TRecordingEnvelopePrinter printer(job);
    printer.Starts = false;
    EXPECT_FALSE(PrintEnvelopePages(*envelopes, printer, { 0, 0, 1, true }, Options()));
    EXPECT_TRUE(job.Placed.empty());
    EXPECT_FALSE(PrintEnvelopePages(*envelopes, printer, { 0, 5, 1, true }, Options()))
        << "a range beyond the last page";
}

} // namespace
