#include "WordDocReaderProbe.h"
#include "WordSprmSupport.h"
#include "formats/WinWord.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "io/WordDocReader.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TabManager.h"
#include "model/TableRow.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A table definition: cell count, boundaries, then the cell descriptors; the 16-bit
// length counts one byte more than follows.
TBytes TableDefinition(const std::vector<int32_t>& boundaries, const TBytes& descriptors,
                       uint16_t code = 0xD608, size_t countSize = 2)
{
    TBytes operand { static_cast<uint8_t>(boundaries.size() - 1) };
    for (int32_t b : boundaries)
        operand = operand + Word(b);
    operand = operand + descriptors;
    const TBytes length = Word(static_cast<int32_t>(operand.size() + 1));
    return (countSize == 2 ? Word(code) : TBytes { static_cast<uint8_t>(code) }) + length + operand;
}

// A Word 97 cell descriptor: flags, width, four 4-byte borders.
TBytes Descriptor(uint16_t flags, uint32_t border = 0)
{
    return Word(flags) + Word(0) + Long(border) + Long(border) + Long(border) + Long(border);
}

// A tab change: deleted positions (with tolerances for the tolerance form), then added
// positions with their descriptor bytes.
TBytes TabChange(const std::vector<int32_t>& deleted, const std::vector<int32_t>& tolerances,
                 const std::vector<std::pair<int32_t, uint8_t>>& added)
{
    TBytes operand { static_cast<uint8_t>(deleted.size()) };
    for (int32_t d : deleted)
        operand = operand + Word(d);
    for (int32_t t : tolerances)
        operand = operand + Word(t);
    operand.push_back(static_cast<uint8_t>(added.size()));
    for (const auto& [position, descriptor] : added)
        operand = operand + Word(position);
    for (const auto& [position, descriptor] : added)
        operand.push_back(descriptor);
    return operand;
}

int32_t TabTable(std::initializer_list<int32_t> positions)
{
    TTabTable table;
    for (int32_t p : positions)
        table.Add(PackTabStop(p, taLeft, tlNone));
    return GetTabManager().FindOrAddTable(table);
}

class WordSprms : public ::testing::Test, protected TWordReaderUnderTest
{
protected:
    WordSprms() { Probe.SetWord97(true); }

    TStyle& AddStyle(TStyleList& list, int32_t number)
    {
        auto style = std::make_unique<TStyle>(&list);
        style->SourceNumber = number;
        const int32_t index = list.Add(std::move(style));
        list[index].ParDiffs[TParAttr::Style] = index;
        return list[index];
    }

    TStyleList& CharacterStyles()
    {
        if (!State.ReadingStyles)
            State.ReadingStyles = std::make_unique<TStyleList>(&Doc);
        return *State.ReadingStyles;
    }

    TParFormat ParFormat(const TBytes& list, TWordSprmTarget target = TWordSprmTarget::Paragraph)
    {
        TWordParProps props;
        Probe.ApplyParSprms(props, list, target);
        return props.Format;
    }

    TWordParProps Table(const TBytes& list)
    {
        TWordParProps props;
        Probe.ApplyParSprms(props, list, TWordSprmTarget::Paragraph);
        return props;
    }
};

// --- The walker ------------------------------------------------------------------------

TEST_F(WordSprms, Word97LengthsComeFromTheCodeAndItsSpecialCases)
{
    struct TCase
    {
        const char* What;
        TBytes List;
        size_t Length;
    };
    const TCase cases[] = {
        { "spra 1: one byte", Sprm(0x2461, { 1 }), 3 },
        { "spra 2: two bytes", Sprm(0x4600, Word(3)), 4 },
        { "spra 3: four bytes", Sprm(0x6412, Long(0)), 6 },
        { "spra 7: three bytes", Sprm(0xF614, { 2, 0, 0 }), 5 },
        { "spra 6: a length byte", VarSprm(0xC60D, { 0, 0, 0, 0, 0 }), 8 },
        { "table definition: 16-bit length, one more than follows",
          Sprm(0xD608, Word(10)) + TBytes(9), 13 },
        { "older table definition", Sprm(0xD606, Word(10)) + TBytes(9), 13 },
        { "table definition of length 0", Sprm(0xD608, Word(0)), 4 },
        { "tab change of length 255: two deleted, one added",
          Sprm(0xC615, { 255 }) + TabChange({ 100, 200 }, { 5, 5 }, { { 300, 0 } }), 16 },
        { "tab change below 255 uses its length", VarSprm(0xC615, TabChange({}, {}, {})), 5 },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TWordDocReader::SprmLength(true, c.List, 0), c.Length) << c.What;
}

TEST_F(WordSprms, AListEndingInsideAPropertyHasNoLengthThere)
{
    struct TCase
    {
        const char* What;
        TBytes List;
    };
    const TCase cases[] = {
        { "half a code", { 0x61 } },
        { "code without its operand", Sprm(0x2461) },
        { "four-byte operand cut short", Sprm(0x6412, { 1, 2, 3 }) },
        { "length byte missing", Sprm(0xC60D) },
        { "operand shorter than its length byte", Sprm(0xC60D, { 10, 0, 0 }) },
        { "table definition without its length", Sprm(0xD608, { 5 }) },
        { "table definition cut short", Sprm(0xD608, Word(10)) + TBytes(5) },
        { "long tab change without its added count", Sprm(0xC615, { 255, 2, 0, 0 }) },
        { "long tab change with its added tabs cut", Sprm(0xC615, { 255, 0, 2, 1, 0 }) },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TWordDocReader::SprmLength(true, c.List, 0), 0U) << c.What;
}

TEST_F(WordSprms, Word6TableDefinitionsAndToleranceTabsAreMeasuredByRule)
{
    // These codes do not take their size from the operand-size table.
    const TBytes definition = TBytes { 190 } + Word(10) + TBytes(9);
    EXPECT_EQ(TWordDocReader::SprmLength(false, definition, 0), 12U);
    const TBytes older = TBytes { 188 } + Word(4) + TBytes(3);
    EXPECT_EQ(TWordDocReader::SprmLength(false, older, 0), 6U);
    const TBytes tabs = TBytes { 23, 255 } + TabChange({ 100 }, { 10 }, { { 300, 0 }, { 400, 0 } });
    EXPECT_EQ(TWordDocReader::SprmLength(false, tabs, 0), 2U + 2 + 4 + 6);
    EXPECT_EQ(TWordDocReader::SprmLength(false, TBytes { 190, 10 }, 0), 0U);
}

TEST_F(WordSprms, Word6LengthsComeFromTheOperandSizeTable)
{
    struct TCase
    {
        TBytes List;
        size_t Length;
    };
    const TCase cases[] = {
        { { 85, 1 }, 2 },                        // bold
        { { 99, 24, 0 }, 3 },                    // size
        { { 20, 0, 1, 0, 0 }, 5 },               // line spacing
        { TBytes { 187 } + TBytes(12), 13 },     // table borders
        { { 12, 3, 0, 0, 0 }, 5 },               // list definition: a length byte
        { { 74, 3, 1, 0, 0x41 }, 5 },            // symbol: a length byte
        { { 136, 1, 0, 0 }, 4 },                 // column width
        { TBytes { 120, 12 } + TBytes(12), 14 }, // picture scale: a length byte
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TWordDocReader::SprmLength(false, c.List, 0), c.Length) << int(c.List[0]);
}

TEST_F(WordSprms, TheWalkAppliesWhatPrecedesATruncatedProperty)
{
    // Bold and italic are whole; the size property lacks a byte of its operand.
    const TBytes list = Sprm(0x0835, { 1 }) + Sprm(0x0836, { 1 }) + Sprm(0x4A43, { 24 });
    const TWordCharProps props = Probe.BuildCharProps(list);
    EXPECT_EQ(props.Format[TCharAttr::Bold], 1);
    EXPECT_EQ(props.Format[TCharAttr::Italic], 1);
    EXPECT_EQ(props.Format[TCharAttr::Size], NotSet);
    // A two-byte list that ends inside its only operand sets nothing and does not throw.
    EXPECT_EQ(Probe.BuildCharProps(Sprm(0x2A42)).Format, UnsetCharFormat());
}

TEST_F(WordSprms, AnOperandTooShortForItsPropertyIsSkipped)
{
    // The shading operand says 2 bytes where its property needs 10; the walk goes on.
    const TBytes list = VarSprm(0xCA71, { 0, 0 }) + Sprm(0x0835, { 1 });
    const TWordCharProps props = Probe.BuildCharProps(list);
    EXPECT_EQ(props.Format[TCharAttr::Highlight], NotSet);
    EXPECT_EQ(props.Format[TCharAttr::Bold], 1);
}

// --- Paragraph properties ---------------------------------------------------------------

TEST_F(WordSprms, ParagraphValuesAreReadAndBounded)
{
    struct TCase
    {
        const char* What;
        TBytes List;
        TParAttr Attr;
        int32_t Expected;
    };
    const TCase cases[] = {
        { "alignment 4 is left", Sprm(0x2461, { 4 }), TParAttr::Alignment, 0 },
        { "alignment 3 is justified", Sprm(0x2403, { 3 }), TParAttr::Alignment, 3 },
        { "automatic space before", Sprm(0x245B, { 1 }), TParAttr::SpaceBefore, -20 },
        { "automatic space before, then not", Sprm(0x245B, { 1 }) + Sprm(0x245B, { 0 }),
          TParAttr::SpaceBefore, 0 },
        { "explicit space before stays", Sprm(0xA413, Word(120)) + Sprm(0x245B, { 0 }),
          TParAttr::SpaceBefore, 120 },
        { "automatic space after", Sprm(0x245C, { 1 }), TParAttr::SpaceAfter, -20 },
        { "space after", Sprm(0xA414, Word(240)), TParAttr::SpaceAfter, 240 },
        { "left indent", Sprm(0x845E, Word(720)), TParAttr::LeftIndent, 720 },
        { "older left indent", Sprm(0x840F, Word(360)), TParAttr::LeftIndent, 360 },
        { "hanging first line", Sprm(0x8460, Word(-360)), TParAttr::FirstIndent, -360 },
        { "right indent", Sprm(0x845D, Word(100)), TParAttr::RightIndent, 100 },
        { "line spacing", Sprm(0x6412, Word(360) + Word(1)), TParAttr::LineSpacing, 360 },
        { "multiple line spacing", Sprm(0x6412, Word(360) + Word(1)), TParAttr::LineSpacingMultiple,
          1 },
        { "keep together", Sprm(0x2405, { 1 }), TParAttr::KeepTogether, 1 },
        { "keep with next", Sprm(0x2406, { 1 }), TParAttr::KeepWithNext, 1 },
        { "page break before", Sprm(0x2407, { 1 }), TParAttr::PageBreakBefore, 1 },
        { "no hyphenation", Sprm(0x242A, { 1 }), TParAttr::NoHyphenate, 1 },
        { "widow control", Sprm(0x2431, { 0 }), TParAttr::WidowControl, 0 },
        { "contextual spacing", Sprm(0x246D, { 1 }), TParAttr::ContextualSpacing, 1 },
        { "list level 3", Sprm(0x260A, { 3 }), TParAttr::ListLevel, 3 },
        { "list level 9 is 0", Sprm(0x260A, { 9 }), TParAttr::ListLevel, 0 },
        { "outline level 2", Sprm(0x2640, { 2 }), TParAttr::OutlineLevel, 2 },
        { "outline level beyond body text", Sprm(0x2640, { 12 }), TParAttr::OutlineLevel, 9 },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ParFormat(c.List)[c.Attr], c.Expected) << c.What;
}

TEST_F(WordSprms, TablePropertiesOfAParagraphMarkTheDocument)
{
    const TWordParProps props = Table(Sprm(0x2416, { 1 }) + Sprm(0x2417, { 1 }));
    EXPECT_EQ(props.Format[TParAttr::InTable], 1);
    EXPECT_EQ(props.RowEnd, 1);
    EXPECT_TRUE(Doc.Flag(dfTablesNeedNormalisation));
}

TEST_F(WordSprms, TextBoxStoriesHoldNoTables)
{
    Doc.SetFlag(dfFlattenTables, true);
    EXPECT_EQ(ParFormat(Sprm(0x2416, { 1 }))[TParAttr::InTable], NotSet);
    EXPECT_FALSE(Doc.Flag(dfTablesNeedNormalisation));
}

TEST_F(WordSprms, ParagraphStartsAsItsStyle)
{
    TStyle& style = AddStyle(*Doc.Styles, 0);
    TStyle& centred = AddStyle(*Doc.Styles, 7);
    style.ParDiffs[TParAttr::LeftIndent] = 200;
    centred.BasedOn = 0;
    centred.ParDiffs[TParAttr::Alignment] = 1;
    const TWordParProps props = Probe.BuildParagraphProps(Word(7) + Sprm(0x845D, Word(50)));
    EXPECT_EQ(props.Format[TParAttr::Style], 1);
    EXPECT_EQ(props.Format[TParAttr::Alignment], 1);
    EXPECT_EQ(props.Format[TParAttr::LeftIndent], 200);
    EXPECT_EQ(props.Format[TParAttr::RightIndent], 50);
    EXPECT_EQ(props.CellCount, NotSet);
    EXPECT_EQ(props.Boundaries[0], NotSet);
    EXPECT_EQ(props.Cells[0].Borders[wbTop].Style, NotSet);
    // A number no style has takes the first style.
    EXPECT_EQ(Probe.BuildParagraphProps(Word(99)).Format[TParAttr::Style], 0);
}

TEST_F(WordSprms, StyleCodeGivesTheNumberInStylesAndTheIndexElsewhere)
{
    AddStyle(*Doc.Styles, 0);
    AddStyle(*Doc.Styles, 12);
    EXPECT_EQ(ParFormat(Sprm(0x4600, Word(12)), TWordSprmTarget::Style)[TParAttr::Style], 12);
    EXPECT_EQ(ParFormat(Sprm(0x4600, Word(12)), TWordSprmTarget::ListLevel)[TParAttr::Style], 1);
    EXPECT_EQ(ParFormat(Sprm(0x4600, Word(12)), TWordSprmTarget::Piece)[TParAttr::Style], 1);
}

TEST_F(WordSprms, StyleCodeOfAParagraphLeadsItWithTheStyleCharacters)
{
    AddStyle(*Doc.Styles, 0);
    TStyle& bold = AddStyle(*Doc.Styles, 4);
    bold.CharDiffs[TCharAttr::Bold] = 1;
    TPar& par = *State.CurrentParagraph;
    AppendObjectItem(par.Stream, static_cast<int>(TCharAttr::Italic), 1);
    AppendObjectItem(par.Stream, static_cast<int>(TCharAttr::Language), 1031);

    ParFormat(Sprm(0x4600, Word(4)));

    std::vector<TParTag> tags;
    for (const TStreamItem& item : TStreamItems(par))
        tags.push_back(item.Tag);
    ASSERT_EQ(tags.size(), 23U); // fields 0 to 21 of the style, then the language kept
    EXPECT_EQ(tags[static_cast<size_t>(TCharAttr::Bold)].Value, 1);
    EXPECT_EQ(tags[static_cast<size_t>(TCharAttr::Italic)].Value, 0);
    EXPECT_EQ(tags.back().Kind, static_cast<uint8_t>(TCharAttr::Language));
    EXPECT_EQ(tags.back().Value, 1031);
}

TEST_F(WordSprms, StyleCodeLeavesTextReadAndPieceModifiersAlone)
{
    AddStyle(*Doc.Styles, 0);
    AddStyle(*Doc.Styles, 4).CharDiffs[TCharAttr::Bold] = 1;
    TPar& par = *State.CurrentParagraph;
    AppendObjectItem(par.Stream, static_cast<int>(TCharAttr::Italic), 1);
    const int32_t before = par.Stream.Size();

    Probe.SetApplyingPieceSprms(true);
    ParFormat(Sprm(0x4600, Word(4)), TWordSprmTarget::Piece);
    EXPECT_EQ(par.Stream.Size(), before);

    // A paragraph that already holds text keeps the formats it was read with.
    Probe.SetApplyingPieceSprms(false);
    par.Stream.AppendByte('A');
    par.Codes.AppendByte('A');
    ParFormat(Sprm(0x4600, Word(4)));
    EXPECT_EQ(par.Stream.Size(), before + 1);
}

// --- Tabs --------------------------------------------------------------------------------

TEST_F(WordSprms, TabChangesAddAndDeleteStops)
{
    TWordParProps props;
    props.Format[TParAttr::TabTable] = TabTable({ 500, 1000 });
    // Delete 500; add a list tab (changes nothing), a centred tab with a dotted leader, an
    // alignment 7 (left) with a heavy leader (a line), and one at 1000 (replaces it).
    const TBytes change = TabChange(
        { 500 }, {}, { { 2000, 6 }, { 1440, 1 | 1 << 3 }, { 3000, 7 | 4 << 3 }, { 1000, 2 } });
    Probe.ApplyParSprms(props, VarSprm(0xC60D, change), TWordSprmTarget::Paragraph);
    const TTabTable* tabs = GetTabManager().Table(props.Format[TParAttr::TabTable]);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->Count(), 3);
    EXPECT_EQ(UnpackTabStop((*tabs)[0]).Position, 1000);
    EXPECT_EQ(UnpackTabStop((*tabs)[0]).Alignment, taRight);
    EXPECT_EQ(UnpackTabStop((*tabs)[1]).Position, 1440);
    EXPECT_EQ(UnpackTabStop((*tabs)[1]).Alignment, taCenter);
    EXPECT_EQ(UnpackTabStop((*tabs)[1]).Leader, tlDots);
    EXPECT_EQ(UnpackTabStop((*tabs)[2]).Alignment, taLeft);
    EXPECT_EQ(UnpackTabStop((*tabs)[2]).Leader, tlUnderline);
}

TEST_F(WordSprms, TabChangesStartFromTheParagraphStyleStops)
{
    AddStyle(*Doc.Styles, 0).ParDiffs[TParAttr::TabTable] = TabTable({ 700 });
    TWordParProps props;
    props.Format[TParAttr::Style] = 0;
    props.Format[TParAttr::TabTable] = TabTable({ 900 });
    Probe.ApplyParSprms(props, VarSprm(0xC60D, TabChange({}, {}, { { 100, 0 } })),
                        TWordSprmTarget::Paragraph);
    EXPECT_EQ(StopPositions(props.Format[TParAttr::TabTable]), (std::vector<int32_t> { 100, 700 }));
}

TEST_F(WordSprms, ToleranceTabChangesWorkOnTheWorkingTable)
{
    State.ReadingTabs = std::make_unique<TTabTable>();
    for (int32_t p : { 1000, 1050, 1200, 2000 })
        State.ReadingTabs->Add(PackTabStop(p, taLeft, tlNone));
    // 1000 with a tolerance of 60 takes 1000 and 1050; 2000 exactly.
    const TBytes change = TabChange({ 1000, 2000 }, { 60, 0 }, { { 300, 0 } });
    const TParFormat format = ParFormat(VarSprm(0xC615, change), TWordSprmTarget::Piece);
    EXPECT_EQ(StopPositions(format[TParAttr::TabTable]), (std::vector<int32_t> { 300, 1200 }));
}

TEST_F(WordSprms, LongToleranceTabChangeIsFollowedByTheNextProperty)
{
    const TBytes change = TabChange({}, {}, { { 300, 0 } });
    const TBytes list = Sprm(0xC615, { 255 }) + change + Sprm(0x2461, { 2 });
    const TParFormat format = ParFormat(list, TWordSprmTarget::Piece);
    EXPECT_EQ(StopPositions(format[TParAttr::TabTable]), (std::vector<int32_t> { 300 }));
    EXPECT_EQ(format[TParAttr::Alignment], 2);
}

TEST_F(WordSprms, TabCountsBeyondTheOperandAreCut)
{
    // Ten deleted positions promised, room for one; then ten added promised, none held.
    const TBytes operand = TBytes { 10 } + Word(100) + Word(5) + TBytes { 10 };
    const TParFormat format = ParFormat(VarSprm(0xC615, operand), TWordSprmTarget::Piece);
    EXPECT_EQ(format[TParAttr::TabTable], -1);
}

TEST_F(WordSprms, StyleTabsStartFromTheBasedOnStyle)
{
    AddStyle(*Doc.Styles, 0).ParDiffs[TParAttr::TabTable] = TabTable({ 400 });
    const TParFormat derived =
        Probe.BuildStyleParFormat(VarSprm(0xC60D, TabChange({}, {}, { { 800, 0 } })), 0);
    EXPECT_EQ(StopPositions(derived[TParAttr::TabTable]), (std::vector<int32_t> { 400, 800 }));
    EXPECT_EQ(derived[TParAttr::WidowControl], NotSet);
    const TParFormat root = Probe.BuildStyleParFormat({}, -1);
    EXPECT_EQ(root[TParAttr::WidowControl], 1);
    EXPECT_EQ(root[TParAttr::TabTable], NotSet);
}

TEST_F(WordSprms, ListLevelTabsStartEmpty)
{
    State.ReadingTabs = std::make_unique<TTabTable>();
    State.ReadingTabs->Add(PackTabStop(5000, taLeft, tlNone));
    const TParFormat level =
        Probe.BuildListLevelParFormat(VarSprm(0xC615, TabChange({}, {}, { { 360, 0 } })));
    EXPECT_EQ(StopPositions(level[TParAttr::TabTable]), (std::vector<int32_t> { 360 }));
}

// --- Lists -------------------------------------------------------------------------------

TEST_F(WordSprms, ListOverrideTakesTheListAndItsLevelValues)
{
    auto list = std::make_unique<TAutoList>();
    list->SourceNumbers = { 0, 2 };
    TListLevel& level = list->Levels[1];
    level.ParFormat[TParAttr::LeftIndent] = 1440;
    level.ParFormat[TParAttr::ListLevel] = 5;
    level.ParFormat[TParAttr::TabTable] = TabTable({ 1440 });
    const int32_t id = Doc.ListTable.Add(std::move(list));

    TWordParProps props;
    props.Format[TParAttr::TabTable] = TabTable({ 300 });
    Probe.ApplyParSprms(props, Sprm(0x260A, { 1 }) + Sprm(0x460B, Word(3)),
                        TWordSprmTarget::Paragraph);
    EXPECT_EQ(props.Format[TParAttr::List], id);
    EXPECT_EQ(props.Format[TParAttr::ListLevel], 1);
    EXPECT_EQ(props.Format[TParAttr::LeftIndent], 1440);
    EXPECT_EQ(StopPositions(props.Format[TParAttr::TabTable]),
              (std::vector<int32_t> { 300, 1440 }));

    // An override number no list took changes nothing.
    EXPECT_EQ(ParFormat(Sprm(0x460B, Word(9)))[TParAttr::List], NotSet);
}

TEST_F(WordSprms, Word6ListDefinitionMakesAListOfItsOwn)
{
    Probe.SetWord97(false);
    // Number format 4 (lower-case letters), "(" before, after text a single NUL; right
    // aligned, bold set on, underline kind 1, colour 6, size 20, start 3.
    TBytes anld { 4, 1, 2, 2 | 1 << 4, 1 << 1 | 1 << 3, 1 | 6 << 3 };
    anld = anld + Word(0) + Word(20) + Word(3) + TBytes(8) + TBytes { '(', 0 } + TBytes(30);
    const TBytes list = TBytes { 13, 2 } + TBytes { 17 } + Word(720) +
                        TBytes { 12, static_cast<uint8_t>(anld.size()) } + anld;
    TWordParProps props;
    Probe.ApplyParSprms(props, list, TWordSprmTarget::Paragraph);
    const TAutoList* made = Doc.ListById(props.Format[TParAttr::List]);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->SingleLevel, 0);
    const TListLevel& level = made->Levels[1];
    EXPECT_EQ(level.NumberingType, 4);
    EXPECT_EQ(level.NumberAlignment, 2);
    EXPECT_EQ(level.StartNumber, 3);
    EXPECT_EQ(level.LevelText, (std::u16string { u'(', 1, u'.' }));
    EXPECT_EQ(level.CharFormat[TCharAttr::Bold], 1);
    EXPECT_EQ(level.CharFormat[TCharAttr::Italic], NotSet);
    EXPECT_EQ(level.CharFormat[TCharAttr::Underline], 1);
    EXPECT_EQ(level.CharFormat[TCharAttr::Color], TWordDocReaderProbe::WordIndexColor(6));
    EXPECT_EQ(level.CharFormat[TCharAttr::Size], 20);
    EXPECT_EQ(level.ParFormat[TParAttr::LeftIndent], 720);

    // A level value of 12 ignores list definitions until the next level value.
    TWordParProps ignored;
    Probe.ApplyParSprms(ignored, TBytes { 13, 12, 12, static_cast<uint8_t>(anld.size()) } + anld,
                        TWordSprmTarget::Paragraph);
    EXPECT_EQ(ignored.Format[TParAttr::List], NotSet);
}

// --- Table properties --------------------------------------------------------------------

TEST_F(WordSprms, TableDefinitionGivesCellsBoundariesAndDescriptors)
{
    // Cell 0 first of a vertical merge, centred; cell 1 merged, bottom, relative width;
    // cell 2 plain with borders of 1 point, single, red.
    const uint32_t border = 8 | 1 << 8 | 6 << 16;
    const TBytes descriptors = Descriptor(1 << 5 | 1 << 6 | 1 << 7) +
                               Descriptor(1 << 5 | 2 << 7 | 1 << 14) + Descriptor(0, border);
    const TWordParProps props = Table(TableDefinition({ -100, 1000, 2000, 3000 }, descriptors));
    EXPECT_EQ(props.CellCount, 3);
    EXPECT_EQ(props.Boundaries[0], -100);
    EXPECT_EQ(props.Boundaries[3], 3000);
    EXPECT_EQ(props.Cells[0].VertMerge, 1);
    EXPECT_EQ(props.Cells[0].MergeFirst, 1);
    EXPECT_EQ(props.Cells[0].VertAlign, 1);
    EXPECT_EQ(props.Cells[1].MergeFirst, 0);
    EXPECT_EQ(props.Cells[1].VertAlign, 2);
    EXPECT_EQ(props.Cells[1].RelativeWidth, 1);
    EXPECT_EQ(props.Cells[2].RelativeWidth, 0);
    EXPECT_EQ(props.Cells[0].Borders[wbLeft].Style, BorderStyleNone);
    const TWordBorder& bottom = props.Cells[2].Borders[wbBottom];
    EXPECT_EQ(bottom.Width, 20);
    EXPECT_EQ(bottom.Style, 1);
    EXPECT_EQ(bottom.Color, 0x0000FF);
}

TEST_F(WordSprms, TableDefinitionStopsAtTheLastWholeDescriptor)
{
    const TBytes descriptors = Descriptor(1 << 5) + TBytes(12);
    const TWordParProps props = Table(TableDefinition({ 0, 1000, 2000 }, descriptors));
    EXPECT_EQ(props.CellCount, 2);
    EXPECT_EQ(props.Cells[0].VertMerge, 1);
    EXPECT_EQ(props.Cells[1].VertMerge, NotSet);
}

TEST_F(WordSprms, TableDefinitionOfMoreCellsThanARowHoldsKeeps63)
{
    std::vector<int32_t> boundaries;
    TBytes descriptors;
    for (int32_t i = 0; i <= 70; ++i)
        boundaries.push_back(i * 100);
    for (int32_t i = 0; i < 70; ++i)
        descriptors = descriptors + Descriptor(i == 62 ? 1 << 5 : 0);
    const TWordParProps props = Table(TableDefinition(boundaries, descriptors));
    EXPECT_EQ(props.CellCount, MaxImportCells);
    EXPECT_EQ(props.Boundaries[MaxImportCells], 6300);
    EXPECT_EQ(props.Cells[62].VertMerge, 1);
}

TEST_F(WordSprms, Word6TableDefinitionReadsTwoByteBorders)
{
    Probe.SetWord97(false);
    // Word 6 descriptors: flags, then four 2-byte borders; line code 2 (30 twips), type 1,
    // colour 2; code 6 dotted; all bits set.
    const uint16_t plain = 2 | 1 << 3 | 2 << 6;
    const TBytes descriptor = Word(0) + Word(plain) + Word(6) + Word(0xFFFF) + Word(0);
    const TWordParProps props = Table(TableDefinition({ 0, 1000 }, descriptor, 190, 1));
    ASSERT_EQ(props.CellCount, 1);
    const auto& borders = props.Cells[0].Borders;
    EXPECT_EQ(borders[wbTop].Width, 30);
    EXPECT_EQ(borders[wbTop].Style, 1);
    EXPECT_EQ(borders[wbTop].Color, 0xFF0000);
    EXPECT_EQ(borders[wbLeft].Width, 15);
    EXPECT_EQ(borders[wbLeft].Style, 6);
    EXPECT_EQ(borders[wbBottom].Style, 255);
    EXPECT_EQ(borders[wbRight].Style, BorderStyleNone);
}

TEST_F(WordSprms, RowEdgesMoveWithTheLeftEdgeTheGapAndColumnWidths)
{
    // The gap half comes first here: the definition's edges stay as given.
    const TBytes row = Sprm(0x9602, Word(100)) + TableDefinition({ 0, 1000, 2000, 3000 }, {});
    struct TCase
    {
        const char* What;
        TBytes List;
        std::vector<int32_t> Boundaries;
    };
    const TCase cases[] = {
        { "a smaller gap half moves the left edge right",
          row + Sprm(0x9602, Word(50)),
          { 50, 1000, 2000, 3000 } },
        { "left edge 500 less the gap half",
          row + Sprm(0x9601, Word(500)),
          { 400, 1400, 2400, 3400 } },
        { "cells 0 and 1 of width 1500",
          row + Sprm(0x9601, Word(500)) + Sprm(0x7623, TBytes { 0, 2 } + Word(1500)),
          { 400, 1900, 3400, 4400 } },
        { "width to a limit beyond the cells",
          row + Sprm(0x7623, TBytes { 2, 200 } + Word(500)),
          { 0, 1000, 2000, 2500 } },
        { "insert two of 500 before cell 1",
          row + Sprm(0x7621, TBytes { 1, 2 } + Word(500)),
          { 0, 1000, 1500, 2000, 3000, 4000 } },
        { "delete cells 0 and 1", row + Sprm(0x5622, { 0, 2 }), { 0, 1000 } },
        { "delete to a limit beyond the cells", row + Sprm(0x5622, { 1, 90 }), { 0, 1000 } },
    };
    for (const TCase& c : cases) {
        const TWordParProps props = Table(c.List);
        ASSERT_EQ(props.CellCount, static_cast<int32_t>(c.Boundaries.size()) - 1) << c.What;
        for (size_t i = 0; i < c.Boundaries.size(); ++i)
            EXPECT_EQ(props.Boundaries[i], c.Boundaries[i]) << c.What << " boundary " << i;
    }
}

TEST_F(WordSprms, InsertedCellsAreNewAndTheOthersMoveRight)
{
    const TBytes descriptors = Descriptor(1 << 5) + Descriptor(2 << 7);
    const TWordParProps props = Table(TableDefinition({ 0, 1000, 2000 }, descriptors) +
                                      Sprm(0x7621, TBytes { 1, 1 } + Word(300)));
    EXPECT_EQ(props.Cells[0].VertMerge, 1);
    EXPECT_EQ(props.Cells[1].VertMerge, NotSet);
    EXPECT_EQ(props.Cells[1].Borders[wbTop].Style, NotSet);
    EXPECT_EQ(props.Cells[2].VertAlign, 2);
}

TEST_F(WordSprms, InsertionsStopAtTheCellsARowHolds)
{
    std::vector<int32_t> boundaries;
    for (int32_t i = 0; i <= 62; ++i)
        boundaries.push_back(i * 10);
    const TWordParProps props =
        Table(TableDefinition(boundaries, {}) + Sprm(0x7621, TBytes { 62, 5 } + Word(10)));
    EXPECT_EQ(props.CellCount, MaxImportCells);
    EXPECT_EQ(props.Boundaries[MaxImportCells], 630);
}

TEST_F(WordSprms, CellValuesReachOnlyDefinedCells)
{
    const TBytes row = TableDefinition({ 0, 1000, 2000 }, {});
    // Shading for four cells where two are defined: solid colour 2, clear with background 6.
    const TBytes shading = VarSprm(0xD609, Word(2 | 1 << 10) + Word(6 << 5) + Word(3) + Word(3));
    const TBytes colors = VarSprm(0xD61A, Long(0x123456) + Long(0xFF000000) + Long(7));
    const TBytes types = VarSprm(0xD662, { 1, 2, 30, 4, 5, 6, 7, 8, 9, 9, 9, 9 });
    const TBytes merge = VarSprm(0xD62B, { 1, 3 }) + VarSprm(0xD62B, { 5, 1 });
    const TBytes align = VarSprm(0xD62C, { 1, 60, 2 });
    const TBytes padding = VarSprm(0xD632, TBytes { 0, 99, 1 | 8, 3 } + Word(144));
    const TWordParProps props = Table(row + shading + colors + types + merge + align + padding);
    EXPECT_EQ(props.Cells[0].Shading, 0xFF0000);
    EXPECT_EQ(props.Cells[1].Shading, 0x0000FF);
    EXPECT_EQ(props.Cells[2].Shading, NotSet);
    EXPECT_EQ(props.Cells[0].Borders[wbTop].Color, 0x123456);
    EXPECT_EQ(props.Cells[1].Borders[wbTop].Color, ColorAuto);
    EXPECT_EQ(props.Cells[2].Borders[wbTop].Color, NotSet);
    EXPECT_EQ(props.Cells[0].Borders[wbBottom].Style, 1); // above 27
    EXPECT_EQ(props.Cells[1].Borders[wbRight].Style, 8);
    EXPECT_EQ(props.Cells[2].Borders[wbTop].Style, NotSet);
    EXPECT_EQ(props.Cells[1].VertMerge, 1);
    EXPECT_EQ(props.Cells[1].MergeFirst, 1);
    EXPECT_EQ(props.Cells[1].VertAlign, 2);
    EXPECT_EQ(props.Cells[0].VertAlign, NotSet);
    EXPECT_EQ(props.Cells[0].Margins[wmTop], 144);
    EXPECT_EQ(props.Cells[1].Margins[wmRight], 144);
    EXPECT_EQ(props.Cells[1].Margins[wmLeft], NotSet);
    EXPECT_EQ(props.Cells[2].Margins[wmTop], NotSet);
}

TEST_F(WordSprms, VerticalMergeValues)
{
    const TBytes row = TableDefinition({ 0, 1000 }, Descriptor(1 << 5 | 1 << 6));
    struct TCase
    {
        uint8_t Flags;
        int32_t Merge;
        int32_t First;
    };
    for (const TCase c : { TCase { 0, 0, 0 }, TCase { 1, 1, 1 }, TCase { 2, 1, 1 } }) {
        const TWordParProps props = Table(row + VarSprm(0xD62B, { 0, c.Flags }));
        EXPECT_EQ(props.Cells[0].VertMerge, c.Merge) << int(c.Flags);
        EXPECT_EQ(props.Cells[0].MergeFirst, c.First) << int(c.Flags);
    }
}

TEST_F(WordSprms, RowValues)
{
    const TBytes shd = Long(0x00FF00) + Long(0x0000FF) + Word(0);
    const TWordParProps props =
        Table(Sprm(0x5400, Word(1)) + Sprm(0x3403, { 1 }) + Sprm(0x3404, { 1 }) +
              Sprm(0x9407, Word(-400)) + VarSprm(0xD660, shd) +
              VarSprm(0xD634, TBytes { 0, 1, 2 | 4, 3 } + Word(108)) +
              Sprm(0xF614, TBytes { 2 } + Word(5000)));
    EXPECT_EQ(props.RowAlignment, 1);
    EXPECT_EQ(props.CantSplit, 1);
    EXPECT_EQ(props.HeaderRow, 1);
    EXPECT_EQ(props.RowHeight, -400);
    EXPECT_EQ(props.TableShading, 0x0000FF);
    EXPECT_EQ(props.DefaultMargins[wmLeft], 108);
    EXPECT_EQ(props.DefaultMargins[wmBottom], 108);
    EXPECT_EQ(props.DefaultMargins[wmTop], NotSet);
    EXPECT_EQ(props.PreferredWidth, 5000);
    // A width in twips (unit 3) is no share of the page.
    EXPECT_EQ(Table(Sprm(0xF614, TBytes { 3 } + Word(5000))).PreferredWidth, 0);
}

TEST_F(WordSprms, TableBordersOfBothSizes)
{
    const TBytes borders80 = Long(0) + Long(0xFFFFFFFF) + Long(16 | 3 << 8 | 2 << 16) +
                             Long(4 | 40 << 8) + Long(0) + Long(0);
    const TWordParProps props80 = Table(VarSprm(0xD605, borders80));
    EXPECT_EQ(props80.TableBorders[wbTop].Style, BorderStyleNone);
    EXPECT_EQ(props80.TableBorders[wbLeft].Style, 255);
    EXPECT_EQ(props80.TableBorders[wbLeft].Color, ColorAuto);
    EXPECT_EQ(props80.TableBorders[wbBottom].Width, 40);
    EXPECT_EQ(props80.TableBorders[wbBottom].Style, 3);
    EXPECT_EQ(props80.TableBorders[wbBottom].Color, 0xFF0000);
    EXPECT_EQ(props80.TableBorders[wbRight].Style, 1);
    EXPECT_EQ(props80.TableBorders[wbRight].Width, 10);

    TBytes borders;
    for (int side = 0; side < 6; ++side)
        borders = borders + Long(side == 4 ? 0x01020304 : 0x00AABBCC) + TBytes { 12, 7, 0, 0 };
    std::fill_n(borders.begin() + 8 * 5 + 4, 4, uint8_t { 0 });
    const TWordParProps props = Table(VarSprm(0xD613, borders));
    EXPECT_EQ(props.TableBorders[wbInsideHorizontal].Color, ColorAuto);
    EXPECT_EQ(props.TableBorders[wbTop].Color, 0x00AABBCC);
    EXPECT_EQ(props.TableBorders[wbTop].Width, 30);
    EXPECT_EQ(props.TableBorders[wbTop].Style, 7);
    EXPECT_EQ(props.TableBorders[wbInsideVertical].Width, 0);
    EXPECT_EQ(props.TableBorders[wbInsideVertical].Style, BorderStyleNone);
}

TEST_F(WordSprms, ClearingTableValuesKeepsTheParagraph)
{
    TWordParProps props = Table(TableDefinition({ 0, 1000 }, Descriptor(1 << 5)) +
                                Sprm(0x2417, { 1 }) + Sprm(0x2461, { 2 }));
    props.ClearTableValues();
    EXPECT_EQ(props.Format[TParAttr::Alignment], 2);
    EXPECT_EQ(props.RowEnd, NotSet);
    EXPECT_EQ(props.CellCount, NotSet);
    EXPECT_EQ(props.Boundaries[1], NotSet);
    EXPECT_EQ(props.Cells[0].VertMerge, NotSet);
}

// --- The data stream ---------------------------------------------------------------------

TEST_F(WordSprms, HugeListsComeFromTheDataStreamOnce)
{
    // At 4: a list that centres the paragraph and names itself again.
    const TBytes huge = Sprm(0x2461, { 1 }) + Sprm(0x6646, Long(4)) + Sprm(0x845E, Word(100));
    const TBytes data = TBytes(4) + Word(static_cast<int32_t>(huge.size())) + huge;
    Probe.SetDataStream(data);
    const TParFormat format = ParFormat(Sprm(0x6645, Long(4)) + Sprm(0x845D, Word(50)));
    EXPECT_EQ(format[TParAttr::Alignment], 1);
    EXPECT_EQ(format[TParAttr::LeftIndent], 100);
    EXPECT_EQ(format[TParAttr::RightIndent], 50);
}

TEST_F(WordSprms, HugeListBeyondTheDataStreamIsAReadError)
{
    const TBytes data = TBytes(4) + Word(20) + Sprm(0x2461, { 1 });
    Probe.SetDataStream(data);
    EXPECT_THROW(ParFormat(Sprm(0x6645, Long(4))), EFormatError);
    EXPECT_THROW(ParFormat(Sprm(0x6645, Long(100))), EFormatError);
    Probe.SetDataStream({});
    EXPECT_THROW(ParFormat(Sprm(0x6645, Long(0))), EFormatError);
}

// --- Character properties ----------------------------------------------------------------

TEST_F(WordSprms, TogglesFollowTheParagraphStyle)
{
    const TCharFormat plain = DefaultCharFormat();
    TCharFormat italicStyle = plain;
    italicStyle[TCharAttr::Italic] = 1;

    // 129 twice cancels out; once it inverts what the run has.
    EXPECT_EQ(
        Probe.BuildCharProps(Sprm(0x0835, { 129 }) + Sprm(0x0835, { 129 })).Format[TCharAttr::Bold],
        NotSet);
    const TWordCharProps once = Probe.BuildCharProps(Sprm(0x0835, { 129 }) + Sprm(0x0836, { 128 }) +
                                                     Sprm(0x0838, { 0 }) + Sprm(0x083A, { 7 }));
    EXPECT_EQ(once.Format[TCharAttr::Bold], 129);
    EXPECT_EQ(once.Format[TCharAttr::Italic], 128);
    EXPECT_EQ(once.Format[TCharAttr::Outline], 0);
    EXPECT_EQ(once.Format[TCharAttr::SmallCaps], NotSet);

    TCharFormat run = italicStyle;
    run[TCharAttr::Italic] = 0;
    TWordDocReaderProbe::LayOverWithToggles(run, once.Format, italicStyle);
    EXPECT_EQ(run[TCharAttr::Bold], 1);
    EXPECT_EQ(run[TCharAttr::Italic], 1);
    EXPECT_EQ(run[TCharAttr::Outline], 0);
    // Inverting an unset value gives on; other values replace.
    TCharFormat unset = UnsetCharFormat();
    TCharFormat over = UnsetCharFormat();
    over[TCharAttr::Strike] = 129;
    over[TCharAttr::Size] = 129;
    TWordDocReaderProbe::LayOverWithToggles(unset, over, plain);
    EXPECT_EQ(unset[TCharAttr::Strike], 1);
    EXPECT_EQ(unset[TCharAttr::Size], 129);
}

TEST_F(WordSprms, CharacterValuesAreReadAndBounded)
{
    struct TCase
    {
        const char* What;
        TBytes List;
        TCharAttr Attr;
        int32_t Expected;
    };
    const TCase cases[] = {
        { "scale 0 ignored", Sprm(0x4852, Word(0)), TCharAttr::HorzScale, NotSet },
        { "scale 700 ignored", Sprm(0x4852, Word(700)), TCharAttr::HorzScale, NotSet },
        { "scale 150", Sprm(0x4852, Word(150)), TCharAttr::HorzScale, 150 },
        { "position -3 half points", Sprm(0x4845, Word(-3)), TCharAttr::VertOffset, -1 },
        { "position 7 half points", Sprm(0x4845, Word(7)), TCharAttr::VertOffset, 3 },
        { "size", Sprm(0x4A43, Word(24)), TCharAttr::Size, 24 },
        { "size 1 is the smallest", Sprm(0x4A43, Word(1)), TCharAttr::Size, 2 },
        { "size 5000 is the largest", Sprm(0x4A43, Word(5000)), TCharAttr::Size, 2000 },
        { "kerning", Sprm(0x484B, Word(16)), TCharAttr::KerningThreshold, 16 },
        { "spacing", Sprm(0x8840, Word(-20)), TCharAttr::CharSpacing, -20 },
        { "superscript", Sprm(0x2A48, { 1 }), TCharAttr::VertPosition, 1 },
        { "vertical position 9", Sprm(0x2A48, { 9 }), TCharAttr::VertPosition, 0 },
        { "double underline", Sprm(0x2A3E, { 3 }), TCharAttr::Underline, 3 },
        { "unknown underline is single", Sprm(0x2A3E, { 200 }), TCharAttr::Underline, 1 },
        { "colour index 6", Sprm(0x2A42, { 6 }), TCharAttr::Color, 0x0000FF },
        { "colour index 40", Sprm(0x2A42, { 40 }), TCharAttr::Color, ColorAuto },
        { "colour", Sprm(0x6870, Long(0x00123456)), TCharAttr::Color, 0x123456 },
        { "automatic colour", Sprm(0x6870, Long(0xFF000000)), TCharAttr::Color, ColorAuto },
        { "odd top byte", Sprm(0x6870, Long(0x01123456)), TCharAttr::Color, ColorAuto },
        { "underline colour", Sprm(0x6877, Long(0x0000FF)), TCharAttr::UnderlineColor, 0xFF },
        { "highlight low bits", Sprm(0x2A0C, { 0x27 }), TCharAttr::Highlight, 0x00FFFF },
        { "highlight 17", Sprm(0x2A0C, { 17 }), TCharAttr::Highlight, ColorAuto },
        { "clear shading", VarSprm(0xCA71, Long(0xFF000000) + Long(0x00FF00) + Word(0)),
          TCharAttr::Highlight, 0x00FF00 },
        { "patterned shading", VarSprm(0xCA71, Long(0xFF000000) + Long(0x00FF00) + Word(2)),
          TCharAttr::Highlight, NotSet },
        { "shading with a foreground", VarSprm(0xCA71, Long(0x0000FF) + Long(0x00FF00) + Word(0)),
          TCharAttr::Highlight, NotSet },
        { "language", Sprm(0x486D, Word(1036)), TCharAttr::Language, 1036 },
        { "primary language", Sprm(0x486D, Word(9)), TCharAttr::Language, NormalizeLanguageId(9) },
        { "double strike", Sprm(0x2A53, { 1 }), TCharAttr::DoubleStrike, 1 },
        { "emboss", Sprm(0x0858, { 1 }), TCharAttr::Emboss, 1 },
        { "imprint", Sprm(0x0854, { 1 }), TCharAttr::Engrave, 1 },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Probe.BuildCharProps(c.List).Format[c.Attr], c.Expected) << c.What;
}

TEST_F(WordSprms, ColourIndexTable)
{
    const int32_t expected[] = { ColorAuto, 0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF,
                                 0x0000FF,  0x00FFFF, 0xFFFFFF, 0x800000, 0x808000, 0x008000,
                                 0x800080,  0x000080, 0x008080, 0x808080, 0xC0C0C0 };
    for (int32_t i = 0; i < 17; ++i)
        EXPECT_EQ(TWordDocReaderProbe::WordIndexColor(i), expected[i]) << i;
    EXPECT_EQ(TWordDocReaderProbe::WordIndexColor(17), ColorAuto);
    EXPECT_EQ(TWordDocReaderProbe::WordIndexColor(-1), ColorAuto);
}

TEST_F(WordSprms, SpecialCharactersAndFonts)
{
    const TWordCharProps symbol = Probe.BuildCharProps(Sprm(0x6A09, Word(1) + Word(0xF0B7)));
    EXPECT_EQ(symbol.Extras[wcSymbol], static_cast<int32_t>(0xF0B70001u));
    EXPECT_EQ(symbol.Extras[wcSpecial], 1);
    const TWordCharProps picture =
        Probe.BuildCharProps(Sprm(0x6A03, Long(0x1234)) + Sprm(0x0806, { 1 }));
    EXPECT_EQ(picture.Extras[wcPictureLocation], 0x1234);
    EXPECT_EQ(picture.Extras[wcSpecial], 1);
    EXPECT_EQ(picture.Extras[wcFormFieldData], 1);
    const TWordCharProps fonts = Probe.BuildCharProps(
        Sprm(0x4A4F, Word(2)) + Sprm(0x4A50, Word(3)) + Sprm(0x286F, { 1 }) + Sprm(0x0800, { 1 }));
    EXPECT_EQ(fonts.Format[TCharAttr::Font], Probe.FontOfIndex(2));
    EXPECT_EQ(fonts.Extras[wcEastAsianFont], Probe.FontOfIndex(3));
    EXPECT_EQ(fonts.Extras[wcFontHint], 1);
    EXPECT_EQ(fonts.Extras[wcDeleted], 1);
    const TWordCharProps bullet =
        Probe.BuildCharProps(Sprm(0x4888, Word(1)) + Sprm(0x6887, Long(4)));
    EXPECT_EQ(bullet.PictureBulletFlags, 1);
    EXPECT_EQ(bullet.PictureBulletIndex, 4);
}

TEST_F(WordSprms, CharacterStyleAppliesItsValuesAndTakesItsIndex)
{
    // No character styles: nothing happens.
    EXPECT_EQ(Probe.BuildCharProps(Sprm(0x4A30, Word(10))).Format[TCharAttr::CharStyle], NotSet);

    TStyleList& styles = CharacterStyles();
    AddStyle(styles, 10);
    TStyle& strong = AddStyle(styles, 20);
    strong.CharDiffs[TCharAttr::Bold] = 1;
    strong.CharDiffs[TCharAttr::Color] = 0x0000FF;
    const TWordCharProps props = Probe.BuildCharProps(Sprm(0x0836, { 1 }) + Sprm(0x4A30, Word(20)));
    EXPECT_EQ(props.Format[TCharAttr::CharStyle], 1);
    EXPECT_EQ(props.Format[TCharAttr::Bold], 1);
    EXPECT_EQ(props.Format[TCharAttr::Color], 0x0000FF);
    EXPECT_EQ(props.Format[TCharAttr::Italic], 1);
    // A number no style has takes the first.
    EXPECT_EQ(Probe.BuildCharProps(Sprm(0x4A30, Word(99))).Format[TCharAttr::CharStyle], 0);
}

TEST_F(WordSprms, CharacterStyleOfAPieceStartsFromTheParagraphStyle)
{
    TStyle& strong = AddStyle(CharacterStyles(), 20);
    strong.CharDiffs[TCharAttr::Bold] = 129;
    TCharFormat paragraphStyle = DefaultCharFormat();
    paragraphStyle[TCharAttr::Italic] = 1;
    Probe.SetParStyleChars(paragraphStyle);
    Probe.SetApplyingPieceSprms(true);
    const TWordCharProps props = Probe.BuildCharProps(Sprm(0x0838, { 1 }) + Sprm(0x4A30, Word(20)));
    EXPECT_EQ(props.Format[TCharAttr::Italic], 1);
    EXPECT_EQ(props.Format[TCharAttr::Bold], 1);
    EXPECT_EQ(props.Format[TCharAttr::Outline], 0);
    EXPECT_EQ(props.Format[TCharAttr::CharStyle], 0);
}

// --- Sections and pictures ---------------------------------------------------------------

TEST_F(WordSprms, SectionValues)
{
    const TBytes list =
        Sprm(0x301D, { 2 }) + Sprm(0xB01F, Word(16838)) + Sprm(0xB020, Word(50000)) +
        Sprm(0xB021, Word(1000)) + Sprm(0x9023, Word(-1440)) + Sprm(0x500B, Word(2)) +
        Sprm(0x3009, { 0 }) + Sprm(0x501C, Word(5)) + Sprm(0x503F, Word(0)) + Sprm(0x3012, { 0 }) +
        Sprm(0xF203, TBytes { 2 } + Word(3000)) + Sprm(0xF204, TBytes { 2 } + Word(400)) +
        Sprm(0xF203, TBytes { 64 } + Word(3000));
    const TWordSectionProps props = Probe.BuildSectionProps(list);
    EXPECT_EQ(props[wsOrientation], 2);
    EXPECT_EQ(props[wsPageWidth], 16838);
    EXPECT_EQ(props[wsPageHeight], MaxImportLength);
    EXPECT_EQ(props[wsLeftMargin], 1000);
    EXPECT_EQ(props[wsTopMargin], -1440);
    EXPECT_EQ(props[wsColumnCount], 3);
    EXPECT_EQ(props[wsBreakKind], 0);
    EXPECT_EQ(props[wsFirstPageNumber], 5);
    EXPECT_EQ(props[wsFootnoteStart], 1);
    EXPECT_EQ(props[wsEndnotesHere], 0);
    EXPECT_EQ(props.Columns[2].Width, 3000);
    EXPECT_EQ(props.Columns[2].SpaceAfter, 400);
    for (const TWordSectionValue untouched : { wsRightMargin, wsHeaderDistance, wsColumnSpacing })
        EXPECT_EQ(props[untouched], DefaultWordSectionProps()[untouched]) << untouched;
}

TEST_F(WordSprms, PictureScale)
{
    const TBytes scale = Word(500) + Word(20000) + TBytes(8);
    const TWordPictureScale picture = Probe.BuildPictureScale(VarSprm(0xCE01, scale));
    EXPECT_EQ(picture.Horizontal, 500);
    EXPECT_EQ(picture.Vertical, 10000);
    EXPECT_EQ(Probe.BuildPictureScale(Sprm(0x0835, { 1 })).Horizontal, 0);
}

TEST_F(WordSprms, Word6PropertiesUseTheirOwnCodes)
{
    Probe.SetWord97(false);
    const TWordCharProps chars = Probe.BuildCharProps(
        TBytes { 85, 1, 99 } + Word(28) + TBytes { 98, 6, 74, 3 } + Word(1) + TBytes { 0x41 });
    EXPECT_EQ(chars.Format[TCharAttr::Bold], 1);
    EXPECT_EQ(chars.Format[TCharAttr::Size], 28);
    EXPECT_EQ(chars.Format[TCharAttr::Color], 0x0000FF);
    EXPECT_EQ(chars.Extras[wcSymbol], 1 | 0x41 << 16);

    const TParFormat par = ParFormat(TBytes { 5, 2, 17 } + Word(720) + TBytes { 20 } + Word(240) +
                                     Word(1) + TBytes { 13, 3 });
    EXPECT_EQ(par[TParAttr::Alignment], 2);
    EXPECT_EQ(par[TParAttr::LeftIndent], 720);
    EXPECT_EQ(par[TParAttr::LineSpacing], 240);
    EXPECT_EQ(par[TParAttr::ListLevel], 2);

    const TWordSectionProps section =
        Probe.BuildSectionProps(TBytes { 153, 5, 144 } + Word(1) + TBytes { 136, 1 } + Word(2000));
    EXPECT_EQ(section[wsHeaderStories], 5);
    EXPECT_EQ(section[wsColumnCount], 2);
    EXPECT_EQ(section.Columns[1].Width, 2000);

    const TBytes borders = Word(1 | 1 << 3) + Word(0) + Word(0) + Word(0) + Word(0) + Word(0);
    EXPECT_EQ(Table(TBytes { 187 } + borders).TableBorders[wbTop].Width, 15);

    EXPECT_EQ(
        Probe.BuildPictureScale(TBytes { 120, 12 } + Word(800) + Word(900) + TBytes(8)).Vertical,
        900);
}

} // namespace
