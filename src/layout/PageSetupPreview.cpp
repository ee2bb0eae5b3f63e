/*
 * Renders a schematic page-setup preview into an off-screen bitmap. Page size, margins and header
 * and footer distances in twips are turned into pixels by one scale, chosen so the page, or a
 * mirrored pair, fits the target with a border. Each page is filled and then gets either an
 * envelope sketch or mock text lines and a page-number mark. The text lines are split into bands
 * by the "Apply to" scope and, in the changed band, into columns. A frame with a shadow follows
 * when the mode asks for it, and colours are read from the active palette at each paint.
 */
#include "layout/PageSetupPreview.h"

#include "model/Colors.h"
#include "model/EngineUtils.h"
#include "platform/DeviceContext.h"
#include "platform/ServiceBitmap.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t PageGap = 5; // between the pages of a mirrored pair
// A ColumnCount equal to this value makes the preview skip the text area and draw only the
// page-number mark.
constexpr int32_t MixedColumns = static_cast<int32_t>(0x80000000);
// Pixels taken off the right end of each mock line that ends a paragraph.
constexpr int32_t ParagraphEndShortening = 6;

// Palette colours of one paint. Changed is used for the scope's changed lines, the page-number
// mark, the delivery lines and the frame's shadow.
struct TPreviewColors
{
    int32_t Page { 0 };
    int32_t Lines { 0 };
    int32_t Changed { 0 };
    int32_t Frame { 0 };
};

// Read anew from the active palette on every paint, so a change of colour scheme shows the next
// time the preview is drawn.
TPreviewColors SchemeColors()
{
    const TColorPalette& palette = GetColorManager().ActivePalette();
    return { palette.Color(psPageBackground), palette.Color(psPageMarginBorder),
             palette.Color(psAutoText), palette.Color(psPageBorder) };
}

// Twips to pixels at a scale in twips per pixel, rounded to the nearest pixel: 1440 twips at scale
// 12 give 120.
int32_t ToPixels(int64_t twips, double scale)
{
    return static_cast<int32_t>(std::lround(static_cast<double>(twips) / scale));
}

// One page of the preview in bitmap pixels.
struct TPreviewPage
{
    // The page in bitmap pixels; the margins and distances below are pixel offsets inward from its
    // edges.
    TPixelRect Rect;
    int32_t LeftMargin { 0 };
    int32_t RightMargin { 0 };
    int32_t TopMargin { 0 };
    int32_t BottomMargin { 0 };
    int32_t HeaderDistance { 0 };
    int32_t FooterDistance { 0 };
    int32_t Inside { 2 };  // the alignment "inside" shows as: 0 left, 2 right
    int32_t Outside { 0 }; // the alignment "outside" shows as
};

// Mock text lines across [left, right), one pixel row every second row from top to
// bottom; the last line of each three is a paragraph's end and shorter.
void DrawMockLines(TServiceBitmap& bitmap, int32_t left, int32_t right, int32_t top, int32_t bottom,
                   int32_t color, bool shortenParagraphEnds)
{
    // Lines sit at rows top, top+2, top+4 and so on. With shortening, the rows at offsets 4, 10,
    // 16 from top are paragraph ends, so every third line is shorter.
    for (int32_t row = top; row < bottom; row += 2) {
        const bool paragraphEnd = shortenParagraphEnds && (row - top) % 6 == 4;
        const int32_t end = paragraphEnd ? right - ParagraphEndShortening : right;
        // In a column narrower than the shortening, the shortened line is skipped instead of being
        // drawn backwards.
        if (end > left)
            bitmap.FillRect({ left, row, end, row + 1 }, color);
    }
}

// A horizontal slice of the text area, in pixels relative to the text top; Changed selects the
// changed colour for its lines.
struct TBand
{
    int32_t Top { 0 };
    int32_t Height { 0 };
    bool Changed { false };
};

void DrawTextArea(TServiceBitmap& bitmap, const TPreviewPage& page, const TPageParams& params,
                  double scale, int32_t scope, const TSectionFormat* format,
                  const TPreviewColors& colors)
{
    const int32_t left = page.Rect.Left + page.LeftMargin;
    const int32_t right = page.Rect.Right - page.RightMargin;
    const int32_t top = page.Rect.Top + page.TopMargin;
    const int32_t t = page.Rect.Height() - page.TopMargin - page.BottomMargin;
    // Margins that meet or cross leave no text area, so nothing is drawn.
    if (t <= 0 || right <= left)
        return;
    std::vector<TBand> bands;
    // With t = 100, "this point forward" gives the bands {0,22} and {24,76}. The selected scopes
    // give {0,22}, {24,52} and {78,22}, with the middle one changed. Every other scope marks the
    // whole area changed. The bands are separated by 2 pixels.
    if (scope == atThisPointForward) {
        bands = { { 0, t / 5 + 2, false }, { t / 5 + 4, 4 * t / 5 - 4, true } };
    } else if (scope >= atSelectedText && scope <= atSelectedSections) {
        bands = { { 0, t / 5 + 2, false },
                  { t / 5 + 4, 3 * t / 5 - 8, true },
                  { 4 * t / 5 - 2, t / 5 + 2, false } };
    } else {
        bands = { { 0, t, true } };
    }
    // Only a changed band is split into columns; the unchanged bands keep full-width lines.
    const bool columns = format && format->ColumnCount >= 2;
    for (const TBand& band : bands) {
        const int32_t bandTop = top + band.Top;
        // Bands are clipped to the text bottom. On a tiny page a band's height can be zero or
        // negative, and the band is then skipped.
        const int32_t bandBottom = std::min(bandTop + band.Height, top + t);
        if (bandBottom <= bandTop)
            continue;
        const int32_t color = band.Changed ? colors.Changed : colors.Lines;
        if (!band.Changed || !columns) {
            DrawMockLines(bitmap, left, right, bandTop, bandBottom, color, true);
            continue;
        }
        // At most MaxTextColumns columns are drawn. Their geometry is in twips relative to the
        // left margin, converted with the preview's scale and clipped to the right margin.
        const int32_t count = std::min(format->ColumnCount, MaxTextColumns);
        for (int32_t n = 0; n < count; ++n) {
            const TColumnInfo column = GetColumnGeometry(*format, params, n);
            const int32_t columnLeft = left + ToPixels(column.Left, scale);
            const int32_t columnRight =
                std::min(right, left + ToPixels(int64_t { column.Left } + column.Width, scale));
            DrawMockLines(bitmap, columnLeft, columnRight, bandTop, bandBottom, color, false);
            // The separator goes in the middle of each gap, after every column except the last,
            // and only when LineBetween is set.
            if (format->LineBetween == 0 || n + 1 == count)
                continue;
            const int64_t gapMiddle = int64_t { column.Left } + column.Width + column.Spacing / 2;
            const int32_t x = left + ToPixels(gapMiddle, scale);
            bitmap.FillRect({ x, bandTop, x + 1, bandBottom }, color);
        }
    }
}

void DrawPageNumber(TServiceBitmap& bitmap, const TPreviewPage& page,
                    const TPageNumberChoice& choice, const TPreviewColors& colors)
{
    // Alignments 3 and 4 take the page's Inside or Outside value, so the mark swaps sides between
    // the two pages of a mirrored pair. Values other than 1 and 2 leave the mark at the left
    // margin.
    int32_t alignment = choice.Alignment;
    if (alignment == 3)
        alignment = page.Inside;
    else if (alignment == 4)
        alignment = page.Outside;
    const int32_t left = page.Rect.Left + page.LeftMargin;
    const int32_t right = page.Rect.Right - page.RightMargin;
    int32_t x = left;
    if (alignment == 1)
        x = (left + right) / 2 - 1;
    else if (alignment == 2)
        x = right - 2;
    // The mark is a 2×3 pixel block centred in the header distance, for position 0, or in the
    // footer distance, for any other value. With a HeaderDistance of 11, the block covers rows
    // Top+4 to Top+6.
    const int32_t y = choice.Position == 0
                          ? page.Rect.Top + (page.HeaderDistance - 3) / 2
                          : page.Rect.Bottom - page.FooterDistance + (page.FooterDistance - 3) / 2;
    bitmap.FillRect({ x, y, x + 2, y + 3 }, colors.Changed);
}

void DrawEnvelope(TServiceBitmap& bitmap, const TPixelRect& rect, const TPreviewColors& colors)
{
    const int32_t w = rect.Width();
    const int32_t h = rect.Height();
    // Stand-in until envelopes are built: the return address is always shown, at
    // the top left, and the delivery address sits right of the middle.
    DrawMockLines(bitmap, rect.Left + w / 20, rect.Left + w * 2 / 5, rect.Top + h / 10,
                  rect.Top + h * 3 / 10, colors.Lines, false);
    // The delivery lines are one pixel high every third row, from half to four fifths of the
    // height.
    for (int32_t row = rect.Top + h / 2; row < rect.Top + h * 4 / 5; row += 3)
        bitmap.FillRect({ rect.Left + w * 2 / 5, row, rect.Left + w * 4 / 5, row + 1 },
                        colors.Changed);
    // The stamp is a square of side (w+h)/16, set in w/20 from the right and h/20 from the top: a
    // 200×100 envelope gets an 18-pixel stamp.
    const int32_t side = (w + h) / 16;
    const int32_t stampRight = rect.Right - w / 20;
    const int32_t stampTop = rect.Top + h / 20;
    bitmap.FillRect({ stampRight - side, stampTop, stampRight, stampTop + side }, colors.Lines);
}

} // namespace

// The larger of the width and height ratios is taken so that both dimensions fit. A 12240×15840
// page in a 200×220 target gives max(12240/180, 15840/200) = 79.2.
double PageSetupPreviewScale(const TPageParams& params, int32_t targetWidth, int32_t targetHeight)
{
    const int64_t w = params[TPageParams::ppWidth];
    const int64_t h = params[TPageParams::ppHeight];
    // With mirror margins the width to fit is two pages plus the gap.
    const int32_t m = params.Flag(TPageParams::pfMirrorMargins) ? 1 : 0;
    const int32_t spareWidth = targetWidth - PageGap * m - 20;
    const int32_t spareHeight = targetHeight - 20;
    if (w <= 0 || h <= 0 || spareWidth <= 0 || spareHeight <= 0)
        return 0;
    const double scale =
        std::max(static_cast<double>(w + m * w) / spareWidth, static_cast<double>(h) / spareHeight);
    // The result is never below 1 twip per pixel, so a tiny page is not enlarged beyond that.
    return std::max(scale, 1.0);
}

void PaintPageSetupPreview(TServiceBitmap& bitmap, int32_t background, const TPageParams& params,
                           int32_t mode, int32_t scope, const TPageNumberChoice* pageNumber,
                           const TSectionFormat* format)
{
    bitmap.FillRect({ 0, 0, bitmap.Width(), bitmap.Height() }, background);
    // Changes go to this copy; the caller's params keep their mirror flag.
    TPageParams page = params;
    // A column layout is shown on a single page.
    if (format)
        page[TPageParams::ppFlags] &= ~TPageParams::pfMirrorMargins;
    const double scale = PageSetupPreviewScale(page, bitmap.Width(), bitmap.Height());
    // At scale 0 the bitmap keeps only the background.
    if (scale <= 0)
        return;
    const bool mirrored = page.Flag(TPageParams::pfMirrorMargins);
    const int32_t pageWidth = ToPixels(page[TPageParams::ppWidth], scale);
    const int32_t pageHeight = ToPixels(page[TPageParams::ppHeight], scale);
    const int32_t totalWidth = mirrored ? 2 * pageWidth + PageGap : pageWidth;
    // Centred in the bitmap; integer division gives an odd leftover pixel to the right or bottom
    // side.
    const int32_t left = (bitmap.Width() - totalWidth) / 2;
    const int32_t top = (bitmap.Height() - pageHeight) / 2;
    const TPreviewColors colors = SchemeColors();

    TPreviewPage first;
    first.Rect = { left, top, left + pageWidth, top + pageHeight };
    first.LeftMargin = ToPixels(page[TPageParams::ppLeftMargin], scale);
    first.RightMargin = ToPixels(page[TPageParams::ppRightMargin], scale);
    first.TopMargin = ToPixels(page[TPageParams::ppTopMargin], scale);
    first.BottomMargin = ToPixels(page[TPageParams::ppBottomMargin], scale);
    first.HeaderDistance = ToPixels(page[TPageParams::ppHeaderDistance], scale);
    first.FooterDistance = ToPixels(page[TPageParams::ppFooterDistance], scale);
    std::vector<TPreviewPage> pages { first };
    if (mirrored) {
        // The left page of a pair has its inside margin on the right.
        std::swap(pages[0].LeftMargin, pages[0].RightMargin);
        // Copied from first, not from pages[0], so the right page keeps the margins unswapped,
        // with inside on the left (0) and outside on the right (2).
        TPreviewPage second = first;
        second.Rect = first.Rect.Offset(pageWidth + PageGap, 0);
        second.Inside = 0;
        second.Outside = 2;
        pages.push_back(second);
    }

    for (const TPreviewPage& one : pages) {
        bitmap.FillRect(one.Rect, colors.Page);
        // Envelope mode replaces both the text area and the page-number mark.
        if (mode & ppmEnvelope) {
            DrawEnvelope(bitmap, one.Rect, colors);
        } else {
            if (!(format && format->ColumnCount == MixedColumns))
                DrawTextArea(bitmap, one, page, scale, scope, format, colors);
            if (pageNumber)
                DrawPageNumber(bitmap, one, *pageNumber, colors);
        }
        // The shadow is one pixel wide along the bottom and right edges, shifted one pixel right
        // and down, in the changed colour.
        if (mode & ppmFrame) {
            bitmap.FrameRect(one.Rect, colors.Frame);
            bitmap.FillRect(
                { one.Rect.Left + 1, one.Rect.Bottom, one.Rect.Right + 1, one.Rect.Bottom + 1 },
                colors.Changed);
            bitmap.FillRect(
                { one.Rect.Right, one.Rect.Top + 1, one.Rect.Right + 1, one.Rect.Bottom + 1 },
                colors.Changed);
        }
    }
}

// An empty target draws nothing. Otherwise a bitmap of the target's size is allocated on each
// call, painted from its origin, and copied into the target.
void PaintPageSetupPreview(TDeviceContext& canvas, const TPixelRect& target, int32_t background,
                           const TPageParams& params, int32_t mode, int32_t scope,
                           const TPageNumberChoice* pageNumber, const TSectionFormat* format)
{
    if (target.IsEmpty())
        return;
    TServiceBitmap bitmap;
    bitmap.Allocate(target.Width(), target.Height());
    PaintPageSetupPreview(bitmap, background, params, mode, scope, pageNumber, format);
    canvas.CopyBitmap(target, bitmap, 0, 0);
}
