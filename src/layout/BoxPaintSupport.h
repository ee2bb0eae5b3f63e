#pragma once

#include "model/Colors.h"
#include "model/Doc.h"
#include "platform/DeviceContext.h"
#include "platform/ServiceBitmap.h"

#include <cstdint>
#include <vector>

class TBox;
class TTableBox;

// What the painters of pages, boxes, borders and decorations share: where the output
// goes, how they write pixels and the document state only painting gives meaning to.

// Drawn for the document's window, not for a printer or a preview image.
inline bool PaintsToScreen(const TDoc& doc)
{
    return !doc.Flag(dfDirectOutput);
}

// The bitmap whose pixels screen painting writes directly, with the dc's queued
// drawing finished first; nullptr when the output goes through the dc (printers,
// previews, a dc without a bitmap).
TServiceBitmap* DirectBitmap(const TDoc& doc, TDeviceContext& dc);

// Fills into the bitmap when there is one (clipped to its bounds), else through the dc.
void FillOutput(TServiceBitmap* bitmap, TDeviceContext& dc, const TPixelRect& rect, int32_t color);

// Dotted lines of a pattern (TDotPattern): into the bitmap when there is one, else
// every fifth pixel through the dc. Both ends are included.
void DottedHLine(TServiceBitmap* bitmap, TDeviceContext& dc, int32_t x1, int32_t x2, int32_t y,
                 int32_t pattern, int32_t color);
void DottedVLine(TServiceBitmap* bitmap, TDeviceContext& dc, int32_t x, int32_t y1, int32_t y2,
                 int32_t pattern, int32_t color);

// The colour of a slot of the palette in use.
inline int32_t PaletteColor(int32_t slot)
{
    return GetColorManager().ActivePalette().Color(slot);
}

// The view's page area shown in print layout starts below the top margin when white
// space is hidden; the draft views show no top margin either.
bool PageTopHidden(const TDoc& doc);

// The table boxes of the page that belong to the table starting at firstParagraph.
void FindTableParts(TBox* box, int32_t firstParagraph, std::vector<TTableBox*>& parts);
