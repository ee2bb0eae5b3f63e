// The Windows Write reader, on the fixtures of tests/data/io/wri (made by make-fixtures.py
// there, which says how each is laid out): text, character and paragraph formats, tab
// stops, fonts, pictures, the format's template, and damaged files.

#include "io/WinWriteReader.h"

#include "DocumentIoSupport.h"
#include "foundation/CodePages.h"
#include "io/OpenState.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/DocumentHost.h"
#include "model/FontManager.h"
#include "model/Par.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TabManager.h"
#include "support/TestData.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace {

constexpr size_t PageSize = 128;

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

std::string Fixture(const std::string& name)
{
    return ReadBytes(TestDataFolder() + "/io/wri/" + name);
}

// The main text as `docprobe text` prints it: a line per paragraph, without its mark.
std::string TextLines(TDoc& doc)
{
    return WideToUtf8(JoinedMainText(doc)) + "\n";
}

// The character format of the character at the index.
TCharFormat FormatOf(TDoc& doc, int32_t paragraph, int32_t index)
{
    TCharFormat format;
    doc.GetCharFormatInPar(paragraph, index + 1, format);
    return format;
}

int32_t FontNamed(const char* name)
{
    return GetFontManager().IndexOfFont(name);
}

std::vector<TTabStop> TabStopsOf(const TPar& par)
{
    std::vector<TTabStop> stops;
    const TTabTable* table = GetTabManager().Table(par.Format[TParAttr::TabTable]);
    if (table == nullptr)
        return stops;
    for (uint32_t packed : table->Stops())
        stops.push_back(UnpackTabStop(packed));
    return stops;
}

// The character-attribute tags of a paragraph, in stream order, as (kind, value).
std::vector<std::pair<int, int32_t>> AttributeTags(const TPar& par)
{
    std::vector<std::pair<int, int32_t>> tags;
    for (const TStreamItem& item : TStreamItems(par)) {
        if (item.IsTag() && item.Tag.Kind <= tkLastCharAttr)
            tags.emplace_back(item.Tag.Kind, item.Tag.Value);
    }
    return tags;
}

const TDocPicture* PictureAt(const TDoc& doc, const TPar& par)
{
    for (const TStreamItem& item : TStreamItems(par)) {
        if (item.IsTag() && item.Tag.Kind == tkPicture)
            return dynamic_cast<const TDocPicture*>(doc.ObjectById(item.Tag.Value));
    }
    return nullptr;
}

TEST(WinWriteReader, FixturesReadAsTheirText)
{
    for (const char* name : { "formatted", "pictures", "shared-paragraph-run", "many-runs",
                              "no-fonts", "bold-arial-word" }) {
        SCOPED_TRACE(name);
        TDoc doc(TDocVisibility::Hidden);
        ASSERT_TRUE(OpenFromMemory(doc, Fixture(std::string(name) + ".wri"), fmtWindowsWrite));
        EXPECT_EQ(TextLines(doc), Fixture(std::string(name) + ".txt"));
        EXPECT_EQ(doc.FormatCode, fmtWindowsWrite);
    }
}

TEST(WinWriteReader, FileIsDetectedAndRead)
{
    const std::unique_ptr<TDoc> doc = ReadHiddenDocument(TestDataCopy("io/wri/formatted.wri"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->FormatCode, fmtWindowsWrite);
    EXPECT_EQ(TextLines(*doc), Fixture("formatted.txt"));
}

TEST(WinWriteReader, CharacterFormats)
{
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenFromMemory(doc, Fixture("formatted.wri"), fmtWindowsWrite));
    ASSERT_GE(FontNamed("Arial"), 0);
    ASSERT_GE(FontNamed("Courier New"), 0);

    const TCharFormat arial = FormatOf(doc, 0, 0);
    EXPECT_EQ(arial[TCharAttr::Font], FontNamed("Arial"));
    EXPECT_EQ(arial[TCharAttr::Bold], 1);
    EXPECT_EQ(arial[TCharAttr::Italic], 0);
    EXPECT_EQ(arial[TCharAttr::Size], 24);

    const TCharFormat large = FormatOf(doc, 1, 0);
    EXPECT_EQ(large[TCharAttr::Bold], 0);
    EXPECT_EQ(large[TCharAttr::Italic], 1);
    EXPECT_EQ(large[TCharAttr::Size], 36);
    EXPECT_EQ(large[TCharAttr::Underline], 1);

    // "E = mc2 and H2O": a superscript (position 0x0C) and a subscript (0xF4) digit.
    struct TCase
    {
        int32_t Index;
        int32_t VertPosition;
    };
    for (const TCase c :
         { TCase { 5, 0 }, TCase { 6, 1 }, TCase { 7, 0 }, TCase { 13, 2 }, TCase { 14, 0 } }) {
        SCOPED_TRACE(c.Index);
        EXPECT_EQ(FormatOf(doc, 2, c.Index)[TCharAttr::VertPosition], c.VertPosition);
    }

    const TCharFormat courier = FormatOf(doc, 3, 0);
    EXPECT_EQ(courier[TCharAttr::Font], FontNamed("Courier New"));
    EXPECT_EQ(courier[TCharAttr::Size], 20);
    EXPECT_EQ(courier[TCharAttr::Bold], 0);
}

TEST(WinWriteReader, ParagraphFormatsAndTabStops)
{
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenFromMemory(doc, Fixture("formatted.wri"), fmtWindowsWrite));
    ASSERT_GE(doc.ParCount(), 6);
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::Alignment], 1);
    const TParFormat& indented = doc.Par(1)->Format;
    EXPECT_EQ(indented[TParAttr::Alignment], 2);
    EXPECT_EQ(indented[TParAttr::RightIndent], 360);
    EXPECT_EQ(indented[TParAttr::LeftIndent], 720);
    EXPECT_EQ(indented[TParAttr::FirstIndent], -360);
    EXPECT_EQ(indented[TParAttr::LineSpacing], 360);
    EXPECT_EQ(indented[TParAttr::LineSpacingMultiple],
              DefaultParFormat()[TParAttr::LineSpacingMultiple]);
    EXPECT_EQ(doc.Par(2)->Format[TParAttr::Alignment], 3);
    // A paragraph with default properties reads as the default paragraph.
    EXPECT_EQ(doc.Par(5)->Format, DefaultParFormat());

    const std::vector<TTabStop> stops = TabStopsOf(*doc.Par(3));
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].Position, 1440);
    EXPECT_EQ(stops[0].Alignment, taLeft);
    EXPECT_EQ(stops[1].Position, 2880);
    EXPECT_EQ(stops[1].Alignment, taDecimal);
    EXPECT_TRUE(TabStopsOf(*doc.Par(4)).empty());
}

TEST(WinWriteReader, ControlBytesAndWindowsDashes)
{
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenFromMemory(doc, Fixture("formatted.wri"), fmtWindowsWrite));
    // "Name\tPrice": the tab is a tab item.
    EXPECT_EQ(doc.Par(3)->CodeAt(4), ccTab);
    // "one \x96 two\nthree": the en dash is its item, the lone line feed is dropped.
    EXPECT_EQ(doc.Par(4)->CodeAt(4), ccEnDash);
    EXPECT_EQ(doc.Par(4)->Length(), static_cast<int32_t>(std::strlen("one - twothree")) + 1);
    // The form feed is a page break.
    EXPECT_EQ(doc.Par(5)->CodeAt(0), ccPageBreak);
}

TEST(WinWriteReader, FontTablePageAtPageCountReadsNoFonts)
{
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenFromMemory(doc, Fixture("no-fonts.wri"), fmtWindowsWrite));
    // The run names font 1, which no table gives: the default font stays.
    EXPECT_EQ(FormatOf(doc, 0, 0)[TCharAttr::Font], DefaultCharFormat()[TCharAttr::Font]);
    EXPECT_TRUE(AttributeTags(*doc.Par(0)).empty());
}

TEST(WinWriteReader, HeaderSkippedBitmapSkippedMetafileRead)
{
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenFromMemory(doc, Fixture("pictures.wri"), fmtWindowsWrite));
    ASSERT_EQ(doc.ParCount(), 3);
    EXPECT_EQ(doc.Par(1)->CodeAt(0), ccPicture);
    const TDocPicture* picture = PictureAt(doc, *doc.Par(1));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Format.Width, 1440);
    EXPECT_EQ(picture->Format.Height, 720);
    EXPECT_EQ(picture->Format.HorzScale, 100);
    EXPECT_EQ(picture->Format.VertScale, 100);
    const TDocObjectImage& image = *picture->Image;
    EXPECT_EQ(image.Kind, pkMetafile);
    EXPECT_TRUE(image.StoredMetafile);
    EXPECT_EQ(image.MetafileInfo.MappingMode, 8);
    EXPECT_EQ(image.MetafileInfo.XExtent, 2540);
    EXPECT_EQ(image.MetafileInfo.YExtent, 1270);
    // The stored bytes are the metafile's: its header names its type and header size.
    const std::vector<uint8_t> bytes = image.ReadFileBytes();
    ASSERT_GE(bytes.size(), 18u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[2], 9);
    // The bitmap paragraph gave nothing: the only picture is the metafile.
    EXPECT_EQ(PictureAt(doc, *doc.Par(2)), nullptr);
}

TEST(WinWriteReader, ParagraphRunCoveringTwoParagraphsFormatsBoth)
{
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenFromMemory(doc, Fixture("shared-paragraph-run.wri"), fmtWindowsWrite));
    ASSERT_EQ(doc.ParCount(), 3);
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::Alignment], 1);
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::Alignment], 1);
    EXPECT_EQ(doc.Par(2)->Format[TParAttr::Alignment], 2);
}

// Thirty runs take two character pages, the first holding 19 of them; the second page's
// first block lies at the same offset as the first page's, with other properties.
TEST(WinWriteReader, CharacterRunsGoOnInTheNextPage)
{
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenFromMemory(doc, Fixture("many-runs.wri"), fmtWindowsWrite));
    constexpr int32_t WordLength = 4; // "w00 "
    for (int32_t word = 0; word < 30; ++word) {
        SCOPED_TRACE(word);
        const TCharFormat format = FormatOf(doc, 0, word * WordLength);
        EXPECT_EQ(format[TCharAttr::Bold], word < 19 ? 1 : 0);
        EXPECT_EQ(format[TCharAttr::Italic], word < 19 ? 0 : 1);
    }
}

// Straight from the reader, before the open routine drops the empty paragraph it opened
// last: both paragraphs start with the tags of the run's differences from the defaults.
TEST(WinWriteReader, ParagraphsStartWithTheRunsDifferences)
{
    TDoc doc(TDocVisibility::Hidden);
    TDocOpeningOptions options;
    options.Source = TDocOpeningOptions::osMemory;
    TOpenState state(doc, options);
    const std::string bytes = Fixture("bold-arial-word.wri");
    state.UseMemoryBlock(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    state.ReadingTabs = std::make_unique<TTabTable>();
    ASSERT_TRUE(ReadWinWrite(state));

    ASSERT_EQ(doc.ParCount(), 2);
    const std::vector<std::pair<int, int32_t>> expected = {
        { static_cast<int>(TCharAttr::Bold), 1 },
        { static_cast<int>(TCharAttr::Font), FontNamed("Arial") },
    };
    EXPECT_EQ(AttributeTags(*doc.Par(0)), expected);
    EXPECT_EQ(doc.Par(0)->Length(), 5); // "Word" and its mark
    EXPECT_EQ(doc.Par(0)->CodeAt(4), ccParagraphMark);
    EXPECT_EQ(AttributeTags(*doc.Par(1)), expected);
    EXPECT_EQ(doc.Par(1)->Length(), 0);
}

// Damage that must give the read error, never a crash or a document of garbage. The
// fixtures show the cases of the fixture script; the others are made here from the small
// file of one bold word.
TEST(WinWriteReader, DamagedFilesAreRefused)
{
    for (const char* name : { "damaged-fod-count-255.wri", "damaged-page-outside-file.wri",
                              "damaged-picture-past-file.wri" }) {
        SCOPED_TRACE(name);
        TDoc doc(TDocVisibility::Hidden);
        EXPECT_FALSE(OpenFromMemory(doc, Fixture(name), fmtWindowsWrite));
    }

    const std::string good = Fixture("bold-arial-word.wri");
    const auto u16 = [&](size_t at) {
        return static_cast<size_t>(static_cast<uint8_t>(good[at]) |
                                   static_cast<uint8_t>(good[at + 1]) << 8);
    };
    const size_t textEnd = u16(14);
    const size_t charPage = (textEnd + PageSize - 1) / PageSize * PageSize;
    const size_t parPage = u16(18) * PageSize;
    const size_t fontPage = u16(28) * PageSize;
    const auto put16 = [](std::string& file, size_t at, size_t value) {
        file[at] = static_cast<char>(value & 0xFF);
        file[at + 1] = static_cast<char>(value >> 8);
    };
    struct TCase
    {
        const char* What;
        std::function<void(std::string&)> Damage;
    };
    const TCase cases[] = {
        { "text end past the file", [&](std::string& f) { put16(f, 14, good.size() + 2); } },
        { "text end before the text", [&](std::string& f) { put16(f, 14, 100); } },
        { "size not a whole number of pages", [](std::string& f) { f.pop_back(); } },
        { "no pages at all", [](std::string& f) { f.clear(); } },
        { "paragraph pages before the character pages",
          [&](std::string& f) { put16(f, 18, charPage / PageSize); } },
        { "FOD count past a page's room", [&](std::string& f) { f[parPage + 127] = 21; } },
        { "block offset beyond its page", [&](std::string& f) { put16(f, charPage + 8, 0x7F); } },
        { "block leaving its page",
          [&](std::string& f) {
              put16(f, charPage + 8, 118); // block at byte 122
              f[charPage + 122] = 6;       // six bytes would reach byte 128
          } },
        { "runs going backwards",
          [&](std::string& f) {
              // A second FOD that ends before the first; the first ends short of the text.
              f[charPage + 127] = 2;
              put16(f, charPage + 4, 130);
              put16(f, charPage + 10, 129);
              put16(f, charPage + 14, 0xFFFF);
          } },
        { "font entry past the file", [&](std::string& f) { put16(f, fontPage + 2, 0x7000); } },
        { "font table going on past the last page",
          [&](std::string& f) { put16(f, fontPage + 2, 0xFFFF); } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        std::string damaged = good;
        c.Damage(damaged);
        TDoc doc(TDocVisibility::Hidden);
        EXPECT_FALSE(OpenFromMemory(doc, damaged, fmtWindowsWrite));
    }
}

// A block longer than its kind's properties is read for its first bytes only.
TEST(WinWriteReader, OverlongBlockIsCutToItsProperties)
{
    std::string file = Fixture("bold-arial-word.wri");
    const size_t charPage = PageSize * 2;
    const size_t offsetAt = charPage + 8; // the first FOD's block offset
    const size_t block =
        charPage + 4 +
        (static_cast<uint8_t>(file[offsetAt]) | static_cast<uint8_t>(file[offsetAt + 1]) << 8);
    ASSERT_EQ(file[block], 6);
    const std::string properties = file.substr(block + 1, 6);
    // The same six bytes and two more, in a block of eight that ends where the page's
    // blocks end.
    const size_t longer = charPage + 118;
    file[longer] = 8;
    file.replace(longer + 1, 8, properties + std::string(2, '\xFF'));
    file[offsetAt] = static_cast<char>(longer - charPage - 4);
    file[offsetAt + 1] = 0;
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenFromMemory(doc, file, fmtWindowsWrite));
    EXPECT_EQ(FormatOf(doc, 0, 0)[TCharAttr::Bold], 1);
    EXPECT_EQ(FormatOf(doc, 0, 0)[TCharAttr::Font], FontNamed("Arial"));
}

// A document manager whose Write template is a document with a style, margins and zoom of
// its own; it counts the templates asked for.
class TWriteTemplateHost : public TDocumentHost
{
public:
    TWriteTemplateHost() { InstallDocumentHost(this); }
    ~TWriteTemplateHost() override { RemoveDocumentHost(this); }
    TWriteTemplateHost(const TWriteTemplateHost&) = delete;
    TWriteTemplateHost& operator=(const TWriteTemplateHost&) = delete;

    std::string TemplateForFormat(int32_t format) const override
    {
        return format == fmtWindowsWrite ? "Write.rtf" : "";
    }

    TTemplateDoc OpenTemplate(const std::string& name) override
    {
        ++Opened;
        TTemplateDoc result;
        if (name != "Write.rtf")
            return result;
        result.Owned = std::make_unique<TDoc>(TDocVisibility::Hidden);
        if (Nested) {
            // A template that is a Write file itself.
            EXPECT_TRUE(
                OpenFromMemory(*result.Owned, Fixture("bold-arial-word.wri"), fmtWindowsWrite));
        } else {
            EXPECT_TRUE(OpenFromMemory(
                *result.Owned,
                "{\\rtf1\\ansi\\margl2000{\\stylesheet{\\s0 Normal;}{\\s1 Letter body;}"
                "{\\s2\\ls1 Numbered;}}{\\*\\listtable{\\list\\listsimple{\\listlevel\\levelnfc0"
                "{\\leveltext \\'02\\'00.;}{\\levelnumbers\\'01;}}\\listid7}}"
                "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}"
                "\\pard\\s2\\ls1 Text\\par}"));
            const int32_t numbered = result.Owned->Styles->IndexOfName("Numbered");
            EXPECT_TRUE(numbered >= 0 && (*result.Owned->Styles)[numbered].HasList());
            result.Owned->ZoomMode = 1;
            result.Owned->VertZoom = 150;
        }
        result.Doc = result.Owned.get();
        return result;
    }

    int32_t Opened { 0 };
    bool Nested { false };
};

TEST(WinWriteReader, TemplateGivesStylesFirstSectionAndZoom)
{
    TWriteTemplateHost host;
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenFromMemory(doc, Fixture("formatted.wri"), fmtWindowsWrite));
    EXPECT_EQ(host.Opened, 1);
    EXPECT_GE(doc.Styles->IndexOfName("Letter body"), 0);
    // The template's lists stay behind, and so its styles name none.
    const int32_t numbered = doc.Styles->IndexOfName("Numbered");
    ASSERT_GE(numbered, 0);
    EXPECT_FALSE((*doc.Styles)[numbered].HasList());
    ASSERT_FALSE(doc.Sections.empty());
    EXPECT_EQ(doc.Sections.front()->PageParams[TPageParams::ppLeftMargin], 2000);
    EXPECT_EQ(doc.ZoomMode, 1);
    EXPECT_EQ(doc.VertZoom, 150);
    EXPECT_EQ(TextLines(doc), Fixture("formatted.txt"));
}

TEST(WinWriteReader, WriteTemplateIsNotLoadedWhileItIsLoaded)
{
    TWriteTemplateHost host;
    host.Nested = true;
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenFromMemory(doc, Fixture("formatted.wri"), fmtWindowsWrite));
    EXPECT_EQ(host.Opened, 1);
}

} // namespace
