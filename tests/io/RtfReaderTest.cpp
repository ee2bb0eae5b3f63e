/*
 * Unit tests of the RTF reader. Most cases run the reader over a string through TReadRtf, then
 * compare the text codes, or the tags found with TStreamItems, of the paragraphs it builds. Two
 * tests go lower: one writes files so that tokens straddle the 64 KB read buffer, the other calls
 * ReadRtfHexData on a memory block. Several tests are tables of input and expected codes, so a new
 * case is one more row.
 */
#include "io/RtfReader.h"

#include "RtfTestSupport.h"
#include "foundation/CodePages.h"
#include "io/OpenState.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/OpenDocument.h"
#include "model/Par.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The reader alone over the RTF.
class TReadRtf : public TRtfTestRead
{
public:
    using TRtfTestRead::TRtfTestRead;

    // Assumes the reader produced at least one paragraph; an input with no text would leave none
    // to return.
    const TPar& First() const { return *Doc.Par(0); }
};

// Tags in stream order, with the text runs between them skipped.
std::vector<TParTag> TagsOf(const TPar& par)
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

// Builds a byte string from a list of codes, so tables can mix letters with control codes; values
// above 127 still keep their byte once cast to char.
std::string Bytes(std::initializer_list<int> codes)
{
    std::string text;
    for (int c : codes)
        text += static_cast<char>(c);
    return text;
}

} // namespace

TEST(RtfReader, TextSymbolsAndEscapes)
{
    const struct
    {
        const char* rtf;
        std::string codes;
    } cases[] = {
        { "{\\rtf1\\ansi\\deff0 Hello}", "Hello" },
        { "{a\\\\b\\{c\\}}", "a\\b{c}" },
        { "{a\\~b\\-c\\_d}", Bytes({ 'a', 12, 'b', 16, 'c', 13, 'd' }) },
        { "{a\tb\r\nc\n}", Bytes({ 'a', 9, 'b', 'c' }) },
        { "{\x96\x97\xA0}", Bytes({ 15, 14, 12 }) },
        { "{\\'e9\\'E8!}", "\xE9\xE8!" },
        { "{\\'e9\\'e}", "\xE9"
                         "e" },
        { "{\\'96\\'41}", Bytes({ 15, 'A' }) },
        { "{a\\unknownword b\\*c\\|d}", "abcd" },
        { "{a{\\*\\unknowndest hidden {deeper} \\} }b}", "ab" },
        { "{a{\\*\\fonttbl{\\f0 Arial;}}b}", "ab" },
        { "{a{\\unknownword shown}b}", "ashownb" },
        { "{a\\bin3 {}}b}", "ab" },
        { "{\\mac \\'8e\\'ca}", Bytes({ 0xE9, ccNoBreakSpace }) },
        // Escaped backslashes and braces stay text in Mac text too.
        { "{\\mac a\\\\b\\{c\\}d\\'5ce}", "a\\b{c}d\\e" },
        { "{no final brace", "no final brace" },
        { "{a}stray text", "a" },
        { "junk before {a}", "a" },
        { "", "" },
    };
    // Every input must read successfully, even a malformed one; only the resulting codes differ.
    for (const auto& c : cases) {
        TReadRtf read(c.rtf);
        EXPECT_TRUE(read.Result) << c.rtf;
        EXPECT_EQ(read.Codes(), c.codes) << c.rtf;
    }
}

TEST(RtfReader, SpecialCharactersAreTagged)
{
    // The en dash escape and \~ each give a special-character tag, while the plain 'a' gives none,
    // so there are exactly two tags.
    TReadRtf read("{\\'96a\\~}");
    const std::vector<TParTag> tags = TagsOf(read.First());
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].Kind, tkSpecialChar);
    EXPECT_EQ(tags[0].Value, ccEnDash);
    EXPECT_EQ(tags[1].Value, ccNoBreakSpace);
}

TEST(RtfReader, BoldGroupTagsOnlyTheChange)
{
    // 'a' sits at 0, 'b' at 1 and 'c' at 2: bold is set to 1 at position 1 and back to 0 at
    // position 2 when the group closes.
    TReadRtf read("{a{\\b b}c}");
    EXPECT_EQ(read.Codes(), "abc");
    const TPar& par = read.First();
    std::vector<std::pair<int32_t, TParTag>> tags;
    for (const TStreamItem& item : TStreamItems(par)) {
        if (!item.IsTag())
            continue;
        const TParTag& tag = item.Tag;
        const int32_t at = item.Position;
        tags.push_back({ at, tag });
    }
    // Exactly two tags: entering the outer group or leaving it adds none, because bold does not
    // change there.
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].first, 1);
    EXPECT_EQ(tags[0].second.Kind, static_cast<int>(TCharAttr::Bold));
    EXPECT_EQ(tags[0].second.Value, 1);
    EXPECT_EQ(tags[1].first, 2);
    EXPECT_EQ(tags[1].second.Kind, static_cast<int>(TCharAttr::Bold));
    EXPECT_EQ(tags[1].second.Value, 0);
}

TEST(RtfReader, UnicodeFallbackFollowsUc)
{
    const struct
    {
        const char* rtf;
        std::string codes;
    } cases[] = {
        { "{\\u233e!}", "\xE9!" }, // \uc starts at 1
        { "{\\uc1\\u233e!}", "\xE9!" },
        { "{\\uc0\\u233e!}", "\xE9"
                             "e!" },
        { "{\\uc2\\u233\\'e9\\'e9!}", "\xE9!" }, // an escape counts one
        { "{\\u233{\\i fallback}e!}", "\xE9!" }, // a group counts nothing
        { "{\\u233\\b e!}", "\xE9!" },           // a control word counts nothing
        { "{\\uc3{\\u233}x}", "\xE9x" },         // the group ends the fallback
        { "{\\u8212?}", Bytes({ ccEmDash }) },
        { "{\\uc1 {\\uc0 }\\u233e}", "\xE9" }, // \uc is restored with its group
    };
    for (const auto& c : cases) {
        TReadRtf read(c.rtf);
        EXPECT_EQ(read.Codes(), c.codes) << c.rtf;
    }
}

TEST(RtfReader, CharactersOfNoAnsiCodePageBecomeUnicodeTags)
{
    // 20013 is a CJK ideograph; -3913 wraps to the private-use 0xF0B7.
    TReadRtf read("{\\u20013?\\u-3913?}");
    EXPECT_EQ(read.Codes(), Bytes({ ccUnicodeChar, ccUnicodeChar }));
    const std::vector<TParTag> tags = TagsOf(read.First());
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].Kind, tkUnicodeChar);
    EXPECT_EQ(tags[0].Value & 0xFFFF, 20013);
    EXPECT_EQ(tags[1].Value & 0xFFFF, 0xF0B7);
}

TEST(RtfReader, GreekLetterSwitchesToAGreekVariantOfTheFont)
{
    TReadRtf read("{\\u945?b}");
    EXPECT_EQ(read.Codes(), "\xE1"
                            "b");
    const TPar& par = read.First();
    std::vector<std::pair<int32_t, TParTag>> tags;
    for (const TStreamItem& item : TStreamItems(par)) {
        if (!item.IsTag())
            continue;
        const TParTag& tag = item.Tag;
        const int32_t at = item.Position;
        tags.push_back({ at, tag });
    }
    ASSERT_EQ(tags.size(), 2u);
    // The font of the default character format, which the second tag must restore.
    const int32_t original = read.Doc.DefaultCharFormat[TCharAttr::Font];
    EXPECT_EQ(tags[0].first, 0);
    EXPECT_EQ(tags[0].second.Kind, static_cast<int>(TCharAttr::Font));
    const TRegFont* greek = GetFontManager().RegFont(tags[0].second.Value);
    ASSERT_NE(greek, nullptr);
    EXPECT_EQ(greek->Charset, 161);
    // The variant must share the font id of the original, so only its character set, 161, differs.
    EXPECT_EQ(GetFontManager().FontIdOf(tags[0].second.Value), GetFontManager().FontIdOf(original));
    EXPECT_EQ(tags[1].first, 1);
    EXPECT_EQ(tags[1].second.Value, original);
}

TEST(RtfReader, SkippedTextInsertsNothing)
{
    TReadRtf read("{a{\\deleted b\\'e9\\u233?\\~}c\\deleted0 d}");
    EXPECT_EQ(read.Codes(), "acd");
}

// Hostile input stays harmless: deep nesting, huge parameters and words, and data
// that claims more than there is.
TEST(RtfReader, HostileInputIsBounded)
{
    // 100000 opening braces, an x, then 100000 closing braces; in the first case the x at that
    // depth does not appear in the expected codes.
    const std::string deep = std::string(100000, '{') + "x" + std::string(100000, '}');
    const struct
    {
        std::string rtf;
        std::string codes;
    } cases[] = {
        { "{a" + deep + "b}", "ab" },
        { "{a" + std::string(200000, '{'), "a" },
        { "{a" + std::string(100000, '}'), "a" },
        { "{a\\" + std::string(1000, 'q') + "1234 b}", "ab" },
        { "{a\\fs99999999999999999999999 b}", "ab" },
        { "{\\uc99999999999999 \\u233 abc}", "\xE9" },
        { "{a\\bin99999999999 bcd}", "a" },
        { "{a\\bin-5 b}", "ab" },
        { "{a{\\*\\x " + std::string(50000, '{'), "a" },
        { "{a\\", "a" },
        { "{a\\'", "a" },
        { "{a\\'4", "a4" },
    };
    // The message shows only the first 40 characters, because some inputs run to hundreds of
    // thousands of bytes.
    for (const auto& c : cases) {
        TReadRtf read(c.rtf);
        EXPECT_TRUE(read.Result);
        EXPECT_EQ(read.Codes(), c.codes) << c.rtf.substr(0, 40);
    }
}

// Words, escapes and Unicode characters that straddle the end of the 64 KB read buffer
// read as they do elsewhere.
TEST(RtfReader, TokensAcrossTheReadBufferBoundary)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "pelorind_rtf_boundary.rtf";
    const std::string pieces[] = { "\\'e9", "\\u233?", "{\\*\\x y}",
                                   "\\" + std::string(40, 'q') + " " };
    const std::string expected[] = { "\xE9", "\xE9", "", "" };
    for (size_t k = 0; k < std::size(pieces); ++k) {
        // A shift runs from 1 to one less than the piece's length, so the buffer ends somewhere
        // inside the piece, after at least its first byte.
        for (int shift = 1; shift < static_cast<int>(pieces[k].size()); ++shift) {
            const std::string head = "{\\rtf1 ";
            // The head is 7 bytes long. With a shift of 1, fill is 65536 - 7 - 1 = 65528, so the
            // piece starts at byte 65535, the last byte of the first buffer.
            const size_t fill = 65536 - head.size() - static_cast<size_t>(shift);
            // Enough behind the piece that the file takes two buffers.
            const std::string rtf =
                head + std::string(fill, 'x') + pieces[k] + "z" + std::string(1000, 'w') + "}";
            {
                std::ofstream out(path, std::ios::binary);
                out << rtf;
            }
            TDoc doc;
            TDocOpeningOptions options;
            options.FileName = path.string();
            options.Format = 0;
            ASSERT_TRUE(doc.OpenDocument(options));
            std::string codes;
            // The codes of all paragraphs are joined, so a token split across buffers shows up
            // wherever it landed.
            for (const TPar* par : doc.Paragraphs)
                codes.append(reinterpret_cast<const char*>(par->Codes.Data()),
                             static_cast<size_t>(par->Length()));
            // Only this prefix is compared; the w's written after it are not checked.
            const std::string want = std::string(fill, 'x') + expected[k] + "z";
            ASSERT_GE(codes.size(), want.size());
            EXPECT_EQ(codes.substr(0, want.size()), want) << "piece " << k << " shift " << shift;
        }
    }
    std::filesystem::remove(path);
}

// Picture data wrapped in lines decodes pair by pair up to its closing brace, and the
// decoded block holds about what it decodes, even when a whole document follows it in
// the same memory block.
TEST(RtfReader, HexDataIsSizedToItsDigits)
{
    std::string hex;
    std::vector<uint8_t> want;
    // The value i * 37 + 11 is cut to a byte, giving 1000 varied values; a CR LF follows every
    // 32nd pair, making 31 line breaks the decoder must skip.
    for (int i = 0; i < 1000; ++i) {
        want.push_back(static_cast<uint8_t>(i * 37 + 11));
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", want.back());
        hex += pair;
        if (i % 32 == 31)
            hex += "\r\n";
    }
    // After the closing brace comes 1 MB of other bytes, so a decoder that sized its buffer to the
    // rest of the block would stand out.
    const std::string rtf = hex + "}" + std::string(1 << 20, 'x') + "}";
    TDoc doc;
    TDocOpeningOptions options;
    options.Source = TDocOpeningOptions::osMemory;
    TOpenState state(doc, options);
    state.UseMemoryBlock(reinterpret_cast<const uint8_t*>(rtf.data()), rtf.size());
    TRtfReader reader(state);

    std::vector<uint8_t> data;
    // The return value is the number of bytes decoded: 1000, one for each hex pair.
    EXPECT_EQ(reader.ReadRtfHexData(data), 1000);
    EXPECT_EQ(data, want);
    // Capacity must stay under 4000 bytes, far below the roughly 1 MB left in the block.
    EXPECT_LT(data.capacity(), 4 * want.size());
    // The next byte is the first 'x', so the closing brace was consumed and nothing beyond it.
    EXPECT_EQ(reader.PeekByte(), 'x');
}
