#include "PlainTextSupport.h"
#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "foundation/TempFiles.h"
#include "io/OpenState.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/FontManager.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "support/IsolatedUserFolders.h"
#include "support/ParagraphBuilder.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

int32_t NoAnswer(TMsgDlgType, const std::string&, TMsgDlgButtons)
{
    return mrCancel;
}

bool EndsWithParagraphMark(const TPar& par)
{
    return par.Length() > 0 && par.CodeAt(par.Length() - 1) == ccParagraphMark;
}

// The character codes of each paragraph without its paragraph mark; codes below 32
// are kept as they are.
std::vector<std::string> ParagraphCodes(const TDoc& doc)
{
    std::vector<std::string> result;
    for (int32_t i = 0; i < doc.StoryCounts[siMainText]; ++i) {
        const TPar& par = *doc.Par(i);
        std::string codes(reinterpret_cast<const char*>(par.Codes.Data()),
                          static_cast<size_t>(par.Length()));
        if (EndsWithParagraphMark(par))
            codes.pop_back();
        result.push_back(codes);
    }
    return result;
}

class PlainTextReader : public ::testing::Test
{
protected:
    PlainTextReader() { SetMessagePresenter(NoAnswer); }
    ~PlainTextReader() override { SetMessagePresenter(nullptr); }
};

using TLines = std::vector<std::string>;

// The text of each main-text paragraph without its end mark, as UTF-16.
std::vector<std::u16string> ParagraphTexts(TDoc& doc)
{
    std::vector<std::u16string> result;
    for (int32_t i = 0; i < doc.StoryCounts[siMainText]; ++i) {
        const TPar& par = *doc.Par(i);
        TTextSpan span;
        span.Start.Paragraph = i;
        span.Length = par.Length() - (EndsWithParagraphMark(par) ? 1 : 0);
        result.push_back(doc.GetSpanTextW(span, 0));
    }
    return result;
}

// The UTF-16 units as big-endian bytes, and as UTF-8.
std::string Utf16BigEndian(std::u16string_view text)
{
    std::string bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit >> 8));
        bytes.push_back(static_cast<char>(unit & 0xFF));
    }
    return bytes;
}

} // namespace

TEST_F(PlainTextReader, EachLineEndKindEndsOneParagraph)
{
    const struct
    {
        std::string Text;
        TLines Expected;
    } cases[] = {
        { "one\r\ntwo\r\nthree", { "one", "two", "three" } },
        { "one\ntwo\nthree", { "one", "two", "three" } },
        { "one\rtwo\rthree", { "one", "two", "three" } },
        { "one\n\rtwo", { "one", "two" } }, // LF CR is one line end
        { "one\r\n\r\ntwo", { "one", "", "two" } },
        { "one\n\ntwo", { "one", "", "two" } },
        { "one\r\rtwo", { "one", "", "two" } },
        { "one\r\n", { "one" } },
    };
    for (const auto& c : cases) {
        TDoc doc;
        ASSERT_TRUE(OpenText(doc, c.Text));
        EXPECT_EQ(ParagraphCodes(doc), c.Expected) << testing::PrintToString(c.Text);
        for (int32_t i = 0; i + 1 < doc.StoryCounts[siMainText]; ++i) {
            const TPar& par = *doc.Par(i);
            EXPECT_EQ(par.CodeAt(par.Length() - 1), ccParagraphMark);
        }
    }
}

TEST_F(PlainTextReader, ControlBytesBecomeSpecialCharactersOrVanish)
{
    TDoc doc;
    ASSERT_TRUE(OpenText(doc, std::string("a\tb\fc\xA0") + "d\x01\x1B" + "e\x96\x97\x0B"));
    const std::string expected = { 'a', ccTab, 'b',      ccPageBreak, 'c',        ccNoBreakSpace,
                                   'd', 'e',   ccEnDash, ccEmDash,    ccLineBreak };
    EXPECT_EQ(ParagraphCodes(doc), TLines { expected });
    EXPECT_EQ(StreamText(*doc.Par(0)).substr(0, 1), "a");
}

TEST_F(PlainTextReader, AZeroByteEndsTheText)
{
    TDoc doc;
    ASSERT_TRUE(OpenText(doc, std::string("ab\0cd\r\nef", 9)));
    EXPECT_EQ(ParagraphCodes(doc), TLines { "ab" });
}

TEST_F(PlainTextReader, EmptyTextGivesOneEmptyParagraph)
{
    TDoc doc;
    ASSERT_TRUE(OpenText(doc, ""));
    EXPECT_EQ(ParagraphCodes(doc), TLines { "" });
}

TEST_F(PlainTextReader, Utf16StoresEveryCharacterAsUnicodeTag)
{
    const std::u16string text = u"A\u0416\r\n\tz\nend";
    TDoc doc;
    doc.SetFlag(dfPlainTextUtf16, true);
    ASSERT_TRUE(OpenText(doc, Utf16(text)));
    const std::string unicode(2, static_cast<char>(ccUnicodeChar));
    const std::string tabThenZ = { static_cast<char>(ccTab), static_cast<char>(ccUnicodeChar) };
    EXPECT_EQ(ParagraphCodes(doc), (TLines { unicode, tabThenZ, std::string(3, ccUnicodeChar) }));
    EXPECT_EQ(StreamText(*doc.Par(0)), "<24:65><24:1046><23:2>");
    EXPECT_EQ(StreamText(*doc.Par(1)), "<23:9><24:122><23:2>");
}

TEST_F(PlainTextReader, Utf16StopsAtAZeroUnitAndAnOddByte)
{
    TDoc doc;
    doc.SetFlag(dfPlainTextUtf16, true);
    ASSERT_TRUE(OpenText(doc, Utf16(u"ab") + std::string("\0\0c\0", 4)));
    EXPECT_EQ(ParagraphCodes(doc), TLines { std::string(2, ccUnicodeChar) });

    TDoc odd;
    odd.SetFlag(dfPlainTextUtf16, true);
    ASSERT_TRUE(OpenText(odd, Utf16(u"ab") + "c"));
    EXPECT_EQ(ParagraphCodes(odd), TLines { std::string(2, ccUnicodeChar) });
}

TEST_F(PlainTextReader, NoContentReadsNothing)
{
    TDoc doc;
    doc.SetFlag(dfNoContent, true);
    ASSERT_TRUE(OpenText(doc, "text\r\nmore"));
    EXPECT_EQ(ParagraphCodes(doc), TLines { "" });
}

// Lines longer than the read buffer, and line ends that straddle a refill.
TEST_F(PlainTextReader, LongLinesFromAFileCrossReadBuffers)
{
    ClearTempFolderCache();
    IsolatedUserFolders folders;
    std::string line(70000, 'x');
    line[65535] = 'y';
    std::string text;
    for (int i = 0; i < 3; ++i)
        text += line + "\r\n";
    const std::string path = folders.Root().File("long.txt");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;

    TDoc doc;
    TDocOpeningOptions options;
    options.Source = TDocOpeningOptions::osFile;
    options.FileName = path;
    options.Format = fmtPlainText;
    ASSERT_TRUE(doc.OpenDocument(options));
    EXPECT_EQ(ParagraphCodes(doc), TLines(3, line));
    ClearTempFolderCache();
}

// Text files that start with a byte-order mark open as text in the encoding it names,
// without the mark, whatever their size: the long line crosses read buffers.
TEST_F(PlainTextReader, AByteOrderMarkNamesTheEncodingOfAFile)
{
    ClearTempFolderCache();
    IsolatedUserFolders folders;
    std::u16string longLine;
    for (int i = 0; i < 2200; ++i) // 72,600 bytes of UTF-8
        longLine += u"\u0436" + std::u16string(31, u'x');
    const std::vector<std::u16string> expected = {
        u"Gr\u00FC\u00DFe, \u0396\u03B5\u03CD\u03C2 \u2014 \u65E5\u672C \U0001D11E",
        longLine,
        u"last",
    };
    const std::u16string text = expected[0] + u"\r\n" + expected[1] + u"\n" + expected[2];
    const struct
    {
        const char* Name;
        std::string Bytes;
    } cases[] = {
        { "UTF-16 little-endian", "\xFF\xFE" + Utf16(text) },
        { "UTF-16 big-endian", "\xFE\xFF" + Utf16BigEndian(text) },
        { "UTF-8", "\xEF\xBB\xBF" + WideToUtf8(text) },
    };
    for (const auto& c : cases) {
        const std::string path = folders.Root().File("marked.txt");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.Bytes;
        TDoc doc;
        TDocOpeningOptions options;
        options.Source = TDocOpeningOptions::osFile;
        options.FileName = path;
        options.Format = DetectDocumentFormatCode;
        ASSERT_TRUE(doc.OpenDocument(options)) << c.Name;
        EXPECT_EQ(options.Format, fmtPlainText) << c.Name;
        EXPECT_TRUE(ParagraphTexts(doc) == expected) << c.Name;
        // ASCII is stored as 8-bit text, which a plain-text save keeps.
        EXPECT_TRUE(SaveToMemory(doc, fmtPlainText).ends_with("\r\nlast")) << c.Name;
    }
    ClearTempFolderCache();
}

// A byte that starts no whole UTF-8 sequence stands for itself as U+FFFD: nothing is
// dropped without a mark, and the next byte starts afresh.
TEST_F(PlainTextReader, Utf8DamageBecomesReplacementCharacters)
{
    const std::string bytes = "\xEF\xBB\xBF"
                              "a\xC3(\xE2\x82\xAC\xF0\x9F\x98\x80" // lead without its byte
                              "\xC0\xAF\xED\xA0\x80\xFFz"          // overlong, surrogate half, FF
                              "\xE2\x82";                          // cut short by the end
    TDoc doc;
    ASSERT_TRUE(OpenText(doc, bytes));
    const std::u16string r = u"\uFFFD";
    EXPECT_TRUE(ParagraphTexts(doc)[0] ==
                u"a" + r + u"(\u20AC\U0001F600" + r + r + r + r + r + r + u"z" + r + r);
}

// The template's opening character format and first paragraph format carry over to
// every paragraph read.
TEST_F(PlainTextReader, TakesTheTemplatesInitialFormats)
{
    TDoc model;
    TPar& first = *model.Par(0);
    TParagraphBuilder(first).Attr(TCharAttr::Bold, 1).Text("t").Attr(TCharAttr::Italic, 1).End();
    first.Format[TParAttr::SpaceBefore] = 240;

    TDoc doc;
    TDocOpeningOptions options;
    options.Source = TDocOpeningOptions::osMemory;
    TOpenState state(doc, options);
    state.Template = &model;
    const std::string text = "ab\ncd";
    state.UseMemoryBlock(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ASSERT_TRUE(ReadPlainText(state));

    ASSERT_EQ(doc.ParCount(), 2);
    // A font tag, when there is one, names the template's typeface registered again for
    // the default character set.
    TFontManager& fonts = GetFontManager();
    const int32_t typeface = fonts.RegFont(model.DefaultCharFormat[TCharAttr::Font])->FontId;
    const char* expected[] = { "<2:1>ab<23:2>", "<2:1>cd" };
    for (int32_t i = 0; i < 2; ++i) {
        const TPar& par = *doc.Par(i);
        std::string text = StreamText(par);
        if (text.starts_with("<0:")) {
            EXPECT_EQ(fonts.RegFont(ReadParTag(par.Stream.Data()).Value)->FontId, typeface);
            text.erase(0, text.find('>') + 1);
        }
        EXPECT_EQ(text, expected[i]);
    }
    for (const TPar* par : doc.Paragraphs)
        EXPECT_EQ(par->Format[TParAttr::SpaceBefore], 240);
}
