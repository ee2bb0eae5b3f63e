/*
 * Prints envelope pages and builds documents that hold them. PrintEnvelopePages opens a device job
 * and walks the pages in EnvelopePrintOrder. Whenever a page's size differs from the one before,
 * it sets the paper and gives the document the device's zoom through TDeviceZoom.
 * PrintEnvelopePage then paints the page at the offset that EnvelopeFeedOffset gives for the feed
 * method. The saved zoom and resolutions come back from TDeviceZoom's destructor when
 * PrintEnvelopePages returns.
 */
#include "output/EnvelopePrinting.h"

#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "layout/BoxPainter.h"
#include "layout/Page.h"
#include "model/Doc.h"
#include "model/DocFlags.h"
#include "model/PushedFlags.h"
#include "model/Section.h"
#include "output/EnvelopeSections.h"
#include "platform/DeviceContext.h"
#include "platform/PrinterDevice.h"

#include <cstddef>

namespace {

enum TFeedMethod : uint8_t
{
    fmLeft = 0,
    fmCentred = 1,
    fmRight = 2,
    fmBottomFaceUp = 3,
    fmCentredDown = 4,
    fmBottomFaceDown = 5,
};

constexpr int32_t TwipsPerInch = 1440;

// The device's resolution becomes the document's zoom, so that its pages are laid out in
// device pixels; the zoom it had comes back afterwards.
class TDeviceZoom
{
public:
    TDeviceZoom(TDoc& doc)
        : m_doc(doc), m_vert(doc.VertZoom), m_horz(doc.HorzZoom),
          m_vertResolution(doc.VertResolution), m_horzResolution(doc.HorzResolution)
    {}
    ~TDeviceZoom()
    {
        m_doc.VertZoom = m_vert;
        m_doc.HorzZoom = m_horz;
        m_doc.VertResolution = m_vertResolution;
        m_doc.HorzResolution = m_horzResolution;
        m_doc.UpdateSectionPixels();
    }
    TDeviceZoom(const TDeviceZoom&) = delete;
    TDeviceZoom& operator=(const TDeviceZoom&) = delete;

    void Take(const TPrinterDevice& device)
    {
        // The zoom is the device resolution as a percentage of the base resolution: 600 dpi over a
        // base of 96 gives 625.
        m_doc.VertZoom = MulDiv(device.ResolutionY(), 100, m_doc.BaseResolution);
        m_doc.HorzZoom = MulDiv(device.ResolutionX(), 100, m_doc.BaseResolution);
        m_doc.VertResolution = device.ResolutionY();
        m_doc.HorzResolution = device.ResolutionX();
        m_doc.UpdateSectionPixels();
    }

private:
    TDoc& m_doc;
    int32_t m_vert;
    int32_t m_horz;
    int32_t m_vertResolution;
    int32_t m_horzResolution;
};

struct TEnvelopeSize
{
    int32_t Width { 0 };
    int32_t Height { 0 };
    bool operator==(const TEnvelopeSize&) const = default;
};

TEnvelopeSize PageSize(const TPage& page)
{
    // A page without a section reads as 0 by 0, the same as the empty size PrintEnvelopePages
    // starts from, so such a page never sets the paper.
    if (!page.Section)
        return {};
    return { page.Section->PageParams[TPageParams::ppWidth],
             page.Section->PageParams[TPageParams::ppHeight] };
}

bool PrintEnvelopePage(TDoc& doc, TPrinterDevice& device, int32_t pageIndex,
                       const TEnvelopeOptions& options)
{
    TPage* page = doc.Pages[static_cast<size_t>(pageIndex)];
    const TEnvelopeSize size = PageSize(*page);
    // Twips become device pixels: 13680 twips at 600 dpi give 13680 × 600 / 1440 = 5700.
    const int32_t width = MulDiv(size.Width, device.ResolutionX(), TwipsPerInch);
    const int32_t height = MulDiv(size.Height, device.ResolutionY(), TwipsPerInch);
    const TEnvelopeOffset offset =
        EnvelopeFeedOffset(options.FeedMethod, options.FeedFaceUp != 0, width, height,
                           device.PaperWidthPixels(), device.PaperHeightPixels());
    if (!device.StartPage())
        return false;
    // The boxes are measured again first, since the zoom may just have become the device's.
    UpdateBoxPixelRects(page);
    PaintBoxTree(page, device.Page(), offset.X, offset.Y, nullptr);
    device.NotePagePlaced(pageIndex, offset.X, offset.Y, width, height, false);
    device.EndPage();
    return true;
}

} // namespace

// A 2550-pixel paper and a 2000-pixel envelope give X = 275 for fmCentred and X = 550 for fmRight;
// fmLeft and any other value fall to 0,0.
TEnvelopeOffset EnvelopeFeedOffset(uint8_t feedMethod, bool faceUp, int32_t envelopeWidth,
                                   int32_t envelopeHeight, int32_t paperWidth, int32_t paperHeight)
{
    switch (feedMethod) {
    case fmCentred:
        return { (paperWidth - envelopeWidth) / 2, 0 };
    case fmRight:
        return { paperWidth - envelopeWidth, 0 };
    case fmBottomFaceUp:
        return { 0, faceUp ? paperHeight - envelopeHeight : 0 };
    case fmCentredDown:
        return { 0, (paperHeight - envelopeHeight) / 2 };
    case fmBottomFaceDown:
        return { 0, faceUp ? 0 : paperHeight - envelopeHeight };
    default:
        return {};
    }
}

bool EnvelopeFeedIsLandscape(uint8_t feedMethod)
{
    // This relies on the enum order: the three lengthwise feeds are the values 3 to 5.
    return feedMethod >= fmBottomFaceUp;
}

// Pages 2 to 3 with two copies give 2, 3, 2, 3 when collated and 2, 2, 3, 3 when not; zero copies
// give an empty list.
std::vector<int32_t> EnvelopePrintOrder(int32_t firstPage, int32_t lastPage, int32_t copies,
                                        bool collate)
{
    std::vector<int32_t> order;
    if (collate) {
        for (int32_t copy = 0; copy < copies; ++copy)
            for (int32_t page = firstPage; page <= lastPage; ++page)
                order.push_back(page);
    } else {
        for (int32_t page = firstPage; page <= lastPage; ++page)
            for (int32_t copy = 0; copy < copies; ++copy)
                order.push_back(page);
    }
    return order;
}

bool PrintEnvelopePages(TDoc& doc, TPrinterDevice& device, const TEnvelopePrintJob& job,
                        const TEnvelopeOptions& options)
{
    if (job.FirstPage < 0 || job.LastPage >= doc.PageCount() || job.FirstPage > job.LastPage)
        return false;
    // When the job does not begin, nothing else is touched and EndJob is not called.
    if (!device.BeginJob(EnvelopeJobName))
        return false;
    const TPushedFlags printing(doc, { dfDirectOutput });
    TDeviceZoom zoom(doc);
    // This starts at 0 by 0, so the first page with a real size always sets the paper.
    TEnvelopeSize paper;
    bool printed = true;
    for (int32_t pageIndex :
         EnvelopePrintOrder(job.FirstPage, job.LastPage, job.Copies, job.Collate)) {
        const TEnvelopeSize size = PageSize(*doc.Pages[static_cast<size_t>(pageIndex)]);
        if (size != paper) {
            device.SetPaper(size.Width, size.Height, EnvelopeFeedIsLandscape(options.FeedMethod),
                            TDuplexMode::Simplex);
            zoom.Take(device);
            paper = size;
        }
        // A page that fails stops the loop; the job is still ended below and false is returned.
        if (!PrintEnvelopePage(doc, device, pageIndex, options)) {
            printed = false;
            break;
        }
    }
    device.EndJob();
    return printed;
}

std::unique_ptr<TDoc> MakeEnvelopeDocument(const std::vector<std::u16string>& addresses,
                                           const std::u16string& returnAddress)
{
    auto doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
    doc->InitNew();
    AddEnvelopesToDoc(*doc, addresses, returnAddress, 1);
    // The document is laid out before it is returned, so its pages are ready for
    // PrintEnvelopePages.
    doc->PaginateAll();
    return doc;
}
