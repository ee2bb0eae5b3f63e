/*
 * Checks the reader's helper routines one at a time: repairing style based-on chains and resolving
 * toggled attributes along them, turning style numbers as read into list indexes, importing field
 * instructions, closing open fields, attaching list override numbers, and normalising language
 * ids, part paths, plain text runs and cell records. The field and list tests use the fixture,
 * whose open state works on the fixture's own document and options. The other tests build their
 * inputs directly.
 */
#include "io/ReaderRoutines.h"

#include "io/OpenState.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TableRow.h"

#include <gtest/gtest.h>

namespace {

// A style list whose styles are based on the given indexes (-1 for none).
std::unique_ptr<TStyleList> StylesBasedOn(std::initializer_list<int32_t> bases)
{
    // Style i is named "S" plus i, takes source number i and is based on bases[i], so a base names
    // another style by its index in the list.
    auto styles = std::make_unique<TStyleList>();
    int32_t number = 0;
    for (int32_t base : bases) {
        auto style = std::make_unique<TStyle>(styles.get());
        style->Name = "S" + std::to_string(number);
        style->SourceNumber = number++;
        style->BasedOn = base;
        styles->Add(std::move(style));
    }
    return styles;
}

// Every tag of the paragraph in stream order, characters skipped.
std::vector<TParTag> Tags(const TPar& par)
{
    std::vector<TParTag> tags;
    for (const TStreamItem& item : TStreamItems(par)) {
        if (!item.IsTag())
            continue;
        const TParTag& tag = item.Tag;
        tags.push_back(tag);
    }
    return tags;
}

class ReaderRoutines : public ::testing::Test
{
protected:
    TDoc m_doc;
    TDocOpeningOptions m_options;
    // Declared after the document and the options, so both are built before the state is bound to
    // them.
    TOpenState m_state { m_doc, m_options };
};

} // namespace

TEST(StyleChains, SelfBasedAndCyclicStylesAreCut)
{
    // 1 is based on itself; 2 and 3 on each other; 4 on 3.
    auto styles = StylesBasedOn({ -1, 1, 3, 2, 3 });
    FixStyleBasedOnChains(*styles, DefaultCharFormat());
    // The self-reference becomes no base at all. The two-style loop is broken at style 2, which is
    // now based on style 0, while style 3 keeps 2 and style 4 keeps 3.
    EXPECT_EQ((*styles)[1].BasedOn, -1);
    const int32_t a = (*styles)[2].BasedOn;
    const int32_t b = (*styles)[3].BasedOn;
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
    EXPECT_EQ((*styles)[4].BasedOn, 3);
    // Every chain now ends at a root.
    for (int32_t i = 0; i < styles->Count(); ++i) {
        std::vector<int32_t> chain;
        styles->GetBasedOnChain(i, chain);
        EXPECT_TRUE(chain.empty() || (*styles)[chain.back()].BasedOn == -1) << i;
    }
}

TEST(StyleChains, NormalInACycleEndsAsARoot)
{
    auto styles = StylesBasedOn({ 1, 0 });
    // Style 0, though caught in the loop with style 1, is the one cut to a root, and style 1 keeps
    // it as its base.
    FixStyleBasedOnChains(*styles, DefaultCharFormat());
    EXPECT_EQ((*styles)[0].BasedOn, -1);
    EXPECT_EQ((*styles)[1].BasedOn, 0);
}

TEST(StyleChains, TogglesTakeTheOppositeOfTheirBase)
{
    auto styles = StylesBasedOn({ -1, 0, 1, -1 });
    (*styles)[0].CharDiffs[TCharAttr::Bold] = 1;
    (*styles)[2].CharDiffs[TCharAttr::Bold] = 129;   // base chain 1 -> 0 sets bold
    (*styles)[1].CharDiffs[TCharAttr::Italic] = 129; // base 0 leaves it: the default
    (*styles)[2].CharDiffs[TCharAttr::Italic] = 129; // base 1 toggles it first
    (*styles)[3].CharDiffs[TCharAttr::Size] = 129;   // not a toggle attribute
    // 129 asks for the opposite of what the base chain gives. Style 2's bold is the opposite of
    // style 0's 1, so 0. Style 1's italic is the opposite of the default, so 1. Style 2's italic
    // is the opposite of style 1's resolved 1, so 0. Size is no toggle, so its 129 stays as
    // written.
    ResolveStyleToggles(*styles, DefaultCharFormat());
    EXPECT_EQ((*styles)[2].CharDiffs[TCharAttr::Bold], 0);
    EXPECT_EQ((*styles)[1].CharDiffs[TCharAttr::Italic], 1);
    EXPECT_EQ((*styles)[2].CharDiffs[TCharAttr::Italic], 0);
    EXPECT_EQ((*styles)[3].CharDiffs[TCharAttr::Size], 129);
}

TEST(StyleChains, NumbersAsReadBecomeIndexes)
{
    auto styles = StylesBasedOn({ -1, 0, 0 });
    (*styles)[1].SourceNumber = 15;
    (*styles)[2].SourceNumber = 15; // the later one wins
    (*styles)[0].NextStyle = 15;
    (*styles)[1].NextStyle = 99; // unknown: Normal
    // NextStyle 15 becomes index 2 because the later of the two styles numbered 15 wins, and the
    // unknown 99 falls back to index 0. Style 2's own paragraph style attribute then holds its
    // index.
    ResolveReadStyleNumbers(*styles);
    EXPECT_EQ((*styles)[0].NextStyle, 2);
    EXPECT_EQ((*styles)[1].NextStyle, 0);
    EXPECT_EQ((*styles)[2].ParDiffs[TParAttr::Style], 2);
}

TEST_F(ReaderRoutines, ImportedFieldsSpeakTheProgramsLanguage)
{
    struct TCase
    {
        const char16_t* Instruction;
        uint8_t Type;
        const char16_t* Expected; // nullptr: no field
    };
    const TCase cases[] = {
        { u"  SEITE \\* ARABISCH \\* FORMATVERBINDEN ", ftPage,
          u"PAGE \\* ARABIC \\* MERGEFORMAT" },
        { u"page \\* ROMAINMAJUSCULE", UnknownFieldType, u"PAGE \\* ROMANUPPER" },
        { u"REF \"ARABISCH\" \\h", UnknownFieldType, u"REF \"ARABISCH\" \\h" },
        { u"EX \"entry\"", UnknownFieldType, u"XE \"entry\"" },
        { u"= 2 + 3", UnknownFieldType, u"= 2 + 3" },
        { u"HYPER\x01LINK \"x\"", UnknownFieldType, u"HYPERLINK \"x\"" },
        { u"NOSUCHFIELD 1", UnknownFieldType, nullptr },
        { u"   ", ftPage, nullptr },
    };
    // Spaces around the instruction go, and names and switches become the program's own words in
    // upper case. Text in quotes is left alone, and the control character inside HYPERLINK is
    // dropped. An unknown name or a blank instruction gives no field, whatever type is passed.
    for (const TCase& test : cases) {
        TField* field = BeginImportedField(m_state, test.Instruction, test.Type, false);
        if (test.Expected == nullptr) {
            EXPECT_EQ(field, nullptr);
            continue;
        }
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->Instruction, test.Expected);
    }
    // Each of the six fields that were made is still open.
    EXPECT_EQ(m_state.OpenFields.size(), 6u);
}

TEST_F(ReaderRoutines, IndexEntriesAreSkippedInHeadersAndWhenAsked)
{
    // With a header or footer as the target, index entries and tables of contents are refused but
    // PAGE is not; elsewhere, only the last argument refuses an index entry.
    m_doc.SetFlag(dfHeaderFooterTarget, true);
    EXPECT_EQ(BeginImportedField(m_state, u"XE \"entry\"", UnknownFieldType, false), nullptr);
    EXPECT_EQ(BeginImportedField(m_state, u"TOC \\o", UnknownFieldType, false), nullptr);
    EXPECT_NE(BeginImportedField(m_state, u"PAGE", UnknownFieldType, false), nullptr);
    m_doc.SetFlag(dfHeaderFooterTarget, false);
    EXPECT_EQ(BeginImportedField(m_state, u"XE \"entry\"", UnknownFieldType, true), nullptr);
    EXPECT_NE(BeginImportedField(m_state, u"XE \"entry\"", UnknownFieldType, false), nullptr);
}

TEST_F(ReaderRoutines, OpenFieldsCloseInnermostFirst)
{
    TField* outer = BeginImportedField(m_state, u"HYPERLINK \"a\"", UnknownFieldType, false);
    EXPECT_TRUE(HasLeadingFieldStart(m_state, *outer));
    TField* inner = BeginImportedField(m_state, u"PAGE", UnknownFieldType, false);
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(HasLeadingFieldStart(m_state, *inner));
    // A null entry in the field list; after closing, none may be left.
    m_doc.FieldList.push_back(nullptr);
    CloseOpenFields(m_state);

    // Two tags come before the ends, and the ends close the inner field before the outer one.
    const std::vector<TParTag> tags = Tags(*m_state.CurrentParagraph);
    ASSERT_EQ(tags.size(), 4u);
    EXPECT_EQ(tags[2].Kind, tkFieldEnd);
    EXPECT_EQ(tags[2].Value, inner->Id);
    EXPECT_EQ(tags[3].Value, outer->Id);
    EXPECT_TRUE(m_state.OpenFields.empty());
    EXPECT_EQ(std::count(m_doc.FieldList.begin(), m_doc.FieldList.end(), nullptr), 0);
}

TEST_F(ReaderRoutines, FieldStartAfterTextIsNotLeading)
{
    TPar& par = *m_state.CurrentParagraph;
    // One character in both the stream and the codes puts text before the field's start.
    par.Stream.AppendByte('x');
    par.Codes.AppendByte('x');
    TField* field = BeginImportedField(m_state, u"PAGE", UnknownFieldType, false);
    EXPECT_FALSE(HasLeadingFieldStart(m_state, *field));
}

TEST_F(ReaderRoutines, OverrideNumbersGoToTheLastListOfTheId)
{
    for (int32_t listId : { 7, 7, 9 }) {
        auto list = std::make_unique<TAutoList>();
        m_doc.ListTable.Add(std::move(list));
        // Table entries 1 and 2 both carry list id 7, and entry 3 carries 9.
        m_doc.ListTable.Find(m_doc.ListTable.LastId())->ListId = listId;
    }
    // The number goes only to the last list with id 7, which is entry 2; an id that no list has is
    // refused.
    EXPECT_TRUE(AddListOverrideNumber(m_state, 7, 3));
    EXPECT_FALSE(AddListOverrideNumber(m_state, 8, 3));
    EXPECT_TRUE(m_doc.ListTable.Find(1)->SourceNumbers.empty());
    EXPECT_EQ(m_doc.ListTable.Find(2)->SourceNumbers, std::vector<int32_t> { 3 });
}

TEST(ReaderValues, LanguagesPathsAndTextRuns)
{
    // A primary language alone gains 1024: 7 + 1024 = 1031 and 255 + 1024 = 1279. Ids of 1024 and
    // up are kept, and 0 still gives some language.
    EXPECT_NE(NormalizeLanguageId(0), 0);
    EXPECT_EQ(NormalizeLanguageId(7), 1031);
    EXPECT_EQ(NormalizeLanguageId(255), 1279);
    EXPECT_EQ(NormalizeLanguageId(2055), 2055);
    EXPECT_EQ(NormalizeLanguageId(1024), 1024);

    // Backslashes and doubled slashes collapse to single forward slashes, and a leading slash
    // stays.
    EXPECT_EQ(NormalizePartPath("word\\\\media//image1.png"), "word/media/image1.png");
    EXPECT_EQ(NormalizePartPath("/word/document.xml"), "/word/document.xml");

    // Each count is the length of the run before the first backslash, brace, CR or LF, or either
    // high byte shown, so a run that starts with CR LF counts 0.
    const std::pair<std::string, int32_t> runs[] = {
        { "", 0 },    { "abcdefgh", 8 }, { "abc\\par", 3 }, { "abcdefg{", 7 },
        { "ab}", 2 }, { "\r\nab", 0 },   { "abcd\xA0", 4 }, { "abcdefghi\x96x", 9 },
    };
    for (const auto& [text, count] : runs)
        EXPECT_EQ(CountPlainTextBytes(reinterpret_cast<const uint8_t*>(text.data()),
                                      static_cast<int32_t>(text.size())),
                  count)
            << text;
}

TEST(ReaderValues, CellRecordsStartUnsetAndStopAtTheRowsLimit)
{
    TTableRow row;
    row.Cells[0].Right = 500;
    // The next record is cell CellCount, here 0. It is counted and every value is reset, so the
    // preset 500 is gone.
    TTableCell* cell = ResetCellRecord(row);
    ASSERT_EQ(cell, &row.Cells[0]);
    EXPECT_EQ(row.CellCount, 1);
    EXPECT_EQ(cell->Right, NotSet);
    EXPECT_EQ(cell->Padding[pdLeft], NotSet);
    EXPECT_EQ(cell->Borders.Top.Style, 0);
    EXPECT_EQ(cell->Borders.Top.Color, ColorAuto);
    EXPECT_EQ(cell->Shading, ColorAuto);
    row.CellCount = MaxTableCells;
    // A full row takes no more records and keeps its count.
    EXPECT_EQ(ResetCellRecord(row), nullptr);
    EXPECT_EQ(row.CellCount, MaxTableCells);
}

TEST(StyleChains, LongChainsResolveInOnePass)
{
    // 200,000 styles, each based on the one before and toggling bold: a hostile
    // stylesheet must neither exhaust the stack nor take quadratic time.
    auto styles = std::make_unique<TStyleList>();
    constexpr int32_t Count = 200000;
    for (int32_t i = 0; i < Count; ++i) {
        auto style = std::make_unique<TStyle>(styles.get());
        style->BasedOn = i - 1;
        style->CharDiffs[TCharAttr::Bold] = 129;
        styles->Add(std::move(style));
    }
    (*styles)[0].BasedOn = Count - 1; // and a loop through all of them
    // This call alone also resolves the toggles, as the bold values show. Style 0 becomes the
    // root, so bold is 1 at even indexes and 0 at odd ones, and 199,999 is odd.
    FixStyleBasedOnChains(*styles, DefaultCharFormat());
    EXPECT_EQ((*styles)[0].BasedOn, -1);
    EXPECT_EQ((*styles)[0].CharDiffs[TCharAttr::Bold], 1);
    EXPECT_EQ((*styles)[1].CharDiffs[TCharAttr::Bold], 0);
    EXPECT_EQ((*styles)[Count - 1].CharDiffs[TCharAttr::Bold], (Count - 1) % 2 == 0 ? 1 : 0);
}
