/*
 * Keeps one hidden document loaded from a file and paints its first page into a service bitmap.
 * LoadFile reuses the document when stamp, format and path all match what it last loaded;
 * otherwise it releases it and opens the file again through OpenPreviewDocument. DrawToBitmap lays
 * out with LayOutPreview and paints with PaintPreviewPages, and it does nothing until a load has
 * succeeded.
 */
#include "documents/DocPreviewer.h"

#include "foundation/FileUtils.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/PushedFlags.h"
#include "model/Section.h"
#include "platform/CurrentScreen.h"
#include "platform/DeviceContext.h"
#include "platform/ServiceBitmap.h"

#include <algorithm>

namespace {

// Room around the page of a bitmap sized to it, pixels.
constexpr int32_t PageSpare = 20;

} // namespace

TDocPreviewer::~TDocPreviewer()
{
    Release();
}

bool TDocPreviewer::LoadFile(const std::string& fileName, int32_t format)
{
    const TFileStamp stamp = ReadFileStamp(fileName);
    // Any change in stamp, format or path reloads. A failed load leaves the previewer released, so
    // the kept format cannot match without a document.
    if (m_doc && stamp.Exists && stamp == m_stamp && format == m_format &&
        SamePath(fileName, m_fileName))
        return true;
    Release();
    if (!stamp.Exists)
        return false;
    m_doc = OpenPreviewDocument(fileName, format, PreviewerOpenFlags);
    if (!m_doc)
        return false;
    m_fileName = fileName;
    m_format = format;
    m_stamp = stamp;
    return true;
}

void TDocPreviewer::DrawToBitmap(TServiceBitmap& bitmap, bool fit)
{
    if (!m_doc)
        return;
    TDoc& doc = *m_doc;
    if (!fit) {
        TSection* section = doc.SectionAt(0);
        int32_t pageWidth = 0;
        int32_t pageHeight = 0;
        if (section) {
            pageWidth = doc.TwipsToPixelsHorz(section->PageParams[TPageParams::ppWidth]);
            pageHeight = doc.TwipsToPixelsVert(section->PageParams[TPageParams::ppHeight]);
        }
        const TScreenRect screen = CurrentScreen();
        // Each axis takes the larger of the screen and the page plus PageSpare. An 816-pixel page
        // on a 1920-pixel screen gives 1920; a 2000-pixel page gives 2020. Without a section the
        // page counts as 0.
        bitmap.Allocate(std::max(screen.Width, pageWidth + PageSpare),
                        std::max(screen.Height, pageHeight + PageSpare));
    }
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0)
        return;
    if (fit) {
        // The page's text width fitted to the bitmap's width.
        doc.ViewMode = 0;
        doc.ZoomMode = 2;
        doc.ViewRect = { 0, 0, bitmap.Width(), bitmap.Height() };
        const int32_t zoom = doc.FitZoomToView({ bitmap.Width(), bitmap.Height(), 0 });
        LayOutPreview(doc, 2, zoom, bitmap.Width(), bitmap.Height());
    } else {
        LayOutPreview(doc, 0, 100, bitmap.Width(), bitmap.Height());
    }
    const TColorPalette& palette = GetColorManager().ActivePalette();
    bitmap.FillRect({ 0, 0, bitmap.Width(), bitmap.Height() }, palette.Color(psInterpageSpace));
    TDeviceContext dc(bitmap, doc.BaseResolution);
    TPreviewPaintView view;
    view.Width = bitmap.Width();
    view.Height = bitmap.Height();
    view.FramePages = true;
    view.PageColor = palette.Color(psPageBackground);
    view.FrameColor = palette.Color(psPageBorder);
    view.FirstPageOnly = true;
    PaintPreviewPages(doc, dc, view);
    dc.Flush();
}

void TDocPreviewer::Release()
{
    m_doc.reset();
    m_fileName.clear();
    m_stamp = {};
}
