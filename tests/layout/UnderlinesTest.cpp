/*
 * Paints one line of formatted text into a bitmap and checks which pixel rows and columns carry a
 * given colour against positions worked out from the painted font's ascent. Each test builds a
 * paragraph with Build(), lays it out at 8640, paints, and compares ColourRows or ColourColumns
 * with Range spans made from Baseline(), X() and percentages of the ascent. Underline, strike and
 * dotted positions all scale with that ascent, with one-pixel or two-pixel floors. The last test
 * calls UnderlinePattern directly and checks the period and pieces of each dash kind.
 */
#include "layout/Underlines.h"

#include "LinePaintFixture.h"

namespace {

constexpr int32_t Red = 0x0000FF;
constexpr int32_t Blue = 0xFF0000;
constexpr int32_t Size = 48; // half points: large enough for the percentages to show

class UnderlinesTest : public LinePaintTest
{
protected:
    // The ascent of the font the painter would use for this format and size; every expected row
    // below is a percentage of it.
    int32_t AscentOf(TCharFormat format, int32_t halfPoints = Size)
    {
        return PaintFont(format, halfPoints).Ascent;
    }
    static TCharFormat Bold(int32_t on)
    {
        TCharFormat format = DefaultCharFormat();
        format[TCharAttr::Bold] = on;
        return format;
    }
    // MulDiv scales value by percent over 100, so Pct(100, 7) is 7 and Pct(40, 70) is 28.
    static int32_t Pct(int32_t value, int32_t percent) { return MulDiv(value, percent, 100); }
};

TEST_F(UnderlinesTest, SingleUnderlineIsSevenOrElevenPercentOfTheAscentBelowTheBaseline)
{
    for (const int32_t bold : { 0, 1 }) {
        SCOPED_TRACE(bold);
        Build()
            .Attr(TCharAttr::Size, Size)
            .Attr(TCharAttr::Bold, bold)
            .Attr(TCharAttr::Underline, ukSingle)
            .Attr(TCharAttr::UnderlineColor, Red)
            .Text("HH")
            .End();
        Layout(8640);
        Paint();
        const int32_t a = AscentOf(Bold(bold));
        // The stroke starts 12 % of the ascent below the baseline and is 7 % thick, or 11 % when
        // bold, each at least one pixel: an ascent of 100 puts it at baseline + 12, 7 or 11 rows
        // thick.
        const int32_t top = Baseline() + std::max(1, Pct(a, 12));
        const int32_t thickness = std::max(1, Pct(a, bold ? 11 : 7));
        const TPixelRect area { 0, 0, Bitmap.Width(), Bitmap.Height() };
        EXPECT_EQ(ColourRows(area, Red), Range(top, top + thickness));
        // The stroke covers exactly the two characters, from the left edge of cell 0 to that of
        // cell 2.
        EXPECT_EQ(ColourColumns(area, Red), Range(X(0), X(2)));
    }
}

TEST_F(UnderlinesTest, StrikeThroughBarsFollowTheAscent)
{
    for (const bool doubled : { false, true }) {
        SCOPED_TRACE(doubled);
        // Blanks only, so that every red pixel is a bar.
        Build()
            .Attr(TCharAttr::Size, Size)
            .Attr(TCharAttr::Color, Red)
            .Attr(doubled ? TCharAttr::DoubleStrike : TCharAttr::Strike, 1)
            .Text("    ")
            .End();
        Layout(8640);
        Paint();
        const int32_t a = AscentOf(DefaultCharFormat());
        // Bars are measured down from the top of the character cell, which sits one ascent above
        // the baseline.
        const int32_t cellTop = Baseline() - a;
        const int32_t thickness = std::max(1, Pct(a, 7));
        std::vector<int32_t> rows;
        if (!doubled) {
            // A single bar starts 70 % of the ascent below the cell top.
            rows = Range(cellTop + Pct(a, 70), cellTop + Pct(a, 70) + thickness);
        } else {
            // A double strike puts its first bar at 60 % and the second one thickness plus a 7 %
            // gap lower: with an ascent of 100 the bars start 60 and 74 rows below the cell top, 7
            // rows each.
            const int32_t first = cellTop + Pct(a, 60);
            const int32_t second = first + thickness + std::max(1, Pct(a, 7));
            rows = Range(first, first + thickness);
            for (const int32_t row : Range(second, second + thickness))
                rows.push_back(row);
        }
        const TPixelRect area { 0, 0, Bitmap.Width(), Bitmap.Height() };
        EXPECT_EQ(ColourRows(area, Red), rows);
        EXPECT_EQ(ColourColumns(area, Red), Range(X(0), X(4)));
    }
}

TEST_F(UnderlinesTest, NeighbouringRunsJoinOnlyWhenTheirUnderlinesSitAlike)
{
    struct TCase
    {
        const char* Name;
        TCharAttr Attr;
        int32_t First, Second;
        bool Joined;
    };
    const TCase cases[] = {
        { "bold, then not", TCharAttr::Bold, 1, 0, true },
        { "superscript, then subscript", TCharAttr::VertPosition, 1, 2, false },
        { "superscript, then normal", TCharAttr::VertPosition, 1, 0, true },
        { "level, then raised 3 pt", TCharAttr::VertOffset, 0, 3, true },
        { "lowered 2 pt, then 4 pt", TCharAttr::VertOffset, -2, -4, true },
        { "raised 2 pt, then 4 pt", TCharAttr::VertOffset, 2, 4, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        constexpr int32_t Green = 0x00C000;
        Build()
            .Attr(TCharAttr::Size, Size)
            .Attr(TCharAttr::Underline, ukSingle)
            .Attr(TCharAttr::UnderlineColor, Green)
            .Attr(c.Attr, c.First)
            .Text("HH")
            .Attr(c.Attr, c.Second)
            .Text("HH")
            .End();
        Layout(8640);
        Paint();
        // The two runs are measured apart, over the cells of the first and of the second pair of
        // characters.
        const std::vector<int32_t> first = ColourRows(Cells(0, 2), Green);
        const std::vector<int32_t> second = ColourRows(Cells(2, 4), Green);
        ASSERT_FALSE(first.empty());
        ASSERT_FALSE(second.empty());
        // Joined strokes share exactly the same rows; any change of position or thickness shows up
        // as a difference.
        EXPECT_EQ(first == second, c.Joined);
        if (c.Attr == TCharAttr::Bold) {
            // A joined stroke is bold only when all of it is.
            const int32_t a = std::max(AscentOf(Bold(0)), AscentOf(Bold(1)));
            EXPECT_EQ(first.size(), static_cast<size_t>(std::max(1, Pct(a, 7))));
        }
    }
}

TEST_F(UnderlinesTest, WordUnderlineLeavesOutBlanksAndTabs)
{
    Build()
        .Attr(TCharAttr::Underline, ukWords)
        .Attr(TCharAttr::UnderlineColor, Red)
        .Text("a b")
        .Tab()
        .Text("c")
        .End();
    Layout(8640);
    Paint();
    std::vector<int32_t> expected = Range(X(0), X(1));
    for (const int32_t x : Range(X(2), X(3)))
        expected.push_back(x);
    for (const int32_t x : Range(X(4), X(5)))
        expected.push_back(x);
    EXPECT_EQ(ColourColumns({ 0, 0, Bitmap.Width(), Bitmap.Height() }, Red), expected);
}

TEST_F(UnderlinesTest, ParagraphMarkIsNeitherUnderlinedNorStruck)
{
    ShowMarks(TViewOptions::stParagraphEnds); // the pilcrow joins the text's run
    Build()
        .Attr(TCharAttr::Size, Size)
        .Attr(TCharAttr::Color, Blue)
        .Attr(TCharAttr::Strike, 1)
        .Attr(TCharAttr::Underline, ukSingle)
        .Attr(TCharAttr::UnderlineColor, Red)
        .Text("ab")
        .End();
    Layout(8640);
    Paint();
    // Cell 2 is the pilcrow drawn after "ab".
    const TPixelRect mark = Cells(2, 3);
    ASSERT_GT(ColourCount(mark, Blue), 0); // the pilcrow itself
    EXPECT_EQ(ColourCount(mark, Red), 0);
    const int32_t a = AscentOf(DefaultCharFormat());
    const int32_t strikeRow = Baseline() - a + Pct(a, 70);
    EXPECT_EQ(ColourCount(Cells(0, 2), Red) > 0, true);
    // On the strike row the mark has fewer blue pixels than its width, so no strike bar crosses
    // it, while the text's row is blue from X(0) to X(2).
    EXPECT_LT(ColourCount({ mark.Left, strikeRow, mark.Right, strikeRow + 1 }, Blue), mark.Width());
    EXPECT_EQ(ColourCount({ X(0), strikeRow, X(2), strikeRow + 1 }, Blue), X(2) - X(0));
}

TEST_F(UnderlinesTest, DottedUnderlineKeepsItsSpacingAcrossTwoRuns)
{
    // Two runs of different text colour are two strokes of one dotted pattern.
    Build()
        .Attr(TCharAttr::Size, Size)
        .Attr(TCharAttr::Underline, ukDotted)
        .Attr(TCharAttr::UnderlineColor, Red)
        .Text("Hij")
        .Attr(TCharAttr::Color, Blue)
        .Text("iH")
        .End();
    Layout(8640);
    Paint();
    // Dots are 4 % of the ascent long, never less than two pixels, with gaps of the same length.
    const int32_t dot = std::max(2, Pct(AscentOf(DefaultCharFormat()), 4));
    const std::vector<int32_t> columns =
        ColourColumns({ 0, 0, Bitmap.Width(), Bitmap.Height() }, Red);
    ASSERT_FALSE(columns.empty());
    // The red columns start before the run boundary at X(3) and reach past it, so the pattern
    // spans both runs.
    EXPECT_LT(columns.front(), X(3));
    EXPECT_GE(columns.back(), X(3));
    for (int32_t x = X(0); x < X(5); ++x) {
        const bool dotted = std::count(columns.begin(), columns.end(), x) == 1;
        // Dotted columns follow one phase counted from x = 0, not restarted at the second run:
        // with a dot of 2, columns 0 and 1 are red, 2 and 3 are not.
        EXPECT_EQ(dotted, x % (2 * dot) < dot) << x;
    }
}

TEST(UnderlinePattern, PiecesScaleWithTheAscentAboveTheirMinimums)
{
    struct TCase
    {
        int32_t Kind, Ascent;
        TUnderlinePattern Expected;
    };
    const TCase cases[] = {
        { ukLongDash, 10, { 23, { 0, 18 }, 1 } }, // the minimums: 18 long, 5 apart
        { ukLongDash, 40, { 66, { 0, 52 }, 1 } },
        { ukDotted, 10, { 4, { 0, 2 }, 1 } },
        { ukDash, 20, { 15, { 0, 12 }, 1 } },
        { ukDashDot, 50, { 48, { 0, 30, 36, 6 }, 2 } },
        { ukDashDotDot, 50, { 60, { 0, 30, 36, 6, 48, 6 }, 3 } },
        { ukSingle, 50, {} },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kind);
        const TUnderlinePattern pattern = UnderlinePattern(c.Kind, c.Ascent);
        EXPECT_EQ(pattern.Period, c.Expected.Period);
        EXPECT_EQ(pattern.PieceCount, c.Expected.PieceCount);
        // PieceCount pieces fill 2 * PieceCount entries; the plain single kind is expected to have
        // no period and no pieces.
        for (int32_t i = 0; i < 2 * c.Expected.PieceCount; ++i)
            EXPECT_EQ(pattern.Pieces[i], c.Expected.Pieces[i]) << i;
    }
}

} // namespace
