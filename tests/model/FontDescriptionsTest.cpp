/*
 * Tests the Unicode block table, the reading of a font's character coverage from its "cmap" table,
 * and the building of a font request from a character format. Coverage falls back to a fixed 8-bit
 * set when the table is missing or damaged, or has no platform 3 map. Cmap writes minimal
 * big-endian tables byte by byte, so each damage case is a single change to those bytes.
 */
#include "model/FontDescriptions.h"

#include "model/FontManager.h"
#include "platform/DeviceContext.h"
#include "support/BigEndian.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

struct TSegment
{
    uint16_t Start;
    uint16_t End;
};

// A "cmap" table with one encoding record pointing at a format-4 subtable.
std::vector<uint8_t> Cmap(uint16_t platform, uint16_t encoding, std::vector<TSegment> segments)
{
    std::vector<uint8_t> bytes;
    PutU16(bytes, 0); // version
    PutU16(bytes, 1); // one table
    PutU16(bytes, platform);
    PutU16(bytes, encoding);
    // The subtable follows at offset 12, after four 16-bit header fields and this 32-bit offset.
    PutU32(bytes, 12);
    PutU16(bytes, 4);                                               // format
    // The length is 16 bytes of header and reserved word plus four 2-byte arrays per segment; for
    // two segments that makes 32 bytes.
    PutU16(bytes, static_cast<uint16_t>(16 + 8 * segments.size())); // length
    PutU16(bytes, 0);                                               // language
    // The segment count is stored doubled, as the format requires; the search fields after it are
    // left at zero.
    PutU16(bytes, static_cast<uint16_t>(2 * segments.size()));
    PutU16(bytes, 0);
    PutU16(bytes, 0);
    PutU16(bytes, 0);
    for (const TSegment& s : segments)
        PutU16(bytes, s.End);
    PutU16(bytes, 0); // reserved
    for (const TSegment& s : segments)
        PutU16(bytes, s.Start);
    // Zero deltas and zero range offsets let each segment map its codes straight through.
    for (size_t i = 0; i < 2 * segments.size(); ++i)
        PutU16(bytes, 0); // deltas and range offsets
    return bytes;
}

std::vector<char16_t> Range(char16_t first, char16_t last)
{
    std::vector<char16_t> codes;
    // The counter is a char32_t so that a range ending at 0xFFFF cannot wrap around and loop
    // forever.
    for (char32_t c = first; c <= last; ++c)
        codes.push_back(static_cast<char16_t>(c));
    return codes;
}

// The codes of an 8-bit font: 32-255 without the C1 controls, no-break space and soft hyphen.
std::vector<char16_t> EightBitCodes()
{
    std::vector<char16_t> codes = Range(32, 127);
    for (char16_t c : Range(161, 255)) {
        // Codes 128 to 160 are never added, and 173 is the soft hyphen left out; 96 plus 94 codes
        // gives 190.
        if (c != 173)
            codes.push_back(c);
    }
    return codes;
}

} // namespace

TEST(FontDescriptions, UnicodeBlocksAreFoundByBinarySearch)
{
    const auto ranges = UnicodeRanges();
    // The table holds 120 blocks, each starting after the previous one ends, which is the order a
    // binary search needs.
    ASSERT_EQ(ranges.size(), 120u);
    for (size_t i = 1; i < ranges.size(); ++i)
        EXPECT_GT(ranges[i].First, ranges[i - 1].Last) << ranges[i].Name;

    struct TCase
    {
        int32_t Char;
        int32_t Block;
    };
    // 0x1F falls before block 0 and 0x07C0 in a gap after block 15. Anything outside 0x20 to
    // 0xFFEF, negative or above 16 bits included, finds no block.
    for (const TCase& c :
         { TCase { 0x41, 0 }, TCase { 0x20, 0 }, TCase { 0x1F, NoUnicodeRange },
           TCase { 0xFFF0, NoUnicodeRange }, TCase { 0x0780, 15 }, TCase { 0x07C0, NoUnicodeRange },
           TCase { 0x4E00, 100 }, TCase { 0xFFEF, 119 }, TCase { -1, NoUnicodeRange },
           TCase { 0x10000, NoUnicodeRange } }) {
        SCOPED_TRACE(c.Char);
        EXPECT_EQ(FindUnicodeRange(c.Char), c.Block);
    }
    EXPECT_EQ(ranges[100].Name, "CJK Unified Ideographs");
    EXPECT_FALSE(IsPrivateUseChar(0xDFFF));
    EXPECT_TRUE(IsPrivateUseChar(0xE000));
    EXPECT_TRUE(IsPrivateUseChar(0xF8FF));
    EXPECT_FALSE(IsPrivateUseChar(0xF900));
}

TEST(FontDescriptions, CmapCoverageFromUntrustedBytes)
{
    std::vector<uint8_t> truncated = Cmap(3, 1, { { 0x41, 0x43 }, { 0xFFFF, 0xFFFF } });
    // Cutting ten bytes off the end removes part of the last arrays, so the declared length no
    // longer fits the data.
    truncated.resize(truncated.size() - 10);
    std::vector<uint8_t> farOffset = Cmap(3, 1, { { 0x41, 0x43 } });
    // Byte 8 is the high byte of the subtable offset, so 0x7F pushes the offset far past the data.
    farOffset[8] = 0x7F;

    struct TCase
    {
        const char* Name;
        std::vector<uint8_t> Bytes;
        bool UnicodeMap;
        std::vector<char16_t> Codes;
    };
    // "controls and gaps" shows that codes below 0x20, 0x80 to 0xA0 and 0xAD are dropped even when
    // the table maps them. "start after end" yields no codes but still counts as a Unicode map.
    const TCase cases[] = {
        { "empty", {}, false, EightBitCodes() },
        { "three letters", Cmap(3, 1, { { 0x41, 0x43 }, { 0xFFFF, 0xFFFF } }), true,
          Range(0x41, 0x43) },
        { "symbol map", Cmap(3, 0, { { 0xF020, 0xF022 }, { 0xFFFF, 0xFFFF } }), true,
          Range(0xF020, 0xF022) },
        { "Mac map only", Cmap(1, 0, { { 0x41, 0x43 } }), false, EightBitCodes() },
        { "controls and gaps",
          Cmap(3, 1, { { 0, 0x21 }, { 0x7E, 0xA2 }, { 0xAD, 0xAD } }),
          true,
          { 0x20, 0x21, 0x7E, 0x7F, 0xA1, 0xA2 } },
        { "start after end", Cmap(3, 1, { { 0x50, 0x40 } }), true, {} },
        { "overlapping", Cmap(3, 1, { { 0x41, 0x42 }, { 0x41, 0x43 }, { 0x41, 0x42 } }), true,
          Range(0x41, 0x43) },
        { "truncated", truncated, false, EightBitCodes() },
        { "offset outside", farOffset, false, EightBitCodes() },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starting from a non-empty vector shows that the result replaces the output rather than
        // being appended to it.
        std::vector<char16_t> codes { u'x' };
        EXPECT_EQ(ReadCmapUnicodeRanges(c.Bytes, codes), c.UnicodeMap);
        EXPECT_EQ(codes, c.Codes);
    }
    // Whole-plane segments stay one entry per character.
    std::vector<char16_t> codes;
    ReadCmapUnicodeRanges(Cmap(3, 1, std::vector<TSegment>(2000, { 0, 0xFFFE })), codes);
    // 2000 copies of 0 to 0xFFFE still give each code once: the 0xFFFE-32+1 codes from 0x20 up,
    // less the 33 codes 0x80 to 0xA0 and 0xAD.
    EXPECT_EQ(codes.size(), 0xFFFEu - 32 + 1 - 34);
}

TEST(FontDescriptions, CoverageOfTheSelectedFont)
{
    TFontManager fonts;
    TDeviceContext dc;
    TCharFormat format = DefaultCharFormat();
    format[TCharAttr::Font] = fonts.IndexOfFont("Liberation Sans");
    fonts.SelectFont(format, -16, dc, SelectIntoContext::Yes, RetryMode::No);

    std::vector<char16_t> codes;
    // binary_search below relies on the codes coming back sorted.
    ASSERT_TRUE(ReadFontUnicodeRanges(dc, codes));
    const auto has = [&codes](char16_t c) {
        return std::binary_search(codes.begin(), codes.end(), c);
    };
    EXPECT_TRUE(has(u'A'));
    EXPECT_TRUE(has(u'\u0416')); // Cyrillic
    EXPECT_TRUE(has(u'\u20AC'));
    EXPECT_FALSE(has(u'\u4E00')); // CJK
    EXPECT_FALSE(has(u'\u00AD'));
    EXPECT_FALSE(has(u'\u00A0'));
    EXPECT_FALSE(has(u'\u001F'));

    // A fresh context with no font selected fails, and the output is reset to the 8-bit set
    // instead of keeping the previous font's codes.
    EXPECT_FALSE(ReadFontUnicodeRanges(TDeviceContext(), codes));
    EXPECT_EQ(codes, EightBitCodes());
}

TEST(FontDescriptions, LogFontOfAKey)
{
    TFontManager fonts;
    TCharFormat key = DefaultCharFormat();
    key[TCharAttr::Font] = fonts.FindFont("Liberation Sans", csRussian, false);
    key[TCharAttr::Size] = -21;
    key[TCharAttr::Bold] = 1;
    key[TCharAttr::Italic] = 1;
    key[TCharAttr::Underline] = 256; // a kind whose low byte is 0 still underlines
    key[TCharAttr::Strike] = 1;
    TLogFont logFont = MakeLogFont(key, fonts);
    EXPECT_EQ(logFont.Height, -21);
    // Bold 1 becomes weight 700, and the default format below gives 400.
    EXPECT_EQ(logFont.Weight, 700);
    EXPECT_EQ(logFont.Italic, 1);
    EXPECT_EQ(logFont.Underline, 1);
    EXPECT_EQ(logFont.StrikeOut, 1);
    EXPECT_EQ(logFont.CharSet, csRussian);
    EXPECT_EQ(logFont.FaceName, "Liberation Sans");

    key = DefaultCharFormat();
    key[TCharAttr::Font] = fonts.TimesNewRomanIndex;
    logFont = MakeLogFont(key, fonts);
    EXPECT_EQ(logFont.Weight, 400);
    EXPECT_EQ(logFont.Underline, 0);
    EXPECT_EQ(logFont.FaceName, "Times New Roman");
    // Once a substitution is recorded, the request names the face obtained rather than the one
    // asked for.
    fonts.SubstitutionRequested = { "Times New Roman" };
    fonts.SubstitutionObtained = { "Liberation Serif" };
    EXPECT_EQ(MakeLogFont(key, fonts).FaceName, "Liberation Serif");

    // A long registered name is cut to what a request holds; an unknown index falls
    // back to the default font; "any" character set asks for any.
    key[TCharAttr::Font] = fonts.FindFont(std::string(40, 'n'), NotSet, false);
    logFont = MakeLogFont(key, fonts);
    // The name is cut to 31 characters, and the NotSet character set becomes csDefault.
    EXPECT_EQ(logFont.FaceName, std::string(31, 'n'));
    EXPECT_EQ(logFont.CharSet, csDefault);
    key[TCharAttr::Font] = 12345;
    // The default font meets the substitution recorded above, so the request names Liberation
    // Serif.
    EXPECT_EQ(MakeLogFont(key, fonts).FaceName, "Liberation Serif");
}

TEST(FontDescriptions, MissingSymbolFamilyIsAskedForByItsName)
{
    // The face that stood in for the family once would show its codes as letters; the
    // family's own name lets the font layer show them as the shapes they stand for.
    TFontManager fonts;
    if (fonts.IndexOfFamily("Wingdings") >= 0)
        GTEST_SKIP() << "a Wingdings face is installed";
    TCharFormat key = DefaultCharFormat();
    key[TCharAttr::Font] = fonts.FindFont("Wingdings", csSymbol, false);
    fonts.SubstitutionRequested = { "Wingdings" };
    fonts.SubstitutionObtained = { "DejaVu Sans" };
    EXPECT_EQ(MakeLogFont(key, fonts).FaceName, "Wingdings");
}
