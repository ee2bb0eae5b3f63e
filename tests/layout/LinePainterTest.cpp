/*
 * Paints laid-out paragraph lines into a bitmap through the LinePaintTest fixture and checks the
 * result pixel by pixel: where glyphs land at several zooms, selection and highlight rectangles,
 * what printing leaves out, small capitals, fallback faces for characters the font lacks,
 * spotlight dimming, field shading, list labels and spelling zigzags. Each test builds a paragraph
 * with Build(), lays it out at a width, sets zoom or document state, calls Paint(), and then reads
 * ink through fixture helpers such as Cells, X, DarkCount and ColourCount. Several tests put
 * shared document state such as spotlight, scroll origin, zoom or the field table back before they
 * finish.
 */
#include "LinePaintFixture.h"
#include "language/ParagraphSpelling.h"
#include "model/Field.h"
#include "support/FallbackFonts.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

// Adds two pixel readers to the painting fixture: the darkest colour in an area, and the
// horizontal centre of its ink.
class LinePainterTest : public LinePaintTest
{
protected:
    // The darkest pixel of an area, as 0x00RRGGBB.
    uint32_t Darkest(const TPixelRect& area) const
    {
        // The lowest sum starts one above the largest possible sum of 3 * 255 = 765, so the first
        // pixel always replaces it; an empty area returns white.
        uint32_t darkest = 0xFFFFFF;
        int32_t lowest = 3 * 255 + 1;
        for (int32_t y = area.Top; y < area.Bottom; ++y) {
            for (int32_t x = area.Left; x < area.Right; ++x) {
                const uint32_t p = Bitmap.Pixel(x, y) & 0xFFFFFF;
                // The sum of the three channels stands for brightness, and a tie keeps the first
                // pixel met in row order.
                const int32_t sum = static_cast<int32_t>((p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16));
                if (sum < lowest) {
                    lowest = sum;
                    darkest = p;
                }
            }
        }
        return darkest;
    }
    // The middle of the dark columns of an area.
    double InkCentre(const TPixelRect& area) const
    {
        const std::vector<int32_t> columns = DarkColumns(area);
        // Returns -1 when the area has no ink; otherwise the midpoint of the outermost dark
        // columns, so columns 10 to 15 give 12.5.
        return columns.empty() ? -1 : (columns.front() + columns.back()) / 2.0;
    }
};

TEST_F(LinePainterTest, TextStaysInTheCellsItsLineGivesItAtEveryZoom)
{
    // Indented, and in runs of their own, so that every run starts at its own x.
    par->Format[TParAttr::LeftIndent] = 720;
    // Positions 0, 2, 4 and 6 are the letters and the odd positions are spaces, which the loop
    // below expects to stay blank.
    Build()
        .Text("H ")
        .Attr(TCharAttr::Bold, 1)
        .Text("H ")
        .Attr(TCharAttr::Bold, 0)
        .Text("H H")
        .End();
    Layout(8640);
    std::vector<double> centres;
    for (const int32_t zoom : { 100, 50, 200 }) {
        SCOPED_TRACE(zoom);
        SetZoom(zoom);
        Paint();
        const TPixelRect line = Cells(0, 7);
        // Each letter's cell must hold ink, and the following space's cell, shrunk by one pixel at
        // each side, must hold none.
        for (int32_t i = 0; i < 7; i += 2) {
            // A glyph may spill a pixel of antialiasing over its cell's edge, no more.
            EXPECT_GT(DarkCount(Cells(i, i + 1)), 0) << i;
            EXPECT_EQ(DarkCount({ X(i + 1) + 1, line.Top, X(i + 2) - 1, line.Bottom }), 0) << i;
        }
        // Nothing is drawn above or below the line, nor more than a pixel left of the first cell
        // or right of the last.
        EXPECT_EQ(DarkCount({ 0, 0, Bitmap.Width(), line.Top }), 0);
        EXPECT_EQ(DarkCount({ 0, line.Bottom, Bitmap.Width(), Bitmap.Height() }), 0);
        EXPECT_EQ(DarkCount({ 0, line.Top, X(0) - 1, line.Bottom }), 0);
        EXPECT_EQ(DarkCount({ X(7) + 1, line.Top, Bitmap.Width(), line.Bottom }), 0);
        // Measured from the fixture's Left so that the value scales with the zoom; centres[0] is
        // taken at 100%.
        centres.push_back(InkCentre(Cells(6, 7)) - Left);
    }
    // The last glyph moves with the zoom.
    EXPECT_NEAR(centres[1], centres[0] / 2, 2.0);
    EXPECT_NEAR(centres[2], centres[0] * 2, 2.0);
}

TEST_F(LinePainterTest, SelectionRectanglesCoverTheSelectedPositionsAndAtLeastTwoPixels)
{
    // "ab", an optional hyphen inside the line (no width), "cd".
    Build().Text("ab").Special(ccOptionalHyphen).Text("cd").End();
    Layout(8640);
    // The optional hyphen at position 2 has no width, so its left and right edges coincide.
    ASSERT_EQ(LineCharX(LineAt(0), 2), LineCharX(LineAt(0), 3));
    struct TCase
    {
        int32_t From, To;
    };
    // The first case selects only the zero-width hyphen; the other two select letters on either
    // side of it.
    for (const TCase c : { TCase { 2, 3 }, TCase { 0, 2 }, TCase { 3, 6 } }) {
        SCOPED_TRACE(c.From);
        doc.Selection->SetRange(0, c.From, 0, c.To);
        Paint();
        // The rectangle spans the line's full pixel height, not only the glyphs.
        const int32_t bottom = Top + LineHeightPixels(LineAt(0));
        // A zero-width selection still gets two pixels: for From 2, To 3 with X(2) equal to X(3),
        // the right edge is X(2) + 2.
        const int32_t right = std::max(X(c.From) + 2, X(c.To));
        EXPECT_EQ(doc.SelectionRegion.BoundingRect(),
                  (TPixelRect { X(c.From), Top, right, bottom }));
    }
    // Nothing selected, nothing collected.
    doc.Selection->SetRange(0, 1, 0, 1);
    Paint();
    EXPECT_TRUE(doc.SelectionRegion.IsEmpty());
}

TEST_F(LinePainterTest, PrintingDrawsNeitherSelectionNorMarks)
{
    // Positions: "ab" at 0 and 1, the tab at 2, "c" at 3 and the paragraph mark at 4.
    Build().Text("ab").Tab().Text("c").End();
    Layout(8640);
    ShowMarks();
    doc.Selection->SetRange(0, 0, 0, 2);
    for (const bool printing : { false, true }) {
        SCOPED_TRACE(printing);
        // Direct output is the printing path; the screen path collects selection rectangles and
        // draws marks.
        doc.SetFlag(dfDirectOutput, printing);
        Paint();
        EXPECT_EQ(doc.SelectionRegion.IsEmpty(), printing);
        EXPECT_EQ(DarkCount(Cells(2, 3)) > 0, !printing); // the tab's arrow
        EXPECT_EQ(DarkCount(Cells(4, 5)) > 0, !printing); // the pilcrow
        EXPECT_GT(DarkCount(Cells(0, 2)), 0);             // the text either way
    }
}

TEST_F(LinePainterTest, SmallCapitalsKeepCapitalsFullSizeAndShrinkLowerCase)
{
    // Size 72 with small capitals on; the capital "A" and the lower-case "b" are measured
    // separately.
    Build().Attr(TCharAttr::Size, 72).Attr(TCharAttr::SmallCaps, 1).Text("Ab").End();
    Layout(8640);
    Paint();
    const std::vector<int32_t> capital = DarkRows(Cells(0, 1));
    const std::vector<int32_t> small = DarkRows(Cells(1, 2));
    ASSERT_FALSE(capital.empty());
    ASSERT_FALSE(small.empty());
    // Heights count inclusive rows, from the first to the last dark row.
    const double capitalHeight = capital.back() - capital.front() + 1;
    const double smallHeight = small.back() - small.front() + 1;
    // The lower-case letter is drawn at about 0.8 of the capital's height, within 0.06.
    EXPECT_NEAR(smallHeight / capitalHeight, 0.8, 0.06);
    EXPECT_NEAR(small.back(), capital.back(), 1); // one baseline
}

// Text of other scripts, emoji and symbols in a Latin face: layout measures each character
// in the face that has it, and the painter draws it there, inside its cells at every zoom.
TEST_F(LinePainterTest, CharactersTheFontLacksAreMeasuredAndDrawnFromAFaceThatHas)
{
    // Skips, naming the missing fonts, when the fallback faces are not installed.
    if (const std::string missing = MissingFallbackFonts(); !missing.empty())
        GTEST_SKIP() << missing;
    // Grey and black antialiasing have nearly equal channels, so a channel spread above 60 marks
    // coloured pixels, which is how the colour emoji are counted.
    const auto colourful = [this](int32_t x, int32_t y) {
        const uint32_t p = Bitmap.Pixel(x, y);
        const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
        return std::max({ r, g, b }) - std::min({ r, g, b }) > 60;
    };
    const struct
    {
        const char* What;
        std::vector<char16_t> Units;
        bool Colour;
        bool Covered; // else drawn as a box
    } cases[] = {
        { "Chinese", { 0x4E2D, 0x6587 }, false, true },
        { "Japanese", { 0x3072, 0x3089, 0x304C, 0x306A }, false, true },
        { "Korean", { 0xD55C }, false, true },
        { "symbols", { 0x2605, 0x2713 }, false, true },
        { "emoji", { 0xD83D, 0xDE00, 0xD83C, 0xDF89 }, true, true },
        { "no face has it", { 0xE000 }, false, false },
        { "unassigned", { 0x0378, 0xFFFF }, false, false },
        // Halves of pairs out of order or alone: each is a character no face has.
        { "halves of pairs", { 0xDE00, 0xD83D, 0xD83D }, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TParagraphBuilder builder = Build();
        builder.Attr(TCharAttr::Size, 36);
        // Each UTF-16 unit goes in as its own tag, so a surrogate pair occupies two positions in
        // the line.
        for (const char16_t unit : c.Units)
            builder.Tag(tkUnicodeChar, unit);
        builder.End();
        Layout(8640);
        ASSERT_EQ(LineCount(), 1);
        const auto count = static_cast<int32_t>(c.Units.size());

        // A character beyond the first plane takes its width at its first unit.
        TCharFormat format = DefaultCharFormat();
        format[TCharAttr::Size] = 36;
        const TPlatformFont& font = *MeasuringFont(format).Font;
        for (int32_t i = 0; i < count; ++i) {
            const char16_t unit = c.Units[static_cast<size_t>(i)];
            const char16_t next = i + 1 < count ? c.Units[static_cast<size_t>(i + 1)] : 0;
            // A unit pairs only when it is a high surrogate directly followed by a low one; in
            // "halves of pairs" no unit pairs, so each is measured alone.
            const bool high = unit >= 0xD800 && unit < 0xDC00 && next >= 0xDC00 && next < 0xE000;
            // Combines the pair into one code point, for example 0xD800 followed by 0xDC00 gives
            // 0x10000.
            const char32_t ch = high ? 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00) : unit;
            const TCharGlyph glyph = font.GlyphOfChar(ch);
            // A face is always found, even for characters no face covers; glyph 0 then means the
            // box is drawn.
            ASSERT_NE(glyph.Font, nullptr);
            EXPECT_EQ(glyph.Glyph != 0, c.Covered) << i;
            // The advance at each position matches the measuring font's width for the whole
            // character.
            EXPECT_EQ(Line(0).Boundary(i + 1) - Line(0).Boundary(i), font.GetCharWidthW(ch)) << i;
            if (high) {
                // The low unit of a pair is skipped and must take no width of its own.
                ++i;
                EXPECT_EQ(Line(0).Boundary(i + 1), Line(0).Boundary(i)) << i;
            }
        }

        for (const int32_t zoom : { 100, 200 }) {
            SCOPED_TRACE(zoom);
            SetZoom(zoom);
            Paint();
            for (int32_t i = 0; i < count; ++i) {
                // A zero-width cell is the second unit of a pair, whose ink sits in the first
                // unit's cell.
                if (X(i + 1) == X(i))
                    continue; // the second unit of a pair
                const TPixelRect cell = Cells(i, i + 1);
                const int32_t ink = c.Colour ? Count(cell, colourful) : DarkCount(cell);
                // At least 10 ink pixels per character at 100% and 20 at 200%.
                EXPECT_GT(ink, 10 * zoom / 100) << i;
            }
            const TPixelRect line = Cells(0, count);
            // No ink more than two pixels past the last cell or before the first one.
            EXPECT_EQ(DarkCount({ X(count) + 2, line.Top, Bitmap.Width(), line.Bottom }), 0);
            EXPECT_EQ(DarkCount({ 0, line.Top, X(0) - 2, line.Bottom }), 0);
        }
        // Each case begins its layout checks and first paint at 100%.
        SetZoom(100);
    }
}

TEST_F(LinePainterTest, SpotlightDimsTheTextOutsideItsFocus)
{
    struct TCase
    {
        bool Focused;
        int32_t Highlight;
        uint32_t Darkest; // 0: black text
    };
    // Focused text stays black; unfocused text is painted in the given lighter colour, which
    // depends on whether a highlight is set.
    const TCase cases[] = {
        { true, ColorAuto, 0 },
        { false, ColorAuto, 0xC0C0C0 },
        { false, 0xC0C0C0, 0x808080 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Highlight);
        Build().Attr(TCharAttr::Highlight, c.Highlight).Text("HHH").End();
        Layout(8640);
        doc.SpotlightOn = 1;
        if (c.Focused)
            MakeRange(0, 0, 0, 4, doc.FocusRange);
        else
            MakeRange(1, 0, 1, 0, doc.FocusRange);
        Paint();
        const uint32_t darkest = Darkest(Cells(0, 3));
        if (c.Darkest == 0)
            EXPECT_LT((darkest & 0xFF) + (darkest >> 8 & 0xFF) + (darkest >> 16), 3u * 64);
        else
            EXPECT_EQ(darkest, c.Darkest);
    }
    doc.SpotlightOn = 0;
}

TEST_F(LinePainterTest, HighlightFillsItsOwnPositions)
{
    constexpr int32_t Yellow = 0x00FFFF;
    // Positions 0 to 2 plain, 3 to 5 highlighted, 6 to 8 plain.
    Build()
        .Text("a  ")
        .Attr(TCharAttr::Highlight, Yellow)
        .Text("   ")
        .Attr(TCharAttr::Highlight, ColorAuto)
        .Text("  b")
        .End();
    Layout(8640);
    Paint();
    const TPixelRect highlighted = Cells(3, 6);
    // Every pixel of the highlighted cells is yellow and none of the neighbours' is, so the fill
    // neither falls short nor spills over.
    EXPECT_EQ(ColourCount(highlighted, Yellow), highlighted.Width() * highlighted.Height());
    EXPECT_EQ(ColourCount(Cells(0, 3), Yellow), 0);
    EXPECT_EQ(ColourCount(Cells(6, 9), Yellow), 0);
}

TEST_F(LinePainterTest, FieldShadingFollowsTheOptionAndSkipsLinksAndSymbols)
{
    constexpr int32_t Grey = 0xC0C0C0;
    struct TCase
    {
        uint8_t Mode;
        bool Marks;
        uint8_t TypeCode;
        bool Shaded;
    };
    // Each case combines the shading option, whether special symbols are shown, a field type code
    // and the expected outcome.
    const TCase cases[] = {
        { TViewOptions::fsAlways, false, 33, true },
        { TViewOptions::fsWithSpecialSymbols, false, 33, false },
        { TViewOptions::fsWithSpecialSymbols, true, 33, true },
        { TViewOptions::fsNever, true, 33, false },
        { TViewOptions::fsAlways, false, ftHyperlink, false },
        { TViewOptions::fsAlways, false, ftSymbol, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Mode) << " " << c.Marks << " " << int(c.TypeCode));
        auto field = std::make_unique<TField>();
        field->TypeCode = c.TypeCode;
        const int32_t id = doc.FieldTable.Add(std::move(field));
        Build().Text(" ").Tag(tkFieldStart, id).Text("  ").Tag(tkFieldEnd, id).Text("   ").End();
        // Marks the field list for rebuilding so the layout sees the newly added field.
        doc.SetFlag(dfFieldListDirty, true); // as every edit of markers does
        Layout(8640);
        // Showing marks decides the fsWithSpecialSymbols cases.
        GetOptions().View.Flags = c.Marks ? TViewOptions::vfSpecialSymbols : 0;
        GetOptions().View.SpecialSymbolTypes = 0; // no dots on the blanks
        GetOptions().View.FieldShading = c.Mode;
        Paint();
        const TPixelRect shaded = Cells(1, 3);
        // The field's cells are grey in every pixel when shaded and not at all otherwise; the text
        // after the field is never grey.
        EXPECT_EQ(ColourCount(shaded, Grey), c.Shaded ? shaded.Width() * shaded.Height() : 0);
        EXPECT_EQ(ColourCount(Cells(4, 6), Grey), 0);
        // Removes the field added above so each case starts from the same table.
        doc.FieldTable.Remove(doc.FieldTable.LastId());
    }
}

TEST_F(LinePainterTest, ListLabelEndsWhereItsLineStartsAndIsSelectedWithIt)
{
    // A negative first-line indent of 360 against a left indent of 720 leaves room for the label
    // to the left of the text.
    par->Format[TParAttr::LeftIndent] = 720;
    par->Format[TParAttr::FirstIndent] = -360;
    // The label paragraph is owned by par through ListLabel and points back to it through
    // LabelOwner; it shares the item's paragraph format.
    TPar* label = NewParagraph(&doc);
    label->Format = par->Format;
    label->Flags = TPar::pfListLabel;
    label->LabelOwner = par;
    par->ListLabel.reset(label);
    TParagraphBuilder(*label).Text("1.").Tab().End(0);
    // The label is laid out on its own at the same width as its item.
    ReformatParagraph(*label, TRelayout::Yes, 9000);
    Build().Text("item").End();
    Layout(9000);
    doc.Selection->SetRange(0, 0, 0, 2);
    doc.SetFlag(dfSelectionCoversLabels, true);
    Paint();

    TLine& labelLine = *label->Lines.front();
    // The label's width in layout pixels, scaled to the zoom.
    const int32_t width =
        doc.ZoomScale(LineCharX(labelLine, labelLine.Count) - LineCharX(labelLine, 0));
    // The label ends where the item's text begins, so it starts its width to the left of X(0).
    const int32_t start = X(0) - width;
    const TPixelRect line = Cells(0, 4);
    // Dark columns between the bitmap's left edge and the start of the item's text.
    const std::vector<int32_t> ink = DarkColumns({ 0, line.Top, X(0), line.Bottom });
    ASSERT_FALSE(ink.empty());
    // Ink starts no more than a pixel before the label start.
    EXPECT_GE(ink.front(), start - 1);
    EXPECT_LT(ink.back(), start + width / 2); // "1." at the label's start, the tab after it
    // The label's own rectangle; the text's waits for the second selection pass.
    EXPECT_EQ(doc.SelectionRegion.BoundingRect(), (TPixelRect { start, Top, X(0), line.Bottom }));
    // The label's line is the first of its paragraph.
    EXPECT_EQ(labelLine.IndexInParagraph, 0);
}

TEST_F(LinePainterTest, SpellingMarksAreAZigzagUnderTheBaselineAnchoredToTheDocument)
{
    constexpr int32_t Red = 0x0000FF;
    // Marks are drawn only with both showing marks and checking as you type on.
    GetOptions().SpellCheck.Flags2 =
        TSpellCheckOptions::scShowMarks | TSpellCheckOptions::scCheckAsYouType;
    // A document whose check has started: one never checked shows no marks.
    doc.SpellState = TDoc::TSpellState::Checking;
    Build().Text("a wrod here").End();
    Layout(8640);
    // A red mark over positions 2 to 6, "wrod"; the second mark uses a different colour and adds
    // no red pixels.
    AddParagraphSpellMark(*par, 2, 6, Red);
    AddParagraphSpellMark(*par, 7, 11, UnsupportedLanguageMark);
    // Painting at scroll offsets 0 and 1 shows that the zigzag's phase follows document x, not
    // screen x.
    for (const int32_t scroll : { 0, 1 }) {
        SCOPED_TRACE(scroll);
        doc.ScrollOrigin.X = scroll;
        Paint();
        const int32_t baseline = Top + LineAt(0).Ascent;
        const TPixelRect area { 0, 0, Bitmap.Width(), Bitmap.Height() };
        // Red columns are exactly X(2) to X(6) inclusive.
        EXPECT_EQ(ColourColumns(area, Red), Range(X(2), X(6) + 1));
        for (int32_t x = X(2); x <= X(6); ++x) {
            // The zigzag repeats the rows 1, 2, 3, 2 below the baseline every four pixels; for x =
            // 10 the offset is 3 at scroll 0 and 2 at scroll 1.
            const int32_t row = baseline + std::array { 1, 2, 3, 2 }[(x + scroll) % 4];
            EXPECT_TRUE(Is(x, row, Red)) << x;
        }
        // One red pixel per column, so the zigzag is a single-pixel line.
        EXPECT_EQ(ColourCount(area, Red), X(6) - X(2) + 1);
    }
    // Scroll put back before the remaining checks.
    doc.ScrollOrigin.X = 0;
    // A document never checked shows none either.
    doc.SpellState = TDoc::TSpellState::NotStarted;
    Paint();
    EXPECT_EQ(ColourCount({ 0, 0, Bitmap.Width(), Bitmap.Height() }, Red), 0);
    doc.SpellState = TDoc::TSpellState::Checking;
    // The same on a printer: no marks.
    doc.SetFlag(dfDirectOutput, true);
    Paint();
    EXPECT_EQ(ColourCount({ 0, 0, Bitmap.Width(), Bitmap.Height() }, Red), 0);
}

} // namespace
