/*
 * Paints a one-row table of two cells and checks the pixels: which border wins at the shared edge,
 * when gridlines show on edges without a border, and that shading lies under the borders on screen
 * and in printer output. The fixture builds the row once, and each test changes borders,
 * paginates, finds the one table part on the first page and paints it. It then counts coloured
 * pixels around the shared edge in view coordinates. A last test checks that CompareBorderEntries
 * orders segments consistently enough to sort.
 */
#include "layout/TableBorderPainter.h"

#include "BoxPaintFixture.h"
#include "layout/BoxPaintSupport.h"
#include "model/EngineUtils.h"
#include "model/TableRow.h"
#include "support/TableBuilder.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t Red = 0x0000FF; // 0x00BBGGRR
constexpr int32_t Blue = 0xFF0000;
constexpr int32_t Yellow = 0x00FFFF;

// Width defaults to 0 and colour to ColorAuto, so callers need give only the style.
TBorder MakeBorder(int32_t style, int32_t width = 0, int32_t color = ColorAuto)
{
    TBorder border;
    border.Style = style;
    border.Width = width;
    border.Color = color;
    return border;
}

// One row of two empty cells, an inch wide and an inch high each, every border "none"
// until a test sets it.
class TableBorderPainterTest : public BoxPaintTest
{
protected:
    TableBorderPainterTest()
    {
        AddText("");
        TTableBuilder builder(doc);
        TTableRow& row = builder.Row({ { "" }, { "" } });
        doc.SetFlag(dfSectionBoundsDirty, true);
        // 1440 twips make the inch of height in the class comment.
        row.Height = -1440;
        for (TTableCell& cell : row.Cells) {
            cell.Borders = { MakeBorder(BorderStyleAbsent), MakeBorder(BorderStyleAbsent),
                             MakeBorder(BorderStyleAbsent), MakeBorder(BorderStyleAbsent) };
        }
        Row = &row;
    }

    TCellBorders& BordersOf(int32_t cell) { return Row->Cells[static_cast<size_t>(cell)].Borders; }

    // Paginates and paints the first page; returns the table's two cell boxes.
    std::vector<TCellBox*> PaintTable()
    {
        PaginateAll();
        TPage* page = doc.Pages.front();
        std::vector<TTableBox*> parts;
        FindTableParts(page, 1, parts);
        EXPECT_EQ(parts.size(), 1u);
        std::vector<TCellBox*> cells;
        // Row-end boxes are skipped, so only the two cell boxes remain, in order.
        for (TBox* child : parts.front()->Children) {
            if (!child->Has(bfRowEnd))
                cells.push_back(static_cast<TCellBox*>(child));
        }
        // Shading is cleared, so only the borders colour the pixels.
        for (TCellBox* cell : cells)
            cell->Shading = ColorAuto;
        Paint(page);
        return cells;
    }

    // The shared edge's x in the view and the middle row of the cells.
    static int32_t SharedEdge(const std::vector<TCellBox*>& cells)
    {
        // The right cell's left edge, in view pixels, stands for the shared edge.
        return ViewRect(cells[1]).Left;
    }
    static int32_t MiddleRow(const std::vector<TCellBox*>& cells)
    {
        const TPixelRect rect = ViewRect(cells[0]);
        return (rect.Top + rect.Bottom) / 2;
    }

    TTableRow* Row { nullptr };
};

TEST_F(TableBorderPainterTest, SharedEdgeShowsTheBorderThatTakesPrecedence)
{
    // 20 twips are one pixel, 60 twips four.
    const struct
    {
        const char* Case;
        TBorder LeftCellRight;
        TBorder RightCellLeft;
        std::vector<int32_t> BlueColumns; // relative to the shared edge
    } cases[] = {
        { "1 pt against 3 pt", MakeBorder(1, 20, Red), MakeBorder(1, 60, Blue), { -2, -1, 0, 1 } },
        { "3 pt against 1 pt", MakeBorder(1, 60, Blue), MakeBorder(1, 20, Red), { -2, -1, 0, 1 } },
        { "single wins though thinner", MakeBorder(3, 60, Red), MakeBorder(1, 20, Blue), { 0 } },
        { "single wins from the left", MakeBorder(1, 20, Blue), MakeBorder(3, 60, Red), { 0 } },
        // Neither is single: the later cell's border was added first and stays.
        { "two other styles", MakeBorder(3, 60, Red), MakeBorder(5, 20, Blue), { 0 } },
    };
    for (const auto& c : cases) {
        BordersOf(0).Right = c.LeftCellRight;
        BordersOf(1).Left = c.RightCellLeft;
        // Setting Changed makes the row resolve its borders again; without it the row keeps the
        // previous case's resolution, as TableBordersTest shows.
        Row->Changed = 1;
        const std::vector<TCellBox*> cells = PaintTable();
        const int32_t edge = SharedEdge(cells);
        const int32_t row = MiddleRow(cells);
        std::vector<int32_t> blue;
        // Scans a strip one row high and 16 pixels wide across the edge for blue, recording each
        // column relative to the edge.
        for (const int32_t x : Columns({ edge - 8, row, edge + 8, row + 1 }, Blue))
            blue.push_back(x - edge);
        EXPECT_EQ(blue, c.BlueColumns) << c.Case;
        // The losing red border must not show anywhere within 20 rows above or below the middle.
        EXPECT_EQ(Count({ edge - 8, row - 20, edge + 8, row + 20 }, Red), 0) << c.Case;
    }
}

TEST_F(TableBorderPainterTest, EdgesWithoutABorderShowGridlinesOnlyWhenAsked)
{
    // The expected gridline colour is taken from AdaptColorToBackground for an auto background.
    const int32_t grid = AdaptColorToBackground(0x808080, ColorAuto);
    const struct
    {
        bool Option;
        bool Flag;
        bool Shown;
    } cases[] = {
        { false, false, false },
        { true, false, true },
        { false, true, true }, // painting that always wants them (dfShowTableGridLines)
    };
    for (const auto& c : cases) {
        // Either the view option or the document flag is enough to show the gridlines.
        GetOptions().View.Flags = c.Option ? TViewOptions::vfTableGridLines : 0;
        doc.SetFlag(dfShowTableGridLines, c.Flag);
        const std::vector<TCellBox*> cells = PaintTable();
        const int32_t edge = SharedEdge(cells);
        const TPixelRect cell = ViewRect(cells[0]);
        // Dotted: every fifth pixel down the shared edge.
        const std::vector<int32_t> dots =
            Rows({ edge, cell.Top + 4, edge + 1, cell.Bottom - 4 }, grid);
        if (!c.Shown) {
            EXPECT_TRUE(dots.empty());
            EXPECT_EQ(Count(ViewRect(cells[0]), grid), 0);
            continue;
        }
        // More than ten dots down the inch-high edge, each five rows below the one before.
        ASSERT_GT(dots.size(), 10u);
        for (size_t i = 1; i < dots.size(); ++i)
            EXPECT_EQ(dots[i] - dots[i - 1], 5);
        // The outer edges and the rows' top and bottom have theirs too.
        EXPECT_FALSE(Columns({ cell.Left, cell.Top - 1, cell.Right, cell.Top + 1 }, grid).empty());
        EXPECT_FALSE(Rows({ cell.Left - 1, cell.Top, cell.Left + 1, cell.Bottom }, grid).empty());
    }
}

TEST_F(TableBorderPainterTest, ShadingFillsTheCellUnderItsBordersOnScreenAndOnPrinters)
{
    BordersOf(0).Right = MakeBorder(1, 60, Blue);
    for (const bool printer : { false, true }) {
        PaginateAll();
        TPage* page = doc.Pages.front();
        std::vector<TTableBox*> parts;
        FindTableParts(page, 1, parts);
        ASSERT_EQ(parts.size(), 1u);
        auto* shaded = static_cast<TCellBox*>(parts.front()->Children[0]);
        auto* plain = static_cast<TCellBox*>(parts.front()->Children[1]);
        shaded->Shading = Yellow;
        plain->Shading = ColorAuto;
        doc.SetFlag(dfDirectOutput, printer);
        Paint(page);
        // dfDirectOutput is cleared straight after painting, so the document is left as it was
        // before the printer pass.
        doc.SetFlag(dfDirectOutput, false);

        const TPixelRect cell = ViewRect(shaded);
        const int32_t middle = (cell.Top + cell.Bottom) / 2;
        // Points 3 pixels in from the left and 4 in from the right near the top show the fill
        // reaching across the whole cell.
        EXPECT_TRUE(Is(cell.Left + 3, middle, Yellow)) << printer;
        EXPECT_TRUE(Is(cell.Right - 4, cell.Top + 2, Yellow)) << printer;
        // The border is drawn over the shading, the next cell stays white.
        EXPECT_TRUE(Is(cell.Right - 1, middle, Blue)) << printer;
        const TPixelRect next = ViewRect(plain);
        EXPECT_EQ(Count({ next.Left + 3, next.Top + 3, next.Right - 3, next.Bottom - 3 }, Yellow),
                  0);
    }
}

TEST(CompareBorderEntries, OrdersEveryPairOneWay)
{
    // Sorting needs a total order, also where two edges' precedence would not give one.
    std::vector<TBorderSegment> segments;
    // Five styles, NotSet and 255 among them, two widths and two orientations give 20 segments,
    // and every pair and triple of them is checked.
    for (const int32_t style : { NotSet, 1, 3, 5, 255 }) {
        for (const int32_t width : { 20, 60 }) {
            for (const uint8_t orientation :
                 { TBorderSegment::Horizontal, TBorderSegment::Vertical }) {
                TBorderSegment segment;
                segment.Border = MakeBorder(style, width);
                segment.Orientation = orientation;
                segments.push_back(segment);
            }
        }
    }
    for (const TBorderSegment& a : segments) {
        // Each segment compares equal to itself, every pair compares in opposite directions, and a
        // < b with b < c must give a < c.
        EXPECT_EQ(CompareBorderEntries(a, a), 0);
        for (const TBorderSegment& b : segments) {
            EXPECT_EQ(CompareBorderEntries(a, b), -CompareBorderEntries(b, a));
            for (const TBorderSegment& c : segments) {
                if (CompareBorderEntries(a, b) < 0 && CompareBorderEntries(b, c) < 0) {
                    EXPECT_LT(CompareBorderEntries(a, c), 0);
                }
            }
        }
    }
    // At equal style and width the horizontal segment is drawn last.
    TBorderSegment horizontal;
    horizontal.Border = MakeBorder(1, 20);
    TBorderSegment vertical = horizontal;
    vertical.Orientation = TBorderSegment::Vertical;
    EXPECT_GT(CompareBorderEntries(horizontal, vertical), 0);
}

} // namespace
