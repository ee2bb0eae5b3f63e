/*
 * Tests the zoom pass of laid-out lines: TLine::Measure turns layout boundaries into per-position
 * pixel widths at the document's zoom, and LineCharX, LinePositionAtX, LinePositionRangeForX and
 * LineHeightPixels answer queries from them. Layout boundaries use eight units per pixel at 100%,
 * so AtZoom converts by units * zoom / 800, rounded down. Measure stamps the line with a layout
 * key built from the zoom; a second call with the same key does nothing, and relayout resets
 * rebuilt lines to a stale key. LineHeightTest places lines in a page box so that the gap to the
 * next line counts towards a line's pixel height.
 */
#include "layout/LineZoom.h"

#include "LayoutFixture.h"
#include "layout/Box.h"
#include "layout/LineGeometry.h"
#include "layout/LineQueries.h"
#include "layout/Page.h"

#include <cstdlib>
#include <numeric>

namespace {

class LineZoomTest : public LayoutTest
{
protected:
    // Zoom and resolution change together: at 150% the resolution becomes 96 * 150 / 100 = 144.
    void SetZoom(int32_t zoom)
    {
        doc.HorzZoom = doc.VertZoom = zoom;
        doc.HorzResolution = doc.VertResolution = 96 * zoom / 100;
    }
    // at() throws when the line index is out of range.
    TLine& MutableLine(int32_t i) { return *par->Lines.at(static_cast<size_t>(i)); }
    // The line's zoom widths, measuring it first.
    std::vector<int32_t> ZoomWidths(int32_t i)
    {
        TLine& line = MutableLine(i);
        line.Measure();
        // Copies the line's Count widths after measuring.
        return { line.ZoomWidths.get(), line.ZoomWidths.get() + line.Count };
    }
    // Layout units to device pixels at the zoom, rounded down as the zoom pass does.
    static int32_t AtZoom(int32_t units, int32_t zoom) { return units * zoom / 800; }
};

constexpr const char* Sample = "The quick brown fox, jumping over lazy dogs; illicit willow";

TEST_F(LineZoomTest, ZoomWidthsAreTheLayoutWidthsAtTheZoomWithinAPixel)
{
    Build().Text(Sample).End();
    Layout(12000);
    for (const int32_t zoom : { 100, 150, 200, 75 }) {
        SCOPED_TRACE(zoom);
        SetZoom(zoom);
        const std::vector<int32_t> widths = ZoomWidths(0);
        const TLine& line = Line(0);
        for (int32_t k = 0; k < line.Count; ++k) {
            // Every width is within one pixel of its exact rounded-down value.
            const int32_t exact = AtZoom(line.Boundary(k + 1) - line.Boundary(k), zoom);
            EXPECT_LE(std::abs(widths[static_cast<size_t>(k)] - exact), 1) << "position " << k;
        }
        // The extra pixels keep the line at its layout length.
        const int32_t length = AtZoom(line.LastBoundary() - line.Boundary(0), zoom);
        // The sum of the widths is within one pixel of the whole line's length at the zoom.
        EXPECT_LE(std::abs(std::accumulate(widths.begin(), widths.end(), 0) - length), 1);
        // Left stays in 100% pixels whatever the zoom: the first boundary divided by 8.
        EXPECT_EQ(line.Left, line.Boundary(0) / 8);
    }
}

TEST_F(LineZoomTest, DoubleZoomAboutDoublesEveryWidth)
{
    Build().Text(Sample).End();
    Layout(12000);
    SetZoom(100);
    const std::vector<int32_t> normal = ZoomWidths(0);
    SetZoom(200);
    const std::vector<int32_t> doubled = ZoomWidths(0);
    ASSERT_EQ(normal.size(), doubled.size());
    // Twice each 100% width within two pixels, since each side is within a pixel of its exact
    // value.
    for (size_t k = 0; k < normal.size(); ++k)
        EXPECT_LE(std::abs(doubled[k] - 2 * normal[k]), 2) << "position " << k;
}

TEST_F(LineZoomTest, TabReachesItsExactStop)
{
    Build().Text("illicit").Tab().Text("wide").Tab().Text("end").End();
    Layout(12000);
    for (const int32_t zoom : { 100, 133, 175 }) {
        SCOPED_TRACE(zoom);
        SetZoom(zoom);
        const std::vector<int32_t> widths = ZoomWidths(0);
        const TLine& line = Line(0);
        // The running sum starts at the line's left edge at the zoom; after each tab it must hit
        // the tab stop exactly, with no rounding slack.
        int32_t x = AtZoom(line.Boundary(0), zoom);
        for (int32_t k = 0; k < line.Count; ++k) {
            x += widths[static_cast<size_t>(k)];
            if (LineCode(line, k) == ccTab) {
                EXPECT_EQ(x, AtZoom(line.Boundary(k + 1), zoom)) << "tab at " << k;
            }
        }
    }
}

TEST_F(LineZoomTest, MeasureLeavesTheLayoutAsItWas)
{
    TCharFormat bold = DefaultCharFormat();
    bold[TCharAttr::Bold] = 1;
    Build().Text("plain ").Attr(TCharAttr::Bold, 1).Text("bold").Tab().Text("after").End();
    Layout(12000);
    const TLine& line = Line(0);
    // Snapshot of the layout taken before measuring at 200%, compared field by field afterwards.
    const std::vector<int32_t> boundaries(line.Boundaries.get(),
                                          line.Boundaries.get() + line.Count + 1);
    const int32_t count = line.Count;
    const int32_t length = line.StreamLength;
    const int32_t ascent = line.Ascent;
    const int32_t height = line.Height;
    SetZoom(200);
    MutableLine(0).Measure();
    EXPECT_EQ(line.Count, count);
    EXPECT_EQ(line.StreamLength, length);
    EXPECT_EQ(line.Ascent, ascent);
    EXPECT_EQ(line.Height, height);
    EXPECT_EQ(std::vector<int32_t>(line.Boundaries.get(), line.Boundaries.get() + line.Count + 1),
              boundaries);
    // Measuring clears the pass flags it set.
    EXPECT_FALSE(doc.Flag(dfMeasuringPass));
    EXPECT_FALSE(doc.Flag(dfMeasuringLine));
}

TEST_F(LineZoomTest, CurrentLayoutKeyMakesASecondMeasureANoOp)
{
    Build().Text(Sample).End();
    Layout(12000);
    SetZoom(150);
    TLine& line = MutableLine(0);
    line.Measure();
    // The key packs horizontal zoom times 65536 plus vertical zoom: 150 * 65536 + 150 = 9830550.
    EXPECT_EQ(line.LayoutKey, 150 * 65536 + 150);
    line.ZoomWidths[0] = 999; // a second pass would overwrite it
    line.Measure();
    EXPECT_EQ(line.ZoomWidths[0], 999);

    SetZoom(100);
    // A different zoom gives a different key, so the widths are computed again.
    line.Measure();
    EXPECT_NE(line.ZoomWidths[0], 999);
    EXPECT_EQ(line.LayoutKey, DocLayoutKey(doc));
}

TEST_F(LineZoomTest, RebuiltLinesAreStale)
{
    Build().Text(Sample).Text(" and then some more words on a second line").End();
    // The width just fits Sample, so the added words wrap onto a second line.
    Layout(TwipsFor(Measure(Sample)));
    ASSERT_GE(LineCount(), 2);
    SetZoom(200);
    for (TLine* line : par->Lines)
        line->Measure();
    LayoutParagraphFrom(*par, 1, Line(0).AvailableWidth);
    EXPECT_EQ(Line(0).LayoutKey, DocLayoutKey(doc));
    EXPECT_EQ(Line(1).LayoutKey, StaleLayoutKey);

    Layout(TwipsFor(Measure(Sample)));
    EXPECT_EQ(Line(0).LayoutKey, StaleLayoutKey);
}

TEST_F(LineZoomTest, CharXFollowsTheLayoutAtEveryZoom)
{
    Build().Text(Sample).End();
    Layout(12000);
    for (const int32_t zoom : { 100, 150, 200, 50 }) {
        SCOPED_TRACE(zoom);
        SetZoom(zoom);
        TLine& line = MutableLine(0);
        for (int32_t n = 0; n <= line.Count; ++n)
            EXPECT_LE(std::abs(LineCharX(line, n) - line.Boundary(n) / 8), 2) << "position " << n;
    }
}

TEST_F(LineZoomTest, PositionAtXTakesTheNearerBoundaryAndTheRightOneHalfway)
{
    Build().Text(Sample).End();
    Layout(12000);
    SetZoom(100);
    TLine& line = MutableLine(0);
    int32_t checked = 0;
    for (int32_t i = 0; i + 1 < line.Count; ++i) {
        const int32_t left = LineCharX(line, i);
        const int32_t right = LineCharX(line, i + 1);
        // Only spans that are even and at least two pixels wide have an exact middle: left 10 and
        // right 16 give 13, which goes to i + 1, while 12 goes to i.
        if ((right - left) % 2 != 0 || right - left < 2)
            continue;
        const int32_t middle = (left + right) / 2;
        EXPECT_EQ(LinePositionAtX(line, middle), i + 1) << "position " << i;
        EXPECT_EQ(LinePositionAtX(line, middle - 1), i) << "position " << i;
        ++checked;
    }
    EXPECT_GT(checked, 0);
    // A point left of the line clamps to position 0.
    EXPECT_EQ(LinePositionAtX(line, -50), 0);
}

TEST_F(LineZoomTest, PositionAtXStaysBeforeTheParagraphMark)
{
    Build().Text(Sample).Text(" and then some more words on a second line").End();
    Layout(TwipsFor(Measure(Sample)));
    ASSERT_GE(LineCount(), 2);
    const int32_t farRight = 100000;
    // Far right of a wrapped line gives Count, the end after its last position; on the last line
    // the answer stops at Count - 1, before the paragraph mark.
    EXPECT_EQ(LinePositionAtX(MutableLine(0), farRight), Line(0).Count);
    TLine& last = MutableLine(LineCount() - 1);
    EXPECT_EQ(LinePositionAtX(last, farRight), last.Count - 1);
}

TEST_F(LineZoomTest, BlockRangeHoldsThePositionsAtLeastHalfInside)
{
    Build().Text("abcdefgh").End();
    Layout(12000);
    SetZoom(200);
    TLine& line = MutableLine(0);
    // Edges in zoomed pixels, the scale LinePositionRangeForX takes.
    const auto edge = [&](int32_t k) { return doc.ZoomScale(LineCharX(line, k)); };
    const int32_t mark = line.Count - 1;
    struct Case
    {
        int32_t X1;
        int32_t X2;
        TLinePositionRange Expected;
    };
    // Cases: equal x gives an empty range; reversed ends give the same range; a pixel inside each
    // edge still takes whole positions; beyond the line gives 0 to the mark, excluded; a two-pixel
    // span across edge 3 gives an empty range there.
    const Case cases[] = {
        { edge(2), edge(2), { 0, 0 } },
        { edge(2), edge(5), { 2, 5 } },
        { edge(5), edge(2), { 2, 5 } },
        { edge(2) + 1, edge(5) - 1, { 2, 5 } },
        { edge(0) - 40, edge(line.Count) + 40, { 0, mark } },
        { edge(3) - 1, edge(3) + 1, { 3, 3 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinePositionRangeForX(line, c.X1, c.X2), c.Expected) << c.X1 << ".." << c.X2;
}

// Adds a page with one box so lines can be appended to it; the destructor clears the document's
// pages.
class LineHeightTest : public LineZoomTest
{
protected:
    LineHeightTest()
    {
        page = NewPage(&doc);
        doc.Pages.push_back(page);
        box = NewBox(page, bkBox);
        page->Children.push_back(box);
    }
    ~LineHeightTest() override { doc.ClearPages(); }

    TPage* page { nullptr };
    TBox* box { nullptr };
};

TEST_F(LineHeightTest, HeightAtTheZoomCoversTheGapToTheNextLine)
{
    Build().Text(Sample).Text(" and then some more words on a second line").End();
    Layout(TwipsFor(Measure(Sample)));
    ASSERT_GE(LineCount(), 2);
    AppendLineToBox(box, &MutableLine(0));
    AppendLineToBox(box, &MutableLine(1));
    // Lines come from the pool with the top of their last placement.
    MutableLine(0).Top = 0;
    const int32_t height = Line(0).Height;
    ASSERT_GT(height, 0);
    struct Case
    {
        int32_t Zoom;
        int32_t NextTop; // twips
        int32_t Expected;
    };
    // At 96 pixels per inch, 15 twips make one pixel, so a next top of height * 15 twips is a gap
    // of exactly the line's height.
    const Case cases[] = {
        { 100, 0, height },     // the next line overlaps: the line's own height
        { 200, 0, height * 2 }, // scaled by the zoom
        { 100, 1440, 96 },      // an inch below: the gap decides
        { 200, 1440, 192 },     // the gap at the zoom
        { 100, height * 15, height },
    };
    for (const Case& c : cases) {
        SetZoom(c.Zoom);
        MutableLine(1).Top = c.NextTop;
        EXPECT_EQ(LineHeightPixels(Line(0)), c.Expected) << c.Zoom << " " << c.NextTop;
    }
    // The last line of the box has nothing below it.
    SetZoom(100);
    EXPECT_EQ(LineHeightPixels(Line(1)), Line(1).Height);
}

TEST_F(LineZoomTest, HeightIsAtLeastOnePixel)
{
    Build().Text("a").End();
    Layout(12000);
    // A zero height still yields one pixel.
    MutableLine(0).Height = 0;
    EXPECT_EQ(LineHeightPixels(Line(0)), 1);
}

} // namespace
