/*
 * Reads short RTF documents through TReadRtf and checks what the reader's control-word actions
 * made of them: character and paragraph formats, clamped file values, tabs, special characters and
 * breaks, sections and page setup, note settings, table rows and cells, document values and fonts.
 * Rtf() wraps each body in a header whose colour table makes entry 1 red and entry 2 blue. The
 * checks look at the tags at a paragraph's start, paragraph formats, codes joined by "|", and the
 * document's sections and rows. Two tests build the open state or the reader by hand. One reads a
 * fragment into a document that already has lists, and the other dispatches single words inside a
 * table of contents result.
 */
#include "io/RtfActions.h"

#include "RtfTestSupport.h"
#include "io/OpenState.h"
#include "io/RtfReader.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TabManager.h"
#include "model/TableRow.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using P = TPageParams;

// The reader alone over the RTF, paragraphs shown joined by "|".
class TReadRtf : public TRtfTestRead
{
public:
    using TRtfTestRead::TRtfTestRead;

    std::string Codes() const { return TRtfTestRead::Codes("|"); }

    // The character format in force at the paragraph's first character.
    TCharFormat FormatAtText(int32_t paragraph = 0) const
    {
        // Starts from the state's defaults and applies each character attribute tag at position 0
        // in stream order, so a later tag for the same attribute wins. The first item past
        // position 0 ends the walk, and a tag kind up to tkLastCharAttr is itself the attribute's
        // index.
        TCharFormat format = State->DefaultCharFormat;
        const TPar& par = *Doc.Par(paragraph);
        for (const TStreamItem& item : TStreamItems(par)) {
            if (!item.IsTag())
                continue;
            const TParTag& tag = item.Tag;
            const int32_t at = item.Position;
            if (at > 0)
                break;
            if (tag.Kind <= tkLastCharAttr)
                format[static_cast<int>(tag.Kind)] = tag.Value;
        }
        return format;
    }

    const TParFormat& ParFormat(int32_t paragraph = 0) const { return Doc.Par(paragraph)->Format; }
    const TCharFormat& Defaults() const { return State->DefaultCharFormat; }
};

std::string Rtf(const std::string& body)
{
    // Colour table entry 0 is empty and gives the automatic colour, 1 is red and 2 is blue, so
    // \cf1 gives Red and \cf9 lies beyond the table.
    return "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}" + body +
           "}";
}

std::string Bytes(std::initializer_list<int> codes)
{
    // Each code is narrowed to one byte, so cc codes and values above 127 can be listed next to
    // letters.
    std::string text;
    for (int c : codes)
        text += static_cast<char>(c);
    return text;
}

int32_t CountTags(const TPar& par, int kind)
{
    int32_t count = 0;
    for (const TStreamItem& item : TStreamItems(par)) {
        if (!item.IsTag())
            continue;
        const TParTag& tag = item.Tag;
        count += tag.Kind == kind ? 1 : 0;
    }
    return count;
}

std::vector<TParTag> TagsOfKind(const TPar& par, int kind)
{
    std::vector<TParTag> tags;
    for (const TStreamItem& item : TStreamItems(par)) {
        if (!item.IsTag())
            continue;
        const TParTag& tag = item.Tag;
        if (tag.Kind == kind)
            tags.push_back(tag);
    }
    return tags;
}

// Colours hold red in the low byte and blue in the high one, as the red255 and blue255 table
// entries show.
constexpr int32_t Red = 0x0000FF;
constexpr int32_t Blue = 0xFF0000;

} // namespace

TEST(RtfActions, CharacterWordsSetTheirAttributes)
{
    // Later words win over earlier ones. A parameter out of range is ignored and leaves the value
    // in force (charscalex 0 and 601, fs 1 and 2001). A colour number outside the table gives the
    // automatic colour. \expnd4 gives 20, five per unit, while \expndtw is taken as it is.
    // \chcbpat is a highlight only without a shading percentage or a pattern colour.
    const struct
    {
        const char* words;
        TCharAttr attr;
        int32_t value;
    } cases[] = {
        { "\\b", TCharAttr::Bold, 1 },
        { "\\b\\b0", TCharAttr::Bold, 0 },
        { "\\i\\scaps\\impr", TCharAttr::Engrave, 1 },
        { "\\striked5", TCharAttr::DoubleStrike, 1 },
        { "\\ul", TCharAttr::Underline, 1 },
        { "\\ul\\ul0", TCharAttr::Underline, 0 },
        { "\\uldb", TCharAttr::Underline, 3 },
        { "\\ulthldash", TCharAttr::Underline, 55 },
        { "\\ululdbwave", TCharAttr::Underline, 43 },
        { "\\ulw\\ulnone", TCharAttr::Underline, 0 },
        { "\\ulc2", TCharAttr::UnderlineColor, Blue },
        { "\\cf1", TCharAttr::Color, Red },
        { "\\cf1\\cf9", TCharAttr::Color, ColorAuto }, // beyond the colour table
        { "\\cf1\\cf-1", TCharAttr::Color, ColorAuto },
        { "\\highlight2", TCharAttr::Highlight, Blue },
        { "\\chcbpat1", TCharAttr::Highlight, Red },
        // Shading with a percentage or a pattern colour is no highlight.
        { "\\chshdng2500\\chcbpat1", TCharAttr::Highlight, ColorAuto },
        { "\\chcfpat2\\chcbpat1", TCharAttr::Highlight, ColorAuto },
        { "\\super", TCharAttr::VertPosition, 1 },
        { "\\super\\sub", TCharAttr::VertPosition, 2 },
        { "\\sub\\nosupersub", TCharAttr::VertPosition, 0 },
        { "\\charscalex150", TCharAttr::HorzScale, 150 },
        { "\\charscalex150\\charscalex0", TCharAttr::HorzScale, 150 },
        { "\\charscalex150\\charscalex601", TCharAttr::HorzScale, 150 },
        { "\\expnd4", TCharAttr::CharSpacing, 20 },
        { "\\expndtw-30", TCharAttr::CharSpacing, -30 },
        { "\\up5", TCharAttr::VertOffset, 2 },
        { "\\dn5", TCharAttr::VertOffset, -2 },
        { "\\kerning28", TCharAttr::KerningThreshold, 28 },
        { "\\fs48", TCharAttr::Size, 48 },
        { "\\fs48\\fs1", TCharAttr::Size, 48 },
        { "\\fs48\\fs2001", TCharAttr::Size, 48 },
        { "\\fs2", TCharAttr::Size, 2 },
        { "\\cs7", TCharAttr::CharStyle, 7 },
        { "\\lang1049", TCharAttr::Language, 1049 },
        { "\\lang7", TCharAttr::Language, 1031 }, // a primary language alone
    };
    // Every case gets its own reader, and the trailing " x" gives a first character whose position
    // carries the tags.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        TReadRtf read(Rtf(std::string(c.words) + " x"));
        ASSERT_TRUE(read.Result);
        EXPECT_EQ(read.FormatAtText()[c.attr], c.value);
    }
}

TEST(RtfActions, PlainReturnsToTheDefaultsAndRepeatsWriteNoTags)
{
    // The first \b and \plain each write a bold tag; the repeated \b writes none.
    TReadRtf read(Rtf("\\b\\b\\i\\fs40\\cf1\\plain x"));
    const TCharFormat format = read.FormatAtText();
    for (int attr = 0; attr < TCharFormat::Count; ++attr)
        EXPECT_EQ(format[attr], read.Doc.DefaultCharFormat[attr]) << attr;
    // A word that repeats the value in force writes no second tag.
    EXPECT_EQ(CountTags(*read.Doc.Par(0), static_cast<int>(TCharAttr::Bold)), 2);
}

TEST(RtfActions, FileValuesStayInTheirRanges)
{
    const struct
    {
        const char* words;
        TCharAttr attr;
        int32_t value;
    } cases[] = {
        { "\\expnd2147483647", TCharAttr::CharSpacing, 31680 },
        { "\\expnd-2147483648", TCharAttr::CharSpacing, -31680 },
        { "\\expnd99999999999999", TCharAttr::CharSpacing, 31680 },
        { "\\up2147483647", TCharAttr::VertOffset, 1584 },
        { "\\dn2147483647", TCharAttr::VertOffset, -1584 },
        { "\\kerning-5", TCharAttr::KerningThreshold, 0 },
    };
    // Values are clamped rather than dropped. Spacing stays within ±31680 (22 inches at 1440 twips
    // each), raised or lowered text within ±1584, and kerning no lower than 0. Even a parameter
    // past 32 bits ends at the bound.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        TReadRtf read(Rtf(std::string(c.words) + " x"));
        EXPECT_EQ(read.FormatAtText()[c.attr], c.value);
    }

    // A language id beyond 16 bits is no language: the one in force stays.
    TReadRtf language(Rtf("\\lang1049\\lang70000 x"));
    EXPECT_EQ(language.FormatAtText()[TCharAttr::Language], 1049);

    TReadRtf zoomLow(Rtf("\\viewscale5 x"));
    // The view scale is held between 10 and 500.
    EXPECT_EQ(zoomLow.Doc.VertZoom, 10);
    TReadRtf zoomHigh(Rtf("\\viewscale2147483647 x"));
    EXPECT_EQ(zoomHigh.Doc.VertZoom, 500);

    TReadRtf lengths(Rtf("\\paperw-5\\margl99999999\\cols1000\\trowd\\trleft-99999999"
                         "\\trgaph-20\\cellx99999999 \\pard\\intbl\\li99999999\\ri-99999999 "
                         "x\\cell\\row"));
    // Lengths in section, row, cell and paragraph words land within ±31680 too. A negative page
    // width and a negative gap end at 0, and a column count at 64.
    EXPECT_EQ(lengths.ParFormat()[TParAttr::LeftIndent], 31680);
    EXPECT_EQ(lengths.ParFormat()[TParAttr::RightIndent], -31680);
    const TSection& section = *lengths.Doc.Sections.back();
    EXPECT_EQ(section.PageParams[P::ppWidth], 0);
    EXPECT_EQ(section.PageParams[P::ppLeftMargin], 31680);
    EXPECT_EQ(section.Format.ColumnCount, 64);
    ASSERT_NE(lengths.Doc.TableRowById(1), nullptr);
    const TTableRow& row = *lengths.Doc.TableRowById(1);
    EXPECT_EQ(row.Left, -31680);
    EXPECT_EQ(row.Padding[pdLeft], 0);
    EXPECT_EQ(row.Cells[0].Right, 31680);
}

TEST(RtfActions, ParagraphWords)
{
    const struct
    {
        const char* words;
        TParAttr attr;
        int32_t value;
    } cases[] = {
        { "\\qc", TParAttr::Alignment, 1 },
        { "\\qj", TParAttr::Alignment, 3 },
        { "\\fi-360\\li720", TParAttr::FirstIndent, -360 },
        { "\\ri144", TParAttr::RightIndent, 144 },
        { "\\sb120\\sa60", TParAttr::SpaceAfter, 60 },
        { "\\sbauto1", TParAttr::SpaceBefore, -20 },
        { "\\sb100\\sbauto0", TParAttr::SpaceBefore, 100 },
        { "\\sbauto1\\sbauto0", TParAttr::SpaceBefore, 0 },
        { "\\saauto1", TParAttr::SpaceAfter, -20 },
        // Single spacing, said two ways.
        { "\\sl360\\sl0", TParAttr::LineSpacing, 240 },
        { "\\sl1000", TParAttr::LineSpacing, 240 },
        { "\\sl480\\slmult1", TParAttr::LineSpacingMultiple, 1 },
        // Spacing resets the multiple: it must come first.
        { "\\slmult1\\sl480", TParAttr::LineSpacingMultiple, 0 },
        { "\\sl-300\\slmult1", TParAttr::LineSpacingMultiple, 0 },
        { "\\keepn", TParAttr::KeepWithNext, 1 },
        { "\\keepn\\keepnoff", TParAttr::KeepWithNext, 0 },
        { "\\keep\\keepoff", TParAttr::KeepTogether, 0 },
        { "\\pagebb", TParAttr::PageBreakBefore, 1 },
        { "\\nowidctlpar", TParAttr::WidowControl, 0 },
        { "\\hyphpar0", TParAttr::NoHyphenate, 1 },
        { "\\hyphpar", TParAttr::NoHyphenate, 0 },
        { "\\contextualspace", TParAttr::ContextualSpacing, 1 },
        { "\\outlinelevel3", TParAttr::OutlineLevel, 3 },
        { "\\outlinelevel12", TParAttr::OutlineLevel, 9 },
        { "\\outlinelevel-1", TParAttr::OutlineLevel, 9 },
        { "\\ilvl20", TParAttr::ListLevel, 8 },
        { "\\ilvl-3", TParAttr::ListLevel, 0 },
        { "\\s5", TParAttr::Style, 0 }, // no such style: Normal
        { "\\qc\\li300\\pard", TParAttr::Alignment, 0 },
        { "\\qc\\li300\\pard", TParAttr::LeftIndent, 0 },
    };
    // An auto space word sets -20; turning it off keeps a space set before it and otherwise gives
    // 0. \sl0 and \sl1000 both mean single spacing, 240. \slmult counts only after a positive \sl,
    // since \sl resets it. Outline levels outside 0 to 8 become 9, and list levels are clamped to
    // 0 to 8. An unknown style is Normal, and \pard resets alignment and indents.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        TReadRtf read(Rtf(std::string(c.words) + " x"));
        EXPECT_EQ(read.ParFormat()[c.attr], c.value);
    }
}

TEST(RtfActions, WidowControlDefaultReachesResetParagraphs)
{
    TReadRtf read(Rtf("\\widowctrl\\nowidctlpar a\\par\\pard b\\par"));
    // The first paragraph takes the default when it is read, its own word after it.
    EXPECT_EQ(read.ParFormat(0)[TParAttr::WidowControl], 0);
    // \widowctrl sets the document's default, which the paragraph after \pard takes.
    EXPECT_EQ(read.ParFormat(1)[TParAttr::WidowControl], 1);

    TReadRtf without(Rtf("\\widctlpar a\\par\\pard b"));
    // Without \widowctrl, a paragraph's own \widctlpar ends at \pard and leaves 0.
    EXPECT_EQ(without.ParFormat(1)[TParAttr::WidowControl], 0);
}

TEST(RtfActions, ListOverrideNumberNamesTheListThatTookIt)
{
    TReadRtf read(Rtf(""));
    // Lists that overrides were attached to; the later one took number 3 as well.
    auto first = std::make_unique<TAutoList>();
    first->SourceNumbers = { 3, 4 };
    const int32_t firstId = read.Doc.ListTable.Add(std::move(first));
    auto second = std::make_unique<TAutoList>();
    second->SourceNumbers = { 3 };
    const int32_t secondId = read.Doc.ListTable.Add(std::move(second));
    ASSERT_NE(firstId, secondId);

    TDocOpeningOptions options;
    options.Source = TDocOpeningOptions::osMemory;
    // \ls picks the list that took the number, which is the later list for 3, and an unknown \ls9
    // keeps the list in force.
    for (const auto& [words, list] :
         { std::pair { "\\ls3", secondId }, { "\\ls4", firstId }, { "\\ls4\\ls9", firstId } }) {
        SCOPED_TRACE(words);
        // A fresh state per case reads the fragment into the same document, so the lists added
        // above are seen. The string outlives the read that uses its memory.
        TOpenState state(read.Doc, options);
        state.ReadingTabs = std::make_unique<TTabTable>();
        const std::string rtf = std::string("{") + words + " x}";
        state.UseMemoryBlock(reinterpret_cast<const uint8_t*>(rtf.data()), rtf.size());
        ASSERT_TRUE(ReadRtf(state));
        EXPECT_EQ(state.CurrentParagraph->Format[TParAttr::List], list);
    }
}

TEST(RtfActions, TabStopsWithKindsAndLeaders)
{
    TReadRtf read(Rtf("\\tqr\\tldot\\tx5000\\tb720\\jclisttab\\tx360\\tqc\\tx1440 a\\par"
                      "\\pard b\\par"));
    // The paragraph holds the number of a table in the tab manager, not the stops themselves.
    const TTabTable* tabs = GetTabManager().Table(read.ParFormat(0)[TParAttr::TabTable]);
    ASSERT_NE(tabs, nullptr);
    // The list tab is no stop; kind and leader apply to one stop only.
    ASSERT_EQ(tabs->Count(), 3);
    // Stops come out ordered by position (720, 1440, 5000), not in the order they were written.
    const TTabStop bar = UnpackTabStop((*tabs)[0]);
    const TTabStop centre = UnpackTabStop((*tabs)[1]);
    const TTabStop right = UnpackTabStop((*tabs)[2]);
    EXPECT_EQ(bar.Position, 720);
    EXPECT_EQ(bar.Alignment, taBar);
    EXPECT_EQ(centre.Position, 1440);
    EXPECT_EQ(centre.Alignment, taCenter);
    EXPECT_EQ(centre.Leader, tlNone);
    EXPECT_EQ(right.Position, 5000);
    EXPECT_EQ(right.Alignment, taRight);
    EXPECT_EQ(right.Leader, tlDots);
    // "pard" drops the tab table.
    EXPECT_EQ(read.ParFormat(1)[TParAttr::TabTable], -1);
}

TEST(RtfActions, SpecialCharactersAndBreaks)
{
    const struct
    {
        const char* body;
        std::string codes;
    } cases[] = {
        { "a\\tab b", Bytes({ 'a', ccTab, 'b' }) },
        { "\\emdash\\endash\\chftn\\line",
          Bytes({ ccEmDash, ccEnDash, ccNoteNumber, ccLineBreak }) },
        { "\\bullet\\lquote\\rquote\\ldblquote\\rdblquote", Bytes({ 149, 145, 146, 147, 148 }) },
        // The typographic bytes are Windows bytes already, Mac text or not.
        { "\\mac\\bullet", Bytes({ 149 }) },
        { "a\\page b\\column c", Bytes({ 'a', ccPageBreak, 'b', ccColumnBreak, 'c' }) },
        { "a\\par b", Bytes({ 'a', ccParagraphMark, '|', 'b' }) },
        // Breaks inside a table become line breaks; a section break a paragraph mark.
        { "\\intbl a\\page b\\column c\\sect d",
          Bytes({ 'a', ccLineBreak, 'b', ccLineBreak, 'c', ccParagraphMark, '|', 'd' }) },
        // Deleted text takes its breaks with it.
        { "a{\\deleted b\\par\\tab\\page\\sect}c", "ac" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        TReadRtf read(Rtf(c.body));
        EXPECT_EQ(read.Codes(), c.codes);
    }
}

TEST(RtfActions, NewParagraphTakesFormatAndCharacterFormatting)
{
    // \qr, \b and \fs30 stay in force past \par, so the second paragraph has alignment 2, bold and
    // size 30.
    TReadRtf read(Rtf("\\qr\\b\\fs30 a\\par b"));
    ASSERT_EQ(read.Doc.ParCount(), 2);
    EXPECT_EQ(read.ParFormat(1)[TParAttr::Alignment], 2);
    const TCharFormat second = read.FormatAtText(1);
    EXPECT_EQ(second[TCharAttr::Bold], 1);
    EXPECT_EQ(second[TCharAttr::Size], 30);
    // Only what differs from the defaults opens the paragraph.
    int32_t tags = 0;
    const TPar& par = *read.Doc.Par(1);
    // Counts character attribute tags anywhere in the paragraph: only bold and size, the two that
    // differ from the defaults.
    for (const TStreamItem& item : TStreamItems(par)) {
        if (!item.IsTag())
            continue;
        const TParTag& tag = item.Tag;
        tags += tag.Kind <= tkLastCharAttr ? 1 : 0;
    }
    EXPECT_EQ(tags, 2);
}

TEST(RtfActions, TwoSectionsWithPageSetupAndColumns)
{
    TReadRtf read(Rtf("\\paperw12000\\paperh16000\\margl1000\\margr900\\margmirror"
                      "\\sectd\\cols2\\colsx500\\linebetcol\\titlepg A\\sect"
                      "\\sectd\\sbknone\\landscape\\pgnrestart\\pgnstarts3\\pgnucrm"
                      "\\cols3\\colno2\\colw3000\\colsr400 B\\par"));
    ASSERT_TRUE(read.Result);
    ASSERT_EQ(read.Doc.Sections.size(), 2u);
    const TSection& first = *read.Doc.Sections.front();
    const TSection& second = *read.Doc.Sections.back();

    // The break's tag names the section it ends.
    const std::vector<TParTag> breaks = TagsOfKind(*read.Doc.Par(0), tkSectionBreak);
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_EQ(breaks[0].Value, first.Id);
    // The first paragraph ends in a section break and the second in a paragraph mark.
    EXPECT_EQ(read.Codes(), Bytes({ 'A', ccSectionBreak, '|', 'B', ccParagraphMark, '|' }));

    EXPECT_EQ(first.PageParams[P::ppWidth], 12000);
    EXPECT_EQ(first.Format.ColumnCount, 2);
    EXPECT_EQ(first.Format.Spacing, 500);
    EXPECT_EQ(first.Format.LineBetween, 1);
    EXPECT_TRUE(first.PageParams.Flag(P::pfTitlePage));
    EXPECT_TRUE(first.PageParams.Flag(P::pfMirrorMargins));
    // The second section's "sbknone" describes the break before it.
    EXPECT_EQ(first.Format.BreakKind, sbContinuous);

    // "sectd" started the second section over, but page size, margins and the
    // document-wide flags stay the first section's.
    EXPECT_EQ(second.PageParams[P::ppWidth], 12000);
    EXPECT_EQ(second.PageParams[P::ppHeight], 16000);
    EXPECT_EQ(second.PageParams[P::ppLeftMargin], 1000);
    EXPECT_EQ(second.PageParams[P::ppRightMargin], 900);
    EXPECT_TRUE(second.PageParams.Flag(P::pfMirrorMargins));
    EXPECT_FALSE(second.PageParams.Flag(P::pfTitlePage));
    // Only the low byte of the orientation is compared, and 1 is landscape.
    EXPECT_EQ(second.PageParams[P::ppOrientation] & 0xFF, 1);
    EXPECT_EQ(second.PageNumberStart, 3);
    EXPECT_EQ(second.PageNumberFormat, pnUpperRoman);
    // \colno2 picks the second column, index 1, for \colw and \colsr. Column 0 was never given a
    // width, and equal widths are off.
    EXPECT_EQ(second.Format.ColumnCount, 3);
    EXPECT_EQ(second.Format.EqualWidths, 0);
    EXPECT_EQ(second.Format.Columns[1].Width, 3000);
    EXPECT_EQ(second.Format.Columns[1].Spacing, 400);
    EXPECT_EQ(second.Format.Columns[0].Width, 0);
}

TEST(RtfActions, SectionWordsThatChangeNothing)
{
    // The first section has no break before it, and "sectd" leaves the document's
    // page setup alone there.
    TReadRtf first(Rtf("\\paperw12000\\sbknone\\sectd\\cols2 A"));
    ASSERT_EQ(first.Doc.Sections.size(), 1u);
    const TSection& only = *first.Doc.Sections.front();
    EXPECT_EQ(only.Format.BreakKind, sbNextPage);
    EXPECT_EQ(only.PageParams[P::ppWidth], 12000);
    EXPECT_EQ(only.Format.ColumnCount, 2);
}

TEST(RtfActions, PageNumberStartCountsOnlyWhereNumberingRestarts)
{
    const struct
    {
        const char* words;
        int32_t start;
    } cases[] = {
        { "\\pgnrestart", 1 },
        { "\\pgnrestart\\pgnstarts5", 5 },
        { "\\pgnstarts5\\pgnrestart", 5 },
        { "\\pgnstarts5", -1 }, // written into continuing sections too
        { "\\pgnrestart\\pgnstarts5\\pgncont", -1 },
    };
    // Each case puts the words in the second section's definition. \pgnstarts counts only with
    // \pgnrestart, whichever comes first, and -1 marks numbering that goes on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        TReadRtf read(Rtf(std::string("A\\sect\\sectd") + c.words + " B"));
        ASSERT_EQ(read.Doc.Sections.size(), 2u);
        EXPECT_EQ(read.Doc.Sections.back()->PageNumberStart, c.start);
    }
}

TEST(RtfActions, NoteSettings)
{
    TReadRtf read(Rtf("\\ftntj\\ftnnrlc\\ftnrstpg\\ftnstart0\\aendnotes\\saftnnauc"
                      "\\aftnrestart\\aftnstart99999 x"));
    const TSection& section = *read.Doc.Sections.back();
    // Start numbers are held between 1 and 16383, so \ftnstart0 gives 1 and \aftnstart99999 gives
    // 16383. The two restart words give 2 and 1.
    EXPECT_EQ(section.FootnoteSettings.Position, npBeneathText);
    EXPECT_EQ(section.FootnoteSettings.NumberFormat, 2);
    EXPECT_EQ(section.FootnoteSettings.Restart, 2);
    EXPECT_EQ(section.FootnoteSettings.StartNumber, 1);
    EXPECT_EQ(section.EndnoteSettings.Position, npEndOfSection);
    EXPECT_EQ(section.EndnoteSettings.NumberFormat, 3);
    EXPECT_EQ(section.EndnoteSettings.Restart, 1);
    EXPECT_EQ(section.EndnoteSettings.StartNumber, 16383);
}

TEST(RtfActions, TableWithBordersAndAMergedCell)
{
    TReadRtf read(Rtf("\\trowd\\trgaph108\\trleft-108\\trqc\\trhdr\\trftswidth2\\trwwidth5000"
                      "\\clvmgf\\clbrdrt\\brdrs\\brdrw10\\brdrcf1\\clcbpat2\\clvertalc\\cellx2000"
                      "\\clbrdrb\\brdrdb\\clpadl50\\cellx4000"
                      "\\pard\\intbl a\\cell b\\cell\\row"
                      "\\trowd\\trgaph108\\trleft-108\\clvmrg\\cellx2000\\cellx4000"
                      "\\pard\\intbl\\cell d\\cell\\row\\pard e\\par"));
    ASSERT_TRUE(read.Result);
    // Paragraphs 0 to 6 are cell a, cell b, the first row's end, the empty merged cell, cell d,
    // the second row's end, and e.
    EXPECT_EQ(read.Codes(),
              Bytes({ 'a', ccCellEnd, '|', 'b', ccCellEnd, '|', ccRowEnd, '|', ccCellEnd, '|', 'd',
                      ccCellEnd, '|', ccRowEnd, '|', 'e', ccParagraphMark, '|' }));
    const std::vector<TParTag> rowEnds = TagsOfKind(*read.Doc.Par(2), tkRowEnd);
    ASSERT_EQ(rowEnds.size(), 1u);
    // A row end tag carries the id of its row, which TableRowById looks up.
    const TTableRow* first = read.Doc.TableRowById(rowEnds[0].Value);
    const TTableRow* second =
        read.Doc.TableRowById(TagsOfKind(*read.Doc.Par(5), tkRowEnd)[0].Value);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);

    EXPECT_EQ(first->CellCount, 2);
    EXPECT_EQ(first->Left, -108);
    // \trgaph108 gives the padding on both sides, and \trleft-108 gives the row's left edge.
    EXPECT_EQ(first->Padding[pdLeft], 108);
    EXPECT_EQ(first->Padding[pdRight], 108);
    EXPECT_EQ(first->Alignment, taTableCentre);
    EXPECT_EQ(first->HeaderRow, 1);
    EXPECT_EQ(first->RelativeWidth, 5000);
    const TTableCell& merged = first->Cells[0];
    EXPECT_EQ(merged.Right, 2000);
    EXPECT_EQ(merged.Borders.Top.Style, BorderStyleSingle);
    EXPECT_EQ(merged.Borders.Top.Width, 10);
    EXPECT_EQ(merged.Borders.Top.Color, Red);
    EXPECT_EQ(merged.Borders.Bottom.Style, BorderStyleNone); // the selection ended with the cell
    EXPECT_EQ(merged.Shading, Blue);
    EXPECT_EQ(merged.VertAlign, cvaCentre);
    EXPECT_TRUE(merged.MergeStart && merged.MergeContinuation);
    EXPECT_EQ(first->Cells[1].Right, 4000);
    // The \brdrdb after \clbrdrb belongs to the second cell, as style 3.
    EXPECT_EQ(first->Cells[1].Borders.Bottom.Style, 3);
    EXPECT_EQ(first->Cells[1].Padding[pdLeft], 50);

    // The second row's \clvmrg cell continues the merge begun by \clvmgf and holds no text.
    EXPECT_TRUE(second->Cells[0].IsMergeContinuation());
    EXPECT_EQ(second->RelativeWidth, 0); // a new row starts from nothing
    EXPECT_EQ(read.ParFormat(0)[TParAttr::InTable], 1);
    EXPECT_TRUE(read.Doc.Flag(dfTablesNeedNormalisation)); // tables want normalising
}

TEST(RtfActions, RowsMendTheirCellCounts)
{
    // Three definitions, two closed cells: a third cell end is added.
    TReadRtf fewer(
        Rtf("\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl a\\cell b\\cell\\row"));
    // The missing third cell is an empty paragraph ending in a cell end, placed before the row
    // end.
    EXPECT_EQ(fewer.Codes(),
              Bytes({ 'a', ccCellEnd, '|', 'b', ccCellEnd, '|', ccCellEnd, '|', ccRowEnd, '|' }));

    // Two definitions, three closed cells: the third is defined 720 twips wide.
    TReadRtf more(Rtf("\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell c\\cell\\row"));
    const TTableRow* row = more.Doc.TableRowById(1);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->CellCount, 3);
    // The extra cell's right edge is the last defined one plus 720: 2000 + 720 = 2720.
    EXPECT_EQ(row->Cells[2].Right, 2720);

    // A row without its own definition repeats the one before.
    TReadRtf repeated(
        Rtf("\\trowd\\trleft50\\cellx1000\\cellx2500\\pard\\intbl a\\cell b\\cell\\row"
            "\\pard\\intbl c\\cell d\\cell\\row"));
    const TTableRow* one = repeated.Doc.TableRowById(1);
    const TTableRow* two = repeated.Doc.TableRowById(2);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // The second row has no \trowd, so it copies the first row's left edge and cells.
    EXPECT_EQ(two->Left, 50);
    EXPECT_EQ(two->CellCount, 2);
    EXPECT_EQ(two->Cells[1].Right, 2500);

    // A row word with no cell at all ends a plain paragraph, not an empty row.
    TReadRtf empty(Rtf("a\\row b"));
    EXPECT_EQ(empty.Codes(), Bytes({ 'a', ccParagraphMark, '|', 'b' }));
    EXPECT_EQ(empty.Doc.TableRowById(1), nullptr);
}

TEST(RtfActions, RowsHoldAtMost63Cells)
{
    std::string body = "\\trowd";
    for (int i = 1; i <= 70; ++i)
        body += "\\cellx" + std::to_string(i * 100);
    body += "\\pard\\intbl ";
    for (int i = 0; i < 70; ++i)
        body += "x\\cell";
    body += "\\row";
    TReadRtf read(Rtf(body));
    ASSERT_TRUE(read.Result);
    const TTableRow* row = read.Doc.TableRowById(1);
    ASSERT_NE(row, nullptr);
    // 70 definitions and 70 cells: the row stops at MaxTableCells, and cells past it write no cell
    // end at all.
    EXPECT_EQ(row->CellCount, MaxTableCells);
    int32_t cellEnds = 0;
    for (const TPar* par : read.Doc.Paragraphs)
        cellEnds += CountTags(*par, tkCellEnd);
    EXPECT_EQ(cellEnds, MaxTableCells);
}

TEST(RtfActions, FlattenedTablesReadAsParagraphs)
{
    TReadRtf read(Rtf("\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row c"),
                  dfFlattenTables);
    // Cell ends become paragraph marks and the row end leaves nothing, so c follows b's paragraph
    // directly.
    EXPECT_EQ(read.Codes(), Bytes({ 'a', ccParagraphMark, '|', 'b', ccParagraphMark, '|', 'c' }));
    EXPECT_EQ(read.ParFormat(0)[TParAttr::InTable], 0);
    EXPECT_EQ(read.Doc.TableRowById(1), nullptr);
}

TEST(RtfActions, DocumentValues)
{
    TReadRtf read(Rtf("\\deftab360\\hyphauto\\hyphcaps0\\hyphhotz200\\hyphconsec3\\viewscale150"
                      "\\viewzk2\\duvavezidu\\dskparnr5\\dskcharnr7\\deflang1036 x"));
    TDoc& doc = read.Doc;
    EXPECT_EQ(doc.DefaultTabStop, 360);
    EXPECT_EQ(doc.AutoHyphenate, 1);
    EXPECT_EQ(doc.HyphenateCaps, 0);
    EXPECT_EQ(doc.HyphenationZone, 200);
    EXPECT_EQ(doc.ConsecutiveHyphenLimit, 3);
    EXPECT_EQ(doc.VertZoom, 150);
    // \viewzk2 is held as zoom mode 1, so the word's parameter and the held value differ.
    EXPECT_EQ(doc.ZoomMode, 1);
    EXPECT_TRUE(doc.Flag(dfIsDuvaveZidu));
    EXPECT_EQ(doc.DefaultCharFormat[TCharAttr::Language], 1036);
    // \deflang sets the document default, and so the first character's language as well.
    EXPECT_EQ(read.FormatAtText()[TCharAttr::Language], 1036);

    // No tab width gives the standard one; an unknown zoom mode changes nothing.
    TReadRtf other(Rtf("\\deftab0\\viewzk1\\viewzk7 x"));
    // \deftab0 falls back to 720. \viewzk1 is held as 3, and the unknown \viewzk7 leaves it there.
    EXPECT_EQ(other.Doc.DefaultTabStop, 720);
    EXPECT_EQ(other.Doc.ZoomMode, 3);
}

// The program's own words for the chosen default language and the kind of table
// selection a copy came from; a document without them keeps "none".
TEST(RtfActions, ChosenLanguageAndTableSelectionTypeReachTheDocument)
{
    TReadRtf read(Rtf("\\deflangcoding1031\\tblseltype2 x"));
    EXPECT_EQ(read.Doc.ChosenDefaultLanguage, 1031);
    EXPECT_EQ(read.Doc.TableSelectionType, 2);
    // Without the words, and with values no document has, the document keeps "none".
    for (const char* words : { "", "\\deflangcoding-5\\tblseltype300" }) {
        TReadRtf none(Rtf(std::string(words) + " x"));
        EXPECT_EQ(none.Doc.ChosenDefaultLanguage, 0) << words;
        EXPECT_EQ(none.Doc.TableSelectionType, 255) << words;
    }
}

TEST(RtfActions, FontWordTakesTheTableEntryByNumber)
{
    TReadRtf read(Rtf("{\\fonttbl{\\f3\\fswiss Arial;}{\\f1\\fmodern Courier New;}}\\f3 a\\par"
                      "\\f9 b"));
    ASSERT_TRUE(read.Result);
    TFontManager& fonts = GetFontManager();
    // The font attribute holds a font manager registration, which RegFont looks up; \f3 is the
    // table's Arial.
    const TRegFont* first = fonts.RegFont(read.FormatAtText(0)[TCharAttr::Font]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name, "Arial");
    // An unknown number takes the lowest-numbered entry.
    const TRegFont* second = fonts.RegFont(read.FormatAtText(1)[TCharAttr::Font]);
    ASSERT_NE(second, nullptr);
    // Entry 1 is the lowest-numbered though it is listed second, so \f9 gives Courier New.
    EXPECT_EQ(second->Name, "Courier New");
}

TEST(RtfActions, TocEntriesDropWordsThatRepeatTheHyperlinkStyle)
{
    TDoc doc;
    TDocOpeningOptions options;
    options.Source = TDocOpeningOptions::osMemory;
    TOpenState state(doc, options);
    // The reading styles hold a Hyperlink style numbered 10 with blue and underline, and below,
    // the reader is put inside a TOC result with that character style.
    state.ReadingStyles = std::make_unique<TStyleList>(&doc);
    auto hyperlink = std::make_unique<TStyle>();
    hyperlink->Name = "Hyperlink";
    hyperlink->SourceNumber = 10;
    hyperlink->CharDiffs[TCharAttr::Color] = Blue;
    hyperlink->CharDiffs[TCharAttr::Underline] = 1;
    state.ReadingStyles->Add(std::move(hyperlink));

    TRtfReader reader(state);
    // Set directly, since no colour table is read: 0 is automatic, 1 red and 2 blue.
    reader.Colors = { ColorAuto, Red, Blue };
    reader.InTocResult = true;
    reader.CharFormat[TCharAttr::CharStyle] = 10;
    // Scans one control word, given without its backslash, from a writable copy, then runs its
    // action on the reader's own character and paragraph formats.
    const auto dispatch = [&](std::string word) {
        TRtfWordScan scan;
        ScanRtfControlWord(reinterpret_cast<uint8_t*>(word.data()),
                           reinterpret_cast<const uint8_t*>(word.data() + word.size()), scan);
        DispatchRtfControlWord(reader, FindRtfControlWord(scan), scan, reader.CharFormat,
                               reader.CurrentParFormat());
    };
    dispatch("cf2");
    dispatch("ul");
    EXPECT_EQ(reader.CharFormat[TCharAttr::Color], DefaultCharFormat()[TCharAttr::Color]);
    EXPECT_EQ(reader.CharFormat[TCharAttr::Underline], 0);
    // A value of the entry's own still counts, and so does everything outside TOCs.
    dispatch("cf1");
    EXPECT_EQ(reader.CharFormat[TCharAttr::Color], Red);
    reader.InTocResult = false;
    dispatch("ul");
    EXPECT_EQ(reader.CharFormat[TCharAttr::Underline], 1);
}
