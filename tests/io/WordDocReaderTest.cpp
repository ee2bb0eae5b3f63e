// The entry of the DOC reader: the file header of both generations, the document
// properties, the summary texts, encrypted files and the read error.

#include "WordDocBuilder.h"
#include "foundation/DateTime.h"
#include "io/OpenState.h"
#include "model/Doc.h"
#include "model/OpenDocument.h"
#include "model/Section.h"
#include "model/StyleList.h"
#include "model/TabManager.h"
#include "support/RecordedMessages.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using TFormat = TWordDocBuilder::TFormat;

// A document read from streams through the reader's entry, as the open routine would.
class TWordRead
{
public:
    TWordRead() : m_state(Doc, m_options)
    {
        m_options.Source = TDocOpeningOptions::osFile;
        m_options.FileName = "letter.doc";
        m_state.ReadingTabs = std::make_unique<TTabTable>();
        m_state.ReadingStyles = std::make_unique<TStyleList>(&Doc);
        m_state.CurrentParagraph = Doc.Paragraphs.back();
    }

    bool Read(TWordStreams streams)
    {
        m_streams = std::move(streams);
        return ReadWordStreams(m_state, m_streams);
    }

    TDoc Doc;
    TRecordedMessages Messages;

private:
    TDocOpeningOptions m_options;
    TOpenState m_state;
    TWordStreams m_streams;
};

// A document property block of the given size with words set at offsets.
TWordBytes Dop(std::initializer_list<std::pair<size_t, uint16_t>> words, size_t size = 500)
{
    TWordBytes dop(size, 0);
    for (const auto& [offset, value] : words)
        TWordDocBuilder::PutAt16(dop, offset, value);
    return dop;
}

constexpr size_t DopZoomWord = 0x52;

uint16_t ZoomWord(int percent, int kind)
{
    return static_cast<uint16_t>(percent << 3 | kind << 12);
}

} // namespace

TEST(WordDocReader, ReadsTheHeaderOfEachGeneration)
{
    for (const auto format : { TFormat::Word97, TFormat::Word6 }) {
        TWordDocBuilder builder(format);
        builder.AddPiece("Text\r").SetLanguage(0x0407);
        const TWordStreams streams = builder.Build();
        TWordFib fib;
        ASSERT_TRUE(ReadWordFib(TCheckedBytes(streams.Main), fib));
        EXPECT_EQ(fib.Ident, builder.Fib().Ident);
        EXPECT_EQ(fib.Language, 0x0407);
        EXPECT_EQ(fib.StoryLengths[wsMain], 5);
        EXPECT_EQ(fib.PlcfBteChpx.Fc, builder.Fib().PlcfBteChpx.Fc);
        EXPECT_EQ(fib.PlcfBtePapx.Lcb, builder.Fib().PlcfBtePapx.Lcb);
    }
}

TEST(WordDocReader, RefusesWhatIsNoWordHeader)
{
    TWordDocBuilder builder;
    builder.AddPiece("Text\r");
    const TWordBytes good = builder.Build().Main;
    const struct
    {
        const char* Case;
        size_t Offset;
        uint16_t Value;
        size_t Keep;
    } cases[] = {
        { "another identifier", 0, 0x1234, good.size() },
        { "a version before Word 6", 2, 100, good.size() },
        { "a header cut short", 0, WordIdentWord97, 0x60 },
        { "a 32-bit array too short for the story lengths", 0x3E, 4, good.size() },
        { "a pair count beyond the stream", 0x98, 0xFFFF, 0x300 },
    };
    for (const auto& c : cases) {
        TWordBytes main = good;
        TWordDocBuilder::PutAt16(main, c.Offset, c.Value);
        main.resize(c.Keep);
        TWordFib fib;
        EXPECT_FALSE(ReadWordFib(TCheckedBytes(main), fib)) << c.Case;
    }
    TWordBytes word6 = TWordDocBuilder(TFormat::Word6).AddPiece("Text\r").Build().Main;
    word6.resize(0x200);
    TWordFib fib;
    EXPECT_FALSE(ReadWordFib(TCheckedBytes(word6), fib)) << "a Word 6 header cut short";
}

TEST(WordDocReader, TakesZoomWithinItsBounds)
{
    const struct
    {
        int Percent;
        int Kind;
        int32_t Zoom;
        uint8_t Mode;
    } cases[] = {
        { 5, 0, 100, 0 },   { 511, 0, 100, 0 }, { 10, 0, 10, 0 },   { 500, 0, 500, 0 },
        { 150, 1, 150, 3 }, { 150, 2, 150, 1 }, { 150, 3, 150, 2 },
    };
    for (const auto& c : cases) {
        TWordDocBuilder builder;
        builder.AddPiece("Text\r").SetBlock(fpDop,
                                            Dop({ { DopZoomWord, ZoomWord(c.Percent, c.Kind) } }));
        TWordRead read;
        ASSERT_TRUE(read.Read(builder.Build()));
        EXPECT_EQ(read.Doc.VertZoom, c.Zoom) << c.Percent;
        EXPECT_EQ(read.Doc.ZoomMode, c.Mode) << c.Kind;
    }
}

TEST(WordDocReader, AppliesTheDocumentProperties)
{
    // 2008-05-17 13:45 packed; a minute of 63 names no time.
    const uint32_t created = (108u << 20) | (5u << 16) | (17u << 11) | (13u << 6) | 45u;
    const uint32_t invalid = created | 63u;
    TWordBytes dop = Dop({
        { 0x00, 0x01 | (1 << 5) }, // facing pages, footnotes at the bottom of the page
        { 0x02, (5 << 2) | 1 },    // footnotes from 5, restarting each section
        { 0x04, 0x18 << 8 },       // automatic hyphenation, capitals too
        { 0x06, 0x20 },            // mirror margins
        { 0x0A, 360 },             // default tab
        { 0x0E, 200 },             // hyphenation zone
        { 0x10, 3 },               // consecutive hyphens
        { 0x34, (0 << 2) | 2 },    // endnotes from 0 (taken as 1), restarting each page
        { 0x36, 3 },               // endnotes at the end of the document
        { 0x1EC, 4 },              // footnote numbers in lower-case letters
        { 0x1EE, 2 },              // endnote numbers in lower-case roman
    });
    TWordDocBuilder::PutAt32(dop, 0x14, created);
    TWordDocBuilder::PutAt32(dop, 0x18, invalid);
    TWordDocBuilder builder;
    builder.AddPiece("Text\r").SetBlock(fpDop, dop);
    TWordRead read;
    ASSERT_TRUE(read.Read(builder.Build()));
    const TDoc& doc = read.Doc;
    const TDateTimeParts parts = DecodeDateTime(doc.CreationTime);
    EXPECT_EQ(parts.Year, 2008);
    EXPECT_EQ(parts.Minute, 45);
    EXPECT_EQ(doc.ModificationTime, 0.0) << "an invalid date is no date";
    EXPECT_EQ(doc.DefaultTabStop, 360);
    EXPECT_EQ(doc.AutoHyphenate, 1);
    EXPECT_EQ(doc.HyphenateCaps, 1);
    EXPECT_EQ(doc.HyphenationZone, 200);
    EXPECT_EQ(doc.ConsecutiveHyphenLimit, 3);
    const TSection& first = *doc.Sections.front();
    EXPECT_TRUE(first.PageParams.Flag(TPageParams::pfFacingPages));
    EXPECT_TRUE(first.PageParams.Flag(TPageParams::pfMirrorMargins));
    EXPECT_EQ(first.FootnoteSettings.Position, npPageBottom);
    EXPECT_EQ(first.FootnoteSettings.StartNumber, 5);
    EXPECT_EQ(first.FootnoteSettings.Restart, 1);
    EXPECT_EQ(first.FootnoteSettings.NumberFormat, 4);
    EXPECT_EQ(first.EndnoteSettings.Position, npEndOfDocument);
    EXPECT_EQ(first.EndnoteSettings.StartNumber, 1);
    EXPECT_EQ(first.EndnoteSettings.Restart, 2);
    EXPECT_EQ(first.EndnoteSettings.NumberFormat, 2);
}

TEST(WordDocReader, ReadsThePropertiesOnlyWhenAskedTo)
{
    TWordDocBuilder builder;
    builder.AddPiece("Body text\r").SetBlock(fpDop, Dop({ { DopZoomWord, ZoomWord(75, 0) } }));
    TWordRead read;
    read.Doc.SetFlag(dfNoContent, true);
    ASSERT_TRUE(read.Read(builder.Build()));
    EXPECT_EQ(read.Doc.VertZoom, 75);
    EXPECT_EQ(read.Doc.ParCount(), 1);
    EXPECT_EQ(read.Doc.Paragraphs.front()->Codes.Size(), 0);
}

TEST(WordDocReader, TakesTheSummaryTextsFromTheStringTable)
{
    const std::u16string texts[] = { u"",     u"",      u"Title", u"Subject",
                                     u"Keys", u"Notes", u"Ann",   u"Bob" };
    // Word 97: extended, UTF-16 strings.
    TWordBytes wide = { 0xFF, 0xFF, 8, 0, 0, 0 };
    // Word 6: a total size, then strings with a length byte.
    TWordBytes narrow = { 0, 0 };
    for (const std::u16string& text : texts) {
        PutLE16(wide, static_cast<uint32_t>(text.size()));
        narrow.push_back(static_cast<uint8_t>(text.size()));
        for (const char16_t unit : text) {
            PutLE16(wide, unit);
            narrow.push_back(static_cast<uint8_t>(unit));
        }
    }
    TWordDocBuilder::PutAt16(narrow, 0, static_cast<uint16_t>(narrow.size()));
    for (const auto format : { TFormat::Word97, TFormat::Word6 }) {
        TWordDocBuilder builder(format);
        builder.AddPiece("Text\r").SetBlock(fpSttbfAssoc,
                                            format == TFormat::Word97 ? wide : narrow);
        TWordRead read;
        ASSERT_TRUE(read.Read(builder.Build()));
        EXPECT_EQ(read.Doc.Title, u"Title");
        EXPECT_EQ(read.Doc.Subject, u"Subject");
        EXPECT_EQ(read.Doc.Keywords, u"Keys");
        EXPECT_EQ(read.Doc.Comments, u"Notes");
        EXPECT_EQ(read.Doc.Author, u"Ann");
        EXPECT_EQ(read.Doc.LastAuthor, u"Bob");
    }
}

TEST(WordDocReader, RefusesEncryptedDocumentsWithTheirMessage)
{
    TWordDocBuilder builder;
    builder.AddPiece("Secret\r");
    TWordStreams streams = builder.Build();
    TWordDocBuilder::PutAt16(
        streams.Main, 0x0A,
        static_cast<uint16_t>(GetLE16(streams.Main.data() + 0x0A) | WordFibEncryptedFlag));
    TWordRead read;
    EXPECT_FALSE(read.Read(std::move(streams)));
    ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
    EXPECT_EQ(TRecordedMessages::Texts()[0],
              "Document \"letter.doc\" cannot be opened because Pelorind does not support MS "
              "Word encrypted documents.");
    EXPECT_EQ(read.Doc.Paragraphs.front()->Codes.Size(), 0);
}

TEST(WordDocReader, GivesTheReadErrorForDamagedHeaders)
{
    const struct
    {
        const char* Case;
        TWordFibPair Pair;
        uint32_t Fc;
        uint32_t Lcb;
    } cases[] = {
        { "a block beyond its stream", fpDop, 0x10, 0x7FFFFFF0 },
        { "a block at an offset beyond its stream", fpSttbfAssoc, 0xFFFFFF00, 8 },
    };
    for (const auto& c : cases) {
        TWordDocBuilder builder;
        builder.AddPiece("Text\r");
        TWordStreams streams = builder.Build();
        const size_t pair = builder.FibLayout().FirstPair + static_cast<size_t>(c.Pair) * 8;
        TWordDocBuilder::PutAt32(streams.Main, pair, c.Fc);
        TWordDocBuilder::PutAt32(streams.Main, pair + 4, c.Lcb);
        TWordRead read;
        EXPECT_FALSE(read.Read(std::move(streams))) << c.Case;
        ASSERT_EQ(TRecordedMessages::Texts().size(), 1u) << c.Case;
        EXPECT_EQ(TRecordedMessages::Texts()[0], "Error opening document \"letter.doc\".");
    }
    TWordDocBuilder builder;
    builder.AddPiece("Text\r").SetStoryLength(wsFootnotes, -4);
    TWordRead read;
    EXPECT_FALSE(read.Read(builder.Build())) << "a negative story length";
}
