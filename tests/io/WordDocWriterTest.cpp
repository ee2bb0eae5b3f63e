#include "io/WordDocWriter.h"

#include "DocumentIoSupport.h"
#include "formats/CompoundFile.h"
#include "formats/PropertySet.h"
#include "formats/WinWord.h"
#include "foundation/Memory.h"
#include "io/SaveState.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/ParagraphStream.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TableRow.h"
#include "support/OptionFlag.h"
#include "support/ParagraphBuilder.h"
#include "support/PictureFiles.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

uint32_t LongAt(std::span<const uint8_t> bytes, size_t offset)
{
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

uint16_t WordAt(std::span<const uint8_t> bytes, size_t offset)
{
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

class WordDocWriterTest : public ::testing::Test
{
protected:
    WordDocWriterTest()
    {
        m_options.Target = TDocSavingOptions::stMemory;
        m_options.Output = &m_output;
    }

    // The file the writer makes of its streams as they stand.
    TCompoundFile Written(TWordDocWriter& writer)
    {
        writer.FinishMainStream();
        return TCompoundFile(writer.TakeContainer());
    }

    TDoc m_doc { TDocVisibility::Hidden };
    TMemory m_output;
    TDocSavingOptions m_options;
};

TEST_F(WordDocWriterTest, TheBlockHoldsTheValuesEveryFileHas)
{
    const TWordFibBlock fib;
    const std::span<const uint8_t> bytes = fib.Bytes();
    ASSERT_EQ(bytes.size(), 1536u);
    const struct
    {
        size_t Offset;
        uint16_t Value;
    } words[] = {
        { 0, 0xA5EC },  // the file's identifier
        { 2, 193 },     // the block's version
        { 6, 1033 },    // US English
        { 10, 0x1200 }, // table stream "1Table", extended characters; no pictures
        { 12, 101 },    // the oldest version that reads the file
        { 32, 14 },     // short values
        { 62, 22 },     // long values
        { 152, 164 },   // fc/lcb pairs
        { 1466, 2 },    // newer counts, where a block of 164 pairs keeps them
        { 1468, 0x010C },
    };
    for (const auto& word : words)
        EXPECT_EQ(WordAt(bytes, word.Offset), word.Value) << "offset " << word.Offset;
    // Where a block of 108 pairs would keep the newer counts.
    EXPECT_EQ(bytes[1018], 2);
    EXPECT_EQ(bytes[1020], 0xD9);
    EXPECT_EQ(LongAt(bytes, 24), 1536u); // the text starts after the block
}

TEST_F(WordDocWriterTest, PairsAndPicturesGoWhereReadersLookForThem)
{
    TWordFibBlock fib;
    TWordStream table;
    table.Append(std::vector<uint8_t>(10, 7));
    const uint32_t fc = table.Position();
    table.Append(std::vector<uint8_t>(22, 1));
    fib.MarkPair(fpDop, fc, table);
    fib.SetHasPictures();
    EXPECT_EQ(LongAt(fib.Bytes(), 402), 10u);
    EXPECT_EQ(LongAt(fib.Bytes(), 406), 22u);
    EXPECT_EQ(WordAt(fib.Bytes(), 10), 0x1208);
}

TEST_F(WordDocWriterTest, TheFileHoldsTheMainAndTableStreamsAndDataOnlyWhenUsed)
{
    TSaveState save(m_doc, m_options);
    for (const bool withData : { false, true }) {
        SCOPED_TRACE(withData ? "with data" : "without data");
        TWordDocWriter writer(save);
        writer.Main.Append(std::vector<uint8_t>(100, 'x'));
        writer.Table.AppendLong(0x12345678);
        if (withData)
            writer.Data.AppendWord(4);
        const TCompoundFile file = Written(writer);
        const std::vector<uint8_t> main = *file.ReadStream(WordMainStreamName);
        ASSERT_EQ(main.size(), 1636u);
        EXPECT_EQ(WordAt(main, 0), 0xA5EC);
        EXPECT_EQ(LongAt(main, 64), 1636u); // cbMac: the stream's size
        EXPECT_EQ(main[1536], 'x');
        EXPECT_EQ(*file.ReadStream(WordTable1StreamName),
                  (std::vector<uint8_t> { 0x78, 0x56, 0x34, 0x12 }));
        EXPECT_FALSE(file.HasStream(WordTable0StreamName));
        EXPECT_EQ(file.HasStream(WordDataStreamName), withData);
    }
}

TEST(WordStream, PaddingReachesTheNextMultiple)
{
    TWordStream stream;
    stream.PadTo(512);
    EXPECT_EQ(stream.Position(), 0u);
    stream.AppendByte(1);
    stream.PadTo(512);
    EXPECT_EQ(stream.Position(), 512u);
    stream.AppendWord(0x0201);
    stream.PadTo(2);
    EXPECT_EQ(stream.Position(), 514u);
    EXPECT_EQ(stream.Bytes()[512], 1);
    EXPECT_EQ(stream.Bytes()[513], 2);
}

// The document written as a DOC file into memory, after the save census.
std::vector<uint8_t> WrittenDoc(TDoc& doc, const TTextRange* range = nullptr, uint16_t flags = 0)
{
    TMemory memory;
    TDocSavingOptions options;
    options.Target = TDocSavingOptions::stMemory;
    options.Output = &memory;
    options.Format = fmtWordBinary;
    options.Flags = flags;
    options.Range = range != nullptr ? *range : doc.GetMainTextRange();
    TSaveState save(doc, options);
    TakeSaveCensus(save);
    EXPECT_EQ(WriteWordDoc(save), 0);
    return { memory.Data(), memory.Data() + memory.Size() };
}

// A paragraph's text, one unit a position: its characters, and the codes of its breaks
// and marks as they are.
std::u16string ParagraphText(TDoc& doc, int32_t paragraph)
{
    TPar& par = *doc.Par(paragraph);
    BuildParagraphWideText(par);
    const auto* units = reinterpret_cast<const char16_t*>(par.WideText->Data());
    std::u16string text;
    for (int32_t i = 0; i < par.Length(); ++i) {
        const uint8_t code = par.CodeAt(i);
        text += code >= 32 || code == ccUnicodeChar ? units[i] : static_cast<char16_t>(code);
    }
    return text;
}

std::vector<std::u16string> MainText(TDoc& doc)
{
    std::vector<std::u16string> paragraphs;
    for (int32_t p = 0; p < doc.StoryCounts[siMainText]; ++p)
        paragraphs.push_back(ParagraphText(doc, p));
    return paragraphs;
}

// The character attributes a round trip keeps without the style sheet.
constexpr TCharAttr ComparedCharAttrs[] = {
    TCharAttr::Font,      TCharAttr::Size,  TCharAttr::Bold,         TCharAttr::Italic,
    TCharAttr::Underline, TCharAttr::Color, TCharAttr::VertPosition, TCharAttr::Strike,
};
constexpr TParAttr ComparedParAttrs[] = {
    TParAttr::Alignment,   TParAttr::LeftIndent, TParAttr::FirstIndent,
    TParAttr::RightIndent, TParAttr::SpaceAfter, TParAttr::SpaceBefore,
};

// Every character and paragraph of the main text has the same formats in both.
void ExpectSameFormats(TDoc& written, TDoc& read)
{
    ASSERT_EQ(written.StoryCounts[siMainText], read.StoryCounts[siMainText]);
    for (int32_t p = 0; p < written.StoryCounts[siMainText]; ++p) {
        for (const TParAttr attr : ComparedParAttrs)
            EXPECT_EQ(written.Par(p)->Format[attr], read.Par(p)->Format[attr])
                << "paragraph " << p << " attribute " << int(attr);
        for (int32_t i = 0; i + 1 < written.Par(p)->Length(); ++i) {
            TCharFormat before;
            TCharFormat after;
            written.GetCharFormatInPar(p, i + 1, before);
            read.GetCharFormatInPar(p, i + 1, after);
            for (const TCharAttr attr : ComparedCharAttrs)
                ASSERT_EQ(before[attr], after[attr])
                    << "paragraph " << p << " offset " << i << " attribute " << int(attr);
        }
    }
}

// A compound file written by the writer, with its main and table streams at hand.
struct TWrittenWordFile
{
    explicit TWrittenWordFile(const std::vector<uint8_t>& bytes)
        : File(bytes), Main(*File.ReadStream(WordMainStreamName)),
          Table(*File.ReadStream(WordTable1StreamName))
    {}

    // The stored offset of the piece table's only piece.
    uint32_t PieceFc() const
    {
        const uint32_t clx = LongAt(Main, 418);
        EXPECT_EQ(Table[clx], 2);
        return LongAt(Table, clx + 1 + 4 + 8 + 2);
    }

    TCompoundFile File;
    std::vector<uint8_t> Main;
    std::vector<uint8_t> Table;
};

// The paragraph list of the text's first paragraph, from its page.
std::vector<uint8_t> FirstParagraphList(const TWrittenWordFile& file)
{
    const uint32_t binTable = LongAt(file.Main, 258);
    const size_t page = LongAt(file.Table, binTable + 8) * 512u;
    const uint8_t runs = file.Main[page + 511];
    const size_t at = page + 2u * file.Main[page + 4 * (runs + 1u)];
    const size_t size = 2u * file.Main[at + 1];
    return { file.Main.begin() + static_cast<std::ptrdiff_t>(at + 2),
             file.Main.begin() + static_cast<std::ptrdiff_t>(at + 2 + size) };
}

bool Holds(const std::vector<uint8_t>& list, const std::vector<uint8_t>& part)
{
    return std::search(list.begin(), list.end(), part.begin(), part.end()) != list.end();
}

// The characters of the written text, in 8-bit text.
std::string WrittenText(const TWrittenWordFile& file)
{
    return { file.Main.begin() + LongAt(file.Main, 24), file.Main.begin() + LongAt(file.Main, 28) };
}

// Written, then read back through the open routine.
struct TRoundTrip
{
    explicit TRoundTrip(const std::string& rtf)
    {
        EXPECT_TRUE(OpenFromMemory(Source, rtf));
        Bytes = WrittenDoc(Source);
        EXPECT_TRUE(OpenFromMemory(Read, std::string(Bytes.begin(), Bytes.end()), fmtWordBinary));
    }

    TDoc Source { TDocVisibility::Hidden };
    TDoc Read { TDocVisibility::Hidden };
    std::vector<uint8_t> Bytes;
};

} // namespace

TEST(WordDocWriting, WesternTextIsWrittenOneByteACharacterAndReadsBackWithItsFormats)
{
    TRoundTrip trip("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}"
                    "\\pard Hello {\\b bold}{\\i ital}ic w{\\ul or}ld\\par"
                    "\\pard\\qc\\li720\\fi-360\\sa120 {\\f1\\fs32 Centred} text\\tab after"
                    "\\line broken \\emdash\\~x\\par"
                    "\\pard\\qr {\\cf0\\super 2}nd\\par}");
    const TWrittenWordFile file(trip.Bytes);
    EXPECT_EQ(file.PieceFc(), 0x40000000u + 2 * 1536);
    const uint32_t characters = LongAt(file.Main, 76);
    EXPECT_EQ(LongAt(file.Main, 28) - LongAt(file.Main, 24), characters); // a byte each
    EXPECT_EQ(std::string(file.Main.begin() + 1536, file.Main.begin() + 1547), "Hello boldi");
    EXPECT_EQ(MainText(trip.Read), MainText(trip.Source));
    ExpectSameFormats(trip.Source, trip.Read);
    // No pictures: no data stream, and the block says so.
    EXPECT_FALSE(file.File.HasStream(WordDataStreamName));
    EXPECT_EQ(WordAt(file.Main, 10) & 0x0008, 0);
    EXPECT_TRUE(file.File.HasStream(SummaryInformationStreamName));
}

// Text another code page's font holds, the euro sign and characters kept as Unicode need
// two bytes a character.
TEST(WordDocWriting, TextBeyondWesternIsWrittenTwoBytesACharacter)
{
    const char* const documents[] = {
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}{\\f1\\fcharset161 Arial Greek;}}"
        "\\pard Alpha {\\f1 \\'e1\\'e2\\'e3} beta\\par}",
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\pard Price \\'80 5\\par}",
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\pard Omega \\u937? end\\par}",
    };
    for (const char* rtf : documents) {
        SCOPED_TRACE(rtf);
        TRoundTrip trip(rtf);
        const TWrittenWordFile file(trip.Bytes);
        EXPECT_EQ(file.PieceFc(), 1536u);
        EXPECT_EQ(LongAt(file.Main, 28) - LongAt(file.Main, 24), 2 * LongAt(file.Main, 76));
        EXPECT_EQ(MainText(trip.Read), MainText(trip.Source));
        ExpectSameFormats(trip.Source, trip.Read);
    }
}

TEST(WordDocWriting, TypographicSpacesKeepTheirCharactersInTwoBytes)
{
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenFromMemory(doc, "{\\rtf1\\ansi a\\par}"));
    TParagraphBuilder(*doc.Par(0)).Text("a").Special(ccEmSpace).Text("b").Special(ccEnSpace).End();
    const TWrittenWordFile file(WrittenDoc(doc));
    EXPECT_EQ(file.PieceFc(), 1536u);
    const std::vector<uint8_t> text(file.Main.begin() + 1536, file.Main.begin() + 1546);
    EXPECT_EQ(text, (std::vector<uint8_t> { 'a', 0, 0x03, 0x20, 'b', 0, 0x02, 0x20, 13, 0 }));
}

TEST(WordDocWriting, AHangingListParagraphGetsAStopAtItsIndentAndTheLevelsFields)
{
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenFromMemory(doc, "{\\rtf1\\ansi Item\\par}"));
    auto list = std::make_unique<TAutoList>();
    list->Levels[0].ParFormat[TParAttr::Alignment] = 0;
    const int32_t id = doc.ListTable.Add(std::move(list));
    TParFormat& format = doc.Par(0)->Format;
    format[TParAttr::List] = id;
    format[TParAttr::ListLevel] = 0;
    format[TParAttr::LeftIndent] = 720;
    format[TParAttr::FirstIndent] = -360;
    format[TParAttr::Alignment] = 0; // as the style has it
    const std::vector<uint8_t> papx = FirstParagraphList(TWrittenWordFile(WrittenDoc(doc)));
    // One stop added at 720 twips, of the list-tab kind.
    EXPECT_TRUE(Holds(papx, { 0x0D, 0xC6, 5, 0, 1, 0xD0, 0x02, 6 }));
    // The alignment the level sets, although the style has it.
    EXPECT_TRUE(Holds(papx, { 0x61, 0x24, 0 }));
}

// A range may start and end inside paragraphs: the text starts in the format in force
// there, and the cut paragraph still ends with a mark.
TEST(WordDocWriting, ARangeInsideAParagraphKeepsItsFormatAndGetsAMark)
{
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenFromMemory(doc, "{\\rtf1\\ansi He{\\b llo wor}ld\\par Next\\par}"));
    const TTextRange range { { 0, 3 }, { 0, 10 } };
    const std::vector<uint8_t> bytes = WrittenDoc(doc, &range);
    EXPECT_EQ(WrittenText(TWrittenWordFile(bytes)), "lo worl\r");
    TDoc read(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenFromMemory(read, std::string(bytes.begin(), bytes.end()), fmtWordBinary));
    EXPECT_EQ(ParagraphText(read, 0), u"lo worl\x02");
    for (const auto& [offset, bold] : { std::pair { 0, 1 }, { 5, 1 }, { 6, 0 } }) {
        TCharFormat format;
        read.GetCharFormatInPar(0, offset + 1, format);
        EXPECT_EQ(format[TCharAttr::Bold], bold) << offset;
    }
}

// A range that ends in a table cell takes the rest of the row and a paragraph after it
// along; a copy that leaves the row open does not.
TEST(WordDocWriting, ARangeEndingInACellWritesItsRowWhole)
{
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenFromMemory(doc, "{\\rtf1\\ansi\\trowd\\cellx1000\\cellx2000\\cellx3000 "
                                    "\\intbl A\\cell\\intbl B\\cell\\intbl C\\cell\\row"
                                    "\\pard After\\par}"));
    ASSERT_EQ(ParagraphText(doc, 1), u"B\x04");
    const TTextRange range { { 0, 0 }, { 1, doc.Par(1)->Length() } };
    const struct
    {
        uint16_t Flags;
        std::string Text;
    } cases[] = {
        { 0, "A\x07"
             "B\x07"
             "C\x07"
             "\x07\r" },
        { sfNoRowClose, "A\x07"
                        "B\x07" },
        { sfNoParAfterRow, "A\x07"
                           "B\x07" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Flags);
        const TWrittenWordFile file(WrittenDoc(doc, &range, c.Flags));
        EXPECT_EQ(WrittenText(file), c.Text);
    }
}

// Enough paragraphs and format changes for several pages of each kind: every run is found
// on its page through the bin tables.
TEST(WordDocWriting, ALongDocumentSpreadsItsRunsOverPages)
{
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}";
    for (int p = 0; p < 300; ++p) {
        rtf += p % 3 == 0   ? "\\pard\\qc "
               : p % 3 == 1 ? "\\pard\\li" + std::to_string(20 * p) + " "
                            : "\\pard ";
        rtf += "Line " + std::to_string(p) + " {\\b bold} {\\fs" + std::to_string(16 + p % 40) +
               " sized} {\\f1\\i face}\\par";
    }
    rtf += "}";
    TRoundTrip trip(rtf);
    const TWrittenWordFile file(trip.Bytes);
    EXPECT_GT(LongAt(file.Main, 116), 2u); // character pages
    EXPECT_GT(LongAt(file.Main, 128), 2u); // paragraph pages
    EXPECT_EQ(MainText(trip.Read), MainText(trip.Source));
    ExpectSameFormats(trip.Source, trip.Read);
}

// Paragraphs keep their styles and their lists: the style sheet and the list tables come
// with the text.
TEST(WordDocWriting, StylesAndListsReadBackWithTheirParagraphs)
{
    TRoundTrip trip("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}"
                    "{\\stylesheet{\\s0 Normal;}{\\s1\\b\\fs32 heading 1;}"
                    "{\\s20\\i\\sbasedon0 Quotation;}}"
                    "{\\*\\listtable{\\list\\listtemplateid1\\listsimple"
                    "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
                    "{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid7}}"
                    "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}"
                    "\\pard\\s1 Title\\par"
                    "\\pard\\s20 Quoted words\\par"
                    "\\pard\\ls1\\fi-360\\li720 first\\par"
                    "\\pard\\ls1\\fi-360\\li720 second\\par}");
    ASSERT_EQ(trip.Read.StoryCounts[siMainText], trip.Source.StoryCounts[siMainText]);
    const auto styleName = [](TDoc& doc, int32_t paragraph) {
        const TStyle* style = doc.Styles->Find(doc.Par(paragraph)->Format[TParAttr::Style]);
        return style ? style->Name : std::string("(none)");
    };
    for (int32_t p = 0; p < 4; ++p)
        EXPECT_EQ(styleName(trip.Read, p), styleName(trip.Source, p)) << "paragraph " << p;
    for (const int32_t p : { 2, 3 }) {
        const TAutoList* list = trip.Read.ListById(trip.Read.Par(p)->Format[TParAttr::List]);
        ASSERT_NE(list, nullptr) << "paragraph " << p;
        EXPECT_TRUE(list->LevelIsNumbered(0));
    }
    EXPECT_EQ(trip.Read.Par(2)->Format[TParAttr::List], trip.Read.Par(3)->Format[TParAttr::List]);
    ExpectSameFormats(trip.Source, trip.Read);
}

// Tables keep their rows and cells, sections their page setup, pictures their bytes: the
// row, section and picture writers take part in the save.
TEST(WordDocWriting, TablesSectionsAndPicturesReadBack)
{
    TRoundTrip trip("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}"
                    "\\paperw12240\\paperh15840\\margl1000"
                    "\\pard before\\par"
                    "\\trowd\\cellx2000\\cellx5000\\pard\\intbl a1\\cell b1\\cell\\row"
                    "\\trowd\\cellx2000\\cellx5000\\pard\\intbl a2\\cell b2\\cell\\row"
                    "\\pard after\\par"
                    "\\sect\\sectd\\lndscpsxn\\pgwsxn15840\\pghsxn12240"
                    "\\pard second section {\\pict\\pngblip\\picw2\\pich2\\picwgoal300\\pichgoal300 "
                    "89504e470d0a1a0a0000000d4948445200000002000000020802000000fdd49a73000000114944"
                    "4154789c63f8cfc0004460e23f03001df003fda03309890000000049454e44ae426082}"
                    "\\par}");
    EXPECT_EQ(MainText(trip.Read), MainText(trip.Source));
    ExpectSameFormats(trip.Source, trip.Read);
    const TTableRow* row = trip.Read.GetTableRow(3);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->CellCount, 2);
    EXPECT_EQ(row->Cells[1].Right, 5000);
    ASSERT_EQ(trip.Read.SortedSections.size(), 2u);
    EXPECT_EQ(trip.Read.SortedSections[0]->PageParams[TPageParams::ppLeftMargin], 1000);
    EXPECT_EQ(trip.Read.SortedSections[1]->PageParams[TPageParams::ppWidth], 15840);
    const TWrittenWordFile file(trip.Bytes);
    EXPECT_TRUE(file.File.HasStream(WordDataStreamName));
    EXPECT_EQ(WordAt(file.Main, 10) & 0x0008, 0x0008);
    const TDocObject* picture = nullptr;
    for (int32_t id = 1; id <= trip.Read.ObjectTable.LastId(); ++id)
        if (const TDocObject* object = trip.Read.ObjectTable.Find(id))
            picture = object;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Format.Width, 300);
    EXPECT_EQ(picture->Format.Height, 300);
}

namespace {

// What the field list holds, field by field: kind, type, instruction or name, and where.
std::vector<std::string> FieldSummary(TDoc& doc)
{
    doc.UpdateFieldList();
    std::vector<std::string> fields;
    for (const TField* field : doc.FieldList) {
        const std::u16string& instruction = field->Instruction;
        fields.push_back(std::to_string(field->Kind) + " " + std::to_string(field->TypeCode) + " " +
                         std::string(instruction.begin(), instruction.end()) + " " +
                         std::to_string(field->Range.Start.Paragraph) + ":" +
                         std::to_string(field->Range.Start.Offset) + "-" +
                         std::to_string(field->Range.End.Paragraph) + ":" +
                         std::to_string(field->Range.End.Offset) + " flags " +
                         std::to_string(field->Flags));
    }
    return fields;
}

std::vector<std::u16string> AllText(TDoc& doc)
{
    std::vector<std::u16string> paragraphs;
    for (int32_t p = 0; p < doc.ParCount(); ++p)
        paragraphs.push_back(ParagraphText(doc, p));
    return paragraphs;
}

} // namespace

TEST(WordDocWriting, FieldsNotesBookmarksHeadersAndFootersReadBack)
{
    TRoundTrip trip(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}"
        "{\\header \\pard Head text\\par}{\\footer \\pard Foot "
        "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}"
        "\\pard Before {\\*\\bkmkstart mark}marked{\\*\\bkmkend mark} and "
        "{\\field{\\*\\fldinst DATE}{\\fldrslt today}} then note"
        "{\\super\\chftn{\\footnote\\pard\\plain{\\super\\chftn} Note text.\\par}} and end"
        "{\\super\\chftn{\\footnote\\ftnalt\\pard\\plain{\\super\\chftn} Endnote text.\\par}}.\\par"
        "\\pard Index{\\field{\\*\\fldinst XE \"Entry\"}{\\fldrslt }} here\\par}");
    EXPECT_EQ(AllText(trip.Read), AllText(trip.Source));
    // Opening a DOC file makes each note's number a field of its own.
    std::vector<std::string> read = FieldSummary(trip.Read);
    std::erase_if(read, [](const std::string& field) { return field.starts_with("4 "); });
    EXPECT_EQ(read, FieldSummary(trip.Source));
    EXPECT_EQ(trip.Read.StoryCounts, trip.Source.StoryCounts);

    const TWrittenWordFile file(trip.Bytes);
    // The index entry: its instruction between its begin and end, without a separator and
    // without entries in the field list, which has the date's three.
    EXPECT_NE(WrittenText(file).find("\x13 XE \"Entry\" \x15"), std::string::npos);
    EXPECT_EQ(LongAt(file.Main, 286), 4u * 4 + 3 * 2);
    // Both notes are numbered automatically.
    const uint32_t references = LongAt(file.Main, 170);
    ASSERT_EQ(LongAt(file.Main, 174), 2u * 4 + 2);
    EXPECT_EQ(WordAt(file.Table, references + 8), 1);
}

TEST(WordDocWriting, ACustomNoteMarkAndALongBookmarkName)
{
    const std::string name(300, 'b');
    TRoundTrip trip("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\pard Text{\\*\\bkmkstart " +
                    name + "}here{\\*\\bkmkend " + name +
                    "}{\\super\\chftn{\\footnote\\pard\\plain{\\super\\chftn} Auto.\\par}}"
                    "{\\super *}{\\footnote\\pard\\plain{\\super *} Custom.\\par}\\par}");
    const TWrittenWordFile file(trip.Bytes);
    const uint32_t references = LongAt(file.Main, 170);
    ASSERT_EQ(LongAt(file.Main, 174), 3u * 4 + 2 * 2);
    EXPECT_EQ(WordAt(file.Table, references + 12), 1);
    EXPECT_EQ(WordAt(file.Table, references + 14), 0);
    std::vector<std::string> names;
    trip.Read.UpdateFieldList();
    for (const TField* field : trip.Read.FieldList)
        if (field->Kind == fkBookmark)
            names.emplace_back(field->Instruction.begin(), field->Instruction.end());
    EXPECT_EQ(names, std::vector<std::string> { name.substr(0, 255) });
}

// The program's own state travels in hidden bookmarks that the open routine takes out
// again: nothing of them stays in the text.
TEST(WordDocWriting, TheCaretTheWritingTargetAndPictureBulletsComeBack)
{
    const TOptionFlag caretOption(TLoadSaveOptions::lsSaveCaretPosition, true);
    const TBitmap dot = MakeTestBitmap(2, 2, [](int32_t, int32_t) { return 0u; });
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}"
                      "{\\*\\listtable{\\*\\listpicture{\\*\\shppict" +
                      RtfPngPicture(dot, 200, 200) +
                      "}}{\\list\\listsimple{\\listlevel\\levelnfc23\\levelpicture0"
                      "{\\leveltext \\'01\\u8226 ?;}}\\listid5}}"
                      "{\\*\\listoverridetable{\\listoverride\\listid5\\listoverridecount0\\ls1}}"
                      "\\pard\\ls1 bullet\\par";
    for (int p = 1; p < 14; ++p)
        rtf += "\\pard Paragraph " + std::to_string(p) + " words\\par";
    rtf += "}";
    TDoc source(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenFromMemory(source, rtf));
    source.Caret = { 12, 5 };
    source.WritingTarget.Kind = TWritingTarget::wtWords;
    source.WritingTarget.Amount = 500;
    source.WritingTarget.StartCount = 100;
    const std::vector<uint8_t> bytes = WrittenDoc(source);

    TDoc read(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenFromMemory(read, std::string(bytes.begin(), bytes.end()), fmtWordBinary));
    EXPECT_EQ(read.Caret.Paragraph, 12);
    EXPECT_EQ(read.Caret.Offset, 5);
    EXPECT_EQ(read.WritingTarget.Kind, TWritingTarget::wtWords);
    EXPECT_EQ(read.WritingTarget.Amount, 500);
    EXPECT_EQ(read.WritingTarget.StartCount, 100);
    const TAutoList* list = read.ListById(read.Par(0)->Format[TParAttr::List]);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list->Levels[0].PictureBullet, nullptr);
    EXPECT_EQ(AllText(read), AllText(source));
    EXPECT_TRUE(FieldSummary(read).empty());
}

// Without headers or footers and with both note separators shown there is no header
// story; a hidden separator is stored as two empty paragraphs.
TEST(WordDocWriting, TheHeaderStoryStartsWithTheNoteSeparators)
{
    const std::string body = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\pard Text\\par}";
    {
        TRoundTrip trip(body);
        const TWrittenWordFile file(trip.Bytes);
        EXPECT_EQ(LongAt(file.Main, 84), 0u);  // no header story
        EXPECT_EQ(LongAt(file.Main, 246), 0u); // no header list
    }
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenFromMemory(doc, body));
    doc.NoteSeparatorFlags = 2; // the footnote separator hidden, the endnotes' shown
    const std::vector<uint8_t> bytes = WrittenDoc(doc);
    const TWrittenWordFile file(bytes);
    const uint32_t headers = LongAt(file.Main, 242);
    ASSERT_GE(LongAt(file.Main, 246), 7u * 4);
    std::vector<uint32_t> cps;
    for (size_t i = 0; i < 7; ++i)
        cps.push_back(LongAt(file.Table, headers + 4 * i));
    EXPECT_EQ(cps, (std::vector<uint32_t> { 0, 2, 4, 6, 6, 6, 6 }));
    TDoc read(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenFromMemory(read, std::string(bytes.begin(), bytes.end()), fmtWordBinary));
    EXPECT_EQ(read.NoteSeparatorFlags, 2);
    EXPECT_EQ(MainText(read), MainText(doc));
}

// A range that ends in a cell writes the rest of the row: a bookmark that starts there and
// ends after the table ends with the row.
TEST(WordDocWriting, ABookmarkInTheRestOfARowEndsWithTheRow)
{
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenFromMemory(doc, "{\\rtf1\\ansi\\trowd\\cellx1000\\cellx2000\\cellx3000 "
                                    "\\intbl A\\cell\\intbl B\\cell\\intbl C {\\*\\bkmkstart span}D"
                                    "\\cell\\row\\pard After{\\*\\bkmkend span}\\par}"));
    const TTextRange range { { 0, 0 }, { 1, doc.Par(1)->Length() } };
    const TWrittenWordFile file(WrittenDoc(doc, &range));
    EXPECT_EQ(LongAt(file.Main, 334), 2u * 4 + 4); // one start
    EXPECT_EQ(LongAt(file.Main, 342), 2u * 4);     // and its end
}
