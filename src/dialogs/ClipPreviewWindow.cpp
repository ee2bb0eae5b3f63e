/*
 * Shows a clip file enlarged in a preview window, choosing between a picture clip and a document
 * clip. A picture is read through the program's own picture readers and converted to a 32-bit RGB
 * image. A document is loaded by a TDocPreviewer, drawn into a service bitmap and cut down to its
 * first page before it is shown. A file that fails to read ends the call without showing any
 * window.
 */
#include "dialogs/ClipPreviewWindow.h"

#include "dialogs/ImagePreviewForm.h"
#include "documents/ClipLibFolder.h"
#include "documents/ClipLibPreviewCache.h"
#include "documents/DocPreviewer.h"
#include "model/Doc.h"
#include "model/OpenDocument.h"
#include "model/Section.h"
#include "platform/Bitmap.h"
#include "platform/BitmapImage.h"
#include "platform/ServiceBitmapQt.h"

#include <algorithm>
#include <exception>

namespace {

// The document preview keeps this much of the bitmap around its first page.
constexpr int PageSpare = 20;

// The drawn page and its margin: the bitmap is at least as large as the screen.
QImage FirstPageOf(const QImage& drawn, TDoc& doc)
{
    // Without a first section there is no page size to crop to, so the whole drawing is shown.
    const TSection* section = doc.SectionAt(0);
    if (!section)
        return drawn;
    // The page size comes from the section's page parameters in twips. For example, a width that
    // converts to 816 pixels gives a crop 836 pixels wide.
    const int width = doc.TwipsToPixelsHorz(section->PageParams[TPageParams::ppWidth]) + PageSpare;
    const int height = doc.TwipsToPixelsVert(section->PageParams[TPageParams::ppHeight]) + PageSpare;
    // Each size already includes PageSpare, so this catches pages whose converted width or height
    // is zero or negative.
    if (width <= PageSpare || height <= PageSpare)
        return drawn;
    // The crop never goes past the drawn bitmap: a bitmap narrower than page plus spare keeps its
    // own width.
    return drawn.copy(0, 0, std::min(width, drawn.width()), std::min(height, drawn.height()));
}

} // namespace

QImage LoadPictureClipImage(const std::string& path)
{
    try {
        TBitmap pixels;
        if (!LoadPictureClipPixels(path, pixels))
            return {};
        // Only the conversion to Format_RGB32 reaches the caller, so the preview window always
        // gets one pixel layout whatever the reader produced.
        return BitmapToImage(pixels).convertToFormat(QImage::Format_RGB32);
    } catch (const std::exception&) {
        // A damaged picture is no picture.
        return {};
    }
}

void ShowClipPreviewWindow(const std::string& path)
{
    // Picture clips never reach the document previewer.
    if (IsPictureClip(path)) {
        const QImage picture = LoadPictureClipImage(path);
        if (!picture.isNull())
            ShowPicturePreviewWindow(picture, path, true);
        // A picture clip that fails to read returns here, without the document path being tried.
        return;
    }
    TDocPreviewer previewer;
    // DetectDocumentFormatCode is handed to the loader so that it finds the file's format itself;
    // a failed load shows nothing.
    if (!previewer.LoadFile(path, DetectDocumentFormatCode))
        return;
    TServiceBitmap bitmap;
    previewer.DrawToBitmap(bitmap, false);
    const QImage page = ServiceBitmapToImage(bitmap);
    if (!page.isNull())
        ShowPicturePreviewWindow(FirstPageOf(page, *previewer.Doc()), path, false);
}
