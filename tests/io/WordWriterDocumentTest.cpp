// The DOC writer's document-wide structures: font indexes and the font table, the document
// properties, the associated strings and the summary information, each read back with the
// program's own DOC reader where it reads them.

#include "io/WordWriterDocument.h"

#include "WordDocBuilder.h"
#include "WordDocReaderProbe.h"
#include "WordFieldsSupport.h"
#include "formats/CompoundFile.h"
#include "formats/PropertySet.h"
#include "foundation/ByteOrder.h"
#include "foundation/CodePages.h"
#include "foundation/DateTime.h"
#include "foundation/Memory.h"
#include "foundation/Versions.h"
#include "io/OpenState.h"
#include "io/SaveDocument.h"
#include "io/SaveState.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FontManager.h"
#include "model/Section.h"
#include "support/ParagraphBuilder.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TBytes = std::vector<uint8_t>;

// A save of the document into memory, with the census the save routine takes first.
class TCensusedSave
{
public:
    explicit TCensusedSave(TDoc& doc)
    {
        m_options.Target = TDocSavingOptions::stMemory;
        m_options.Output = &m_memory;
        m_save = std::make_unique<TSaveState>(doc, m_options);
        TakeSaveCensus(*m_save);
    }
    TSaveState& Save() { return *m_save; }

private:
    TMemory m_memory;
    TDocSavingOptions m_options;
    std::unique_ptr<TSaveState> m_save;
};

// A SYMBOL field showing character 74 of that font; its id for the markers.
int32_t AddSymbolField(TDoc& doc, const std::string& fontName)
{
    auto field = std::make_unique<TField>();
    field->Kind = fkField;
    field->TypeCode = ftSymbol;
    const std::string instruction = "SYMBOL 74 \\f \"" + fontName + "\"";
    field->Instruction.assign(instruction.begin(), instruction.end());
    doc.SetFlag(dfFieldListDirty, true); // as every edit of markers does
    return doc.FieldTable.Add(std::move(field));
}

std::u16string RefName(int32_t font)
{
    return AnsiToWide(GetFontManager().GetFontRefName(font), GetDefaultCodePage());
}

// The strings of an extended string table, as the file holds them.
std::vector<std::u16string> ExtendedStrings(const TBytes& table)
{
    std::vector<std::u16string> strings;
    size_t pos = 6;
    for (uint16_t i = 0; i < GetLE16(table.data() + 2); ++i) {
        const size_t length = GetLE16(table.data() + pos);
        std::u16string text;
        for (size_t k = 0; k < length; ++k)
            text.push_back(static_cast<char16_t>(GetLE16(table.data() + pos + 2 + 2 * k)));
        strings.push_back(std::move(text));
        pos += 2 + 2 * length;
    }
    EXPECT_EQ(pos, table.size()) << "the table ends after its last string";
    return strings;
}

std::string SummaryText(const std::map<uint32_t, TPropertyValue>& summary, uint32_t id)
{
    const auto found = summary.find(id);
    if (found == summary.end())
        return "(none)";
    EXPECT_EQ(found->second.Type, PropertyTypeString) << id;
    return found->second.Bytes;
}

TDateTime At(int year, int month, int day, int hour, int minute)
{
    TDateTimeParts parts;
    parts.Year = year;
    parts.Month = month;
    parts.Day = day;
    parts.Hour = hour;
    parts.Minute = minute;
    return EncodeDateTime(parts);
}

} // namespace

// --- Font indexes and the font table -------------------------------------------------------

// The two standard fonts lead whether the document uses them or not; then every used font
// once, in registration order, whatever order the text uses them in, with the font of a
// SYMBOL field among them even when it was not registered before the save.
TEST(WordWriterFonts, IndexesFollowTheStandardFontsInRegistrationOrder)
{
    TFontManager& fonts = GetFontManager();
    const int32_t first = fonts.FindFont("Pelorind Writer Face B", NotSet, false);
    const int32_t second = fonts.FindFont("Pelorind Writer Face A", NotSet, false);
    ASSERT_LT(first, second);
    ASSERT_LT(fonts.IndexOfFont("Pelorind Writer Symbol Face"), 0);

    TDoc doc;
    const int32_t symbolField = AddSymbolField(doc, "Pelorind Writer Symbol Face");
    TParagraphBuilder(*doc.Par(0))
        .Tag(tkFieldStart, symbolField)
        .Text("J")
        .Tag(tkFieldEnd, symbolField)
        .Attr(TCharAttr::Font, second)
        .Text("a")
        .Attr(TCharAttr::Font, first)
        .Text("b")
        .Attr(TCharAttr::Font, fonts.TimesNewRomanIndex)
        .Text("c")
        .End();
    const TCharFormat formatBefore = doc.DefaultCharFormat;
    TCensusedSave save(doc);
    const TWordFontIndexes indexes = AssignFontIndexes(save.Save());

    const int32_t symbolFace = fonts.IndexOfFont("Pelorind Writer Symbol Face");
    ASSERT_GE(symbolFace, 0) << "the field's font is registered";
    ASSERT_GE(indexes.Fonts.size(), 5u);
    EXPECT_EQ(indexes.Fonts[0], fonts.TimesNewRomanIndex);
    EXPECT_EQ(indexes.Fonts[1], fonts.SymbolIndex);
    EXPECT_TRUE(std::is_sorted(indexes.Fonts.begin() + 2, indexes.Fonts.end()));
    EXPECT_EQ(std::count(indexes.Fonts.begin(), indexes.Fonts.end(), fonts.TimesNewRomanIndex), 1);
    EXPECT_LT(indexes.IndexOf(first), indexes.IndexOf(second));
    EXPECT_LT(indexes.IndexOf(second), indexes.IndexOf(symbolFace));
    for (size_t ftc = 0; ftc < indexes.Fonts.size(); ++ftc)
        EXPECT_EQ(indexes.IndexOf(indexes.Fonts[ftc]), static_cast<int32_t>(ftc));
    EXPECT_EQ(indexes.IndexOf(fonts.IndexOfFont("Pelorind Writer Unused Face")), 0);
    EXPECT_EQ(doc.DefaultCharFormat, formatBefore);
}

// A record: its size less one, the character set at byte 4, zeros to byte 40, the name in
// UTF-16 and a NUL unit; the count in front.
TEST(WordWriterFonts, RecordsHaveTheirFixedLayout)
{
    TFontManager& fonts = GetFontManager();
    const int32_t cyrillic = fonts.FindFont("Pelorind Writer Cyrillic", 204, false);
    TWordFontIndexes indexes;
    indexes.Add(cyrillic);
    indexes.Add(cyrillic);
    TBytes table = { 0xAB };
    WriteFontTable(indexes, table);

    const std::u16string name = RefName(cyrillic);
    ASSERT_EQ(table.size(), 1 + 4 + 40 + 2 * name.size() + 2) << "a font is written once";
    EXPECT_EQ(table[0], 0xAB) << "the table is appended";
    EXPECT_EQ(GetLE32(table.data() + 1), 1u);
    const uint8_t* record = table.data() + 5;
    EXPECT_EQ(record[0], 2 * name.size() + 41);
    EXPECT_EQ(record[4], 204);
    for (size_t i : { 1, 2, 3, 5, 20, 39 })
        EXPECT_EQ(record[i], 0) << i;
    for (size_t k = 0; k < name.size(); ++k)
        EXPECT_EQ(GetLE16(record + 40 + 2 * k), name[k]);
    EXPECT_EQ(GetLE16(record + 40 + 2 * name.size()), 0);
}

// The reader finds every font again by its index, in its character set, and "Symbol" as a
// symbol face whether or not a face of that name is installed (else its bullets would read
// back as plain middle dots); a name too long for a face is cut to 31 characters, so its
// record's size byte stays within the byte.
TEST(WordWriterFonts, TheReaderFindsEveryFontByItsIndex)
{
    TFontManager& fonts = GetFontManager();
    const std::string longName = "Pelorind Writer Face With A Name Far Too Long For Any Face "
                                 "Name Of Any System That Exists Today, Longer Than A Record";
    ASSERT_GT(longName.size(), 107u);
    TWordFontIndexes indexes;
    indexes.Add(fonts.TimesNewRomanIndex);
    indexes.Add(fonts.SymbolIndex);
    indexes.Add(fonts.FindFont("Pelorind Writer Greek", 161, false));
    indexes.Add(fonts.FindFont(longName, NotSet, false));
    TBytes table;
    WriteFontTable(indexes, table);

    TDoc doc;
    TDocOpeningOptions options;
    TOpenState state(doc, options);
    TWordStreams streams;
    TWordDocReader reader(state, streams);
    TWordDocReaderProbe probe(reader);
    probe.UseTableStream(table, true);
    probe.Fib().SttbfFfn = { 0, static_cast<int64_t>(table.size()) };
    probe.ReadFonts();

    ASSERT_EQ(probe.FontCount(), 4u);
    constexpr int32_t symbolFtc = 1;
    for (int32_t ftc = 0; ftc < 3; ++ftc) {
        const int32_t read = probe.FontOfIndex(ftc);
        const int32_t written = indexes.Fonts[static_cast<size_t>(ftc)];
        EXPECT_EQ(RefName(read), RefName(written)) << ftc;
        if (ftc != symbolFtc) {
            EXPECT_EQ(fonts.GetFontRefCharset(read), fonts.GetFontRefCharset(written)) << ftc;
        }
    }
    EXPECT_TRUE(IsSymbolFont(probe.FontOfIndex(symbolFtc)));
    EXPECT_EQ(probe.FontOfIndex(2), indexes.Fonts[2]) << "the same registered font";
    EXPECT_EQ(GetFontManager().RegFont(probe.FontOfIndex(3))->Name, longName.substr(0, 31));
}

// --- Document properties -------------------------------------------------------------------

// Every value the program keeps in the document properties comes back through the reader.
TEST(WordWriterDop, TheReaderTakesBackEveryValue)
{
    TDoc doc;
    doc.CreationTime = At(2008, 5, 17, 13, 45);
    doc.ModificationTime = At(2024, 2, 29, 23, 59);
    doc.PrintTime = At(1999, 12, 31, 0, 1);
    doc.DefaultTabStop = 567;
    doc.AutoHyphenate = 1;
    doc.HyphenateCaps = 0;
    doc.HyphenationZone = 280;
    doc.ConsecutiveHyphenLimit = 3;
    doc.ChosenDefaultLanguage = 0x0C0A;
    doc.SetZoomState(150, 2);
    TSection& first = *doc.Sections.front();
    first.PageParams.SetFlag(TPageParams::pfFacingPages, true);
    first.PageParams.SetFlag(TPageParams::pfMirrorMargins, true);
    first.FootnoteSettings = { npPageBottom, 4, 7, 1 };
    first.EndnoteSettings = { npEndOfDocument, 2, 3, 2 };

    TBytes dop;
    WriteDop(doc, dop);
    ASSERT_EQ(dop.size(), 500u);
    TWordDocBuilder builder;
    builder.AddPiece("Text\r").SetBlock(fpDop, dop);
    TWordRead read(builder);
    ASSERT_TRUE(read.Read);
    const TDoc& back = read.Doc;
    EXPECT_EQ(back.CreationTime, doc.CreationTime);
    EXPECT_EQ(back.ModificationTime, doc.ModificationTime);
    EXPECT_EQ(back.PrintTime, doc.PrintTime);
    EXPECT_EQ(back.DefaultTabStop, 567);
    EXPECT_EQ(back.AutoHyphenate, 1);
    EXPECT_EQ(back.HyphenateCaps, 0);
    EXPECT_EQ(back.HyphenationZone, 280);
    EXPECT_EQ(back.ConsecutiveHyphenLimit, 3);
    EXPECT_EQ(back.ChosenDefaultLanguage, 0x0C0A);
    EXPECT_EQ(back.VertZoom, 150);
    EXPECT_EQ(back.ZoomMode, 2);
    const TSection& readFirst = *back.Sections.front();
    EXPECT_TRUE(readFirst.PageParams.Flag(TPageParams::pfFacingPages));
    EXPECT_TRUE(readFirst.PageParams.Flag(TPageParams::pfMirrorMargins));
    EXPECT_EQ(readFirst.FootnoteSettings, first.FootnoteSettings);
    EXPECT_EQ(readFirst.EndnoteSettings, first.EndnoteSettings);
}

// Zoom modes map to the file's kinds, two pages becoming a whole page; fields the file
// holds in fewer bits never spill into their neighbours; the fixed word is there.
TEST(WordWriterDop, ValuesStayWithinTheirFields)
{
    const struct
    {
        uint8_t Mode;
        uint16_t Kind;
    } zooms[] = { { 0, 0 }, { 1, 2 }, { 2, 3 }, { 3, 1 }, { 4, 1 } };
    for (const auto& zoom : zooms) {
        TDoc doc;
        doc.SetZoomState(75, zoom.Mode);
        TBytes dop;
        WriteDop(doc, dop);
        EXPECT_EQ(GetLE16(dop.data() + 0x52), 75 << 3 | zoom.Kind << 12) << int(zoom.Mode);
        EXPECT_EQ(GetLE16(dop.data() + 410), 18);
    }

    TDoc doc;
    doc.DefaultTabStop = 100000;
    doc.HyphenationZone = -5;
    TSection& first = *doc.Sections.front();
    first.FootnoteSettings = { 3, 0, 70000, 2 };
    first.EndnoteSettings = { 7, 0, -1, 1 };
    TBytes dop;
    WriteDop(doc, dop);
    EXPECT_EQ(GetLE16(dop.data() + 0x0A), 0xFFFF);
    EXPECT_EQ(GetLE16(dop.data() + 0x0E), 0);
    EXPECT_EQ(GetLE16(dop.data() + 0x02), 0x3FFF << 2 | 2) << "start held at 14 bits";
    EXPECT_EQ(GetLE16(dop.data() + 0x34), 1);
    EXPECT_EQ(dop[0] & 0x9F, 0) << "the footnote position takes bits 5-6 only";
    EXPECT_EQ(GetLE16(dop.data() + 0x36), 3);
}

// --- Associated strings and summary information --------------------------------------------

// The texts travel twice, as UTF-16 in the string table and as UTF-8 in the summary with
// the code page that says so; the reader takes them back from both.
TEST(WordWriterSummary, TextsComeBackThroughTheReader)
{
    TDoc doc;
    doc.Title = u"R\u00E9sum\u00E9 \u2713 \U0001F600";
    doc.Subject = u"\u0422\u0435\u043C\u0430";
    doc.Keywords = u"alpha; beta";
    doc.Comments = u"Line one";
    doc.Author = u"Ann";
    doc.LastAuthor = u"Bob";
    TBytes assoc = { 0xAB };
    TBytes summary = { 1, 2, 3 };
    WriteAssocAndSummary(doc, assoc, summary);
    EXPECT_EQ(assoc[0], 0xAB) << "the string table is appended";
    assoc.erase(assoc.begin());

    const auto properties = ReadPropertySet(summary, SummaryInformationFormatId);
    ASSERT_TRUE(properties.has_value()) << "the summary replaces what the stream held";
    EXPECT_EQ(properties->at(spCodePage).Integer, 65001);
    EXPECT_EQ(SummaryText(*properties, spTitle), WideToUtf8(doc.Title));
    EXPECT_EQ(SummaryText(*properties, spSubject), WideToUtf8(doc.Subject));
    EXPECT_EQ(SummaryText(*properties, spLastAuthor), "Bob");
    EXPECT_EQ(SummaryText(*properties, spApplicationName),
              "Pelorind Word Processor " + std::string(ProgramVersionText));

    TCompoundFileWriter writer;
    writer.AddStream(SummaryInformationStreamName, summary);
    const TCompoundFile file(writer.Finish());
    for (const bool withSummary : { false, true }) {
        TWordDocBuilder builder;
        builder.AddPiece("Text\r").SetBlock(fpSttbfAssoc, withSummary ? TBytes {} : assoc);
        TWordStreams streams = builder.Build();
        streams.File = withSummary ? &file : nullptr;
        TWordRead read(std::move(streams));
        ASSERT_TRUE(read.Read);
        EXPECT_EQ(read.Doc.Title, doc.Title) << withSummary;
        EXPECT_EQ(read.Doc.Subject, doc.Subject) << withSummary;
        EXPECT_EQ(read.Doc.Keywords, doc.Keywords) << withSummary;
        EXPECT_EQ(read.Doc.Comments, doc.Comments) << withSummary;
        EXPECT_EQ(read.Doc.Author, doc.Author) << withSummary;
        EXPECT_EQ(read.Doc.LastAuthor, doc.LastAuthor) << withSummary;
    }
}

// Eighteen strings with the document's in slots 2 to 7; a last author who is the author is
// written empty in both places; strings are cut at 256 units, never inside a pair.
TEST(WordWriterSummary, StringTableLayoutAndCuts)
{
    TDoc doc;
    doc.Title = std::u16string(300, u'x');
    doc.Subject = std::u16string(255, u's') + u"\U0001F600" + u"tail";
    doc.Author = u"Ann";
    doc.LastAuthor = u"Ann";
    TBytes assoc;
    TBytes summary;
    WriteAssocAndSummary(doc, assoc, summary);

    ASSERT_GE(assoc.size(), 6u);
    EXPECT_EQ(GetLE16(assoc.data()), 0xFFFF);
    EXPECT_EQ(GetLE16(assoc.data() + 4), 0);
    const std::vector<std::u16string> strings = ExtendedStrings(assoc);
    ASSERT_EQ(strings.size(), 18u);
    EXPECT_EQ(strings[2], std::u16string(256, u'x'));
    EXPECT_EQ(strings[3], std::u16string(255, u's')) << "the pair is left out whole";
    EXPECT_EQ(strings[6], u"Ann");
    for (size_t i : { 0, 1, 4, 5, 7, 8, 12, 17 })
        EXPECT_EQ(strings[i], u"") << i;

    const auto properties = ReadPropertySet(summary, SummaryInformationFormatId);
    ASSERT_TRUE(properties.has_value());
    EXPECT_EQ(SummaryText(*properties, spAuthor), "Ann");
    EXPECT_EQ(SummaryText(*properties, spLastAuthor), "");
    EXPECT_EQ(SummaryText(*properties, spTitle), std::string(300, 'x')) << "the summary is not cut";
}
