/*
 * Checks how one paragraph is laid out into lines: where lines break, how alignment, tab stops,
 * line spacing and special characters set each line's boundaries and heights, how pictures, rules
 * and scaled objects are sized, and that damaged streams still give lines covering the paragraph.
 * Each test builds the paragraph's stream with the fixture's builder, lays it out at a width in
 * twips and reads back the lines' texts, boundaries and metrics. Expected widths come from
 * measuring text in the font layout itself measures with, so the checks hold whatever the
 * installed faces' widths are. The tab and object tests use derived fixtures that set a tab table
 * or add document objects before building.
 */
#include "LayoutFixture.h"
#include "foundation/MulDiv.h"
#include "layout/CharTables.h"
#include "layout/LineQueries.h"
#include "model/CharFormatCache.h"
#include "model/DocObject.h"
#include "model/Field.h"
#include "model/TabManager.h"
#include "platform/Fonts.h"

#include <climits>
#include <functional>
#include <memory>

namespace {

using Texts = std::vector<std::string>;

// --- Line breaks ------------------------------------------------------------------------

TEST_F(LayoutTest, LinesBreakAfterBlanksHyphensAndDashes)
{
    // The width lets the text up to Fits stand on one line, not one byte more.
    const struct
    {
        // The whole text laid out; every case rebuilds the same paragraph from it.
        std::string Text;
        // The prefix whose measured width, turned into the widest twips that still fit, sets the
        // layout width.
        std::string Fits;
        Texts Lines;
    } cases[] = {
        { "alpha beta gamma", "alpha beta ga", { "alpha beta ", "gamma¶" } },
        { "well-known facts", "well-kn", { "well-", "known ", "facts¶" } },
        // Blanks hang into the margin; the next word starts the next line.
        { "alpha     beta", "alpha", { "alpha     ", "beta¶" } },
        // A word without a break point is cut before the first byte that does not fit.
        { "abcdefghij", "abcd", { "abcd", "efgh", "ij¶" } },
    };
    // Each case lays out at its own width and then checks that its lines still cover every
    // position and stream byte.
    for (const auto& c : cases) {
        Build().Text(c.Text).End();
        Layout(TwipsFor(Measure(c.Fits)));
        EXPECT_EQ(LineTexts(), c.Lines) << c.Text;
        ExpectLinesCoverParagraph();
    }
}

// The special em dash, shown as <14>, is a break point; the same dash written as a byte inside the
// text is not, so "beta\x97gamma" cannot be split and moves down whole.
TEST_F(LayoutTest, DashesEndLinesButCodePageDashBytesDoNot)
{
    Build().Text("alpha").Special(ccEmDash).Text("beta\x97gamma").End();
    // The literal is split so the hex escape ends at \x97 rather than taking the following "be" as
    // more hex digits.
    Layout(TwipsFor(Measure("alpha\x97"
                            "beta\x97ga")));
    EXPECT_EQ(LineTexts(), (Texts { "alpha<14>", "beta\x97gamma¶" }));
}

TEST_F(LayoutTest, LineGoingBackToItsBreakPointUndoesLaterFormatChanges)
{
    TCharFormat bold = DefaultCharFormat();
    bold[TCharAttr::Bold] = 1;
    Build().Text("aaa bbb").Attr(TCharAttr::Bold, 1).Attr(TCharAttr::Size, 30).Text("ccc").End();
    // A larger bold "c" no longer fits where a plain one would.
    Layout(TwipsFor(Measure("aaa bbbc")));
    ASSERT_EQ(LineTexts(), (Texts { "aaa ", "bbbccc¶" }));
    TCharFormat start;
    // The second line's start format is read back from the cache; it is the default, so the bold
    // and size met during the abandoned try were not kept.
    GetCachedCharFormat(doc, start, Line(1).StartFormat);
    EXPECT_EQ(start, DefaultCharFormat());
    EXPECT_EQ(Line(1).Boundary(3) - Line(1).Boundary(0), Measure("bbb"));
    bold[TCharAttr::Size] = 30;
    // Bold at size 30 is the format the runs after "bbb" carry.
    EXPECT_EQ(Line(1).Boundary(6) - Line(1).Boundary(3), Measure("ccc", bold));
    EXPECT_LT(Line(0).Ascent, Line(1).Ascent) << "the larger run is not on the first line";
}

TEST_F(LayoutTest, FirstPositionOfALineIsAlwaysTaken)
{
    Build().Text("abc").End();
    // At width 0 nothing fits, yet each line takes its first position, so every line holds exactly
    // one position.
    Layout(0);
    EXPECT_EQ(LineTexts(), (Texts { "a", "b", "c¶" }));
    ExpectLinesCoverParagraph();
}

TEST_F(LayoutTest, TabOverflowsOnceButNotAfterABlank)
{
    // A tab that overflows first is taken; after a blank has overflowed it ends the line.
    const int32_t width = TwipsFor(Measure("alpha"));
    Build().Text("alpha").Tab().Text("beta").End();
    Layout(width);
    EXPECT_EQ(LineTexts(), (Texts { "alpha<9>", "beta¶" }));
    Build().Text("alpha ").Tab().Text("beta").End();
    Layout(width);
    // After "alpha " the blank has already overflowed, so the tab goes to a line of its own.
    EXPECT_EQ(LineTexts(), (Texts { "alpha ", "<9>", "beta¶" }));
}

// --- Alignment ----------------------------------------------------------------------------

TEST_F(LayoutTest, EachAlignmentPlacesTheLineInItsWidth)
{
    // The width fits "aaa bbb ccc ", one "a" wider than the first line's "aa bbb ccc ", so that
    // line always has room to share out.
    const int32_t width = TwipsFor(Measure("aaa bbb ccc "));
    const auto layOut = [&](int32_t alignment) {
        par->Format[TParAttr::Alignment] = alignment;
        Build().Text("aa bbb ccc dd e").End();
        Layout(width);
        ASSERT_EQ(LineTexts(), (Texts { "aa bbb ccc ", "dd e¶" }));
    };
    // Left alignment gives the reference values the other alignments are compared with.
    layOut(0);
    const int32_t available = Line(0).AvailableWidth;
    const int32_t textEnd = Line(0).Boundary(10); // before the trailing blank
    const int32_t lastEnd = Line(1).Boundary(4);
    const int32_t room = available - textEnd;
    ASSERT_GT(room, 0);
    EXPECT_EQ(Line(0).Boundary(0), 0);

    layOut(1);
    // Centring shifts the line by half the room, the trailing blank left out, halved in integers.
    EXPECT_EQ(Line(0).Boundary(0), room / 2);
    EXPECT_EQ(Line(1).Boundary(4), lastEnd + (available - lastEnd) / 2);

    layOut(2);
    // Right alignment puts the end of the text before the trailing blank at the available width;
    // the blank hangs past it.
    EXPECT_EQ(Line(0).Boundary(10), available);
    EXPECT_EQ(Line(1).Boundary(4), available);

    // Justified: the blanks between words share the room, the trailing blank keeps its
    // width and the paragraph's last line stays left-aligned.
    layOut(3);
    EXPECT_EQ(Line(0).Boundary(0), 0);
    EXPECT_EQ(Line(0).Boundary(10), available);
    const int32_t blank = Measure(" ");
    EXPECT_EQ(Line(0).Boundary(11) - Line(0).Boundary(10), blank);
    EXPECT_EQ(Line(1).Boundary(0), 0);
    EXPECT_EQ(Line(1).Boundary(4), lastEnd);
}

// --- Tabs -----------------------------------------------------------------------------------

class TabLayoutTest : public LayoutTest
{
protected:
    // Stores a table with this one stop through the tab manager and sets its id on the paragraph,
    // replacing any table set before.
    void UseStop(int32_t position, int32_t alignment, int32_t leader)
    {
        TTabTable table;
        table.Add(PackTabStop(position, alignment, leader));
        par->Format[TParAttr::TabTable] = GetTabManager().FindOrAddTable(table);
    }

    // What layout kept for painting the first tab of the first line.
    uint8_t TabLook() const
    {
        const TLine& line = Line(0);
        for (int32_t i = 0; i < line.Count; ++i) {
            if (par->CodeAt(line.FirstPosition + i) == ccTab)
                return line.TabLook(i);
        }
        // 0xFF when the first line holds no tab.
        return 0xFF;
    }
};

TEST_F(TabLayoutTest, EachTabKindAlignsItsTextAtTheStop)
{
    const char decimal = static_cast<char>(LayoutDecimalChar());
    const std::string number = std::string("12") + decimal + "345";
    // Two inches in twips; Units turns the stop into the layout units boundaries are in.
    const int32_t stopTwips = 2880;
    const int32_t stop = Units(stopTwips);
    const struct
    {
        int32_t Alignment;
        int32_t Leader;
    } cases[] = {
        { taLeft, tlDots }, { taCenter, tlNone }, { taRight, tlHyphens }, { taDecimal, tlUnderline }
    };
    for (const auto& c : cases) {
        UseStop(stopTwips, c.Alignment, c.Leader);
        Build().Text("ab").Tab().Text(number).End();
        // 9000 twips is wide enough to keep everything on one line, as the ASSERT requires.
        Layout(9000);
        ASSERT_EQ(LineCount(), 1);
        const TLine& line = Line(0);
        // Positions: a b tab 1 2 . 3 4 5 mark.
        const int32_t textStart = line.Boundary(3);
        const int32_t textEnd = line.Boundary(9);
        switch (c.Alignment) {
        case taLeft:
            EXPECT_EQ(textStart, stop);
            break;
        case taCenter:
            // Halving the sum of the two ends in integers can miss the stop by one unit.
            EXPECT_NEAR((textStart + textEnd) / 2, stop, 1);
            break;
        case taRight:
            EXPECT_EQ(textEnd, stop);
            break;
        default:
            // Position 5 is the decimal character, so its left boundary is what stands at the
            // stop.
            EXPECT_EQ(line.Boundary(5), stop) << "the decimal character stands at the stop";
            break;
        }
        // The kept look packs the alignment in the low part and the leader in sixteens, as the
        // expected value is built.
        EXPECT_EQ(TabLook(), c.Alignment + 16 * c.Leader) << c.Alignment;
    }
}

TEST_F(TabLayoutTest, LayingOutLeavesTheStreamAsItWas)
{
    UseStop(2880, taRight, tlDots);
    Build().Text("ab").Tab().Text("cd").End();
    // The stream bytes are copied before layout so any rewrite during layout would show as a
    // difference.
    const std::string before(reinterpret_cast<const char*>(par->Stream.Data()),
                             static_cast<size_t>(par->Stream.Size()));
    Layout(9000);
    const std::string after(reinterpret_cast<const char*>(par->Stream.Data()),
                            static_cast<size_t>(par->Stream.Size()));
    EXPECT_EQ(after, before);
    // The look was still kept in the line, outside the stream.
    EXPECT_EQ(TabLook(), taRight + 16 * tlDots);
}

TEST_F(TabLayoutTest, TabsWithoutStopsUseTheDefaultInterval)
{
    Build().Text("a").Tab().Text("b").Tab().Text("c").End();
    Layout(9000);
    // Positions are a, tab, b, tab, c: "b" starts at the first 720-twip interval and "c" at the
    // second, 1440.
    EXPECT_EQ(Line(0).Boundary(2), Units(720));
    EXPECT_EQ(Line(0).Boundary(4), Units(1440));
}

TEST_F(TabLayoutTest, HangingIndentActsAsAStopOnTheFirstLine)
{
    par->Format[TParAttr::LeftIndent] = 1440;
    par->Format[TParAttr::FirstIndent] = -1440;
    Build().Text("1.").Tab().Text("item").End();
    Layout(9000);
    EXPECT_EQ(Line(0).Boundary(0), 0);
    // Left indent 1440 with first indent -1440 starts the first line at the boundary origin, and
    // the text after the tab lands at the left indent, 1440 twips further.
    EXPECT_EQ(Line(0).Boundary(3), Units(1440));
}

// --- Heights ------------------------------------------------------------------------------

TEST_F(LayoutTest, LineTakesTheMetricsOfItsLargestRun)
{
    Build().Text("small ").Attr(TCharAttr::Size, 48).Text("BIG").End();
    Layout(9000);
    const int32_t mixedAscent = Line(0).Ascent;
    const int32_t mixedDescent = Line(0).Descent;
    Build().Attr(TCharAttr::Size, 48).Text("BIG").End();
    Layout(9000);
    // The mixed line's ascent and descent equal a line holding only the 48-size run, so the
    // smaller run adds nothing.
    EXPECT_EQ(mixedAscent, Line(0).Ascent);
    EXPECT_EQ(mixedDescent, Line(0).Descent);
    Build().Text("small").End();
    Layout(9000);
    EXPECT_LT(Line(0).Ascent, mixedAscent);
}

TEST_F(LayoutTest, LineSpacingSetsTheHeight)
{
    Build().Text("text").End();
    Layout(9000);
    const int32_t natural = Line(0).Height;
    ASSERT_EQ(natural, Line(0).Ascent + Line(0).Descent);
    // With multiple 1 a positive spacing counts in 240ths of the natural height: 480 doubles it
    // and 360 adds half (120 of 240). Without it a positive value is a least height and a negative
    // one an exact height, in twips at 15 to a pixel: 360 is 24, 1440 is 96, and 60 is 4, below
    // the natural height, which is kept.
    const struct
    {
        int32_t Spacing;
        int32_t Multiple;
        int32_t Height;
    } cases[] = {
        { 480, 1, 2 * natural }, // double
        { 360, 1, natural + MulDiv(natural, 120, 240) },
        { -360, 0, 24 },    // exactly 360 twips
        { 1440, 0, 96 },    // at least an inch
        { 60, 0, natural }, // at least less than the text
    };
    for (const auto& c : cases) {
        par->Format[TParAttr::LineSpacing] = c.Spacing;
        par->Format[TParAttr::LineSpacingMultiple] = c.Multiple;
        Layout(9000);
        EXPECT_EQ(Line(0).Height, c.Height) << c.Spacing;
    }
}

TEST_F(LayoutTest, SpaceBeforeAndAfterAddToFirstAndLastLine)
{
    // 240 twips before and 120 after are 16 and 8 pixels at 96 per inch; the first goes to the
    // first line only, the second to the last line only.
    par->SpaceBeforeApplied = 240;
    par->SpaceAfterApplied = 120;
    Build().Text("alpha beta").End();
    Layout(TwipsFor(Measure("alpha be")));
    ASSERT_EQ(LineCount(), 2);
    EXPECT_EQ(Line(0).Height, Line(0).Ascent + Line(0).Descent + 16);
    EXPECT_EQ(Line(1).Height, Line(1).Ascent + Line(1).Descent + 8);
}

TEST_F(LayoutTest, RaisedTextLiftsTheLineUnlessSpacingIsExact)
{
    for (const int32_t spacing : { 240, -480 }) {
        par->Format[TParAttr::LineSpacing] = spacing;
        // The multiple is the bool spacing > 0: 240 is single spacing by multiple, -480 an exact
        // 480 twips.
        par->Format[TParAttr::LineSpacingMultiple] = spacing > 0;
        Build().Text("plain").End();
        Layout(9000);
        const int32_t plain = Line(0).Ascent;
        Build().Text("plain").Attr(TCharAttr::VertOffset, 6).Text("up").End();
        Layout(9000);
        // Under exact spacing the raised run leaves the ascent that of plain text.
        if (spacing > 0)
            EXPECT_EQ(Line(0).Ascent, plain + 8) << "6 points are 8 pixels";
        else
            EXPECT_EQ(Line(0).Ascent, plain);
    }
}

TEST_F(LayoutTest, LineOfBlanksKeepsTheHeightOfItsFont)
{
    Build().Attr(TCharAttr::Size, 48).Text("text").End();
    Layout(9000);
    const int32_t ascent = Line(0).Ascent;
    const int32_t descent = Line(0).Descent;
    Build().Attr(TCharAttr::Size, 48).Text("   ").End();
    Layout(9000);
    // A line of blanks at size 48 gets the same ascent and descent as text at that size.
    EXPECT_EQ(Line(0).Ascent, ascent);
    EXPECT_EQ(Line(0).Descent, descent);
}

// --- Breaks and special characters -------------------------------------------------------

TEST_F(LayoutTest, PageBreakFillsItsLineInPrintLayoutAndStandsAloneInDraft)
{
    // Rebuilds and lays out with whatever alignment and view mode are set at the time.
    const auto build = [&] {
        Build().Text("before").Special(ccPageBreak).Text("after").End();
        Layout(9000);
    };
    build();
    EXPECT_EQ(LineTexts(), (Texts { "before<8>", "after¶" }));
    // In the default view the page break stretches to the line's available width.
    EXPECT_EQ(Line(0).LastBoundary(), Line(0).AvailableWidth);
    EXPECT_TRUE(LineEndsWithBreak(Line(0)));

    par->Format[TParAttr::Alignment] = 1; // centred: only room for the break's label
    build();
    // Position 6 is the break; its width runs from its own boundary to the line's end.
    EXPECT_EQ(Line(0).LastBoundary() - Line(0).Boundary(6), 150);

    // In this view mode the page break takes a line of its own.
    doc.ViewMode = 1;
    par->Format[TParAttr::Alignment] = 0;
    build();
    EXPECT_EQ(LineTexts(), (Texts { "before", "<8>", "after¶" }));
    EXPECT_TRUE(LineIsLoneBreak(Line(1)));

    // A line break ends its line in every view.
    Build().Text("before").Special(ccLineBreak).Text("after").End();
    Layout(9000);
    EXPECT_EQ(LineTexts(), (Texts { "before<7>", "after¶" }));
    // The line break's width is measured the same way, from position 6 to the end.
    EXPECT_EQ(Line(0).LastBoundary() - Line(0).Boundary(6), ToLayoutUnitsH(11, &doc));
}

TEST_F(LayoutTest, OptionalHyphenShowsOnlyWhereTheLineEnds)
{
    Build().Text("abc").Special(ccOptionalHyphen).Text("def").End();
    Layout(9000);
    // Mid-line the optional hyphen at position 3 has zero width.
    EXPECT_EQ(Line(0).Boundary(4), Line(0).Boundary(3));

    // "d" is wider than "-", so "abc-" fits and "abcd" does not.
    ASSERT_GT(Measure("d"), Measure("-"));
    Layout(TwipsFor(Measure("abc-")));
    EXPECT_EQ(LineTexts(), (Texts { "abc<16>", "def¶" }));
    // Where it ends the line the hyphen takes its glyph's width.
    EXPECT_EQ(Line(0).LastBoundary(), Measure("abc-"));
}

TEST_F(LayoutTest, SpecialCharactersTakeTheWidthsOfTheirGlyphs)
{
    const TSharedFont& font = MeasuringFont();
    // The em is the font's height without internal leading; the en space takes half of it.
    const int32_t em = font.Metrics.Height - font.Metrics.InternalLeading;
    const struct
    {
        uint8_t Code;
        int32_t Width;
    } cases[] = {
        { ccNoBreakSpace, font.Widths[' '] },
        { ccNoBreakHyphen, font.Widths['-'] },
        { ccEmDash, font.Widths[151] },
        { ccEnDash, font.Widths[150] },
        { ccEmSpace, em },
        { ccEnSpace, MulDiv(em, 50, 100) },
        { ccNoteNumber, font.Widths['?'] }, // no reference to take the number from
    };
    for (const auto& c : cases) {
        Build().Text("a").Special(c.Code).Text("b").End();
        Layout(9000);
        // Position 1 is the special between "a" and "b"; its width is the gap between the two
        // boundaries.
        EXPECT_EQ(Line(0).Boundary(2) - Line(0).Boundary(1), c.Width) << int(c.Code);
    }
}

TEST_F(LayoutTest, NoteNumberTakesTheWidthOfItsReferenceText)
{
    auto reference = std::make_unique<TField>();
    reference->Kind = fkNoteReference;
    reference->NoteNumberText = "128";
    // The field table takes the reference and hands back the id the tags use.
    const int32_t id = doc.FieldTable.Add(std::move(reference));
    Build()
        .Text("a")
        .Tag(tkFieldStart, id)
        .Attr(TCharAttr::Bold, 1)
        .Special(ccNoteNumber)
        .Tag(tkFieldEnd, id)
        .Attr(TCharAttr::Bold, 0)
        .End();
    Layout(9000);
    TCharFormat bold = DefaultCharFormat();
    bold[TCharAttr::Bold] = 1;
    EXPECT_EQ(Line(0).Boundary(2) - Line(0).Boundary(1), Measure("128", bold));
    // The line keeps the note reference field it met.
    EXPECT_EQ(Line(0).FootnoteReference, doc.FieldById(id));
}

TEST_F(LayoutTest, SymbolFieldMeasuresItsOneCharacterInItsFont)
{
    auto symbol = std::make_unique<TField>();
    symbol->TypeCode = ftSymbol;
    // The instruction names a character and a font; layout measures the field's first position in
    // that font.
    symbol->Instruction = u"SYMBOL 105 \\f \"Liberation Mono\"";
    const int32_t id = doc.FieldTable.Add(std::move(symbol));
    Build().Tag(tkFieldStart, id).Text("ii").Tag(tkFieldEnd, id).End();
    Layout(9000);
    TCharFormat mono = DefaultCharFormat();
    mono[TCharAttr::Font] = GetFontManager().FindFont("Liberation Mono", NotSet, false);
    // The two fonts must differ in "i", or the test could not tell them apart.
    ASSERT_NE(Measure("i", mono), Measure("i"));
    EXPECT_EQ(Line(0).Boundary(1) - Line(0).Boundary(0), Measure("i", mono));
    // The second "i", also inside the field, keeps the default font.
    EXPECT_EQ(Line(0).Boundary(2) - Line(0).Boundary(1), Measure("i"));
}

TEST_F(LayoutTest, CapitalsAreMeasuredInUpperCase)
{
    Build().Attr(TCharAttr::AllCaps, 1).Text("abc").End();
    Layout(9000);
    EXPECT_EQ(Line(0).Boundary(3) - Line(0).Boundary(0), Measure("ABC"));

    // Small capitals: lower-case letters as capitals at 80 %, capitals at full size.
    Build().Attr(TCharAttr::SmallCaps, 1).Text("Ab").End();
    Layout(9000);
    TCharFormat small = DefaultCharFormat();
    small[TCharAttr::SmallCaps] = 1;
    // "A" is already a capital and keeps full size; the lower-case "b" is measured as "B" in the
    // small-caps format.
    EXPECT_EQ(Line(0).Boundary(1) - Line(0).Boundary(0), Measure("A"));
    EXPECT_EQ(Line(0).Boundary(2) - Line(0).Boundary(1), Measure("B", small));
}

TEST_F(LayoutTest, TextOfANonAnsiFontIsMeasuredByItsCharacters)
{
    // A Cyrillic font that is not installed: its bytes are code page 1251 characters.
    TCharFormat cyrillic = DefaultCharFormat();
    // A face that is not installed, asked for with the Russian character set.
    cyrillic[TCharAttr::Font] =
        GetFontManager().FindFont("Pelorind Missing Face", csRussian, false);
    // Precondition: this font is measured by characters rather than bytes.
    ASSERT_TRUE(FontNeedsWideMeasure(cyrillic[TCharAttr::Font]));
    Build()
        .Attr(TCharAttr::Font, cyrillic[TCharAttr::Font])
        .Text("\xC0\xFF")
        .Tag(tkUnicodeChar, 0x3A9)
        .End();
    Layout(9000);
    const TPlatformFont& font = *MeasuringFont(cyrillic).Font;
    EXPECT_EQ(Line(0).Boundary(1) - Line(0).Boundary(0), font.GetCharWidthW(U'\u0410'));
    EXPECT_EQ(Line(0).Boundary(2) - Line(0).Boundary(1), font.GetCharWidthW(U'\u044F'));
    // The Unicode character tag is measured by its code point with the same wide measure.
    EXPECT_EQ(Line(0).Boundary(3) - Line(0).Boundary(2), font.GetCharWidthW(U'\u03A9'));
}

// --- Objects -------------------------------------------------------------------------------

class ObjectLayoutTest : public LayoutTest
{
protected:
    TDocObject& AddObject(int32_t width, int32_t height)
    {
        // The table takes ownership below; the returned reference stays valid because moving the
        // unique pointer leaves the object where it is.
        auto object = std::make_unique<TDocObject>(&doc);
        object->Format.Width = width;
        object->Format.Height = height;
        TDocObject& added = *object;
        doc.ObjectTable.Add(std::move(object));
        return added;
    }
};

TEST_F(ObjectLayoutTest, PictureTakesItsScaledSize)
{
    // 1440 at 50 % is 720 twips wide; 720 at 200 % is 1440 twips, 96 pixels, which becomes the
    // line's ascent.
    TDocObject& picture = AddObject(1440, 720);
    picture.Format.HorzScale = 50;
    picture.Format.VertScale = 200;
    Build().Text("a").Tag(tkPicture, picture.Id).Text("b").End();
    Layout(9000);
    EXPECT_EQ(Line(0).Boundary(2) - Line(0).Boundary(1), Units(720));
    EXPECT_EQ(Line(0).Ascent, 96);
}

TEST_F(ObjectLayoutTest, HorizontalRuleStandsAloneAndTakesItsShareOfTheWidth)
{
    TDocObject& rule = AddObject(0, 0);
    // 500 gives 3600 of the 7200-twip width, so the share is counted in thousandths.
    rule.Format.SetProp(spPctHR, 500);
    rule.Format.SetProp(spHeightHR, 40);
    Build().Text("above").Tag(tkPicture, rule.Id).Text("below").End();
    Layout(7200);
    EXPECT_EQ(LineTexts(), (Texts { "above", "<10>", "below¶" }));
    EXPECT_TRUE(Line(1).Flags & lfHorzRule);
    EXPECT_EQ(rule.Format.Width, 3600);
    EXPECT_EQ(rule.Format.Height, 140);
    // The rule's line gets no descent.
    EXPECT_EQ(Line(1).Descent, 0);
}

TEST_F(ObjectLayoutTest, ScaledObjectIsFittedToTheTextWidthOnItsOwnLine)
{
    TDocObject& picture = AddObject(14400, 1440);
    picture.Format.Scaled = 1;
    Build().Text("a").Tag(tkPicture, picture.Id).Text("b").End();
    Layout(7200);
    EXPECT_EQ(LineTexts(), (Texts { "a", "<10>", "b¶" }));
    // 14400 twips in a 7200 width: 7200 * 100 / 14400 gives the scale of 50, and the line ends at
    // the full width.
    EXPECT_EQ(picture.Format.UniformScale, 50);
    EXPECT_TRUE(Line(1).Flags & lfFittedObject);
    EXPECT_EQ(Line(1).LastBoundary(), Units(7200));
}

// --- Damaged streams ------------------------------------------------------------------------

TEST_F(ObjectLayoutTest, DamagedStreamsAndMissingObjectsNeverBreakLayout)
{
    // An object with no size and, next, a scaled one with no height.
    AddObject(0, 0); // no size at all
    TDocObject& flat = AddObject(1440, 0);
    flat.Format.Scaled = 1;
    const std::string cutTag("\0\x01\x02", 3);
    // Each lambda writes one damaged stream: ids the tables do not hold, out-of-range codes, or
    // extreme sizes, fonts, spacing, offset and kerning values.
    const std::vector<std::function<void(TParagraphBuilder&)>> streams = {
        [](TParagraphBuilder& b) { b.Text("a").Tag(40, 7).Text("b"); },
        [](TParagraphBuilder& b) { b.Tag(tkFieldStart, 999).Text("a").Tag(tkFieldEnd, -4); },
        [](TParagraphBuilder& b) { b.Tag(tkPicture, 999).Tag(tkOleObject, 0).Tag(tkPicture, 1); },
        [&](TParagraphBuilder& b) { b.Text("x").Tag(tkPicture, flat.Id); },
        [](TParagraphBuilder& b) { b.Special(1).Tag(tkSpecialChar, 300).Tag(tkSectionBreak, 77); },
        [](TParagraphBuilder& b) {
            b.Attr(TCharAttr::Size, 0).Text("a").Attr(TCharAttr::Size, INT32_MAX).Text("b");
        },
        [](TParagraphBuilder& b) {
            b.Attr(TCharAttr::Font, -1).Text("a").Attr(TCharAttr::Font, 99999).Text("b");
        },
        [](TParagraphBuilder& b) {
            b.Attr(TCharAttr::CharSpacing, INT32_MIN)
                .Attr(TCharAttr::VertOffset, INT32_MAX)
                .Text("ab");
        },
        [](TParagraphBuilder& b) { b.Attr(TCharAttr::KerningThreshold, -3).Text("AVAV"); },
    };
    for (size_t i = 0; i < streams.size(); ++i) {
        TParagraphBuilder builder = Build();
        streams[i](builder);
        builder.End();
        // Every stream is laid out at a normal, a zero, a negative and both extreme widths; each
        // time there must be a line and the lines must cover every position and byte.
        for (const int32_t width : { 9000, 0, -500, INT32_MAX, INT32_MIN }) {
            Layout(width);
            ASSERT_GE(LineCount(), 1) << i;
            ExpectLinesCoverParagraph();
        }
    }
    // A tag cut short by the end of the stream holds no position.
    Build().Text("ab").Bytes(cutTag).Finish();
    Layout(9000);
    EXPECT_EQ(LineTexts(), (Texts { "ab" }));
}

TEST_F(LayoutTest, EmptyStreamStillGetsALine)
{
    // Nothing at all, not even a paragraph mark.
    Build().Finish();
    Layout(9000);
    ASSERT_EQ(LineCount(), 1);
    EXPECT_EQ(Line(0).Count, 0);
    // The empty line still gets a positive height.
    EXPECT_GT(Line(0).Height, 0);
}

} // namespace
