#include "layout/TableBorderPainter.h"

#include "foundation/DrawingHelpers.h"
#include "foundation/Options.h"
#include "layout/BorderSegmentBuffers.h"
#include "layout/BoxPaintSupport.h"
#include "layout/BoxQueries.h"
#include "layout/LayoutState.h"
#include "layout/Page.h"
#include "model/EngineUtils.h"
#include "model/TableUtils.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

// Every cell adds its four borders as segments of the lines they lie on; where a
// segment meets one already there, the stronger border takes over the shared part.
// The survivors are drawn weakest first, so that at the joints the stronger border is
// painted over the weaker.

namespace {

bool IsNoBorder(int32_t style)
{
    // Style 0 says "no border" as well as 255 does; drawing it as a line would show a
    // border the document does not have.
    return style == BorderStyleAbsent || style == BorderStyleNone;
}

// The border's thickness on the device as the joints reckon it.
int32_t JointPixels(const TDoc& doc, int32_t style, int32_t width)
{
    if (style == NotSet || IsNoBorder(style))
        return 0;
    return std::max(1, doc.TwipsToPixelsVert(width));
}

int32_t HalfUp(int32_t value)
{
    return (value + 1) / 2;
}

using TLineHead = TBorderLineHead;

// The segments of one table box, chained per line, in buffers that outlive the call.
class TSegmentList
{
public:
    explicit TSegmentList(TBorderSegmentBuffers& buffers)
        : m_segments(buffers.Segments), m_heads(buffers.Heads), m_sorted(buffers.Sorted)
    {}

    void Clear()
    {
        m_segments.clear();
        m_heads.clear();
    }

    void Add(const TBorderSegment& segment, int32_t startWidth, int32_t endWidth, const TDoc& doc);
    // Merges touching neighbours of equal precedence.
    void Join();
    // The live segments in drawing order, weakest first.
    const std::vector<TBorderSegment*>& Sorted();

private:
    int32_t HeadOf(uint8_t orientation, int32_t coordinate);
    // Inserts a piece of the border after after (-1: at the head of the line); returns
    // its index.
    int32_t InsertAfter(int32_t head, int32_t after, const TBorderSegment& like, int32_t start,
                        int32_t end);

    std::vector<TBorderSegment>& m_segments;
    std::vector<TLineHead>& m_heads;
    std::vector<TBorderSegment*>& m_sorted;
};

int32_t TSegmentList::HeadOf(uint8_t orientation, int32_t coordinate)
{
    for (size_t i = 0; i < m_heads.size(); ++i) {
        if (m_heads[i].Orientation == orientation && m_heads[i].Coordinate == coordinate)
            return static_cast<int32_t>(i);
    }
    m_heads.push_back({ orientation, coordinate, -1 });
    return static_cast<int32_t>(m_heads.size() - 1);
}

int32_t TSegmentList::InsertAfter(int32_t head, int32_t after, const TBorderSegment& like,
                                  int32_t start, int32_t end)
{
    TBorderSegment piece = like;
    piece.Start = start;
    piece.End = end;
    int32_t& link = after < 0 ? m_heads[static_cast<size_t>(head)].First
                              : m_segments[static_cast<size_t>(after)].Next;
    piece.Next = link;
    const auto index = static_cast<int32_t>(m_segments.size());
    link = index;
    m_segments.push_back(piece);
    return index;
}

void TSegmentList::Add(const TBorderSegment& segment, int32_t startWidth, int32_t endWidth,
                       const TDoc& doc)
{
    // Borders overlap at the joints by half the thinner of the two that meet there.
    const int32_t width = JointPixels(doc, segment.Border.Style, segment.Border.Width);
    const int32_t from = segment.Start - std::min(width, startWidth) / 2;
    const int32_t to = segment.End + std::min(HalfUp(width), HalfUp(endWidth));
    if (from >= to)
        return;
    const int32_t head = HeadOf(segment.Orientation, segment.Coordinate);
    int32_t previous = -1;
    int32_t current = m_heads[static_cast<size_t>(head)].First;
    int32_t at = from;
    while (at < to) {
        if (current < 0 || m_segments[static_cast<size_t>(current)].Start >= to) {
            InsertAfter(head, previous, segment, at, to);
            return;
        }
        const TBorderSegment existing = m_segments[static_cast<size_t>(current)];
        if (existing.End <= at) {
            previous = current;
            current = existing.Next;
            continue;
        }
        if (existing.Start > at) {
            previous = InsertAfter(head, previous, segment, at, existing.Start);
            at = existing.Start;
            continue;
        }
        const int32_t shared = std::min(existing.End, to);
        if (CompareBorders(segment.Border, existing.Border) > 0) {
            // The new border takes over [at, shared): cut the existing one around it.
            if (existing.End > shared)
                InsertAfter(head, current, existing, shared, existing.End);
            if (existing.Start < at) {
                m_segments[static_cast<size_t>(current)].End = at;
                current = InsertAfter(head, current, segment, at, shared);
            } else {
                TBorderSegment& replaced = m_segments[static_cast<size_t>(current)];
                replaced.Border = segment.Border;
                replaced.End = shared;
            }
        }
        previous = current;
        current = m_segments[static_cast<size_t>(current)].Next;
        at = shared;
    }
}

void TSegmentList::Join()
{
    for (const TLineHead& head : m_heads) {
        for (int32_t i = head.First; i >= 0;) {
            TBorderSegment& segment = m_segments[static_cast<size_t>(i)];
            const int32_t next = segment.Next;
            if (next >= 0) {
                const TBorderSegment& following = m_segments[static_cast<size_t>(next)];
                if (following.Start == segment.End &&
                    CompareBorders(segment.Border, following.Border) == 0) {
                    segment.End = following.End;
                    segment.Next = following.Next;
                    continue;
                }
            }
            i = next;
        }
    }
}

const std::vector<TBorderSegment*>& TSegmentList::Sorted()
{
    m_sorted.clear();
    for (const TLineHead& head : m_heads) {
        for (int32_t i = head.First; i >= 0; i = m_segments[static_cast<size_t>(i)].Next)
            m_sorted.push_back(&m_segments[static_cast<size_t>(i)]);
    }
    std::stable_sort(m_sorted.begin(), m_sorted.end(),
                     [](const TBorderSegment* a, const TBorderSegment* b) {
                         return CompareBorderEntries(*a, *b) < 0;
                     });
    return m_sorted;
}

// --- Drawing ---------------------------------------------------------------------

struct TBorderColors
{
    int32_t Automatic { 0 }; // automatic borders
    int32_t Grid { 0 };
    bool Dimmed { false }; // the table is outside the story being edited
    bool ShowGrid { false };
};

TBorderColors BorderColorsOf(const TTableBox& table)
{
    const TDoc& doc = *table.Document;
    TBorderColors colors;
    colors.Dimmed = doc.IsOutsideEditedStory(table.FirstParagraph);
    colors.Automatic =
        colors.Dimmed ? AdaptColorToBackground(0xC0C0C0, ColorAuto) : PaletteColor(psAutoText);
    colors.ShowGrid = (PaintsToScreen(doc) && !doc.PrintPreview &&
                       GetOptions().View.Has(TViewOptions::vfTableGridLines)) ||
                      doc.Flag(dfShowTableGridLines);
    colors.Grid = AdaptColorToBackground(0x808080, ColorAuto);
    return colors;
}

// The band a segment covers, in pixels of the table box, kept inside the box.
struct TBand
{
    int32_t Start { 0 }; // along the line
    int32_t End { 0 };
    int32_t First { 0 }; // across the line: the first row (column) and the thickness
    int32_t Thickness { 0 };
};

int32_t SegmentThickness(const TDoc& doc, const TBorderSegment& segment)
{
    const TBorder& border = segment.Border;
    if (border.Style == NotSet)
        return 0;
    const int32_t width = IsNoBorder(border.Style) ? 10 : border.Width;
    const int32_t pixels = segment.Orientation == TBorderSegment::Horizontal
                               ? doc.TwipsToPixelsVert(width)
                               : doc.TwipsToPixelsHorz(width);
    return std::max(1, pixels);
}

// The table box's height that can show: in the draft views the part below the page
// is cut off.
int32_t VisibleHeight(const TTableBox& table)
{
    int32_t height = table.PixelRect.Height();
    const TDoc& doc = *table.Document;
    if (!doc.IsDraftView() || !table.Page)
        return height;
    const int32_t bottom = BoxPointToPage(&table, { 0, height }).Y;
    return height - std::max(0, bottom - table.Page->PixelRect.Height());
}

TBand BandOf(const TTableBox& table, const TBorderSegment& segment)
{
    const TDoc& doc = *table.Document;
    const bool horizontal = segment.Orientation == TBorderSegment::Horizontal;
    const int32_t length = horizontal ? table.PixelRect.Width() : table.PixelRect.Height();
    const int32_t across = horizontal ? VisibleHeight(table) : table.PixelRect.Width();
    TBand band;
    band.Start = std::max(0, segment.Start);
    band.End = std::min(length, segment.End);
    band.Thickness = SegmentThickness(doc, segment);
    band.First = segment.Coordinate - band.Thickness / 2;
    // A border on the table's outer edge is drawn inside the box.
    if (band.First < 0)
        band.First = 0;
    else if (band.First + band.Thickness > across)
        band.First = across - band.Thickness;
    return band;
}

// The band as a rectangle in view pixels.
TPixelRect BandRect(const TBorderSegment& segment, const TBand& band, int32_t x, int32_t y)
{
    if (segment.Orientation == TBorderSegment::Horizontal)
        return { x + band.Start, y + band.First, x + band.End, y + band.First + band.Thickness };
    return { x + band.First, y + band.Start, x + band.First + band.Thickness, y + band.End };
}

void DrawGridLine(TServiceBitmap* bitmap, TDeviceContext& dc, const TPixelRect& rect,
                  bool horizontal, int32_t color)
{
    if (horizontal) {
        const int32_t middle = rect.Top + rect.Height() / 2;
        if (bitmap)
            bitmap->DrawDottedHLine(rect.Left, rect.Right - 1, dpEvery5, color, middle);
        else
            DrawDottedHLineDC(dc, rect.Left, rect.Right - 1, middle, color);
    } else {
        const int32_t middle = rect.Left + rect.Width() / 2;
        if (bitmap)
            bitmap->DrawDottedVLine(middle, rect.Top, dpEvery5, color, rect.Bottom - 1);
        else
            DrawDottedVLineDC(dc, middle, rect.Top, rect.Bottom - 1, color);
    }
}

// Printers get a soft grey ridge where a border's style was never set.
void DrawUnsetBorderOnPrinter(TDeviceContext& dc, const TPixelRect& rect, bool horizontal)
{
    for (int32_t offset = -4; offset <= 4; ++offset) {
        const int32_t level = 228 + 6 * std::abs(offset);
        const int32_t grey = AdaptColorToBackground(level | level << 8 | level << 16, ColorAuto);
        if (horizontal) {
            const int32_t row = rect.Top + rect.Height() / 2 + offset;
            dc.FillRect({ rect.Left + 1, row, rect.Right - 1, row + 1 }, grey);
        } else {
            const int32_t column = rect.Left + rect.Width() / 2 + offset;
            dc.FillRect({ column, rect.Top + 1, column + 1, rect.Bottom - 1 }, grey);
        }
    }
}

void DrawSegment(const TTableBox& table, const TBorderSegment& segment, const TBorderColors& colors,
                 TServiceBitmap* bitmap, TDeviceContext& dc, int32_t x, int32_t y)
{
    const TDoc& doc = *table.Document;
    const bool horizontal = segment.Orientation == TBorderSegment::Horizontal;
    const TBand band = BandOf(table, segment);
    if (band.Start >= band.End)
        return;
    const TPixelRect rect = BandRect(segment, band, x, y);
    const TBorder& border = segment.Border;
    if (IsNoBorder(border.Style)) {
        DrawGridLine(bitmap, dc, rect, horizontal, colors.Grid);
        return;
    }
    if (PaintsToScreen(doc)) {
        const bool automatic = border.Color == ColorAuto || colors.Dimmed;
        FillOutput(bitmap, dc, rect, automatic ? colors.Automatic : border.Color);
        return;
    }
    if (border.Style == NotSet) {
        DrawUnsetBorderOnPrinter(dc, rect, horizontal);
        return;
    }
    dc.FillRect(rect, border.Color == ColorAuto ? PaletteColor(psAutoText) : border.Color);
}

// --- Collecting ------------------------------------------------------------------

struct TSegmentCollector
{
    const TDoc& Doc;
    TSegmentList& List;
    bool ShowGrid { false };

    void Add(const TBorder& border, uint8_t orientation, int32_t coordinate, int32_t start,
             int32_t end, const TBorder& atStart, const TBorder& atEnd) const
    {
        if (IsNoBorder(border.Style) && !ShowGrid)
            return;
        TBorderSegment segment;
        segment.Orientation = orientation;
        segment.Border = border;
        segment.Coordinate = coordinate;
        segment.Start = start;
        segment.End = end;
        List.Add(segment, JointPixels(Doc, atStart.Style, atStart.JointWidth),
                 JointPixels(Doc, atEnd.Style, atEnd.JointWidth), Doc);
    }
};

void AddCellBorders(const TSegmentCollector& collector, const TCellBox& cell, bool printLayout,
                    bool tableStartsHere)
{
    const TCellBorders& borders = cell.CellRecord->Borders;
    const TBoxRect& r = cell.PixelRect;
    constexpr uint8_t horizontal = TBorderSegment::Horizontal;
    constexpr uint8_t vertical = TBorderSegment::Vertical;
    collector.Add(borders.Left, vertical, r.Left, r.Top, r.Bottom, borders.Top, borders.Bottom);
    collector.Add(borders.Right, vertical, r.Right, r.Top, r.Bottom, borders.Top, borders.Bottom);
    // The draft views show a row's top only where the cell starts and a row above
    // does not already draw that line, and a bottom only under complete cells.
    const bool top =
        printLayout || (cell.Has(bfCellStarts) && (!cell.Has(bfFirstRowOnPage) || tableStartsHere));
    if (top)
        collector.Add(borders.Top, horizontal, r.Top, r.Left, r.Right, borders.Left, borders.Right);
    if (printLayout || cell.Has(bfCellComplete))
        collector.Add(borders.Bottom, horizontal, r.Bottom, r.Left, r.Right, borders.Left,
                      borders.Right);
}

// The styles ranked for precedence: unset lowest, single highest.
int32_t StyleRank(int32_t style)
{
    if (style == NotSet)
        return 0;
    return style == BorderStyleSingle ? 2 : 1;
}

int32_t Compare(int64_t a, int64_t b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

} // namespace

int32_t CompareBorderEntries(const TBorderSegment& a, const TBorderSegment& b)
{
    const TBorder& x = a.Border;
    const TBorder& y = b.Border;
    if (const int32_t order = Compare(StyleRank(x.Style), StyleRank(y.Style)); order != 0)
        return order;
    if (x.Style != y.Style)
        return Compare(x.Style, y.Style);
    if (x.Style == NotSet || x.Style == BorderStyleAbsent)
        return 0;
    if (x.Width != y.Width)
        return Compare(x.Width, y.Width);
    if (a.Orientation != b.Orientation)
        return a.Orientation == TBorderSegment::Horizontal ? 1 : -1;
    auto rank = [](int32_t color) { return color == ColorAuto ? -1 : color; };
    return Compare(rank(x.Color), rank(y.Color));
}

void PaintTableBorders(TTableBox* table, TDeviceContext& dc, int32_t x, int32_t y)
{
    const TDoc& doc = *table->Document;
    const TBorderColors colors = BorderColorsOf(*table);
    TSegmentList list(table->Document->LayoutState().BorderSegments);
    list.Clear();
    const TSegmentCollector collector { doc, list, colors.ShowGrid };
    const bool printLayout = !doc.IsDraftView();
    const bool tableStartsHere = table->Has(bfTableStarts);
    // The later cells first: of two borders that neither outranks, the later cell's
    // stays.
    for (auto it = table->Children.rbegin(); it != table->Children.rend(); ++it) {
        const TBox* child = *it;
        if (child->Kind != bkCell || child->Has(bfRowEnd) || child->Has(bfMergedContinuation))
            continue;
        const auto& cell = static_cast<const TCellBox&>(*child);
        if (cell.CellRecord)
            AddCellBorders(collector, cell, printLayout, tableStartsHere);
    }
    list.Join();
    TServiceBitmap* bitmap = DirectBitmap(doc, dc);
    for (const TBorderSegment* segment : list.Sorted())
        DrawSegment(*table, *segment, colors, bitmap, dc, x, y);
}
