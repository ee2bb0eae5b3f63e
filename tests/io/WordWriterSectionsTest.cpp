// Section properties of the DOC writer, read back with the DOC reader's section code, and
// the layout of the section table.

#include "io/WordWriterSections.h"

#include "WordDocReaderProbe.h"
#include "formats/WinWord.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/Section.h"
#include "support/MainTextParagraphs.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace {

using P = TPageParams;

// Reads a little-endian 32-bit value from the four bytes at `at`. bytes.at throws
// std::out_of_range when the table is too short, so a truncated table fails the test instead of
// being read past its end. The top byte is widened to uint32_t before its 24-bit shift.
uint32_t LongAt(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 |
           static_cast<uint32_t>(bytes.at(at + 3)) << 24;
}

// Reads a little-endian 16-bit value; for example, bytes 0x17, 0xB0 give 0xB017, the form the
// property codes in these tests take.
uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

// The property codes of a list, in order.
std::vector<uint16_t> Codes(const std::vector<uint8_t>& list)
{
    // Collects the code of each property in the list, in the order the list holds them.
    std::vector<uint16_t> codes;
    // Steps from property to property. SprmLength gives the whole length of the property at `at`,
    // code and operand together, so `at` always lands on the next code.
    for (size_t at = 0; at < list.size();) {
        const size_t length = TWordDocReader::SprmLength(true, list, at);
        // A zero length means the last property is cut short, and it would also stop `at` from
        // advancing. The test records a non-fatal failure and keeps the codes read so far.
        if (length == 0) {
            ADD_FAILURE() << "the list ends inside a property at " << at;
            break;
        }
        // The code is the property's first two bytes.
        codes.push_back(WordAt(list, at));
        at += length;
    }
    return codes;
}

// Checks for a code among whole properties only, because the codes come from Codes and not from a
// raw byte scan.
bool Holds(const std::vector<uint16_t>& codes, uint16_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Writes a section's property list with the writer and parses it with the reader probe's section
// code. Sections are built on the reader's own document.
class WordWriterSectionsTest : public ::testing::Test
{
protected:
    // Puts the probe in its Word 97 mode before any test builds or reads a list.
    WordWriterSectionsTest() { m_reader.Probe.SetWord97(true); }

    // Starts from SetDefaults, so each test sets only the fields it checks.
    // DefaultValuesAreLeftOut relies on these values being the ones the writer omits.
    TSection NewDefaultSection()
    {
        TSection section(&m_reader.Doc);
        section.SetDefaults();
        return section;
    }

    // Runs the writer and the reader in sequence for one section and start-break kind. Neither
    // call sees the other's state except through `list`.
    TWordSectionProps ReadBack(const TSection& section, uint8_t startBreakKind)
    {
        std::vector<uint8_t> list;
        BuildSectionSprms(section, startBreakKind, list);
        // The codes are discarded. The call is kept for its check that the list splits into whole
        // properties before the reader parses it.
        Codes(list); // every property whole
        return m_reader.Probe.BuildSectionProps(list);
    }

    TWordReaderUnderTest m_reader;
};

} // namespace

TEST_F(WordWriterSectionsTest, PageColumnsNumberingAndNotesComeBack)
{
    TSection section = NewDefaultSection();
    P& page = section.PageParams;
    // The model's orientation 1 is read back as 2, so the writer does not copy the value
    // unchanged.
    page[P::ppOrientation] = 1;
    // The width is larger than the height, to match the turned orientation set above.
    page[P::ppWidth] = 15840;
    page[P::ppHeight] = 12240;
    page[P::ppLeftMargin] = 1000;
    page[P::ppRightMargin] = 1100;
    page[P::ppTopMargin] = 1200;
    page[P::ppBottomMargin] = 1300;
    page[P::ppHeaderDistance] = 500;
    page[P::ppFooterDistance] = 600;
    page.SetFlag(P::pfTitlePage, true);
    // The model's flag is the opposite of the read property: setting "no endnotes here" is
    // expected to give wsEndnotesHere 0.
    page.SetFlag(P::pfNoEndnotesHere, true);
    section.Format.ColumnCount = 2;
    // With unequal widths, each column's own width and space after are written. In the
    // initializers, the second field is the width and the third is the space after, as the checks
    // below read them.
    section.Format.EqualWidths = 0;
    section.Format.Spacing = 400;
    section.Format.Columns[0] = { 0, 3000, 500, 0, 0 };
    section.Format.Columns[1] = { 0, 5000, 0, 0, 0 };
    section.Format.LineBetween = 1;
    section.PageNumberFormat = pnUpperRoman;
    section.PageNumberStart = 5;
    // The four settings map, in order, to the note's position, format, start and restart checks
    // below.
    section.FootnoteSettings = { npBeneathText, 4, 3, 1 };
    // The endnote position is set but never checked, because the section list carries no endnote
    // position (see DefaultValuesAreLeftOut).
    section.EndnoteSettings = { npEndOfDocument, 2, 7, 1 };

    // An even-page start must come back as break kind 3.
    const TWordSectionProps props = ReadBack(section, sbEvenPage);
    EXPECT_EQ(props[wsOrientation], 2);
    EXPECT_EQ(props[wsPageWidth], 15840);
    EXPECT_EQ(props[wsPageHeight], 12240);
    EXPECT_EQ(props[wsLeftMargin], 1000);
    EXPECT_EQ(props[wsRightMargin], 1100);
    EXPECT_EQ(props[wsTopMargin], 1200);
    EXPECT_EQ(props[wsBottomMargin], 1300);
    EXPECT_EQ(props[wsHeaderDistance], 500);
    EXPECT_EQ(props[wsFooterDistance], 600);
    EXPECT_EQ(props[wsTitlePage], 1);
    EXPECT_EQ(props[wsEndnotesHere], 0);
    EXPECT_EQ(props[wsColumnCount], 2);
    EXPECT_EQ(props[wsEvenlySpaced], 0);
    EXPECT_EQ(props[wsColumnSpacing], 400);
    EXPECT_EQ(props.Columns[0].Width, 3000);
    EXPECT_EQ(props.Columns[0].SpaceAfter, 500);
    EXPECT_EQ(props.Columns[1].Width, 5000);
    EXPECT_EQ(props[wsLineBetween], 1);
    EXPECT_EQ(props[wsBreakKind], 3);
    EXPECT_EQ(PageNumberFormatFromWord(props[wsPageNumberFormat]), pnUpperRoman);
    // Setting a start number alone is expected to make the writer also emit a restart of
    // numbering.
    EXPECT_EQ(props[wsRestartNumbering], 1);
    EXPECT_EQ(props[wsFirstPageNumber], 5);
    EXPECT_EQ(props[wsFootnotePosition], npBeneathText);
    EXPECT_EQ(props[wsFootnoteFormat], 4);
    EXPECT_EQ(props[wsFootnoteStart], 3);
    EXPECT_EQ(props[wsFootnoteRestart], 1);
    EXPECT_EQ(props[wsEndnoteFormat], 2);
    EXPECT_EQ(props[wsEndnoteStart], 7);
    EXPECT_EQ(props[wsEndnoteRestart], 1);
}

TEST_F(WordWriterSectionsTest, DefaultValuesAreLeftOut)
{
    std::vector<uint8_t> list;
    // Uses a new-page start because that kind writes no break property.
    BuildSectionSprms(NewDefaultSection(), sbNextPage, list);
    const std::vector<uint16_t> codes = Codes(list);
    // Header and footer distances, orientation, one column, a new-page start, numbering
    // that continues.
    for (uint16_t absent : { 0xB017, 0xB018, 0x301D, 0x500B, 0x3009, 0x3005, 0x3011, 0x501C })
        EXPECT_FALSE(Holds(codes, absent)) << std::hex << absent;
    // The page and its margins always.
    for (uint16_t present : { 0xB01F, 0xB020, 0xB021, 0xB022, 0x9023, 0x9024, 0x300E })
        EXPECT_TRUE(Holds(codes, present)) << std::hex << present;
    // Where endnotes go belongs to the document.
    EXPECT_FALSE(Holds(codes, 0x303F)) << "no endnote position";
}

TEST_F(WordWriterSectionsTest, TheBreakBeforeASectionGivesItsStart)
{
    struct TCase
    {
        uint8_t Kind;
        // The wsBreakKind value the reader should report, or NotSet when the writer is expected to
        // emit no break property at all.
        int32_t Code; // NotSet: no property
    };
    // A next-page start is the default, so its property is left out. The reader then falls back to
    // 2 for the missing property, as the check at the end of the loop expects.
    const TCase cases[] = {
        { sbContinuous, 0 },
        { sbNextPage, NotSet },
        { sbEvenPage, 3 },
        { sbOddPage, 4 },
    };
    for (const TCase& c : cases) {
        // Labels each failure with the kind, since all four cases share one test.
        SCOPED_TRACE(c.Kind);
        std::vector<uint8_t> list;
        BuildSectionSprms(NewDefaultSection(), c.Kind, list);
        // The break's property code, 0x3009, must appear exactly when the case expects a written
        // value.
        EXPECT_EQ(Holds(Codes(list), 0x3009), c.Code != NotSet);
        const TWordSectionProps props = m_reader.Probe.BuildSectionProps(list);
        EXPECT_EQ(props[wsBreakKind], c.Code == NotSet ? 2 : c.Code);
    }
}

TEST_F(WordWriterSectionsTest, SectionTableHoldsTheCpsAndDescriptors)
{
    // Paragraphs 0-1 in the first section, which a continuous break ends; 2 in the last.
    TDoc doc;
    // Frees the default paragraph and empties the document, so the three appended paragraphs are
    // its only main text.
    FreeParagraph(doc.Paragraphs[0]);
    doc.Paragraphs.clear();
    doc.StoryCounts = { 0, 0, 0, 0 };
    // The new section copies the existing last section and then differs from it only in its
    // continuous break and its left margin of 900. The last section keeps its 1800.
    TSection* first = doc.NewSection();
    first->Assign(*doc.Sections.back());
    first->Format.BreakKind = sbContinuous;
    first->PageParams[P::ppLeftMargin] = 900;
    AppendMainTextParagraph(doc);
    // Only the middle paragraph names `first`. The ASSERT_NE below checks that paragraph 2 falls
    // in a different section.
    AppendMainTextParagraph(doc, first);
    AppendMainTextParagraph(doc);
    // Marks the bounds stale so that UpdateSectionBounds recomputes which paragraphs each section
    // covers. Without this, SectionOfParagraph could answer from old bounds.
    doc.SetFlag(dfSectionBoundsDirty, true);
    doc.UpdateSectionBounds();
    TSection* last = doc.SectionOfParagraph(2);
    ASSERT_NE(last, first);
    // The first section starts after its own break kind. The last section takes the kind of the
    // break that ends the section before it, here continuous.
    EXPECT_EQ(SectionStartBreakKind(doc, *first), first->Format.BreakKind);
    EXPECT_EQ(SectionStartBreakKind(doc, *last), sbContinuous);

    // Both buffers are pre-filled, so every written offset must count what was already there.
    // Section lists start at 100 in main, and the section table starts at 7 in table.
    std::vector<uint8_t> main(100, 0xAA);
    std::vector<uint8_t> table(7, 0xBB);
    // Each pair is an end CP and its section. The table holds the CPs 0, 4 and 9 as three 4-byte
    // values, followed by two 12-byte descriptors: 3 * 4 + 2 * 12 = 36 bytes.
    const TWordTableBlock block = WriteSections(doc, { { 4, first }, { 9, last } }, main, table);
    EXPECT_EQ(block.Fc, 7u);
    EXPECT_EQ(block.Lcb, 3 * 4 + 2 * 12u);
    ASSERT_EQ(table.size(), block.Fc + block.Lcb);
    // The CPs sit at 7, 11 and 15. The leading 0 is written by WriteSections, not passed in.
    EXPECT_EQ(LongAt(table, 7), 0u);
    EXPECT_EQ(LongAt(table, 11), 4u);
    EXPECT_EQ(LongAt(table, 15), 9u);
    // The descriptors start at 19 and 31. Of each one, only the 4-byte offset at +2 is nonzero: it
    // is where the section's property list sits in main.
    for (size_t piece = 0; piece < 2; ++piece) {
        SCOPED_TRACE(piece);
        const size_t descriptor = 19 + 12 * piece;
        EXPECT_EQ(WordAt(table, descriptor), 0);
        EXPECT_EQ(WordAt(table, descriptor + 6), 0);
        EXPECT_EQ(LongAt(table, descriptor + 8), 0u);
        const uint32_t sepx = LongAt(table, descriptor + 2);
        // At that offset, main holds a 2-byte length followed by that many bytes of properties.
        ASSERT_LT(sepx + 2u, main.size());
        const uint16_t length = WordAt(main, sepx);
        const std::vector<uint8_t> list(main.begin() + sepx + 2, main.begin() + sepx + 2 + length);
        const TWordSectionProps props = m_reader.Probe.BuildSectionProps(list);
        // 900 comes from the first section's own margin; 1800 is the margin the copied original
        // kept.
        EXPECT_EQ(props[wsLeftMargin], piece == 0 ? 900 : 1800);
        // The first section starts after its own kind of break, as the one before it
        // would: both are continuous.
        EXPECT_EQ(props[wsBreakKind], 0);
    }
    // The first list follows what main held; the second follows the first.
    EXPECT_EQ(LongAt(table, 19 + 2), 100u);
    // The second list begins right after the first list's length word and bytes: 100 + 2 + length.
    EXPECT_EQ(LongAt(table, 31 + 2), 100u + 2 + WordAt(main, 100));
    // Main ends exactly where the second list ends, with no bytes after it.
    EXPECT_EQ(main.size(), LongAt(table, 31 + 2) + 2 + WordAt(main, LongAt(table, 31 + 2)));
}
