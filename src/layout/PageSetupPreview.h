#pragma once

#include "model/Section.h"
#include "platform/Region.h"

#include <cstdint>

class TDeviceContext;
class TServiceBitmap;

// Where the page number goes in the preview.
struct TPageNumberChoice
{
    int32_t Position { 0 };  // 0 header, 1 footer
    int32_t Alignment { 0 }; // 0 left, 1 centre, 2 right, 3 inside, 4 outside
};

// Mode bits of PaintPageSetupPreview.
inline constexpr int32_t ppmFrame = 1;    // the page frame with a shadow
inline constexpr int32_t ppmEnvelope = 2; // an envelope instead of a page

// The scale of the preview in twips per pixel: the page (or the mirrored pair, 5 pixels
// apart) fits the target with 10 pixels to spare on each side. 0 when nothing fits: a
// target too small for the spare pixels, or a page without width or height.
double PageSetupPreviewScale(const TPageParams& params, int32_t targetWidth, int32_t targetHeight);

// Draws the schematic page of the page dialogs into the bitmap: the page (or, with mirror
// margins and no column format, a left and a right page) with mock text lines, the part
// that the "Apply to" scope changes in another colour, columns and their separating line,
// and the page-number mark; or an envelope with address lines and a stamp. The bitmap is
// first filled with the background colour; nothing more is drawn when nothing fits.
void PaintPageSetupPreview(TServiceBitmap& bitmap, int32_t background, const TPageParams& params,
                           int32_t mode, int32_t scope, const TPageNumberChoice* pageNumber,
                           const TSectionFormat* format);

// The same, drawn off-screen and copied into the target rectangle of the canvas.
void PaintPageSetupPreview(TDeviceContext& canvas, const TPixelRect& target, int32_t background,
                           const TPageParams& params, int32_t mode, int32_t scope,
                           const TPageNumberChoice* pageNumber, const TSectionFormat* format);
