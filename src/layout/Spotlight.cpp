#include "layout/Spotlight.h"

#include "foundation/Options.h"
#include "layout/Box.h"
#include "layout/BoxQueries.h"
#include "layout/Line.h"
#include "layout/LineGeometry.h"
#include "layout/Page.h"
#include "layout/ParagraphQueries.h"
#include "model/Doc.h"
#include "model/PushedFlags.h"
#include "platform/ServiceBitmap.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// Blurring averages each pixel with five neighbours on either side in its row;
// pixels beyond the row's ends count as white.
constexpr int32_t BlurRadius = 5;
constexpr int32_t White = 765; // red + green + blue

// The line that shows a position: only laid-out paragraphs and placed lines count.
TLine* PlacedLineAt(TDoc& doc, const TTextPosition& position, int32_t hint,
                    TPreferPrevious preferPrevious)
{
    if (position.Paragraph < 0 || position.Paragraph >= doc.ParCount())
        return nullptr;
    const TPar& par = *doc.Par(position.Paragraph);
    if (par.Lines.empty())
        return nullptr;
    const int32_t index = ParagraphLineOfChar(par, position.Offset, hint, preferPrevious);
    if (index < 0 || index >= static_cast<int32_t>(par.Lines.size()))
        return nullptr;
    TLine* line = par.Lines[static_cast<size_t>(index)];
    return line->Box ? line : nullptr;
}

TPage* PageOf(const TLine* line)
{
    return line->Box->Page;
}

// The first and last line of the band.
struct TBandLines
{
    TLine* First { nullptr };
    TLine* Last { nullptr };
};

// A range that runs over a page break is shown only on one page: in paragraph mode,
// for a range inside one paragraph, the run of its lines on the page of the
// selection's end (or of the caret). Otherwise nothing is shown (empty lines).
TBandLines CutToOnePage(TDoc& doc, const TTextRange& focus)
{
    if (!GetOptions().View.SpotlightHas(TViewOptions::soParagraph) ||
        focus.Start.Paragraph != focus.End.Paragraph)
        return {};
    TLine* anchor = nullptr;
    if (doc.HasSelection()) {
        const TTextRange& first = doc.Selection->Item(0);
        const TTextRange& last = doc.Selection->Last();
        TLine* start = PlacedLineAt(doc, first.Start, INT32_MAX, TPreferPrevious::No);
        anchor = PlacedLineAt(doc, last.End, 0, TPreferPrevious::Yes);
        if (!start || !anchor || PageOf(start) != PageOf(anchor))
            return {};
    } else {
        anchor = PlacedLineAt(doc, doc.Caret, doc.Caret.Line, TPreferPrevious::No);
    }
    if (!anchor || anchor->Paragraph != doc.Par(focus.Start.Paragraph))
        return {};
    const std::vector<TLine*>& lines = anchor->Paragraph->Lines;
    const TPage* page = PageOf(anchor);
    auto onPage = [page](const TLine* line) { return line->Box && line->Box->Page == page; };
    size_t first = static_cast<size_t>(anchor->IndexInParagraph);
    size_t last = first;
    while (first > 0 && onPage(lines[first - 1]))
        --first;
    while (last + 1 < lines.size() && onPage(lines[last + 1]))
        ++last;
    doc.SetFlag(dfSpotlightCut, true);
    return { lines[first], lines[last] };
}

TBandLines FindBandLines(TDoc& doc)
{
    const TTextRange& focus = doc.FocusRange;
    // A start at a line's first position belongs to that line, not to the end of the
    // line before.
    TLine* first = PlacedLineAt(doc, focus.Start, INT32_MAX, TPreferPrevious::No);
    if (!first)
        return {};
    // A range that ends where a line starts does not reach into that line.
    const int32_t hint = focus.End.Paragraph == focus.Start.Paragraph ? first->IndexInParagraph : 0;
    TLine* last = PlacedLineAt(doc, focus.End, hint, TPreferPrevious::Yes);
    if (!last)
        return {};
    if (first == last || doc.IsDraftView())
        return { first, last };
    if (doc.StoryOfParagraph(focus.Start.Paragraph) != doc.StoryOfParagraph(focus.End.Paragraph))
        return {};
    if (PageOf(first) != PageOf(last))
        return CutToOnePage(doc, focus);
    return { first, last };
}

int32_t DimmingLevel(uint16_t spotlight)
{
    if (spotlight & TViewOptions::soDimHeavy)
        return 4;
    if (spotlight & TViewOptions::soDimStrong)
        return 3;
    if (spotlight & TViewOptions::soDimModerate)
        return 2;
    if (spotlight & TViewOptions::soDimLight)
        return 1;
    return 0;
}

// A box's rectangle in view pixels.
TPixelRect ViewRectOf(const TDoc& doc, const TBox* box)
{
    const TPoint origin = BoxToViewOrigin(box, {});
    const int32_t left = origin.X - doc.ScrollOrigin.X + doc.ViewRect.Left;
    const int32_t top = origin.Y - doc.ScrollOrigin.Y + doc.ViewRect.Top;
    return { left, top, left + box->PixelRect.Width(), top + box->PixelRect.Height() };
}

int32_t LineTop(const TDoc& doc, const TLine& line)
{
    return ViewRectOf(doc, line.Box).Top + line.Box->PixelInsets.Top +
           doc.TwipsToPixelsVert(line.Top);
}

// The box whose sides bound the band beside a line: its table cell, the header or
// footer area being edited, or its page.
const TBox* SideBox(const TDoc& doc, TLine& line)
{
    if (TCellBox* cell = FindBoxAncestorCell(line.Box))
        return cell;
    if (doc.EditedHeaderFooter) {
        for (const TBox* box = line.Box; box; box = box->Parent) {
            if (box->Has(bfArea) && box->AreaKind == siHeadersFooters)
                return box;
        }
    }
    return line.Box->Page;
}

// The table that holds a paragraph, by its first paragraph; -1 outside tables.
int32_t TableOf(TDoc& doc, int32_t paragraph)
{
    TTextRange range;
    return doc.GetTableRange(paragraph, range) ? range.Start.Paragraph : -1;
}

// Where a row-end mark's band ends: at the bottom of the cell box of the row's last
// cell (of the cell that covers it when it is merged away).
int32_t RowEndBottom(TDoc& doc, int32_t rowMark, int32_t fallback)
{
    if (rowMark < 1)
        return fallback;
    const int32_t origin = doc.GetMergeOrigin(rowMark - 1);
    if (origin < 0 || origin >= doc.ParCount())
        return fallback;
    for (const TLine* line : doc.Par(origin)->Lines) {
        if (!line->Box)
            continue;
        if (const TCellBox* cell = FindBoxAncestorCell(line->Box))
            return ViewRectOf(doc, cell).Bottom;
    }
    return fallback;
}

// The band in view pixels: one pixel of room on each side of the lines.
TPixelRect BandRect(TDoc& doc, const TBandLines& lines)
{
    TLine& first = *lines.First;
    TLine& last = *lines.Last;
    const int32_t firstPar = first.Paragraph->ParagraphIndex;
    const int32_t lastPar = last.Paragraph->ParagraphIndex;
    const int32_t firstTable = TableOf(doc, firstPar);
    const int32_t lastTable = TableOf(doc, lastPar);

    TPixelRect band;
    band.Top = LineTop(doc, first) - 1;
    int32_t bottom = LineTop(doc, last) + LineHeightPixels(last);
    if (!doc.EditedHeaderFooter && doc.IsRowMarkPar(lastPar))
        bottom = RowEndBottom(doc, lastPar, bottom);
    band.Bottom = bottom + 1;

    if (firstTable != lastTable) {
        band.Left = 0;
        band.Right = doc.ViewRect.Right;
    } else if (doc.IsDraftView() && firstTable < 0) {
        band.Left = 0;
        band.Right = doc.ViewRect.Width();
    } else {
        band.Left = ViewRectOf(doc, SideBox(doc, first)).Left - 1;
        band.Right = ViewRectOf(doc, SideBox(doc, last)).Right + 1;
    }

    const int32_t minimum = GetOptions().View.SpotlightHeight;
    if (minimum > 0 && band.Height() < minimum) {
        const int32_t grow = minimum - band.Height();
        band.Top -= grow / 2;
        band.Bottom += grow - grow / 2;
    }
    return band;
}

// Scrolls so that the band stands in the middle of the view; returns whether the view
// moved.
bool CentreBand(TDoc& doc, const TPixelRect& band)
{
    const TPixelPoint old = doc.ScrollOrigin;
    const int32_t bandMiddle = (band.Top + band.Bottom) / 2;
    const int32_t viewMiddle = (doc.ViewRect.Top + doc.ViewRect.Bottom) / 2;
    {
        TPushedFlags noPaint(doc, { dfScrollWithoutPaint });
        doc.SetScrollPos({ old.X, old.Y + bandMiddle - viewMiddle });
    }
    return doc.ScrollOrigin != old;
}

int32_t ChannelSum(uint32_t pixel)
{
    return static_cast<int32_t>((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF));
}

uint32_t GreyPixel(uint32_t pixel, int32_t value)
{
    const auto v = static_cast<uint32_t>(std::clamp(value, 0, 255));
    return (pixel & 0xFF000000) | v << 16 | v << 8 | v;
}

// Greys the pixels of one row outside the columns [keepLeft, keepRight).
void DimRow(uint32_t* row, int32_t width, int32_t keepLeft, int32_t keepRight, int32_t level,
            bool blur, std::vector<int32_t>& sums)
{
    auto outside = [&](int32_t x) { return x < keepLeft || x >= keepRight; };
    if (!blur) {
        for (int32_t x = 0; x < width; ++x) {
            if (outside(x))
                row[x] = GreyPixel(row[x], (6 - level) * ChannelSum(row[x]) / 18);
        }
        return;
    }
    // The sums of the untouched row, so that greyed pixels do not feed their neighbours.
    sums.resize(static_cast<size_t>(width));
    for (int32_t x = 0; x < width; ++x)
        sums[static_cast<size_t>(x)] = ChannelSum(row[x]);
    auto sumAt = [&](int32_t x) {
        return x < 0 || x >= width ? White : sums[static_cast<size_t>(x)];
    };
    int32_t window = 0;
    for (int32_t k = -BlurRadius; k <= BlurRadius; ++k)
        window += sumAt(k);
    for (int32_t x = 0; x < width; ++x) {
        if (outside(x))
            row[x] = GreyPixel(row[x], (6 - level) * window / 198);
        window += sumAt(x + BlurRadius + 1) - sumAt(x - BlurRadius);
    }
}

void Dim(TDoc& doc, TServiceBitmap& bitmap, const TPixelRect& band, const TRegion* fragmentRegion)
{
    uint32_t* bits = bitmap.Bits();
    if (!bits)
        return;
    const uint16_t spotlight = GetOptions().View.Spotlight;
    const int32_t level = DimmingLevel(spotlight);
    const bool blur = (spotlight & TViewOptions::soBlur) != 0;
    int32_t top = doc.ViewRect.Top;
    int32_t bottom = doc.ViewRect.Bottom;
    if (fragmentRegion) {
        const TPixelRect bounds = fragmentRegion->BoundingRect();
        top = bounds.Top;
        bottom = bounds.Bottom;
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, bitmap.Height());
    const int32_t width = std::min(doc.ViewRect.Right, bitmap.Width());
    std::vector<int32_t> sums;
    for (int32_t y = top; y < bottom; ++y) {
        const bool inBand = y >= band.Top && y < band.Bottom;
        uint32_t* row = bits + static_cast<size_t>(y) * static_cast<size_t>(bitmap.Width());
        DimRow(row, width, inBand ? band.Left : 0, inBand ? band.Right : 0, level, blur, sums);
    }
}

} // namespace

bool PaintSpotlight(TDoc& doc, TServiceBitmap& bitmap, const TRegion* fragmentRegion)
{
    const TBandLines lines = FindBandLines(doc);
    if (!lines.First || !lines.Last)
        return false;
    const TPixelRect band = BandRect(doc, lines);
    if (doc.Flag(dfSpotlightRepaint)) {
        doc.SetFlag(dfSpotlightRepaint, false);
        if (GetOptions().View.SpotlightHas(TViewOptions::soCentred) && CentreBand(doc, band))
            return true;
    }
    constexpr uint16_t dimming = TViewOptions::soBlur | TViewOptions::soDimLight |
                                 TViewOptions::soDimModerate | TViewOptions::soDimStrong |
                                 TViewOptions::soDimHeavy;
    if (GetOptions().View.Spotlight & dimming)
        Dim(doc, bitmap, band, fragmentRegion);
    return false;
}
