/*
 * Checks the number-to-text helpers: formatting a number in decimal, letter and roman styles,
 * note-number formats, lenient roman parsing, the bullet and numbered type tests, level-offset
 * extraction and typed list-label parsing. Most tests walk a table of inputs and expected outputs
 * and stream each input into the failure message, so a failing row can be identified.
 */
#include "foundation/NumberTexts.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(NumberTexts, NumbersInStyles)
{
    // Letter styles repeat one letter instead of counting in base 26. For 28 the letter is the
    // second one (28 - 26 = 2, giving B), written twice (28 needs a second round of 26), so the
    // text is "BB". Zero and negative numbers give an empty text in letter and roman styles.
    const struct
    {
        int32_t N;
        int32_t Style;
        const char* Text;
    } cases[] = {
        { 28, nsDecimal, "28" },
        { 1, nsUpperLetters, "A" },
        { 26, nsUpperLetters, "Z" },
        { 27, nsUpperLetters, "AA" },
        { 28, nsUpperLetters, "BB" },
        { 28, nsLowerLetters, "bb" },
        { 0, nsUpperLetters, "" },
        { -3, nsLowerLetters, "" },
        { 1994, nsUpperRoman, "MCMXCIV" },
        { 49, nsLowerRoman, "xlix" },
        { 4000, nsUpperRoman, "MMMM" },
        { 0, nsUpperRoman, "" },
        { 9, 7, "IX" }, // any other style is upper-case roman
        // Texts that would run to megabytes keep their digits.
        { 2'147'483'647, nsUpperLetters, "2147483647" },
        { 2'147'483'647, nsUpperRoman, "2147483647" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumberInStyle(c.N, c.Style), c.Text) << c.N << " in " << c.Style;
}

TEST(NumberTexts, LabelsForListsAndNumberBoxes)
{
    // 53 = 2 * 26 + 1, so it is the first letter in its third round: "AAA".
    EXPECT_EQ(FormatAlphaNumber(53), "AAA");
    EXPECT_EQ(FormatAlphaNumber(0), "");
    // 3999 is the largest value written with standard subtractive pairs; 4000 gives "MMMM" in the
    // table above.
    EXPECT_EQ(FormatRomanNumber(3999), "MMMCMXCIX");
    EXPECT_EQ(FormatRomanNumber(-1), "");
    // A list starting at two thousand million would otherwise build a label of tens of
    // millions of characters.
    EXPECT_EQ(FormatAlphaNumber(2'000'000'000), "2000000000");
    // Above a size limit both helpers fall back to decimal digits rather than building a huge
    // label.
    EXPECT_EQ(FormatRomanNumber(2'000'000'000), "2000000000");
}

TEST(NumberTexts, RomanNumeralsReadLeniently)
{
    // -7 is the fallback passed to RomanToInt. Additive forms such as "IIII" and non-standard
    // pairs such as "IC" (100 - 1 = 99) are accepted, and the empty text reads as 0. Lower case,
    // unknown letters and blanks all return the fallback.
    const struct
    {
        const char* Text;
        int32_t Value;
    } cases[] = {
        { "MCMXCIV", 1994 }, { "IIII", 4 }, { "IC", 99 },  { "", 0 },
        { "mc", -7 },        { "XIZ", -7 }, { "X I", -7 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RomanToInt(c.Text, -7), c.Value) << c.Text;
    // Three million M's saturate at INT32_MAX instead of overflowing.
    EXPECT_EQ(RomanToInt(std::string(3'000'000, 'M'), 0), INT32_MAX);
}

TEST(NumberTexts, NoteNumbers)
{
    // Formats 0 to 4 map to decimal, upper roman, lower roman, upper letters and lower letters.
    // Format 9 cycles through four symbols and repeats the symbol once per round: 5 gives the
    // first symbol twice and 6 gives the second symbol twice. Large values fall back to digits.
    const struct
    {
        int32_t N;
        int32_t Format;
        const char* Text;
    } cases[] = {
        { 7, 0, "7" },        { 7, 1, "VII" },
        { 7, 2, "vii" },      { 28, 3, "BB" },
        { 28, 4, "bb" },      { 1, 9, "*" },
        { 2, 9, "\x86" },     { 3, 9, "\x87" },
        { 4, 9, "\xA7" },     { 5, 9, "**" },
        { 6, 9, "\x86\x86" }, { 0, 9, "" },
        { -1, 9, "" },        { 2'000'000, 9, "2000000" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNoteNumber(c.N, c.Format), c.Text) << c.N << " in " << c.Format;
}

TEST(NumberTexts, NumberingTypes)
{
    // Types 0, 4, 22 and 255 count as numbered; 23, 100 and 254 are bullets, so 255 is not treated
    // like its neighbour 254.
    for (int32_t type : { 0, 4, 22, 255 }) {
        EXPECT_FALSE(IsBulletNumberingType(type)) << type;
        EXPECT_TRUE(IsNumberedNumberingType(type)) << type;
    }
    for (int32_t type : { 23, 100, 254 })
        EXPECT_TRUE(IsBulletNumberingType(type)) << type;
}

TEST(NumberTexts, LevelNumberOffsets)
{
    // Each placeholder character is reported by its 1-based position: index 0 gives 1, index 2
    // gives 3 and index 4 gives 5. A text with no placeholders gives an empty result.
    const std::u16string text { u'\x00', u'.', u'\x01', u'.', u'\x03' };
    EXPECT_EQ(LevelNumberOffsets(text), (std::u16string { 1, 3, 5 }));
    EXPECT_EQ(LevelNumberOffsets(u"-"), u"");
}

TEST(NumberTexts, TypedListLabels)
{
    // An ambiguous label yields every reading, with one entry per type paired with one number.
    // "i." is roman 1 or letter 9. "ii." is roman 2 or letter 35 (i, the 9th letter, in its second
    // round: 26 + 9). "05)" matches only type 22, while "12." matches both 0 and 22. "IIII." is
    // letter 87 (3 * 26 + 9).
    const struct
    {
        std::u16string_view Label;
        std::vector<int32_t> Types;
        std::vector<int32_t> Numbers;
    } cases[] = {
        { u"1.", { 0 }, { 1 } },           { u"05)", { 22 }, { 5 } },
        { u"12.", { 0, 22 }, { 12, 12 } }, { u"(3)", { 0 }, { 3 } },
        { u"i.", { 2, 4 }, { 1, 9 } },     { u"iv.", { 2 }, { 4 } },
        { u"IV)", { 1 }, { 4 } },          { u"ii.", { 2, 4 }, { 2, 35 } },
        { u"B.", { 3 }, { 2 } },           { u"bb)", { 4 }, { 28 } },
        { u"IIII.", { 3 }, { 87 } }, // no numeral, but a repeated letter
    };
    for (const auto& c : cases) {
        TTypedListLabel parsed;
        ASSERT_TRUE(ParseTypedListLabel(c.Label, parsed));
        EXPECT_EQ(parsed.Types, c.Types);
        EXPECT_EQ(parsed.Numbers, c.Numbers);
    }

    TTypedListLabel parsed;
    ASSERT_TRUE(ParseTypedListLabel(u"(a)", parsed));
    // The template keeps the punctuation and puts a NUL where the number was.
    EXPECT_EQ(parsed.Template, (std::u16string { u'(', u'\0', u')' }));

    // Rejected labels: no closing punctuation, no number, an unbalanced or empty parenthesis,
    // mixed letters or digits, and a number too large for int32_t. The size is streamed into the
    // message instead of the text.
    for (std::u16string_view label :
         { u"1", u".", u"1:", u"(1.", u"().", u"ab.", u"1a.", u"99999999999." })
        EXPECT_FALSE(ParseTypedListLabel(label, parsed)) << label.size();
}

} // namespace
