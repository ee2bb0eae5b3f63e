/*
 * Tests how tab leaders and formatting marks are painted. A paragraph is built, laid out and
 * painted, and the test then looks for dark or auto-text pixels in the cells between character
 * positions X(i). The fixture adds a one-stop tab table setter, pixel sets read from the canvas or
 * built from rectangles, and the ascent of the default font. Tab leaders, the tab arrow and
 * line-break shapes, page and column break labels, blank dots and optional hyphens each get their
 * own test.
 */
#include "layout/FormattingMarks.h"

#include "LinePaintFixture.h"
#include "model/SharedFont.h"
#include "model/TabManager.h"

#include <set>
#include <utility>

namespace {

using TPixelSet = std::set<std::pair<int32_t, int32_t>>;

class FormattingMarksTest : public LinePaintTest
{
protected:
    // Marks are checked against the palette's automatic text colour, not just any dark pixel.
    int32_t AutoText() const { return GetColorManager().ActivePalette().Color(psAutoText); }

    // The position is in twips. The one-stop table goes through FindOrAddTable, and only the
    // returned table reference is stored on the paragraph.
    void UseTabStop(int32_t position, int32_t alignment, int32_t leader)
    {
        TTabTable table;
        table.Add(PackTabStop(position, alignment, leader));
        par->Format[TParAttr::TabTable] = GetTabManager().FindOrAddTable(table);
    }

    // The pixels of the colour in an area.
    TPixelSet PixelsOf(const TPixelRect& area, int32_t color) const
    {
        // Scans the half-open area, so its Right column and Bottom row are not read.
        TPixelSet pixels;
        for (int32_t y = area.Top; y < area.Bottom; ++y) {
            for (int32_t x = area.Left; x < area.Right; ++x) {
                if (Is(x, y, color))
                    pixels.insert({ x, y });
            }
        }
        return pixels;
    }
    struct TPiece
    {
        int32_t X, Y, Width, Height;
    };
    // Rectangles from a corner, as pixels.
    static TPixelSet Shape(int32_t x, int32_t y, std::initializer_list<TPiece> pieces)
    {
        TPixelSet pixels;
        for (const TPiece& piece : pieces) {
            for (int32_t dy = 0; dy < piece.Height; ++dy) {
                for (int32_t dx = 0; dx < piece.Width; ++dx)
                    pixels.insert({ x + piece.X + dx, y + piece.Y + dy });
            }
        }
        return pixels;
    }
    // Uses the same format and the same 24 that the leader test measures its steps with.
    int32_t DefaultAscent() { return PaintFont(DefaultCharFormat(), 24).Ascent; }
};

TEST_F(FormattingMarksTest, TabLeadersEndFlushOrCentreOrRunIntoTheTabEnd)
{
    struct TCase
    {
        int32_t Alignment;
        int32_t Leader;
        char Fill;
    };
    const TCase cases[] = {
        { taLeft, tlDots, '.' },    { taRight, tlDots, '.' },     { taCenter, tlDots, '.' },
        { taLeft, tlHyphens, '-' }, { taLeft, tlUnderline, '_' },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Alignment << " " << c.Fill);
        // The step is the painted width of one leader character, so the tab's width can be set in
        // whole and half steps.
        const int32_t step =
            PaintFont(DefaultCharFormat(), 24).Widths[static_cast<uint8_t>(c.Fill)];
        ASSERT_GT(step, 0);
        // A left tab from the blank's end that is three and a half leader characters
        // wide; the others leave room for the text they align.
        Build().Text(" ").Tab().Text(" yy").End();
        Layout(8640);
        const int32_t start = LineCharX(LineAt(0), 1);
        // A left tab gets exactly 3.5 steps. Right and centred tabs end 80 pixels on, leaving room
        // for " yy".
        const int32_t stop = start + (c.Alignment == taLeft ? 3 * step + step / 2 : 80);
        // Pixels become twips at 15 each.
        UseTabStop(stop * 15, c.Alignment, c.Leader);
        Layout(8640);
        Paint();

        const int32_t left = X(1);
        const int32_t width = X(2) - X(1);
        if (c.Alignment == taLeft) {
            ASSERT_EQ(width, 3 * step + step / 2);
        }
        // With step 4 and a width of 14, three leader characters fit. They are flush with the
        // tab's end, so the first starts at left + 2. Centred leaders split the spare 2 pixels and
        // start at left + 1. Underlines start at the tab's left edge.
        int32_t count = width / step;
        int32_t first = left + width % step;
        if (c.Leader == tlUnderline) {
            count += std::max(1, count / 5);
            first = left;
        } else if (c.Alignment == taCenter) {
            first = left + width % step / 2;
        }
        const TPixelRect line = Cells(0, 1);
        // The ink is looked for only inside the tab's own cell, from X(1) to X(2).
        const std::vector<int32_t> ink = DarkColumns({ left, line.Top, X(2), line.Bottom });
        ASSERT_FALSE(ink.empty());
        EXPECT_GE(ink.front(), first);
        EXPECT_LT(ink.back(), left + width); // never past the tab's end
        if (c.Leader == tlUnderline) {
            EXPECT_GE(ink.back(), left + width - 2); // cut off there, not short of it
            continue;
        }
        // One character in each step from the first.
        for (int32_t k = 0; k < count; ++k)
            EXPECT_GT(
                DarkCount({ first + k * step, line.Top, first + (k + 1) * step, line.Bottom }), 0)
                << k;
        EXPECT_LT(ink.back(), first + count * step);
    }
}

TEST_F(FormattingMarksTest, TabAndLineBreakMarksHaveTheirShapes)
{
    // Only the tab type of marks is turned on; the line-break mark is expected to show as well.
    ShowMarks(TViewOptions::stTabs);
    UseTabStop(1440, taLeft, tlNone);
    Build().Text(" ").Tab().Text(" ").Special(ccLineBreak).Text("b").End();
    Layout(8640);
    Paint();
    const int32_t a = DefaultAscent();
    const int32_t cellTop = Baseline() - a;
    const TPixelRect line = Cells(0, LineAt(0).Count);

    const int32_t tabWidth = X(2) - X(1);
    // The arrow is centred in the tab cell by a 10-pixel width and in the ascent by a 5-pixel
    // height. The comparison is exact, so any extra auto-text pixel in the cell fails.
    const TPixelSet arrow =
        Shape(X(1) + (tabWidth - 10) / 2, cellTop + (a - 5) / 2,
              { { 0, 2, 6, 1 }, { 6, 0, 2, 5 }, { 8, 1, 2, 3 }, { 9, 2, 3, 1 } });
    EXPECT_EQ(PixelsOf({ X(1), line.Top, X(2), line.Bottom }, AutoText()), arrow);

    // The line-break mark starts at the break's own cell, X(3), and is centred in the ascent by a
    // 7-pixel height.
    const TPixelSet lineBreak =
        Shape(X(3), cellTop + (a - 7) / 2,
              { { 0, 4, 9, 1 }, { 1, 3, 2, 3 }, { 2, 2, 2, 5 }, { 9, 0, 1, 4 } });
    EXPECT_EQ(PixelsOf({ X(3), line.Top, X(3) + 11, line.Bottom }, AutoText()), lineBreak);
}

TEST_F(FormattingMarksTest, BreakLabelsStandBetweenDottedLinesAndWidenNarrowBreaks)
{
    struct TCase
    {
        uint8_t Code;
        int32_t LayoutWidth; // twips
        int32_t Period;      // of the dots
    };
    const TCase cases[] = {
        { ccPageBreak, 8640, 2 },
        { ccColumnBreak, 8640, 3 },
        { ccPageBreak, 600, 2 }, // 40 pixels: narrower than the label
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Code) << " " << c.LayoutWidth);
        ShowMarks();
        Build().Text("a").Special(c.Code).End();
        Layout(c.LayoutWidth);
        Paint();

        // The label is measured with the label format at the zoomed 16 height, the same way its
        // width decides the drawing.
        TDeviceContext measuring;
        const TSharedFont& font =
            GetFontManager().SelectFont(LabelCharFormat(), doc.FontHeightZoomedPixels(16),
                                        measuring, SelectIntoContext::Yes, RetryMode::No);
        const int32_t w =
            measuring.GetTextExtent(BreakLabelText(c.Code == ccPageBreak ? 0 : 1)).Width;
        const int32_t h = font.Metrics.Height;
        const int32_t left = X(1);
        // The drawing spans the break's cell, widened to the label width plus 30 when the cell is
        // narrower. The 600-twip layout gives a 40-pixel cell, which is narrower than that.
        const int32_t d = std::max(X(2) - X(1), w + 30);
        // The gap leaves one pixel clear on each side of the label.
        const int32_t gapLeft = left + (d - w) / 2 - 1;
        const int32_t gapRight = gapLeft + w + 2;
        // The dotted lines run at the label's vertical middle, measured from the baseline.
        const int32_t row = Baseline() + h / 2 - font.Ascent;

        const std::vector<int32_t> leftDots = DarkColumns({ left, row, gapLeft + 1, row + 1 });
        const std::vector<int32_t> rightDots =
            DarkColumns({ gapRight, row, left + d + 1, row + 1 });
        ASSERT_GE(leftDots.size(), 3u);
        ASSERT_GE(rightDots.size(), 3u);
        // Neighbouring dots must be exactly one period apart: 2 pixels for a page break, 3 for a
        // column break.
        for (const auto& dots : { leftDots, rightDots }) {
            for (size_t i = 1; i < dots.size(); ++i)
                EXPECT_EQ(dots[i] - dots[i - 1], c.Period);
        }
        EXPECT_GE(leftDots.front(), left);
        EXPECT_LE(leftDots.front(), left + c.Period);
        EXPECT_GE(rightDots.back(), left + d - c.Period);
        // The label between them, on the line's baseline.
        const std::vector<int32_t> label = DarkColumns({ gapLeft + 1, row - h, gapRight, row });
        ASSERT_FALSE(label.empty());
        // The label must nearly fill its gap, within a few pixels of each edge.
        EXPECT_LE(label.front(), gapLeft + 3);
        EXPECT_GE(label.back(), gapRight - 4);
    }
}

TEST_F(FormattingMarksTest, BlanksShowAsDotsOnlyWithTheSpacesType)
{
    struct TCase
    {
        bool Marks;
        uint8_t Types;
        bool Dots;
    };
    const TCase cases[] = {
        { false, 0xFF, false },
        { true, TViewOptions::stParagraphEnds, false },
        { true, TViewOptions::stSpaces, true },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Marks << " " << int(c.Types));
        // Flags are cleared for each case, so a case without marks starts with none.
        GetOptions().View.Flags = 0;
        if (c.Marks)
            ShowMarks(c.Types);
        Build().Text("a").Special(ccEmSpace).Text("b c").End();
        Layout(8640);
        Paint();
        const TPixelRect line = Cells(0, 1);
        // Keeping one pixel in from each cell edge leaves out ink from the neighbouring letters.
        EXPECT_EQ(DarkCount({ X(1) + 1, line.Top, X(2) - 1, line.Bottom }) > 0, c.Dots); // em space
        EXPECT_EQ(DarkCount({ X(3) + 1, line.Top, X(4) - 1, line.Bottom }) > 0, c.Dots); // blank
    }
}

TEST_F(FormattingMarksTest, OptionalHyphenShowsAsAMarkInsideTheLineAndAsAHyphenAtItsEnd)
{
    for (const bool marks : { false, true }) {
        SCOPED_TRACE(marks);
        GetOptions().View.Flags = 0;
        if (marks)
            ShowMarks(TViewOptions::stOptionalHyphens);
        // Inside the line the hyphen has no width: only its mark shows there.
        Build().Text("a ").Special(ccOptionalHyphen).Text(" b").End();
        Layout(8640);
        Paint();
        const TPixelRect line = Cells(0, 1);
        // The cells from X(1) to X(3) hold a blank and the zero-width hyphen. Ink appears there
        // only when the optional hyphens mark is on.
        EXPECT_EQ(DarkCount({ X(1) + 1, line.Top, X(3) - 1, line.Bottom }) > 0, marks);

        // Where the line breaks on it, the hyphen is text.
        Build().Text("aaaa").Special(ccOptionalHyphen).Text("bbbbbbbbbbbbbbbbbbbbbbbb").End();
        // 1200 twips is too narrow for the whole word, so the line breaks at the optional hyphen.
        // The first line is then "aaaa" plus the hyphen, five characters.
        Layout(1200);
        ASSERT_GE(LineCount(), 2);
        ASSERT_EQ(LineAt(0).Count, 5);
        Paint();
        // The hyphen ending the line is painted whether marks are on or not.
        EXPECT_GT(DarkCount(Cells(4, 5)), 0);
    }
}

} // namespace
