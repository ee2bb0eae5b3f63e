/*
 * Tests conversions between UTF-16 text and single- and double-byte code pages. They cover the
 * code page a character belongs to, the charset and code page tables, language lookups, guessing
 * one code page for a whole text, splitting text into per-code-page runs, UTF-8 in both
 * directions, and Mac Roman to ANSI. The default code page, default charset and word-readers
 * switch are program-wide, so the fixture resets them to 1252, 0 and off around each test.
 * TWordReadersConversion turns the switch on for its scope.
 */
#include "foundation/CodePages.h"

#include "platform/Locale.h"
#include "support/Hex.h"

#include <gtest/gtest.h>

namespace {

// Tests change the program-wide defaults; each starts from the start-up values.
class CodePages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetDefaultCodePage(1252);
        SetDefaultCharset(0);
        SetWordReadersConverting(false);
    }
    void TearDown() override { SetUp(); }
};

} // namespace

TEST_F(CodePages, CodePageOfChar)
{
    struct Case
    {
        char16_t c;
        int32_t codePage;
    };
    // The second argument is returned for a character no table claims, so passing -1 makes those
    // cases show as none. The rows sit on the edges of ranges, such as 0x20AC and 0x20AD.
    constexpr int32_t none = -1;
    // clang-format off
    const Case cases[] = {
        { 0x0000, 1252 }, { 0x00FF, 1252 }, { 0x0096, 1252 }, { 0x00A0, 1252 },
        { 0x0100, 1257 }, { 0x0102, 1250 }, { 0x0108, none }, { 0x0110, 1252 },
        { 0x0111, 1250 }, { 0x011E, 1254 }, { 0x0130, 1254 }, { 0x0152, 1252 },
        { 0x0179, 1250 }, { 0x017C, 1250 }, { 0x017D, 1252 }, { 0x0192, 1252 },
        { 0x030D, 1253 }, { 0x030E, 1254 }, { 0x030F, none }, { 0x0386, 1253 },
        { 0x0387, none }, { 0x03CE, 1253 }, { 0x03CF, none }, { 0x0401, 1251 },
        { 0x040D, none }, { 0x0416, 1251 }, { 0x0450, none }, { 0x0491, 1251 },
        { 0x05D0, 1255 }, { 0x05EA, 1255 }, { 0x0627, 1256 }, { 0x06D2, 1256 },
        { 0x2018, 1252 }, { 0x201E, 1252 }, { 0x20AC, 1252 }, { 0x20AD, none },
        { 0x4E00, none }, { 0xFFFF, none },
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(CodePageOfChar(c.c, none), c.codePage) << std::hex << int(c.c);
}

TEST_F(CodePages, WordReadersSwitchTakesDashesAndNoBreakSpaceFromDefault)
{
    {
        TWordReadersConversion converting;
        // With the switch on, 150, 151 and 160 take the code page passed in, while their
        // neighbours 149 and 161 keep 1252.
        EXPECT_EQ(CodePageOfChar(150, 1251), 1251);
        EXPECT_EQ(CodePageOfChar(151, 1251), 1251);
        EXPECT_EQ(CodePageOfChar(160, 1251), 1251);
        EXPECT_EQ(CodePageOfChar(149, 1251), 1252);
        EXPECT_EQ(CodePageOfChar(161, 1251), 1252);
    }
    // When the scope ends the switch is off again, and 160 goes back to 1252.
    EXPECT_FALSE(WordReadersConverting());
    EXPECT_EQ(CodePageOfChar(160, 1251), 1252);
}

TEST_F(CodePages, CharsetsAndCodePages)
{
    EXPECT_EQ(GetDefaultCodePage(), 1252);
    EXPECT_EQ(GetDefaultCharset(), 0);
    EXPECT_EQ(CodePageOfCharset(204), 1251);
    EXPECT_EQ(CodePageOfCharset(128), 932);
    EXPECT_EQ(CodePageOfCharset(2), 42);
    EXPECT_EQ(CharsetOfCodePage(1250), 238);
    EXPECT_EQ(CharsetOfCodePage(950), 136);
    EXPECT_EQ(CharsetOfCodePage(1252), 0);

    SetDefaultCodePage(1257);
    SetDefaultCharset(186);
    // After the defaults change, 77 maps to the new default code page and 437 to the new default
    // charset, while 1252 still gives 0.
    EXPECT_EQ(CodePageOfCharset(77), 1257);
    EXPECT_EQ(CharsetOfCodePage(437), 186);
    EXPECT_EQ(CharsetOfCodePage(1252), 0);
}

TEST_F(CodePages, LanguageCodePageAndCharset)
{
    EXPECT_EQ(GetLanguageCodePage(0x0419), 1251);
    EXPECT_EQ(GetLanguageCharset(0x0419, CharsetFallback::No), 204);
    EXPECT_EQ(GetLanguageCharset(0x0411, CharsetFallback::No), 128);
    EXPECT_EQ(GetLanguageCodePage(0x0439), 0); // Hindi has no ANSI code page
    EXPECT_EQ(GetLanguageCharset(0x0439, CharsetFallback::No), 0);
    // A negative language identifier gives no code page, as does one that has none.
    EXPECT_EQ(GetLanguageCodePage(-5), 0);
    // Without a character set of its own a language takes the system's. The
    // character set of an unknown code page would be the default 0 as well.
    EXPECT_EQ(GetLanguageCharset(0x0439, CharsetFallback::Yes),
              CharsetOfCodePage(GetSystemAnsiCodePage()));
}

TEST_F(CodePages, LanguageDisplayName)
{
    EXPECT_EQ(GetLanguageDisplayName(0x0409), "English (United States)");
    EXPECT_EQ(GetLanguageDisplayName(0x0407), "German (Germany)");
    EXPECT_EQ(GetLanguageDisplayName(0), "");
}

TEST_F(CodePages, GuessCodePage)
{
    struct Case
    {
        std::u16string text;
        int32_t codePage;
        std::string bytes;
    };
    // Plain ASCII text gives 1252 even with 1250 as the default, yet one Cyrillic letter outweighs
    // six ASCII characters. Characters outside the chosen code page become '?', and text where
    // nothing is counted falls back to the default.
    const Case cases[] = {
        { u"Hello", 1252, "Hello" },
        { u"caf\u00E9 \u20AC", 1252, "caf\xE9 \x80" },
        { u"Hello \u0416", 1251, "Hello \xC6" },      // one Cyrillic letter decides
        { u"\u03B1\u03B2\u0416", 1253, "\xE1\xE2?" }, // the most frequent one wins
        { u"\u03B1\u0416", 1251, "?\xC6" },           // a tie goes to the lower number
        { u"\u0100", 1257, "\xC2" },
        { u"\u4E00", 1250, "?" }, // nothing counted: the default code page
        { u"", 1250, "" },
    };
    SetDefaultCodePage(1250);
    for (const Case& c : cases) {
        const TGuessedAnsi guessed = WideToAnsiGuessCodePage(c.text);
        EXPECT_EQ(guessed.CodePage, c.codePage) << Hex(c.bytes);
        EXPECT_EQ(Hex(guessed.Text), Hex(c.bytes));
    }
}

TEST_F(CodePages, GuessCountsWordReaderCharsOnlyWhenTheSwitchIsOff)
{
    SetDefaultCodePage(1251);
    // With the switch off, the no-break space counts toward 1252. With it on, the space alone
    // counts for nothing and the default 1251 wins, while an added 'a' gives 1252.
    EXPECT_EQ(WideToAnsiGuessCodePage(u"\u00A0").CodePage, 1252);
    TWordReadersConversion converting;
    EXPECT_EQ(WideToAnsiGuessCodePage(u"\u00A0").CodePage, 1251);
    EXPECT_EQ(WideToAnsiGuessCodePage(u"a\u00A0").CodePage, 1252);
}

TEST_F(CodePages, RunsKeepMixedScripts)
{
    std::vector<int32_t> ends { 99 };
    std::vector<int32_t> codePages { 99 };
    // ends holds the end offset of each run in UTF-16 units and codePages the matching code page.
    // The 99 placed in each vector beforehand is replaced, and the ideograph forms its own run
    // with NoCodePage and becomes '?'.
    const std::string bytes = WideToAnsiRuns(u"ab\u0416\u0416\u4E00\u03A9", ends, codePages);
    EXPECT_EQ(Hex(bytes), Hex("ab\xC6\xC6?\xD9"));
    EXPECT_EQ(ends, (std::vector<int32_t> { 2, 4, 5, 6 }));
    EXPECT_EQ(codePages, (std::vector<int32_t> { 1252, 1251, NoCodePage, 1253 }));

    // Empty text returns no bytes and empties both vectors.
    EXPECT_EQ(WideToAnsiRuns(u"", ends, codePages), "");
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(codePages.empty());
}

TEST_F(CodePages, RunsKeepOneBytePerUnitInDoubleByteDefault)
{
    SetDefaultCodePage(932);
    std::vector<int32_t> ends;
    std::vector<int32_t> codePages;
    // Half-width katakana is one byte in 932; the ideograph and the pair take two.
    const std::string bytes = WideToAnsiRuns(u"a\uFF71\u65E5\U0001F600b", ends, codePages);
    // Six units give six bytes: each unit that cannot stay one byte becomes '?', so offsets into
    // the bytes match offsets into the text. The runs end at 1, 5 and 6.
    EXPECT_EQ(Hex(bytes), Hex("a\xB1???b"));
    EXPECT_EQ(ends, (std::vector<int32_t> { 1, 5, 6 }));
}

TEST_F(CodePages, AnsiConversions)
{
    EXPECT_EQ(AnsiToWide("\xCF\xF0\xE8\xE2\xE5\xF2", 1251),
              u"\u041F\u0440\u0438\u0432\u0435\u0442");
    EXPECT_EQ(Hex(WideToAnsi(u"\u041F\u0440\u0438", 1251)), Hex("\xCF\xF0\xE8"));
    // Double-byte code pages change the length.
    EXPECT_EQ(Hex(WideToAnsi(u"\u65E5\u672C", 932)), Hex("\x93\xFA\x96\x7B"));
    EXPECT_EQ(AnsiToWide("\x93\xFA\x96\x7B", 932), u"\u65E5\u672C");
    EXPECT_EQ(WideToAnsi(u"a\u4E00", 1252), "a?");
}

TEST_F(CodePages, WideToUtf8)
{
    struct Case
    {
        std::u16string text;
        std::string bytes;
    };
    // The rows sit on each length boundary of UTF-8. A surrogate half without its partner, or a
    // pair in the wrong order, is encoded unit by unit in three bytes.
    const Case cases[] = {
        { u"\u00E9", "\xC3\xA9" },
        { u"\u007F\u0080", "\x7F\xC2\x80" },
        { u"\u07FF\u0800", "\xDF\xBF\xE0\xA0\x80" },
        { u"\u20AC\uFFFF", "\xE2\x82\xAC\xEF\xBF\xBF" },
        { u"\U0001F600", "\xF0\x9F\x98\x80" },
        { u"\U0010FFFF", "\xF4\x8F\xBF\xBF" },
        { std::u16string(1, u'\xD800'), "\xED\xA0\x80" }, // lone halves keep their 3-byte form
        { std::u16string { u'\xDE00', u'\xD83D' }, "\xED\xB8\x80\xED\xA0\xBD" },
        { std::u16string { u'\xD83D', u'x' }, "\xED\xA0\xBDx" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(WideToUtf8(c.text)), Hex(c.bytes));
}

TEST_F(CodePages, WideToUtf8BufferNeverSplitsACharacter)
{
    // The span covers five of the six bytes. 'a' takes 1 byte and the euro 3; the emoji needs 4
    // more, so writing stops at 4 and the '#' beyond the span is untouched.
    char buffer[6] = { 0, 0, 0, 0, 0, '#' };
    EXPECT_EQ(WideToUtf8Buffer(u"a\u20AC\U0001F600", std::span(buffer, 5)), 4u);
    EXPECT_EQ(std::string(buffer, 4), "a\xE2\x82\xAC");
    EXPECT_EQ(buffer[5], '#');
    // A two-byte character does not fit one byte, so nothing is written and 0 returned.
    EXPECT_EQ(WideToUtf8Buffer(u"\u00E9", std::span(buffer, 1)), 0u);
}

TEST_F(CodePages, Utf8ToWide)
{
    struct Case
    {
        std::string bytes;
        std::u16string text;
    };
    // Two three-byte encoded halves decode to one pair. A NUL ends decoding, even after a lead
    // byte. A byte that starts no valid sequence, or a sequence cut short or beyond U+10FFFF, is
    // dropped and decoding goes on with what follows.
    const Case cases[] = {
        { "\xC3\xA9", u"\u00E9" },
        { "\xE2\x82\xAC", u"\u20AC" },
        { "\xF0\x9F\x98\x80x", u"\U0001F600x" },
        { "\xED\xA0\xBD\xED\xB8\x80", u"\U0001F600" }, // CESU-8
        { "\xED\xA0\x80", std::u16string(1, u'\xD800') },
        { std::string("a\0b", 3), u"a" },
        { "\x80"
          "ab",
          u"ab" }, // a stray byte costs one byte only
        { "\xBF\xBF"
          "abc",
          u"abc" },
        { "\xC3"
          "a",
          u"a" }, // lead byte without its continuation
        { "\xE2\x82"
          "ab",
          u"ab" },
        { "\xF0\x9F\x98"
          "x",
          u"x" },
        { std::string("\xC3\0b", 3), u"" },
        { "\xF8\x80\x80\x80\x80"
          "a",
          u"a" },
        { "\xF4\x90\x80\x80"
          "a",
          u"a" }, // beyond U+10FFFF
        { "\xFF"
          "a",
          u"a" },
        { "a\xC3", u"a" }, // cut off by the end of the text
        { "a\xE2\x82", u"a" },
        { "a\xF0\x9F\x98", u"a" },
        { "", u"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToWide(c.bytes), c.text) << Hex(c.bytes);
}

TEST_F(CodePages, Utf8RoundTripsEveryCodeUnitAndPair)
{
    // Every single unit from 1 to 0xFFFF, surrogate halves included, must come back unchanged; 0
    // is left out because a NUL ends decoding.
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
        const std::u16string text(1, static_cast<char16_t>(c));
        ASSERT_EQ(Utf8ToWide(WideToUtf8(text)), text) << std::hex << uint32_t(c);
    }
    // Stepping by 0x3FF changes both halves of the pair as c climbs, and each pair must encode to
    // exactly four bytes.
    for (char32_t c = 0x10000; c <= 0x10FFFF; c += 0x3FF) {
        const std::u16string text { static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                                    static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)) };
        const std::string bytes = WideToUtf8(text);
        ASSERT_EQ(bytes.size(), 4u);
        ASSERT_EQ(Utf8ToWide(bytes), text) << std::hex << uint32_t(c);
    }
}

TEST_F(CodePages, MacRomanToAnsi)
{
    struct Case
    {
        uint8_t mac;
        uint8_t ansi;
    };
    const Case cases[] = {
        { 'A', 'A' },   { 0x80, 0xC4 }, // Ä
        { 0x8E, 0xE9 },                 // é
        { 0xA7, 0xDF },                 // ß
        { 0xCA, 0xA0 },                 // no-break space
        { 0xD8, 0xFF },                 // ÿ
        { 0xDB, 0xA4 },                 // the currency sign, not the euro
        { 0xA5, 0xA5 },                 // the bullet is not in Latin-1: unchanged
        { 0xD0, 0xD0 },                 // nor the en dash
        { 0xF0, 0xF0 },                 // nor the Apple logo
    };
    for (const Case& c : cases) {
        const std::string converted = MacRomanToAnsi(std::string(1, static_cast<char>(c.mac)));
        ASSERT_EQ(converted.size(), 1u);
        EXPECT_EQ(static_cast<uint8_t>(converted[0]), c.ansi) << std::hex << int(c.mac);
    }
    EXPECT_EQ(MacRomanToAnsi(""), "");
    // The embedded NUL is kept and the byte after it is still converted, so all three bytes pass
    // through.
    EXPECT_EQ(MacRomanToAnsi(std::string("a\0\x8E", 3)), std::string("a\0\xE9", 3));
}
