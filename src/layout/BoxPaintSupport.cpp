/*
 * Helpers shared by the painters: they choose between writing pixels straight into the screen
 * bitmap and drawing through the device context, and they collect the table boxes of one table.
 */
#include "layout/BoxPaintSupport.h"

#include "foundation/DrawingHelpers.h"
#include "foundation/Options.h"
#include "layout/Box.h"

TServiceBitmap* DirectBitmap(const TDoc& doc, TDeviceContext& dc)
{
    // Printers, previews and a dc without a bitmap draw through the dc.
    if (!PaintsToScreen(doc) || !dc.Bitmap())
        return nullptr;
    // Drawing queued in the dc is finished before pixels are written directly, so it cannot land
    // over them later.
    dc.Flush();
    return dc.Bitmap();
}

void FillOutput(TServiceBitmap* bitmap, TDeviceContext& dc, const TPixelRect& rect, int32_t color)
{
    if (bitmap)
        bitmap->FillRect(rect, color);
    else
        dc.FillRect(rect, color);
}

void DottedHLine(TServiceBitmap* bitmap, TDeviceContext& dc, int32_t x1, int32_t x2, int32_t y,
                 int32_t pattern, int32_t color)
{
    // Only the bitmap path uses the pattern; note that its y argument comes last.
    if (bitmap)
        bitmap->DrawDottedHLine(x1, x2, pattern, color, y);
    else
        DrawDottedHLineDC(dc, x1, x2, y, color);
}

void DottedVLine(TServiceBitmap* bitmap, TDeviceContext& dc, int32_t x, int32_t y1, int32_t y2,
                 int32_t pattern, int32_t color)
{
    if (bitmap)
        bitmap->DrawDottedVLine(x, y1, pattern, color, y2);
    else
        DrawDottedVLineDC(dc, x, y1, y2, color);
}

bool PageTopHidden(const TDoc& doc)
{
    return doc.IsDraftView() || GetOptions().View.Has(TViewOptions::vfHideWhiteSpace);
}

// Depth first in child order, searching inside found tables too. Found parts are appended to
// parts, which is not cleared first.
void FindTableParts(TBox* box, int32_t firstParagraph, std::vector<TTableBox*>& parts)
{
    for (TBox* child : box->Children) {
        if (child->Kind == bkTable &&
            static_cast<TTableBox*>(child)->FirstParagraph == firstParagraph)
            parts.push_back(static_cast<TTableBox*>(child));
        FindTableParts(child, firstParagraph, parts);
    }
}
