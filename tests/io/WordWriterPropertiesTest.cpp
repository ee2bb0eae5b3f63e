/*
 * Tests the DOC writer's property lists: character sprms, paragraph sprms, tab-change operands,
 * and over-long paragraph lists moved into the data stream. A test either compares the writer's
 * bytes with lists built from Sprm, Word and Long, or hands them to Probe, the program's DOC
 * reader, and checks the formats it reads back. The fixture first builds styles with AddStyle.
 * Indexes then makes a fresh TSaveStyles and TSaveState from the document as it stands, so styles
 * and ListNumbers must be in place before it runs. Fields a test sets directly on WriterIndexes,
 * such as FontIndexes or TablesAsTables, survive those calls because Indexes overwrites only
 * Styles, Istds and Census.
 */
#include "io/WordWriterProperties.h"

#include "WordDocReaderProbe.h"
#include "WordSprmSupport.h"
#include "foundation/Memory.h"
#include "io/OpenState.h"
#include "io/SaveState.h"
#include "io/SaveStyles.h"
#include "io/WordDocReader.h"
#include "model/Doc.h"
#include "model/FormatDescriptions.h"
#include "model/OpenDocument.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TabManager.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A stop that names only its position is a left stop with no leader, so { 720 } alone is a plain
// left stop at 720.
struct TStop
{
    int32_t Position;
    int32_t Alignment { taLeft };
    int32_t Leader { tlNone };
};

// A shared tab table of the stops, as many as given; -1 when empty.
int32_t TabTable(const std::vector<TStop>& stops)
{
    TTabTable table;
    for (const TStop& stop : stops)
        table.Add(PackTabStop(stop.Position, stop.Alignment, stop.Leader), TTabStopLimit::Lifted);
    // Equal tables share one number, which lets a test compare a read-back TabTable value directly
    // with a number built here.
    return GetTabManager().FindOrAddTable(table);
}

// Left stops from first on, step apart.
std::vector<TStop> EvenStops(int32_t count, int32_t first, int32_t step)
{
    std::vector<TStop> stops;
    for (int32_t i = 0; i < count; ++i)
        stops.push_back({ first + i * step });
    return stops;
}

// A format with only the given fields set.
template <typename TFormat, typename TAttr>
TFormat OnlySet(std::initializer_list<std::pair<TAttr, int32_t>> values)
{
    TFormat format;
    // Every field starts as NotSet, so the writer sees only the listed fields. If an attribute is
    // listed twice, the later pair wins.
    format.Values.fill(NotSet);
    for (const auto& [attr, value] : values)
        format[attr] = value;
    return format;
}

TCharFormat CharFormat(std::initializer_list<std::pair<TCharAttr, int32_t>> values)
{
    return OnlySet<TCharFormat>(values);
}

TParFormat ParFormat(std::initializer_list<std::pair<TParAttr, int32_t>> values)
{
    return OnlySet<TParFormat>(values);
}

// The writer's lists are read back with the program's own DOC reader: the document's styles
// carry their istds as the numbers the reader finds them by.
class WordWriterProperties : public ::testing::Test, protected TWordReaderUnderTest
{
protected:
    WordWriterProperties()
    {
        // The reader is switched to its Word 97 handling. Saving targets OutputMemory, so the
        // TSaveState built in Indexes gets an in-memory output.
        Probe.SetWord97(true);
        Output.Target = TDocSavingOptions::stMemory;
        Output.Output = &OutputMemory;
    }

    // Adds a style written with the istd; returns its index.
    int32_t AddStyle(uint16_t istd, int32_t basedOn = -1, int32_t builtInType = -1)
    {
        auto style = std::make_unique<TStyle>(Doc.Styles.get());
        style->SourceNumber = istd;
        style->BasedOn = basedOn;
        style->BuiltInType = builtInType;
        const int32_t index = Doc.Styles->Add(std::move(style));
        (*Doc.Styles)[index].ParDiffs[TParAttr::Style] = index;
        // Istds grows in the order styles are added, and Indexes passes it to the writer
        // unchanged.
        Istds.push_back(istd);
        return index;
    }
    TStyle& StyleAt(int32_t index) { return (*Doc.Styles)[index]; }

    // The indexes of a save of the document as it stands now.
    const TWordPropertyIndexes& Indexes()
    {
        // The old TSaveStyles and TSaveState are freed here and WriterIndexes is pointed at the
        // new ones, so a pointer taken from an earlier call must not be kept.
        SaveStyles = std::make_unique<TSaveStyles>(*Doc.Styles);
        Census = std::make_unique<TSaveState>(Doc, Output);
        Census->ListNumbers = ListNumbers;
        WriterIndexes.Styles = SaveStyles.get();
        WriterIndexes.Istds = Istds;
        WriterIndexes.Census = Census.get();
        return WriterIndexes;
    }

    TBytes Chp(const TCharFormat& format, TWordNoteReference note = TWordNoteReference::None)
    {
        TBytes out;
        // Each call rebuilds the indexes first, so a style or list change made between calls shows
        // up in the output.
        BuildChpSprms(format, Indexes(), out, note);
        return out;
    }
    TBytes Pap(const TParFormat& format, TWordPapMode mode = TWordPapMode::Paragraph)
    {
        TBytes out;
        BuildPapSprms(format, Indexes(), mode, out);
        return out;
    }
    TBytes TabOperand(const TParFormat& format, TWordPapMode mode)
    {
        TBytes out;
        // Used only where a change is expected: a false return, meaning nothing written, fails the
        // test.
        EXPECT_TRUE(BuildTabSprmOperand(format, Indexes(), mode, out));
        return out;
    }

    TMemory OutputMemory;
    TDocSavingOptions Output;
    std::vector<uint16_t> Istds;
    std::vector<int32_t> ListNumbers;
    TWordPropertyIndexes WriterIndexes;
    std::unique_ptr<TSaveStyles> SaveStyles;
    std::unique_ptr<TSaveState> Census;
};

// --- Character lists ---------------------------------------------------------------------

TEST_F(WordWriterProperties, CharacterListsReadBackAsTheirFormats)
{
    const TCharFormat cases[] = {
        CharFormat({ { TCharAttr::Bold, 1 },
                     { TCharAttr::Italic, 0 },
                     { TCharAttr::Strike, 1 },
                     { TCharAttr::DoubleStrike, 0 },
                     { TCharAttr::SmallCaps, 1 },
                     { TCharAttr::AllCaps, 0 },
                     { TCharAttr::Shadow, 1 },
                     { TCharAttr::Outline, 1 },
                     { TCharAttr::Emboss, 1 },
                     { TCharAttr::Engrave, 0 } }),
        CharFormat({ { TCharAttr::Size, 27 },
                     { TCharAttr::Underline, 3 },
                     { TCharAttr::UnderlineColor, 0x0000FF },
                     { TCharAttr::VertPosition, 2 } }),
        CharFormat({ { TCharAttr::HorzScale, 150 },
                     { TCharAttr::CharSpacing, -40 },
                     { TCharAttr::VertOffset, -3 },
                     { TCharAttr::KerningThreshold, 16 } }),
        CharFormat({ { TCharAttr::Language, 1031 } }),
        CharFormat({ { TCharAttr::Language, 1024 } }),
        // Colours: one of the index colours, another colour, automatic.
        CharFormat({ { TCharAttr::Color, 0x0000FF } }),
        CharFormat({ { TCharAttr::Color, 0x123456 } }),
        CharFormat({ { TCharAttr::Color, ColorAuto } }),
        // Highlights: each of the highlight colours, a colour none of them is, none.
        CharFormat({ { TCharAttr::Highlight, 0x123456 } }),
        CharFormat({ { TCharAttr::Highlight, ColorAuto } }),
    };
    for (const TCharFormat& format : cases) {
        // Every attribute is compared, the unset ones too, so the writer must write nothing for a
        // NotSet field and the reader must leave it NotSet.
        const TCharFormat read = Probe.BuildCharProps(Chp(format)).Format;
        for (int attr = 0; attr < TCharFormat::Count; ++attr)
            EXPECT_EQ(read[attr], format[attr]) << "attribute " << attr;
    }
    // Runs over highlight indexes 1 to HighlightColorCount - 1, writing each colour alone and
    // expecting exactly that colour back.
    for (int32_t index = 1; index < HighlightColorCount; ++index) {
        const int32_t color = HighlightColor(index);
        const TCharFormat read =
            Probe.BuildCharProps(Chp(CharFormat({ { TCharAttr::Highlight, color } }))).Format;
        EXPECT_EQ(read[TCharAttr::Highlight], color) << "highlight " << index;
    }
}

TEST_F(WordWriterProperties, CharacterPropertiesHaveTheirFixedLayouts)
{
    // Program font 7 is file font 3. Font 9 has no entry, so the second case expects font 0.
    WriterIndexes.FontIndexes = { { 7, 3 } };
    struct TCase
    {
        const char* What;
        TCharFormat Format;
        TBytes Expected;
    };
    // The last case's shading operand is 10 bytes: a Long, a Long and a Word, 4 + 4 + 2. The third
    // case lists Bold before Size, yet the expected bytes put Size first.
    const TCase cases[] = {
        { "a font as its index in both font slots", CharFormat({ { TCharAttr::Font, 7 } }),
          Sprm(0x4A4F, Word(3)) + Sprm(0x4A51, Word(3)) },
        { "a font outside the font table as font 0", CharFormat({ { TCharAttr::Font, 9 } }),
          Sprm(0x4A4F, Word(0)) + Sprm(0x4A51, Word(0)) },
        { "fields in their order, whatever order they were set in",
          CharFormat({ { TCharAttr::Bold, 1 }, { TCharAttr::Size, 24 } }),
          Sprm(0x4A43, Word(24)) + Sprm(0x0835, { 1 }) },
        { "the character style says nothing", CharFormat({ { TCharAttr::CharStyle, 2 } }), {} },
        { "a vertical offset in half points", CharFormat({ { TCharAttr::VertOffset, -3 } }),
          Sprm(0x4845, Word(-6)) },
        { "a language in both language slots", CharFormat({ { TCharAttr::Language, 1031 } }),
          Sprm(0x486D, Word(1031)) + Sprm(0x4873, Word(1031)) },
        { "a colour that is no index colour: the nearest index, then the colour itself",
          CharFormat({ { TCharAttr::Color, 0x0000F0 } }),
          Sprm(0x2A42, { 6 }) + Sprm(0x6870, Long(0x0000F0)) },
        { "automatic colour", CharFormat({ { TCharAttr::Color, ColorAuto } }),
          Sprm(0x2A42, { 0 }) + Sprm(0x6870, Long(0xFF000000)) },
        { "a yellow highlight as the colour index of yellow",
          CharFormat({ { TCharAttr::Highlight, 0x00FFFF } }), Sprm(0x2A0C, { 7 }) },
        { "no highlight", CharFormat({ { TCharAttr::Highlight, ColorAuto } }),
          Sprm(0x2A0C, { 0 }) },
        { "another highlight as a plain shading of that colour",
          CharFormat({ { TCharAttr::Highlight, 0x0000F0 } }),
          Sprm(0xCA71, { 10 }) + Long(0xFF000000) + Long(0x0000F0) + Word(0) },
    };
    for (const TCase& c : cases) {
        TBytes out;
        // No note argument is passed, so none of these lists starts with a note-reference style.
        BuildChpSprms(c.Format, WriterIndexes, out);
        EXPECT_EQ(out, c.Expected) << c.What;
    }
}

TEST_F(WordWriterProperties, HighlightColoursMapOntoTheFilesColourIndexTable)
{
    // The program's own order: blue first, its near-black last; the file's: black first.
    EXPECT_EQ(WordColorIndexOfHighlight(1), 2);
    EXPECT_EQ(WordColorIndexOfHighlight(5), 6);
    // The program's last highlight becomes the file's index 1, and index 0 stays 0.
    EXPECT_EQ(WordColorIndexOfHighlight(HighlightColorCount), 1);
    EXPECT_EQ(WordColorIndexOfHighlight(0), 0);
}

TEST_F(WordWriterProperties, NoteReferencesLeadWithTheirStyle)
{
    WriterIndexes.FootnoteReferenceIstd = 38;
    WriterIndexes.EndnoteReferenceIstd = 42;
    const TCharFormat bold = CharFormat({ { TCharAttr::Bold, 1 } });
    TBytes footnote { 0xEE }; // appended to, not replaced
    BuildChpSprms(bold, WriterIndexes, footnote, TWordNoteReference::Footnote);
    // The note's style sprm with istd 38 comes first, ahead of the Bold sprm, and both follow the
    // 0xEE already in the buffer.
    EXPECT_EQ(footnote, TBytes { 0xEE } + Sprm(0x4A30, Word(38)) + Sprm(0x0835, { 1 }));
    TBytes endnote;
    // Even a format with nothing set gets the endnote style sprm with istd 42.
    BuildChpSprms(UnsetCharFormat(), WriterIndexes, endnote, TWordNoteReference::Endnote);
    EXPECT_EQ(endnote, Sprm(0x4A30, Word(42)));
}

// --- Paragraph lists ---------------------------------------------------------------------

TEST_F(WordWriterProperties, ParagraphListsReadBackAsTheirFormats)
{
    AddStyle(0);
    // AddStyle(0) runs first, so quote is the second style added and is written with istd 15.
    const int32_t quote = AddStyle(15);
    const TParFormat cases[] = {
        ParFormat({ { TParAttr::Style, quote },
                    { TParAttr::FirstIndent, -360 },
                    { TParAttr::LeftIndent, 720 },
                    { TParAttr::RightIndent, 144 },
                    { TParAttr::Alignment, 3 } }),
        ParFormat({ { TParAttr::Style, 0 },
                    { TParAttr::LineSpacing, 360 },
                    { TParAttr::LineSpacingMultiple, 1 },
                    { TParAttr::KeepWithNext, 1 },
                    { TParAttr::KeepTogether, 0 },
                    { TParAttr::PageBreakBefore, 1 },
                    { TParAttr::WidowControl, 0 },
                    { TParAttr::NoHyphenate, 1 } }),
        ParFormat({ { TParAttr::Style, 0 },
                    { TParAttr::LineSpacing, -300 },
                    { TParAttr::LineSpacingMultiple, 0 },
                    { TParAttr::SpaceBefore, 120 },
                    { TParAttr::SpaceAfter, -20 },
                    { TParAttr::ContextualSpacing, 1 },
                    { TParAttr::OutlineLevel, 2 },
                    { TParAttr::ListLevel, 4 } }),
        ParFormat({ { TParAttr::Style, quote },
                    { TParAttr::SpaceBefore, -20 },
                    { TParAttr::SpaceAfter, 0 } }),
    };
    Indexes();
    for (const TParFormat& format : cases) {
        const TParFormat read = Probe.BuildParagraphProps(Pap(format)).Format;
        for (int attr = 0; attr < TParFormat::Count; ++attr) {
            // Only the fields each case sets are compared; unset fields are left out of the check.
            if (format[attr] != NotSet) {
                EXPECT_EQ(read[attr], format[attr]) << "attribute " << attr;
            }
        }
    }
}

TEST_F(WordWriterProperties, ParagraphListsLeadWithStyleListAndLevel)
{
    AddStyle(0);
    const int32_t heading = AddStyle(1, 0, 1);
    const int32_t aside = AddStyle(30, 0);
    // The census supplies the number the writer emits for a list; the first case's list 2 comes
    // out as 5.
    ListNumbers = { 0, 5 };
    struct TCase
    {
        const char* What;
        TParFormat Format;
        TBytes Expected;
    };
    // A list starts with an istd word only when the case sets Style. With no style the expected
    // bytes begin straight with a sprm. Automatic space, -20, is written as 280, which is 14
    // points of 20 twips each, plus a flag byte of 1. An indent of 40000 is cut to 31680 in both
    // indent sprms. A heading's outline level is dropped, leaving only Word(1).
    const TCase cases[] = {
        { "istd, level and the list's number in the census, then the fields",
          ParFormat({ { TParAttr::Alignment, 1 },
                      { TParAttr::List, 2 },
                      { TParAttr::ListLevel, 3 },
                      { TParAttr::Style, aside } }),
          Word(30) + Sprm(0x260A, { 3 }) + Sprm(0x460B, Word(5)) + Sprm(0x2403, { 1 }) +
              Sprm(0x2461, { 1 }) },
        { "no list writes no list number", ParFormat({ { TParAttr::List, 0 } }), {} },
        { "automatic space as 14 points, flagged",
          ParFormat({ { TParAttr::SpaceBefore, -20 }, { TParAttr::SpaceAfter, 60 } }),
          Sprm(0xA413, Word(280)) + Sprm(0x245B, { 1 }) + Sprm(0xA414, Word(60)) +
              Sprm(0x245C, { 0 }) },
        { "line spacing with its kind",
          ParFormat({ { TParAttr::LineSpacing, -300 }, { TParAttr::LineSpacingMultiple, 0 } }),
          Sprm(0x6412, Word(-300) + Word(0)) },
        { "an outline level of a plain paragraph",
          ParFormat({ { TParAttr::Style, aside }, { TParAttr::OutlineLevel, 1 } }),
          Word(30) + Sprm(0x2640, { 1 }) },
        { "no outline level for a heading's paragraph",
          ParFormat({ { TParAttr::Style, heading }, { TParAttr::OutlineLevel, 1 } }), Word(1) },
        { "table membership", ParFormat({ { TParAttr::InTable, 1 } }), Sprm(0x2416, { 1 }) },
        // Some readers start a table at a paragraph that merely names the property.
        { "no table membership outside tables", ParFormat({ { TParAttr::InTable, 0 } }), {} },
        { "indents beyond what readers take are bounded",
          ParFormat({ { TParAttr::LeftIndent, 40000 } }),
          Sprm(0x840F, Word(31680)) + Sprm(0x845E, Word(31680)) },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Pap(c.Format), c.Expected) << c.What;

    // With tables not written as tables, InTable 1 writes nothing either, so the paragraph stays
    // out of any table.
    WriterIndexes.TablesAsTables = false;
    TBytes insideOneCell;
    BuildPapSprms(ParFormat({ { TParAttr::InTable, 1 } }), WriterIndexes, TWordPapMode::Paragraph,
                  insideOneCell);
    EXPECT_TRUE(insideOneCell.empty());
}

// --- Tab changes -------------------------------------------------------------------------

TEST_F(WordWriterProperties, ParagraphTabsChangeTheirStylesStops)
{
    const int32_t style = AddStyle(0);
    StyleAt(style).ParDiffs[TParAttr::TabTable] =
        TabTable({ { 720 }, { 1440 }, { 2880, taRight } });
    Indexes();
    struct TCase
    {
        const char* What;
        int32_t Tabs;
        TBytes Operand; // empty: no change written
        std::vector<int32_t> ReadBack;
    };
    // Operand layout: length byte, deletion count, deleted positions as words, addition count,
    // added positions, then one byte per added stop. The length counts the bytes after it. For the
    // first case, 1 + 6 + 1 + 1 = 9 bytes in all with 8 after the length byte. For the third, 1 +
    // 1 + 2 + 1 = 5: the 1440 stop is not deleted, only added again with its new kind.
    const TCase cases[] = {
        { "no stops delete the style's",
          -1,
          TBytes { 8, 3 } + Word(720) + Word(1440) + Word(2880) + TBytes { 0 },
          {} },
        { "the style's own stops change nothing",
          TabTable({ { 720 }, { 1440 }, { 2880, taRight } }),
          {},
          { 720, 1440, 2880 } },
        { "a stop of another kind at a style's position replaces it",
          TabTable({ { 720 }, { 1440, taCenter }, { 2880, taRight } }),
          TBytes { 5, 0, 1 } + Word(1440) + TBytes { 1 },
          { 720, 1440, 2880 } },
        { "new stops and missing ones",
          TabTable({ { 720 }, { 2000, taRight, tlDots }, { 2880, taRight } }),
          TBytes { 7, 1 } + Word(1440) + TBytes { 1 } + Word(2000) + TBytes { 0x0A },
          { 720, 2000, 2880 } },
    };
    for (const TCase& c : cases) {
        const TParFormat format =
            ParFormat({ { TParAttr::Style, style }, { TParAttr::TabTable, c.Tabs } });
        TBytes operand;
        const bool written =
            BuildTabSprmOperand(format, WriterIndexes, TWordPapMode::Paragraph, operand);
        EXPECT_EQ(written, !c.Operand.empty()) << c.What;
        EXPECT_EQ(operand, c.Operand) << c.What;
        // The full paragraph list is read back too, so the stops the reader ends up with are
        // checked, not only the operand.
        const TParFormat read = Probe.BuildParagraphProps(Pap(format)).Format;
        EXPECT_EQ(StopPositions(read[TParAttr::TabTable]), c.ReadBack) << c.What;
    }
    // The replaced stop reads back centred.
    const TParFormat centred = ParFormat(
        { { TParAttr::Style, style },
          { TParAttr::TabTable, TabTable({ { 720 }, { 1440, taCenter }, { 2880, taRight } }) } });
    const TParFormat read = Probe.BuildParagraphProps(Pap(centred)).Format;
    // Comparing table numbers works because TabTable shares equal tables.
    EXPECT_EQ(read[TParAttr::TabTable], centred[TParAttr::TabTable]);
}

TEST_F(WordWriterProperties, StyleTabsDeleteWhatTheirBasedOnChainSets)
{
    const int32_t root = AddStyle(0);
    const int32_t body = AddStyle(10, root);
    const int32_t list = AddStyle(11, body);
    StyleAt(root).ParDiffs[TParAttr::TabTable] = TabTable({ { 300 }, { 900 } });
    StyleAt(body).ParDiffs[TParAttr::TabTable] = TabTable({ { 600 }, { 900 } });
    StyleAt(list).ParDiffs[TParAttr::TabTable] = TabTable({ { 900, taDecimal }, { 1200 } });
    Indexes();
    // The deletions are body's 600 and 900, then root's 300, with the repeated 900 listed once.
    // 900 is still added back because list makes it a decimal stop. Length check: 1 + 6 + 1 + 4 +
    // 2 = 14.
    EXPECT_EQ(TabOperand(StyleAt(list).ParDiffs, TWordPapMode::Style),
              (TBytes { 14, 3 } + Word(600) + Word(900) + Word(300) + TBytes { 2 } + Word(900) +
               Word(1200) + TBytes { 3, 0 }));
    // The reader lays the style's list over its based-on style's stops.
    TBytes styleList = Pap(StyleAt(list).ParDiffs, TWordPapMode::Style);
    // BuildStyleParFormat is given the style list without its first two bytes.
    styleList.erase(styleList.begin(), styleList.begin() + 2);
    const TParFormat read = Probe.BuildStyleParFormat(styleList, body);
    EXPECT_EQ(read[TParAttr::TabTable], StyleAt(list).ParDiffs[TParAttr::TabTable]);

    // A style without stops of its own clears those of the chain.
    StyleAt(list).ParDiffs[TParAttr::TabTable] = -1;
    // With no stops of its own, the style deletes the chain's three positions in the same order
    // and adds nothing: 1 + 6 + 1 = 8.
    EXPECT_EQ(TabOperand(StyleAt(list).ParDiffs, TWordPapMode::Style),
              (TBytes { 8, 3 } + Word(600) + Word(900) + Word(300) + TBytes { 0 }));
    // A root style has nothing to delete.
    EXPECT_EQ(TabOperand(StyleAt(root).ParDiffs, TWordPapMode::Style),
              (TBytes { 8, 0, 2 } + Word(300) + Word(900) + TBytes { 0, 0 }));
}

TEST_F(WordWriterProperties, TabChangesFitTheirLengthByte)
{
    const int32_t style = AddStyle(0);
    Indexes();
    struct TCase
    {
        const char* What;
        std::vector<TStop> StyleStops;
        std::vector<TStop> OwnStops;
        size_t Deleted;
        size_t Added;
    };
    // Both cases fill 255 bytes. The first has 1 + 1 + 30·2 + 1 + 64·2 + 64 = 255. The second has
    // 1 + 1 + 1 + 84·3 = 255, since each added stop takes a position word and a kind byte.
    const TCase cases[] = {
        { "64 stops against 64 others: every addition, the deletions that fit",
          EvenStops(64, 100, 100), EvenStops(64, 150, 100), 30, 64 },
        { "more stops than fit: the first that fit", {}, EvenStops(100, 100, 100), 0, 84 },
    };
    for (const TCase& c : cases) {
        StyleAt(style).ParDiffs[TParAttr::TabTable] = TabTable(c.StyleStops);
        const TParFormat format =
            ParFormat({ { TParAttr::Style, style }, { TParAttr::TabTable, TabTable(c.OwnStops) } });
        const TBytes operand = TabOperand(format, TWordPapMode::Paragraph);
        ASSERT_FALSE(operand.empty()) << c.What;
        // The length byte must equal the bytes that follow it, or the reader would take part of
        // the operand, or of the next sprm, as the wrong thing.
        EXPECT_EQ(operand[0] + 1u, operand.size()) << c.What;
        EXPECT_LE(operand.size(), MaxTabChangeOperand + 1) << c.What;
        EXPECT_EQ(operand[1], c.Deleted) << c.What;
        // The addition count sits right after the deleted positions, at 2 + 2 · Deleted.
        EXPECT_EQ(operand[2 + 2 * c.Deleted], c.Added) << c.What;
        // What follows the change is read as the next property.
        const TBytes list = Word(0) + Sprm(0xC60D, operand) + Sprm(0x2461, { 2 });
        // An alignment of 2 comes back only if the reader stepped past the tab change by its
        // length byte and found the next sprm where it belongs.
        EXPECT_EQ(Probe.BuildParagraphProps(list).Format[TParAttr::Alignment], 2) << c.What;
    }
}

TEST_F(WordWriterProperties, CutStyleTabChangesFirstDropDeletionsTheyAddBack)
{
    const int32_t root = AddStyle(0);
    const int32_t derived = AddStyle(1, root);
    // The chain holds three positions the style lacks, then the style's own 50 positions:
    // 53 deletions and 50 additions are too many for the length byte.
    std::vector<TStop> chain = { { 5010 }, { 5020 }, { 5030 } };
    const std::vector<TStop> own = EvenStops(50, 100, 50);
    chain.insert(chain.end(), own.begin(), own.end());
    StyleAt(root).ParDiffs[TParAttr::TabTable] = TabTable(chain);
    StyleAt(derived).ParDiffs[TParAttr::TabTable] = TabTable(own);
    Indexes();
    // Kept whole, 53 deletions and 50 additions would need 1 + 1 + 106 + 1 + 100 + 50 = 259 bytes.
    // Dropping the 50 deletions of positions added back leaves 1 + 1 + 6 + 1 + 100 + 50 = 159, so
    // the length byte is 158.
    const TBytes operand = TabOperand(StyleAt(derived).ParDiffs, TWordPapMode::Style);
    EXPECT_EQ(operand[0] + 1u, operand.size());
    EXPECT_EQ(TBytes(operand.begin(), operand.begin() + 8),
              (TBytes { 158, 3 } + Word(5010) + Word(5020) + Word(5030)));
    TBytes styleList = Pap(StyleAt(derived).ParDiffs, TWordPapMode::Style);
    styleList.erase(styleList.begin(), styleList.begin() + 2);
    const TParFormat read = Probe.BuildStyleParFormat(styleList, root);
    // After the cut, the reader still ends with exactly the style's own 50 positions.
    EXPECT_EQ(StopPositions(read[TParAttr::TabTable]), StopPositions(TabTable(own)));
}

// --- Over-long lists ---------------------------------------------------------------------

TEST_F(WordWriterProperties, LongListsAreStoredOnceInTheDataStream)
{
    AddStyle(0);
    const int32_t quote = AddStyle(15);
    Indexes();
    // 600 bytes of properties after the istd; the last alignment wins.
    TBytes properties;
    // Each alignment sprm takes 3 bytes, a two-byte code and one operand byte, so 200 of them make
    // 600.
    for (int i = 0; i < 199; ++i)
        properties = properties + Sprm(0x2461, { 1 });
    properties = properties + Sprm(0x2461, { 2 });
    const TBytes longList = Word(15) + properties;

    TBytes data { 0xAA, 0xBB }; // a picture stored before
    TWordHugePapxMemo memo;
    TBytes first = longList;
    TBytes second = longList;
    // The list becomes its istd word plus one sprm holding offset 2, where the properties start in
    // data after the two bytes already there.
    EXPECT_TRUE(StoreHugePapx(first, data, memo));
    // An identical list is found in the memo and gets the same offset without growing data.
    EXPECT_TRUE(StoreHugePapx(second, data, memo));
    EXPECT_EQ(first, Word(15) + Sprm(0x6646, Long(2)));
    EXPECT_EQ(second, first);
    // Data gets a 600 length word and the properties; the istd stays in the list.
    EXPECT_EQ(data, (TBytes { 0xAA, 0xBB } + Word(600) + properties));

    TBytes other = Word(0) + properties;
    // Changing the last alignment makes this list's properties differ, so it is stored anew.
    other.back() = 3;
    EXPECT_TRUE(StoreHugePapx(other, data, memo));
    // The new copy starts at 2 + 2 + 600 = 604, right after the first stored list and its length
    // word.
    EXPECT_EQ(other, Word(0) + Sprm(0x6646, Long(604)));

    // The reader needs the same data bytes to follow the stored offsets.
    Probe.SetDataStream(data);
    const TParFormat read = Probe.BuildParagraphProps(first).Format;
    EXPECT_EQ(read[TParAttr::Style], quote);
    EXPECT_EQ(read[TParAttr::Alignment], 2);
    EXPECT_EQ(Probe.BuildParagraphProps(other).Format[TParAttr::Alignment], 3);

    // A list that fits a page stays where it is.
    TBytes fits = Word(0) + TBytes(478, 0);
    const TBytes unchanged = fits;
    // A list this short returns false and is left byte for byte as it was.
    EXPECT_FALSE(StoreHugePapx(fits, data, memo));
    EXPECT_EQ(fits, unchanged);
}

} // namespace
