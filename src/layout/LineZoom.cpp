#include "layout/LineZoom.h"

#include "foundation/MulDiv.h"
#include "foundation/ScopeGuard.h"
#include "layout/LayoutState.h"
#include "layout/Line.h"
#include "layout/LineBuilder.h"
#include "layout/LineQueries.h"
#include "layout/MeasuringState.h"
#include "model/CharFormatCache.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/TabManager.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Zoom widths are device pixels; layout units are eighths of a layout pixel.
constexpr int64_t UnitsPerPixelPercent = 800;
// The error that forces a pixel onto a glyph that is wide enough already.
constexpr int64_t ForcedWidening = 1040;
// How far back the distribution looks for the glyph that most needs a pixel.
constexpr int32_t LookBack = 6;

// A zoom of zero or less from a broken device counts as 100 %.
int32_t CheckedZoom(int32_t zoom)
{
    return zoom > 0 ? zoom : 100;
}

// The values a build writes into a line, kept so that the zoom pass leaves the
// line's layout as it found it.
struct TLineImage
{
    int32_t Left { 0 };
    int32_t TextAscent { 0 };
    int32_t LabelAscent { 0 };
    int32_t LabelTextAscent { 0 };
    int32_t LabelRawAscent { 0 };
    int32_t LayoutKey { 0 };
    int32_t Ascent { 0 };
    int32_t Descent { 0 };
    int32_t RawAscent { 0 };
    int32_t StreamLength { 0 };
    int32_t Height { 0 };
    int32_t Count { 0 };
    TField* FootnoteReference { nullptr };
    TField* EndnoteReference { nullptr };
    uint8_t Flags { 0 };
};

TLineImage SaveImage(const TLine& line)
{
    return { line.Left,
             line.TextAscent,
             line.LabelAscent,
             line.LabelTextAscent,
             line.LabelRawAscent,
             line.LayoutKey,
             line.Ascent,
             line.Descent,
             line.RawAscent,
             line.StreamLength,
             line.Height,
             line.Count,
             line.FootnoteReference,
             line.EndnoteReference,
             line.Flags };
}

void RestoreImage(TLine& line, const TLineImage& image)
{
    line.Left = image.Left;
    line.TextAscent = image.TextAscent;
    line.LabelAscent = image.LabelAscent;
    line.LabelTextAscent = image.LabelTextAscent;
    line.LabelRawAscent = image.LabelRawAscent;
    line.LayoutKey = image.LayoutKey;
    line.Ascent = image.Ascent;
    line.Descent = image.Descent;
    line.RawAscent = image.RawAscent;
    line.StreamLength = image.StreamLength;
    line.Height = image.Height;
    line.Count = image.Count;
    line.FootnoteReference = image.FootnoteReference;
    line.EndnoteReference = image.EndnoteReference;
    line.Flags = image.Flags;
}

void SwapBoundaries(TLine& a, TLine& b)
{
    std::swap(a.Boundaries, b.Boundaries);
    std::swap(a.BoundariesCapacity, b.BoundariesCapacity);
}

// Builds the line again over its own stream window with no breaking and the layout
// units turned into device pixels at the zoom; measured receives the width of each of
// the line's positions (0 for any the pass did not reach).
void MeasureAtZoom(TLine& line, TDoc& doc, TZoomScratch& scratch)
{
    const int32_t count = line.Count;
    TPar& paragraph = *line.Paragraph;
    const TLineImage image = SaveImage(line);
    TPushedFlags measuring(doc, { dfMeasuringPass, dfMeasuringLine });
    SwapBoundaries(line, scratch.Spare);
    // The line's layout comes back however the pass ends: boundaries and values.
    TScopeGuard restoreLine([&line, &scratch, &image] {
        SwapBoundaries(line, scratch.Spare);
        RestoreImage(line, image);
    });

    TLayoutState& layout = doc.LayoutState();
    TMeasuringState& state = layout.Measuring;
    GetCachedCharFormat(doc, state.Format, line.StartFormat);
    PrepareMeasuringFormat(state.Format, doc);
    state.SymbolOverride = false;
    doc.SelectRunFont(state.Format, rfMeasuring);
    state.Reselect = false;
    GetTabManager().PrepareParagraphTabs(paragraph);

    const int32_t size = paragraph.Stream.Size();
    const int32_t offset = std::clamp(line.StreamOffset, 0, size);
    TStreamWindow window { paragraph.Stream.Data() + offset,
                           std::clamp(line.StreamLength, 0, size - offset) };
    BuildLine(line, window, layout);
    FinishLine(line);

    scratch.Measured.assign(static_cast<size_t>(count), 0);
    const int32_t measured = std::min(count, line.Count);
    for (int32_t k = 0; k < measured; ++k)
        scratch.Measured[static_cast<size_t>(k)] = line.Boundary(k + 1) - line.Boundary(k);
}

void ReserveZoomWidths(TLine& line, int32_t count)
{
    if (count <= line.ZoomWidthsCapacity)
        return;
    // The distribution writes every width before it reads one.
    line.ZoomWidths.reset();
    line.ZoomWidths = std::make_unique_for_overwrite<int32_t[]>(static_cast<size_t>(count));
    line.ZoomWidthsCapacity = count;
}

// Spreads the line's layout widths over whole device pixels at the zoom: each width is
// rounded down, and the error carried along goes as an extra pixel to the nearby glyph
// whose rounded width falls furthest short of its width measured at the zoom.
class TZoomDistribution
{
public:
    TZoomDistribution(TLine& line, const TDoc& doc, TZoomScratch& scratch)
        : m_line(line), m_scratch(scratch), m_horzZoom(CheckedZoom(doc.HorzZoom)),
          m_screen(doc.HorzZoom == doc.VertZoom)
    {}

    void Run()
    {
        const int32_t count = m_line.Count;
        m_scratch.LayoutWidths.resize(static_cast<size_t>(count));
        for (int32_t k = 0; k < count; ++k)
            m_scratch.LayoutWidths[static_cast<size_t>(k)] =
                m_line.Boundary(k + 1) - m_line.Boundary(k);
        m_scratch.Widened.assign(static_cast<size_t>(count), 0);
        ReserveZoomWidths(m_line, count);
        m_x = Scaled(m_line.Boundary(0));
        for (int32_t i = 1; i <= count; ++i)
            Place(i, i == count);
    }

private:
    int64_t Scaled(int64_t units) const { return units * m_horzZoom / UnitsPerPixelPercent; }
    int32_t& Width(int32_t k) { return m_line.ZoomWidths[k]; }
    int32_t Measured(int32_t k) const { return m_scratch.Measured[static_cast<size_t>(k)]; }
    int32_t LayoutWidth(int32_t k) const { return m_scratch.LayoutWidths[static_cast<size_t>(k)]; }
    int64_t Remainder(int32_t k) const
    {
        return int64_t { LayoutWidth(k) } * m_horzZoom % UnitsPerPixelPercent;
    }
    bool IsTab(int32_t k) const { return LineCode(m_line, k) == ccTab; }

    void Place(int32_t i, bool last)
    {
        const int32_t k = i - 1;
        if (IsTab(k)) {
            // A tab reaches its exact stop and absorbs the error before it.
            Width(k) = ClampToInt32(std::max<int64_t>(0, Scaled(m_line.Boundary(i)) - m_x));
            m_x += Width(k);
            m_error = 0;
            return;
        }
        const int64_t scaled = int64_t { LayoutWidth(k) } * m_horzZoom;
        Width(k) = ClampToInt32(scaled / UnitsPerPixelPercent);
        m_x += Width(k);
        const int64_t remainder = scaled % UnitsPerPixelPercent;
        m_error += remainder;
        if (remainder < 160 && m_screen) {
            // Rounding left the glyph more than a tenth wider than it draws: give the
            // pixel back to the error.
            const int32_t margin = std::max(1, MulDiv(Measured(k), 10, 100));
            if (Width(k) - Measured(k) > margin) {
                --Width(k);
                --m_x;
                m_error += MulDiv(100, 800, m_horzZoom);
            }
        }
        if (m_error >= UnitsPerPixelPercent || (last && m_error > UnitsPerPixelPercent / 2))
            Widen(i);
    }

    void Widen(int32_t i)
    {
        const int32_t k = i - 1;
        int32_t best = k;
        int32_t bestDeficit = Measured(k) - Width(k);
        for (int32_t j = k - 1; j >= std::max(0, i - LookBack); --j) {
            if (IsTab(j))
                break;
            const int32_t deficit = Measured(j) - Width(j);
            const bool zeroOverNegative = deficit == 0 && bestDeficit < 0;
            if (deficit > bestDeficit && !zeroOverNegative) {
                best = j;
                bestDeficit = deficit;
            } else if ((deficit == bestDeficit && deficit > 0) || zeroOverNegative) {
                if (Remainder(j) > Remainder(best) && !m_scratch.Widened[static_cast<size_t>(j)]) {
                    best = j;
                    bestDeficit = deficit;
                }
            }
        }
        if (bestDeficit < 0 && m_error < ForcedWidening)
            return;
        ++Width(best);
        ++m_x;
        m_scratch.Widened[static_cast<size_t>(best)] = 1;
        m_error -= UnitsPerPixelPercent;
    }

    TLine& m_line;
    TZoomScratch& m_scratch;
    int32_t m_horzZoom { 100 };
    bool m_screen { true };
    int64_t m_x { 0 };
    int64_t m_error { 0 };
};

const TDoc* OwnerDoc(const TLine& line)
{
    return line.Paragraph ? line.Paragraph->Owner : nullptr;
}

// The x after zoom widths summing to sum, back at 100 %: layout pixels.
int32_t XAtZoomSum(const TLine& line, int64_t sum)
{
    const TDoc* doc = OwnerDoc(line);
    const int32_t vertZoom = doc ? CheckedZoom(doc->VertZoom) : 100;
    if (vertZoom == 100)
        return ClampToInt32(line.Left + sum);
    const int64_t scaled = sum * 100;
    const int64_t roundUp = scaled % vertZoom >= 50 ? 1 : 0;
    return ClampToInt32(line.Left + scaled / vertZoom + roundUp);
}

bool IsParagraphsLastLine(const TLine& line)
{
    return line.Paragraph &&
           line.IndexInParagraph + 1 == static_cast<int32_t>(line.Paragraph->Lines.size());
}

// The highest position a query may return: never the one after the paragraph mark.
int32_t LastReachablePosition(const TLine& line)
{
    return IsParagraphsLastLine(line) ? std::max(0, line.Count - 1) : line.Count;
}

} // namespace

int32_t DocLayoutKey(const TDoc& doc)
{
    return static_cast<int32_t>(static_cast<uint32_t>(doc.HorzZoom) * 65536u +
                                static_cast<uint32_t>(doc.VertZoom));
}

void TLine::Measure()
{
    TDoc* doc = Paragraph ? Paragraph->Owner : nullptr;
    if (!doc || !Boundaries)
        return;
    const int32_t key = DocLayoutKey(*doc);
    if (LayoutKey == key)
        return;
    TZoomScratch& scratch = doc->LayoutState().Zoom;
    MeasureAtZoom(*this, *doc, scratch);
    const int32_t vertZoom = CheckedZoom(doc->VertZoom);
    Left = MulDiv(Boundary(0), CheckedZoom(doc->HorzZoom), vertZoom) / 8;
    TZoomDistribution(*this, *doc, scratch).Run();
    LayoutKey = key;
}

int32_t LineCharX(TLine& line, int32_t n)
{
    line.Measure();
    n = std::clamp(n, 0, line.ZoomWidths ? line.Count : 0);
    int64_t sum = 0;
    for (int32_t k = 0; k < n; ++k)
        sum += line.ZoomWidths[k];
    return XAtZoomSum(line, sum);
}

int32_t LinePositionAtX(TLine& line, int32_t x)
{
    line.Measure();
    if (!line.ZoomWidths)
        return 0;
    int64_t sum = 0;
    int32_t left = line.Left;
    for (int32_t i = 0; i < line.Count; ++i) {
        const int32_t right = XAtZoomSum(line, sum);
        if (x <= right)
            return i > 0 && x - left < right - x ? i - 1 : i;
        left = right;
        sum += line.ZoomWidths[i];
    }
    return LastReachablePosition(line);
}

TLinePositionRange LinePositionRangeForX(TLine& line, int32_t blockX1, int32_t blockX2)
{
    const TDoc* doc = OwnerDoc(line);
    if (blockX1 == blockX2 || !doc)
        return {};
    line.Measure();
    if (!line.ZoomWidths)
        return {};
    const int64_t b = std::min(blockX1, blockX2);
    const int64_t a = std::max(blockX1, blockX2);
    const int32_t count = line.Count;
    std::vector<int64_t> edges(static_cast<size_t>(count) + 1);
    int64_t sum = 0;
    for (int32_t k = 0; k <= count; ++k) {
        edges[static_cast<size_t>(k)] = doc->ZoomScale(XAtZoomSum(line, sum));
        if (k < count)
            sum += line.ZoomWidths[k];
    }
    const auto edge = [&](int32_t k) { return edges[static_cast<size_t>(k)]; };

    // A position is in the block when the block edge lies nearer its far boundary.
    int32_t from = 0;
    while (from < count && edge(from) < b && b - edge(from) >= edge(from + 1) - b)
        ++from;
    int32_t to = from;
    while (to < count && edge(to) <= a && a - edge(to) >= edge(to + 1) - a)
        ++to;
    const int32_t limit = LastReachablePosition(line);
    return { std::min(from, limit), std::min(to, limit) };
}
