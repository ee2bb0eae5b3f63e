/*
 * Tests conversions between UTF-16 text and byte encodings, named either by code page number or by
 * charset name. The code-page functions return plain strings: an unsupported page gives empty
 * results, and unmappable or malformed input is replaced. The charset-name functions return
 * nullopt rather than substitute anything. Hex wraps byte strings so that a failure prints them
 * legibly.
 */
#include "platform/CodePageConverter.h"

#include "support/Hex.h"

#include <gtest/gtest.h>

TEST(CodePageConverter, EverySupportedCodePageConvertsBothWays)
{
    struct Case
    {
        int32_t codePage;
        std::u16string text;
        std::string bytes;
    };
    // Each row pairs a text with its bytes in that code page and is checked both ways. In 932, "a"
    // plus one ideograph takes 3 bytes for 2 units, so its largest character size must exceed 1.
    // In 437, two characters take 2 bytes, so its size must not.
    const Case cases[] = {
        { 1250, u"\u0141", "\xA3" },
        { 1251, u"\u0416", "\xC6" },
        { 1252, u"\u20AC", "\x80" },
        { 1253, u"\u03A9", "\xD9" },
        { 1254, u"\u011F", "\xF0" },
        { 1255, u"\u05D0", "\xE0" },
        { 1256, u"\u0639", "\xDA" },
        { 1257, u"\u0105", "\xE0" },
        { 1258, u"\u20AB", "\xFE" },
        { 874, u"\u0E01", "\xA1" },
        { 932, u"a\u65E5", "a\x93\xFA" },
        { 936, u"\u4E2D", "\xD6\xD0" },
        { 949, u"\uD55C", "\xC7\xD1" },
        { 950, u"\u4E2D", "\xA4\xA4" },
        { 437, u"\u00E9\u2592", "\x82\xB1" },
        { 850, u"\u00E9\u00C3", "\x82\xC7" },
        { 10000, u"\u00E9\u2020", "\x8E\xA0" },
        { 42, u"\u20AC", "\x80" }, // symbol fonts: like 1252
        { 65001, u"\U0001F600", "\xF0\x9F\x98\x80" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(WideToMultiByte(c.codePage, c.text)), Hex(c.bytes)) << c.codePage;
        EXPECT_EQ(MultiByteToWide(c.codePage, c.bytes), c.text) << c.codePage;
        // Bytes outnumber UTF-16 units exactly for the multi-byte pages here. That includes 65001,
        // where one character above the BMP takes 4 bytes for 2 units.
        EXPECT_EQ(GetCodePageMaxCharSize(c.codePage) > 1, c.bytes.size() > c.text.size())
            << c.codePage;
    }
}

TEST(CodePageConverter, SystemCodePageIsZero)
{
    EXPECT_TRUE(IsSupportedCodePage(0));
    // Page 0 is accepted and converts plain ASCII unchanged.
    EXPECT_EQ(MultiByteToWide(0, "abc"), u"abc");
}

TEST(CodePageConverter, UnsupportedCodePageGivesNothing)
{
    // For each of these numbers the largest character size is 0 and both directions give an empty
    // string.
    for (int32_t codePage : { 1, 1200, 1361, 12345, -1 }) {
        EXPECT_FALSE(IsSupportedCodePage(codePage)) << codePage;
        EXPECT_EQ(GetCodePageMaxCharSize(codePage), 0) << codePage;
        EXPECT_EQ(MultiByteToWide(codePage, "abc"), u"") << codePage;
        EXPECT_EQ(WideToMultiByte(codePage, u"abc"), "") << codePage;
    }
}

TEST(CodePageConverter, UnmappableCharactersBecomeBestFitOrQuestionMark)
{
    // Each unmappable character becomes one '?', even the emoji, whose two UTF-16 units give a
    // single byte.
    EXPECT_EQ(WideToMultiByte(1252, u"a\u4E00b\U0001F600"), "a?b?");
    EXPECT_EQ(WideToMultiByte(1252, u"\uFF21"), "A"); // fullwidth A
    EXPECT_EQ(WideToMultiByte(932, u"\uAC00"), "?");
    // A lone high surrogate also becomes '?'.
    EXPECT_EQ(WideToMultiByte(1251, std::u16string(1, u'\xD800')), "?");
}

TEST(CodePageConverter, ZeroBytesAndUndefinedBytesAreKept)
{
    // The explicit lengths keep the embedded zero in both directions.
    EXPECT_EQ(MultiByteToWide(1252, std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
    EXPECT_EQ(WideToMultiByte(1252, std::u16string(u"a\0b", 3)), std::string("a\0b", 3));
    // 0x81 has no character in 1252; it still survives a round trip.
    EXPECT_EQ(MultiByteToWide(1252, "\x81"), u"\u0081");
    EXPECT_EQ(WideToMultiByte(1252, u"\u0081"), "\x81");
}

TEST(CodePageConverter, MalformedDoubleByteInput)
{
    struct Case
    {
        int32_t codePage;
        std::string bytes;
        std::u16string text;
    };
    // Each bad sequence gives one U+FFFD. In 936 the out-of-range byte after the lead is not
    // swallowed but decoded on its own as a space.
    const Case cases[] = {
        { 932, "a\x93", u"a\uFFFD" },      // lead byte cut off by the end
        { 932, "\xA0", u"\uFFFD" },        // undefined single byte
        { 936, "\x81\x20z", u"\uFFFD z" }, // lead byte with a trail byte out of range
        { 65001, "a\xC3", u"a\uFFFD" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MultiByteToWide(c.codePage, c.bytes), c.text) << Hex(c.bytes);
}

TEST(CodePageConverter, LongTextsConvertCompletely)
{
    std::string bytes;
    std::u16string text;
    // 50000 two-byte characters make 100000 bytes, all of which must convert in both directions.
    for (int i = 0; i < 50000; ++i) {
        bytes += "\x93\xFA";
        text += u'\u65E5';
    }
    EXPECT_EQ(MultiByteToWide(932, bytes), text);
    EXPECT_EQ(WideToMultiByte(932, text), bytes);
    // Characters beyond the BMP take two units for four bytes.
    std::string utf8;
    for (int i = 0; i < 50000; ++i)
        utf8 += "\xF0\x9F\x98\x80";
    // 50000 four-byte sequences, 200000 bytes in all, give 100000 UTF-16 units.
    EXPECT_EQ(MultiByteToWide(65001, utf8).size(), 100000u);
}

TEST(CodePageConverter, CharsetsByNameConvertExactlyOrNotAtAll)
{
    struct Case
    {
        const char* charset;
        std::u16string text;
        std::string bytes;
    };
    // Names match regardless of letter case, and an empty text converts exactly to an empty
    // string, not to nullopt.
    const Case exact[] = {
        { "ISO8859-1", u"caf\u00E9", "caf\xE9" },
        { "utf-8", u"caf\u00E9", "caf\xC3\xA9" },
        { "microsoft-cp1251", u"\u0416", "\xC6" },
        { "Microsoft-CP1252", u"\u20AC", "\x80" },
        { "KOI8-R", u"\u0434\u043E\u043C", "\xC4\xCF\xCD" },
        { "ISO8859-2", u"\u0141", "\xA3" },
        { "UTF-8", u"", "" },
    };
    for (const Case& c : exact) {
        SCOPED_TRACE(c.charset);
        EXPECT_EQ(WideToCharset(c.charset, c.text), c.bytes);
        EXPECT_EQ(CharsetToWide(c.charset, c.bytes), c.text);
    }
    // No substitutes: a character the set lacks, a malformed byte sequence, a name
    // nobody knows.
    EXPECT_EQ(WideToCharset("ISO8859-1", u"\u0153uvre"), std::nullopt);
    EXPECT_EQ(WideToCharset("microsoft-cp1251", u"caf\u00E9"), std::nullopt);
    EXPECT_EQ(CharsetToWide("UTF-8", "caf\xC3"), std::nullopt);
    EXPECT_EQ(CharsetToWide("UTF-8", "\xFF"), std::nullopt);
    EXPECT_EQ(WideToCharset("NO-SUCH-CHARSET", u"a"), std::nullopt);
    EXPECT_EQ(WideToCharset("", u"a"), std::nullopt);
    // A name that stops before its number is unknown as well.
    EXPECT_EQ(CharsetToWide("microsoft-cp", "a"), std::nullopt);
}
