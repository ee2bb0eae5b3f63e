// The story walk of the DOC reader: pieces, property runs and their pages, and what the
// characters of the text become: paragraphs, breaks, table rows and sections.

#include "WordDocBuilder.h"
#include "WordDocReaderProbe.h"
#include "foundation/CodePages.h"
#include "io/OpenState.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/Section.h"
#include "model/StyleList.h"
#include "model/TabManager.h"
#include "model/TableRow.h"
#include "support/TableValidity.h"

#include <algorithm>
#include <array>
#include <climits>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TFormat = TWordDocBuilder::TFormat;
using TKind = TWordDocBuilder::TPieceKind;

// Streams read through the reader's entry into a document of their own; the probe
// reaches the reader's state after the read.
class TTextRead
{
public:
    explicit TTextRead(TWordStreams streams, std::initializer_list<TDocFlag> flags = {})
        : m_streams(std::move(streams)), m_state(Doc, m_options), Reader(m_state, m_streams),
          Probe(Reader)
    {
        for (const TDocFlag flag : flags)
            Doc.SetFlag(flag, true);
        m_state.ReadingTabs = std::make_unique<TTabTable>();
        m_state.ReadingStyles = std::make_unique<TStyleList>(&Doc);
    }

    bool Read() { return Reader.Read(); }

    TDoc Doc;

private:
    TDocOpeningOptions m_options;
    TWordStreams m_streams;
    TOpenState m_state;

public:
    TWordDocReader Reader;
    TWordDocReaderProbe Probe;
};

std::string CodeName(uint8_t code)
{
    switch (code) {
    case ccParagraphMark:
        return "<p>";
    case ccSectionBreak:
        return "<s>";
    case ccCellEnd:
        return "<c>";
    case ccRowEnd:
        return "<r>";
    case ccColumnBreak:
        return "<col>";
    case ccLineBreak:
        return "<br>";
    case ccPageBreak:
        return "<pg>";
    case ccTab:
        return "<t>";
    case ccNoBreakSpace:
        return "<nbsp>";
    case ccNoBreakHyphen:
        return "<nbh>";
    case ccEmDash:
        return "<em>";
    case ccEnDash:
        return "<en>";
    case ccOptionalHyphen:
        return "<oh>";
    case ccUnicodeChar:
        return "<u>";
    default:
        return code < 32 ? "<" + std::to_string(code) + ">"
                         : std::string(1, static_cast<char>(code));
    }
}

// The text of the paragraphs first to last, each position as its character or the name
// of its code.
std::string Text(const TDoc& doc, int32_t first = 0, int32_t last = -1)
{
    if (last < 0)
        last = doc.ParCount() - 1;
    std::string text;
    for (int32_t p = first; p <= last; ++p) {
        const TPar& par = *doc.Par(p);
        for (int32_t at = 0; at < par.Length(); ++at)
            text += CodeName(par.CodeAt(at));
    }
    return text;
}

// The character format in force at a text position of a paragraph.
TCharFormat FormatAt(const TPar& par, int32_t position)
{
    TCharFormat format = DefaultCharFormat();
    for (const TStreamItem& item : TStreamItems(par, TRuns::ByCharacter)) {
        if (item.TakesPosition() && item.Position >= position)
            break;
        if (item.IsTag() && item.Tag.Kind <= tkLastCharAttr)
            format[item.Tag.Kind] = item.Tag.Value;
    }
    return format;
}

// The UTF-16 units of the paragraph's Unicode items.
std::u16string UnicodeItems(const TPar& par)
{
    std::u16string units;
    for (const TStreamItem& item : TStreamItems(par)) {
        if (item.IsTag() && item.Tag.Kind == tkUnicodeChar)
            units += static_cast<char16_t>(item.Tag.Value);
    }
    return units;
}

// The value of a piece descriptor's file-offset field as the piece table stores it.
uint32_t StoredPieceOffset(const TWordStreams& streams, const TWordFib& fib, size_t piece)
{
    const TCheckedBytes clx =
        TCheckedBytes(streams.Table)
            .Sub(static_cast<size_t>(fib.Clx.Fc), static_cast<size_t>(fib.Clx.Lcb));
    const size_t count = (clx.U32(1) - 4) / 12;
    return clx.U32(5 + 4 * (count + 1) + 8 * piece + 2);
}

} // namespace

// --- Pieces ------------------------------------------------------------------------------

TEST(WordText, ReadsPiecesOfEitherWidthInCpOrder)
{
    TWordDocBuilder builder;
    builder.AddPiece("One ", TKind::EightBit)
        .AddPiece(u"w\u00f6rld\r")
        .AddPiece("Two\r", TKind::EightBit);
    TTextRead read(builder.Build());
    ASSERT_TRUE(read.Read());
    EXPECT_EQ(Text(read.Doc), "One w\xF6rld<p>Two<p>");
    EXPECT_EQ(read.Doc.StoryCounts[siMainText], 2);
}

TEST(WordText, LongPiecesReadWhole)
{
    // Paragraphs longer than the part of a piece walked at once, with and without marks
    // near the parts' ends.
    const std::string first(40000, 'x');
    const std::string second(30000, 'y');
    const std::string third(70000, 'z');
    TWordDocBuilder builder;
    builder.AddPiece(first + "\r" + second + "\r" + third + "\r");
    TTextRead read(builder.Build());
    ASSERT_TRUE(read.Read());
    ASSERT_EQ(read.Doc.StoryCounts[siMainText], 3);
    const size_t lengths[] = { first.size(), second.size(), third.size() };
    for (int32_t p = 0; p < 3; ++p) {
        const TPar& par = *read.Doc.Par(p);
        ASSERT_EQ(par.Length(), static_cast<int32_t>(lengths[p]) + 1) << p;
        EXPECT_EQ(par.CodeAt(par.Length() - 2), static_cast<uint8_t>("xyz"[p])) << p;
        EXPECT_EQ(par.CodeAt(par.Length() - 1), ccParagraphMark) << p;
    }
}

TEST(WordText, StoriesKeepTextAfterTheirLastMark)
{
    const struct
    {
        const char* Case;
        std::string Text;
        int32_t Notes; // characters of the footnote story, its closing mark included
        std::string Expected;
        std::array<int32_t, StoryCount> Counts;
    } cases[] = {
        { "the main text alone stays open", "Text", 0, "Text", { 1, 0, 0, 0 } },
        { "an empty main text is one paragraph", "", 0, "", { 1, 0, 0, 0 } },
        { "an empty main text before notes", "Note\r", 5, "<p>Note<p>", { 1, 1, 0, 0 } },
        { "the main text before notes ends", "TextNote\r", 5, "Text<p>Note<p>", { 1, 1, 0, 0 } },
        { "a note story's text ends", "Text\rNote!", 5, "Text<p>Note<p>", { 1, 1, 0, 0 } },
    };
    for (const auto& c : cases) {
        TWordDocBuilder builder;
        builder.AddPiece(c.Text);
        builder.SetStoryLength(wsMain, static_cast<int32_t>(c.Text.size()) - c.Notes);
        builder.SetStoryLength(wsFootnotes, c.Notes);
        TTextRead read(builder.Build());
        ASSERT_TRUE(read.Read()) << c.Case;
        EXPECT_EQ(Text(read.Doc), c.Expected) << c.Case;
        EXPECT_EQ(read.Doc.StoryCounts, c.Counts) << c.Case;
    }
}

TEST(WordText, EightBitPieceLiesAtHalfItsOffsetField)
{
    for (const auto format : { TFormat::Word97, TFormat::Word6 }) {
        TWordDocBuilder builder(format);
        builder.SetComplex(true).AddPiece("Hello\r", TKind::EightBit);
        // 0x800 with bit 30 names 8-bit text at 0x400, where the text starts.
        builder.LastPiece().RawFc = 0x40000800;
        const TWordStreams streams = builder.Build();
        ASSERT_EQ(builder.Fib().FcMin, 0x400);
        EXPECT_EQ(StoredPieceOffset(streams, builder.Fib(), 0), 0x40000800u);
        TTextRead read(streams);
        ASSERT_TRUE(read.Read());
        EXPECT_EQ(Text(read.Doc), "Hello<p>") << (format == TFormat::Word97 ? "Word 97" : "Word 6");
    }
}

TEST(WordText, Word6FileWithoutPieceTableReadsOneRangeAtFcMin)
{
    TWordDocBuilder builder(TFormat::Word6);
    builder.AddPiece("First\rSecond\r");
    TTextRead read(builder.Build());
    ASSERT_TRUE(read.Read());
    EXPECT_FALSE(builder.Fib().Complex);
    EXPECT_EQ(Text(read.Doc), "First<p>Second<p>");
}

TEST(WordText, PieceModifiersGiveTheirPropertyLists)
{
    const struct
    {
        const char* Case;
        TFormat Format;
        uint16_t Prm;
        std::vector<uint8_t> List;
    } cases[] = {
        // Index 7 is sprmPFKeep (0x2405); the operand is the high byte.
        { "Word 97 single property", TFormat::Word97, 0x010E, { 0x05, 0x24, 0x01 } },
        { "Word 6 single property: the index is the code", TFormat::Word6, 0x010E, { 7, 1 } },
        { "no modifier", TFormat::Word97, 0, {} },
        { "the second property block", TFormat::Word97, (1 << 1) | 1, { 0x35, 0x08, 0x01 } },
        { "a block the piece table lacks", TFormat::Word97, (5 << 1) | 1, {} },
    };
    for (const auto& c : cases) {
        TWordDocBuilder builder(c.Format);
        builder.SetComplex(true).AddPropertyBlock({ 0x36, 0x08, 0x01 });
        builder.AddPropertyBlock({ 0x35, 0x08, 0x01 }).AddPiece("Text\r", TKind::Wide, c.Prm);
        TTextRead read(builder.Build());
        ASSERT_TRUE(read.Read());
        EXPECT_EQ(read.Probe.PieceSprmsOf(c.Prm), c.List) << c.Case;
    }
}

TEST(WordText, DamagedPiecesAreSkipped)
{
    // The damaged piece is the last one: its neighbours share its CPs.
    const struct
    {
        const char* Case;
        std::optional<uint32_t> RawFc;
        std::optional<std::pair<int32_t, int32_t>> RawCps;
    } cases[] = {
        { "UTF-16 bytes beyond the main stream", 0x7FFFFF00u, std::nullopt },
        { "8-bit bytes beyond the main stream", 0x7FFFFF00u | 0x40000000u, std::nullopt },
        { "a negative offset", 0xFFFFFF00u, std::nullopt },
        { "a CP end before the start", std::nullopt, std::pair { 5, 2 } },
    };
    for (const auto& c : cases) {
        TWordDocBuilder builder;
        builder.AddPiece("Kept\r").AddPiece("Lost\r");
        builder.LastPiece().RawFc = c.RawFc;
        builder.LastPiece().RawCps = c.RawCps;
        builder.SetStoryLength(wsMain, 10);
        TTextRead read(builder.Build());
        ASSERT_TRUE(read.Read()) << c.Case;
        EXPECT_EQ(Text(read.Doc), "Kept<p>") << c.Case;
    }
}

TEST(WordText, StoryLengthsOutOfRangeAreTheReadError)
{
    const struct
    {
        const char* Case;
        TWordStory Story;
        int32_t Length;
    } cases[] = {
        { "a negative length", wsFootnotes, -1 },
        { "lengths adding up past 2^31", wsEndnotes, INT32_MAX },
    };
    for (const auto& c : cases) {
        TWordDocBuilder builder;
        builder.AddPiece("Text\r").SetStoryLength(wsMain, 5).SetStoryLength(c.Story, c.Length);
        TTextRead read(builder.Build());
        EXPECT_THROW(read.Read(), EFormatError) << c.Case;
    }
}

// --- Property runs -----------------------------------------------------------------------

TEST(WordText, RunWithoutPropertiesIsTenPointsInTheFileLanguage)
{
    TWordDocBuilder builder;
    builder.AddPiece("Plain text\r").SetLanguage(0x0407);
    TTextRead read(builder.Build());
    ASSERT_TRUE(read.Read());
    const TCharFormat format = FormatAt(*read.Doc.Par(0), 2);
    EXPECT_EQ(format[TCharAttr::Size], 20);
    EXPECT_EQ(format[TCharAttr::Language], 0x0407);
}

TEST(WordText, NonComplexFileFindsPagesTheBinTableLeavesOut)
{
    TWordDocBuilder builder(TFormat::Word6);
    builder.AddPiece("aaaa bbbb cccc\r");
    // sprmCFBold and sprmCFItalic of Word 6, a run a page; the bin table lists the first
    // page only.
    builder.AddCharRun(0, 5, { 85, 1 }).AddCharRun(5, 10, { 86, 1 }).AddCharRun(10, 15, { 85, 1 });
    builder.SetRunsPerPage(1).DropBinTableEntries(2);
    TTextRead read(builder.Build());
    ASSERT_TRUE(read.Read());
    EXPECT_EQ(Text(read.Doc), "aaaa bbbb cccc<p>");
    EXPECT_TRUE(read.Probe.CharacterRunFallback());
    // Text at 0x400 (page 2): the pages follow the text, one a run.
    EXPECT_EQ(read.Probe.CharacterRunPage(), 5);
    const TPar& par = *read.Doc.Par(0);
    EXPECT_EQ(FormatAt(par, 1)[TCharAttr::Bold], 1);
    EXPECT_EQ(FormatAt(par, 6)[TCharAttr::Italic], 1);
    EXPECT_EQ(FormatAt(par, 6)[TCharAttr::Bold], 0);
    EXPECT_EQ(FormatAt(par, 11)[TCharAttr::Bold], 1);
}

TEST(WordText, DamagedPropertyPagesLeaveTheTextAsItIs)
{
    // Offsets from the first run's property offset, or the page's last byte (the run count).
    constexpr int RunCount = -1;
    const struct
    {
        const char* Case;
        int At;
        uint8_t Value;
        int32_t Bold; // of the first run, "Some"; NotSet: whatever the damage gives
    } cases[] = {
        { "a run count of 255", RunCount, 255, NotSet },
        { "a property offset into the page's run table", 0, 1, 0 },
        { "a property offset at the run count", 0, 255, 0 },
    };
    for (const auto& c : cases) {
        TWordDocBuilder builder;
        builder.AddPiece("Some text\r").AddCharRun(0, 4, { 0x35, 0x08, 0x01 });
        TWordStreams streams = builder.Build();
        const auto table = static_cast<size_t>(builder.Fib().PlcfBteChpx.Fc);
        const size_t page = TCheckedBytes(streams.Table).U32(table + 8) * WordPageSize;
        const size_t runs = streams.Main.at(page + WordPageSize - 1);
        const size_t at = c.At == RunCount ? page + WordPageSize - 1 : page + 4 * (runs + 1);
        streams.Main.at(at) = c.Value;
        TTextRead read(std::move(streams));
        ASSERT_TRUE(read.Read()) << c.Case;
        EXPECT_EQ(Text(read.Doc), "Some text<p>") << c.Case;
        if (c.Bold != NotSet) {
            EXPECT_EQ(FormatAt(*read.Doc.Par(0), 1)[TCharAttr::Bold], c.Bold) << c.Case;
        }
    }
}

TEST(WordText, TextOfOtherScriptsTakesTheFontOfItsCodePage)
{
    TWordDocBuilder builder;
    builder.AddPiece(u"Abc \u041f\u0440\u0438 \u2603\r");
    TTextRead read(builder.Build());
    ASSERT_TRUE(read.Read());
    const TPar& par = *read.Doc.Par(0);
    EXPECT_EQ(Text(read.Doc), "Abc \xCF\xF0\xE8 <u><p>");
    EXPECT_EQ(UnicodeItems(par), u"\u2603");
    const TFontManager& fonts = GetFontManager();
    const TRegFont* latin = fonts.RegFont(FormatAt(par, 0)[TCharAttr::Font]);
    const TRegFont* cyrillic = fonts.RegFont(FormatAt(par, 4)[TCharAttr::Font]);
    ASSERT_NE(latin, nullptr);
    ASSERT_NE(cyrillic, nullptr);
    EXPECT_EQ(cyrillic->Charset, CharsetOfCodePage(1251));
    EXPECT_EQ(cyrillic->FontId, latin->FontId);
}

// --- Characters ----------------------------------------------------------------------------

TEST(WordText, ControlBytesBecomeTheirItems)
{
    const struct
    {
        const char* Case;
        std::string Text;
        std::string Expected;
    } cases[] = {
        { "tab, line and column break",
          "a\tb\x0B"
          "c\x0E"
          "d\r",
          "a<t>b<br>c<col>d<p>" },
        { "hyphens",
          "e\x1E"
          "f\x1Fg\r",
          "e<nbh>f<oh>g<p>" },
        { "dashes and no-break space", "h\x96i\x97j\xA0k\r", "h<en>i<em>j<nbsp>k<p>" },
        { "other control bytes are dropped", "l\x01m\x05n\x14o\x15p\r", "lmnop<p>" },
        { "a page break outside a section's end", "q\x0Cr\r", "q<pg>r<p>" },
        { "a field begin not marked special hides its code",
          "A\x13 code \x14"
          "B\x15"
          "C\r",
          "ABC<p>" },
        { "a field begin without separator or end hides the rest of the piece", "D\x13 no end\r",
          "D" },
        { "braces and backslashes are text", "{\\x}\r", "{\\x}<p>" },
    };
    for (const auto& c : cases) {
        TWordDocBuilder builder;
        builder.AddPiece(c.Text, TKind::EightBit);
        TTextRead read(builder.Build());
        ASSERT_TRUE(read.Read()) << c.Case;
        EXPECT_EQ(Text(read.Doc), c.Expected) << c.Case;
    }
}

TEST(WordText, BreaksBecomeLineBreaksWhereTheyCannotStand)
{
    const struct
    {
        const char* Case;
        bool InTable;
        TWordStory Story;
        std::optional<TDocFlag> Flag;
        std::string Expected;
    } cases[] = {
        { "main text", false, wsMain, std::nullopt, "<pg><col>" },
        { "a table cell", true, wsMain, std::nullopt, "<br><br>" },
        { "a fragment for a note or header", false, wsMain, dfInsertOutsideMainText, "<br><br>" },
        { "a fragment pasted into a table", false, wsMain, dfInsertIntoTable, "<br><br>" },
        { "a footnote", false, wsFootnotes, std::nullopt, "<br><br>" },
    };
    for (const auto& c : cases) {
        TTextRead read({});
        if (c.Flag)
            read.Doc.SetFlag(*c.Flag, true);
        read.Probe.SetStory(c.Story);
        read.Probe.Paragraph().Format[TParAttr::InTable] = c.InTable ? 1 : 0;
        read.Probe.Walk("\x0C\x0E");
        EXPECT_EQ(Text(read.Doc), c.Expected) << c.Case;
    }
}

// --- Cells and rows ------------------------------------------------------------------------

namespace {

// A row-end paragraph's record of cells ending at the given edges, with a table border
// on every side.
TWordParProps RowEndProps(const std::vector<int32_t>& edges)
{
    TWordParProps props;
    props.Format = DefaultParFormat();
    props.Format[TParAttr::InTable] = 1;
    props.RowEnd = 1;
    props.CellCount = static_cast<int32_t>(edges.size()) - 1;
    // A count beyond the record is the file's word; the record holds what fits.
    for (size_t i = 0; i < std::min(edges.size(), props.Boundaries.size()); ++i)
        props.Boundaries[i] = edges[i];
    return props;
}

std::vector<const TTableRow*> Rows(const TDoc& doc)
{
    std::vector<const TTableRow*> rows;
    for (const TPar* par : doc.Paragraphs) {
        for (const TStreamItem& item : TStreamItems(*par)) {
            if (item.IsTag() && item.Tag.Kind == tkRowEnd)
                rows.push_back(doc.TableRowById(item.Tag.Value));
        }
    }
    return rows;
}

} // namespace

TEST(WordText, CellAndRowMarks)
{
    const struct
    {
        const char* Case;
        bool InTable;
        int32_t CellCount; // of the row end; NotSet none
        std::string Text;
        std::string Expected;
        size_t Rows;
    } cases[] = {
        { "a row of two cells", true, 2,
          "a\x07"
          "b\x07\x07",
          "a<c>b<c><r>", 1 },
        { "a cell mark outside a table ends a paragraph", false, 2,
          "a\x07"
          "b\r",
          "a<p>b<p>", 0 },
        { "a row end without cells makes no row", true, NotSet,
          "a\x07\x07"
          "b",
          "a<c>b", 0 },
        { "cell marks past the row's definition end paragraphs", true, 1,
          "a\x07"
          "b\x07\x07",
          "a<c>b<p><r>", 1 },
    };
    for (const auto& c : cases) {
        TTextRead read({});
        TWordParProps& props = read.Probe.Paragraph();
        props = RowEndProps({ 0, 1000, 2000 });
        props.CellCount = c.CellCount;
        props.Format[TParAttr::InTable] = c.InTable ? 1 : 0;
        // Every mark but the last is a cell's: the row's record marks only the last.
        const std::string text = c.Text;
        props.RowEnd = 0;
        const size_t rowMark = text.rfind('\x07');
        read.Probe.Walk(text.substr(0, rowMark));
        props.RowEnd = 1;
        read.Probe.Walk(text.substr(rowMark));
        EXPECT_EQ(Text(read.Doc), c.Expected) << c.Case;
        EXPECT_EQ(Rows(read.Doc).size(), c.Rows) << c.Case;
        EXPECT_EQ(read.Doc.TableRowTable.LastId(), static_cast<int32_t>(c.Rows)) << c.Case;
    }
}

TEST(WordText, RowRecordTakesItsDefinitionWithTableBordersFoldedIn)
{
    TTextRead read({});
    TWordParProps& props = read.Probe.Paragraph();
    props = RowEndProps({ -108, 1000, 2500, 4000 });
    props.GapHalf = 108;
    props.RowHeight = -400;
    props.CantSplit = 1;
    props.HeaderRow = 1;
    props.RowAlignment = taTableCentre;
    props.DefaultMargins[wmTop] = 50;
    props.TableShading = 0xCCCCCC;
    for (TWordBorder& border : props.TableBorders)
        border = { 10, 1, 0 };
    props.TableBorders[wbInsideVertical] = { 20, 2, 0 };
    props.TableBorders[wbInsideHorizontal] = { 15, 1, 0 };
    props.TableBorders[wbBottom] = { 30, 1, 0 };
    props.Cells[0].Shading = 0x00FF00;
    TWordCellProps& middle = props.Cells[1];
    middle.VertAlign = cvaBottom;
    middle.MergeFirst = 1;
    middle.VertMerge = 1;
    middle.RelativeWidth = 1;
    middle.Margins[wmLeft] = 30;
    // A border the cell gives itself wins; a border of 0 leaves the table's.
    props.Cells[2].Borders[wbTop] = { 40, 3, 0xFF };
    props.Cells[2].Borders[wbLeft] = { 0, 0, 0 };

    // Two rows, then a paragraph after the table.
    for (int row = 0; row < 2; ++row) {
        props.RowEnd = 0;
        read.Probe.Walk("a\x07"
                        "b\x07"
                        "c\x07");
        props.RowEnd = 1;
        read.Probe.Walk("\x07");
    }
    props.Format[TParAttr::InTable] = 0;
    props.RowEnd = 0;
    read.Probe.Walk("after\r");

    const std::vector<const TTableRow*> rows = Rows(read.Doc);
    ASSERT_EQ(rows.size(), 2u);
    const TTableRow& first = *rows[0];
    EXPECT_EQ(first.Left, -108);
    EXPECT_EQ(first.Height, -400);
    EXPECT_EQ(first.KeepTogether, 1);
    EXPECT_EQ(first.HeaderRow, 1);
    EXPECT_EQ(first.Alignment, taTableCentre);
    EXPECT_EQ(first.Padding, (std::array<int32_t, 4> { 108, 50, 108, 0 }));
    ASSERT_EQ(first.CellCount, 3);
    EXPECT_EQ(first.Cells[0].Right, 1000);
    EXPECT_EQ(first.Cells[2].Right, 4000);
    EXPECT_EQ(first.Cells[0].Shading, 0x00FF00);
    EXPECT_EQ(first.Cells[1].Shading, 0xCCCCCC);
    EXPECT_EQ(first.Cells[1].VertAlign, cvaBottom);
    EXPECT_TRUE(first.Cells[1].MergeStart && first.Cells[1].MergeContinuation);
    EXPECT_EQ(first.Cells[1].RelativeWidth, 1);
    EXPECT_EQ(first.Cells[1].Padding[pdLeft], 30);
    EXPECT_EQ(first.Cells[1].Padding[pdTop], NotSet);

    const auto widthAndStyle = [](const TBorder& border) {
        return std::pair { border.Width, border.Style };
    };
    // Outer sides take the table's outer borders, sides between cells the inside ones.
    EXPECT_EQ(widthAndStyle(first.Cells[0].Borders.Left), std::pair(10, 1));
    EXPECT_EQ(widthAndStyle(first.Cells[0].Borders.Right), std::pair(20, 2));
    EXPECT_EQ(widthAndStyle(first.Cells[2].Borders.Left), std::pair(20, 2));
    EXPECT_EQ(widthAndStyle(first.Cells[2].Borders.Right), std::pair(10, 1));
    EXPECT_EQ(widthAndStyle(first.Cells[0].Borders.Top), std::pair(10, 1));
    EXPECT_EQ(widthAndStyle(first.Cells[2].Borders.Top), std::pair(40, 3));
    EXPECT_EQ(first.Cells[2].Borders.Top.Color, 0xFF);
    // Between the rows the inside border; the last row closes the table at the bottom.
    EXPECT_EQ(widthAndStyle(first.Cells[0].Borders.Bottom), std::pair(15, 1));
    EXPECT_EQ(widthAndStyle(rows[1]->Cells[0].Borders.Top), std::pair(15, 1));
    EXPECT_EQ(widthAndStyle(rows[1]->Cells[0].Borders.Bottom), std::pair(30, 1));
    EXPECT_TRUE(read.Doc.Flag(dfTablesNeedNormalisation));
    EXPECT_EQ(Text(read.Doc), "a<c>b<c>c<c><r>a<c>b<c>c<c><r>after<p>");
}

TEST(WordText, RowHoldsNoMoreCellsThanItsRecord)
{
    TTextRead read({});
    TWordParProps& props = read.Probe.Paragraph();
    std::vector<int32_t> edges;
    for (int32_t i = 0; i <= 70; ++i)
        edges.push_back(100 * i);
    props = RowEndProps(edges);
    props.CellCount = 70;
    props.RowEnd = 0;
    read.Probe.Walk(std::string(70, '\x07'));
    props.RowEnd = 1;
    read.Probe.Walk("\x07");
    const std::vector<const TTableRow*> rows = Rows(read.Doc);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->CellCount, MaxTableCells);
    const std::string text = Text(read.Doc);
    size_t cells = 0;
    for (size_t at = text.find("<c>"); at != std::string::npos; at = text.find("<c>", at + 1))
        ++cells;
    EXPECT_EQ(cells, static_cast<size_t>(MaxTableCells));
}

// --- Sections ------------------------------------------------------------------------------

namespace {

std::vector<const TSection*> Sections(const TDoc& doc)
{
    std::vector<const TSection*> sections;
    for (const auto& section : doc.Sections)
        sections.push_back(section.get());
    return sections;
}

// sprmSBkc and sprmSCcolumns.
TWordBytes BreakCode(uint8_t code)
{
    return { 0x09, 0x30, code };
}
TWordBytes Columns(uint16_t countLessOne)
{
    return { 0x0B, 0x50, static_cast<uint8_t>(countLessOne),
             static_cast<uint8_t>(countLessOne >> 8) };
}

} // namespace

TEST(WordText, SectionBreakEndsASectionOfItsOwn)
{
    TWordDocBuilder builder;
    builder.AddPiece("One\x0CTwo\r").AddSection(4, TWordBytes {}).AddSection(8, BreakCode(0));
    TTextRead read(builder.Build());
    ASSERT_TRUE(read.Read());
    EXPECT_EQ(Text(read.Doc), "One<s>Two<p>");
    ASSERT_EQ(read.Doc.Sections.size(), 2u);
    const TSection& ended = *read.Doc.Sections[0];
    EXPECT_EQ(ended.Format.BreakKind, sbContinuous);
    EXPECT_EQ(read.Doc.StoryCounts[siMainText], 2);
}

TEST(WordText, MainTextEndingWithSectionBreakHasNoEmptyLastSection)
{
    TWordDocBuilder builder;
    builder.AddPiece("One\rTwo\x0C").AddSection(8, Columns(1));
    TTextRead read(builder.Build());
    ASSERT_TRUE(read.Read());
    EXPECT_EQ(Text(read.Doc), "One<p>Two<p>");
    ASSERT_EQ(Sections(read.Doc).size(), 1u);
    EXPECT_EQ(read.Doc.StoryCounts[siMainText], 2);
    EXPECT_EQ(read.Doc.Paragraphs.back()->Length(), 0);
}

TEST(WordText, SectionFormatFromItsDescriptor)
{
    const struct
    {
        const char* Case;
        TWordBytes Next; // the properties of the section after the break
        uint8_t BreakKind;
        TWordBytes Own;
        int32_t ColumnCount;
    } cases[] = {
        { "a continuous break", BreakCode(0), sbContinuous, {}, 1 },
        { "a new-column break keeps a new section's kind", BreakCode(1), sbNextPage, {}, 1 },
        { "an even-page break", BreakCode(3), sbEvenPage, {}, 1 },
        { "an odd-page break", BreakCode(4), sbOddPage, {}, 1 },
        { "three columns", {}, sbNextPage, Columns(2), 3 },
        { "70 columns are 64", {}, sbNextPage, Columns(69), 64 },
    };
    for (const auto& c : cases) {
        TWordDocBuilder builder;
        builder.AddPiece("One\x0CTwo\r").AddSection(4, c.Own).AddSection(8, c.Next);
        TTextRead read(builder.Build());
        ASSERT_TRUE(read.Read()) << c.Case;
        ASSERT_EQ(read.Doc.Sections.size(), 2u) << c.Case;
        const TSection& ended = *read.Doc.Sections[0];
        EXPECT_EQ(ended.Format.BreakKind, c.BreakKind) << c.Case;
        EXPECT_EQ(ended.Format.ColumnCount, c.ColumnCount) << c.Case;
    }
}

TEST(WordText, SectionBreakInATableIsAParagraphMark)
{
    TWordDocBuilder builder;
    builder.AddPiece("One\x0CTwo\r").AddSection(4).AddSection(8);
    TTextRead read(builder.Build(), { dfInsertIntoTable });
    ASSERT_TRUE(read.Read());
    EXPECT_EQ(Text(read.Doc), "One<p>Two<p>");
    EXPECT_EQ(read.Doc.Sections.size(), 1u);
}

// --- Properties through the runs ---------------------------------------------------------

TEST(WordText, ParagraphRunsGiveTheirProperties)
{
    const struct
    {
        const char* Case;
        TFormat Format;
        TWordBytes List;
        int32_t Alignment;
        int32_t KeepTogether;
    } cases[] = {
        // Style number and list of odd length: the size byte counts the words with it.
        { "Word 97, an odd length", TFormat::Word97, { 0x03, 0x24, 1 }, 1, 0 },
        // An even length: a 0, then the size in the next byte.
        { "Word 97, an even length", TFormat::Word97, { 0x03, 0x24, 2, 0x05, 0x24, 1 }, 2, 1 },
        { "Word 6", TFormat::Word6, { 5, 1, 7, 1 }, 1, 1 },
    };
    for (const auto& c : cases) {
        TWordDocBuilder builder(c.Format);
        builder.AddPiece("One\rTwo\r").AddParRun(0, 4, 0, {}).AddParRun(4, 8, 0, c.List);
        TTextRead read(builder.Build());
        ASSERT_TRUE(read.Read()) << c.Case;
        EXPECT_EQ(read.Doc.Par(0)->Format[TParAttr::Alignment], 0) << c.Case;
        EXPECT_EQ(read.Doc.Par(1)->Format[TParAttr::Alignment], c.Alignment) << c.Case;
        EXPECT_EQ(read.Doc.Par(1)->Format[TParAttr::KeepTogether], c.KeepTogether) << c.Case;
    }
}

TEST(WordText, CharacterRunsAndPieceModifiersGiveTheirProperties)
{
    TWordDocBuilder builder;
    // sprmCFBold on "Bold"; the piece's own modifier 0x010E keeps its paragraph together.
    builder.AddPiece("Bold text\r", TKind::Wide, 0x010E).AddCharRun(0, 4, { 0x35, 0x08, 1 });
    TTextRead read(builder.Build());
    ASSERT_TRUE(read.Read());
    const TPar& par = *read.Doc.Par(0);
    EXPECT_EQ(FormatAt(par, 1)[TCharAttr::Bold], 1);
    EXPECT_EQ(FormatAt(par, 6)[TCharAttr::Bold], 0);
    EXPECT_EQ(par.Format[TParAttr::KeepTogether], 1);
}

TEST(WordText, TableRowFromTheRowEndsProperties)
{
    // sprmPFInTable on every paragraph of the row; the row end adds sprmPFTtp and
    // sprmTDefTable with two cells of 1000 twips.
    const TWordBytes inTable { 0x16, 0x24, 1 };
    TWordBytes rowEnd { 0x16, 0x24, 1, 0x17, 0x24, 1, 0x08, 0xD6, 48, 0, 2 };
    for (const int16_t edge : { 0, 1000, 2000 }) {
        rowEnd.push_back(static_cast<uint8_t>(edge));
        rowEnd.push_back(static_cast<uint8_t>(edge >> 8));
    }
    rowEnd.resize(rowEnd.size() + 2 * 20, 0);
    TWordDocBuilder builder;
    builder.AddPiece("a\x07"
                     "b\x07\x07"
                     "after\r");
    builder.AddParRun(0, 4, 0, inTable).AddParRun(4, 5, 0, rowEnd);
    TTextRead read(builder.Build());
    ASSERT_TRUE(read.Read());
    EXPECT_EQ(Text(read.Doc), "a<c>b<c><r>after<p>");
    const std::vector<const TTableRow*> rows = Rows(read.Doc);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0]->CellCount, 2);
    EXPECT_EQ(rows[0]->Cells[1].Right, 2000);
    EXPECT_EQ(read.Doc.Par(3)->Format[TParAttr::InTable], 0);
}
