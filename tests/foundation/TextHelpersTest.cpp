/*
 * Tests the text helpers against literal inputs, covering each helper's edge results. The byte and
 * wide searches return -1 when nothing matches, while the control-character search returns the
 * length when there is none. Thousands grouping rounds and clamps to the int64 range, line-break
 * escaping must round-trip, and accented words compare in a language's upper case.
 */
#include "foundation/TextHelpers.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(TextHelpers, SearchesInBuffers)
{
    const std::array<uint8_t, 4> bytes { 'a', 'b', 9, 'b' };
    EXPECT_EQ(FindByte(bytes, 'b'), 1);
    EXPECT_EQ(FindByte(bytes, 'z'), -1);
    EXPECT_EQ(FindByte({}, 'a'), -1);
    // The tab byte 9 is found at index 2. With no control character the result is the buffer's
    // length: 2 for the first two bytes, and 0 for an empty buffer.
    EXPECT_EQ(IndexOfControlChar(bytes), 2);
    EXPECT_EQ(IndexOfControlChar(std::span(bytes).first(2)), 2);
    EXPECT_EQ(IndexOfControlChar({}), 0);
    const std::u16string wide = u"x\u00E9y";
    EXPECT_EQ(FindWideChar(wide, u'\u00E9'), 1);
    EXPECT_EQ(FindWideChar(wide, u'z'), -1);
}

TEST(TextHelpers, ThousandsAreGroupedWithBlanks)
{
    const struct
    {
        double Value;
        const char* Text;
    } cases[] = {
        { 1234567, "1 234 567" }, { 999.5, "1 000" },
        { 999.4, "999" },         { 0, "0" },
        { -1234.5, "-1 235" },    { 1e30, "9 223 372 036 854 775 807" },
    };
    // Halves round away from zero (999.5 gives "1 000" and -1234.5 gives "-1 235"), and 1e30,
    // beyond int64, clamps to INT64_MAX.
    for (const auto& c : cases)
        EXPECT_EQ(FormatThousands(c.Value), c.Text) << c.Value;
    // INT64_MIN is the one value whose negation does not fit in int64, yet it must keep its sign
    // and all of its digits.
    EXPECT_EQ(GroupThousands(INT64_MIN), "-9 223 372 036 854 775 808");
}

TEST(TextHelpers, LineBreaksInOneLineSettings)
{
    // Only a CR LF pair becomes "||"; a lone CR or LF passes through unchanged.
    EXPECT_EQ(EscapeLineBreaks("one\r\ntwo\rthree\nfour"), "one||two\rthree\nfour");
    EXPECT_EQ(UnescapeLineBreaks("one||two|three"), "one\r\ntwo|three");
    // Adjacent pairs give "||||", which must decode back to two separate line breaks.
    EXPECT_EQ(UnescapeLineBreaks(EscapeLineBreaks("a\r\n\r\nb")), "a\r\n\r\nb");
    EXPECT_EQ(ReplaceChar("a,b,c", ',', ';'), "a;b;c");
}

TEST(TextHelpers, CapitalAccentsFold)
{
    // Code page 1252: À É Î Ô Ù fold; Ä Ç Ñ and the small letters stay.
    EXPECT_EQ(FoldCapitalAccents("\xC0\xC9\xCE\xD4\xD9\xC4\xC7\xD1\xE9"), "AEIOU\xC4\xC7\xD1\xE9");
    EXPECT_EQ(FoldCapitalAccentsW(u"ÉTÉ Ça Ä"), u"ETE Ça Ä");
}

TEST(TextHelpers, WordsCompareInTheLanguagesUpperCase)
{
    constexpr int32_t French = 0x040C;
    constexpr int32_t German = 0x0407;
    const std::string accented = "\xC9T\xC9"; // ÉTÉ
    const std::string plain = "ete";
    const struct
    {
        int32_t Lang;
        bool AcceptUnaccented;
        bool Same;
    } cases[] = {
        { French, true, true },
        { French, false, false },
        { German, true, false },
    };
    // In French, "ete" matches the accented word only when unaccented capitals are accepted; in
    // German it does not match even then.
    for (const auto& c : cases)
        EXPECT_EQ(SameTextUpperLang(c.Lang, accented, plain, c.AcceptUnaccented), c.Same)
            << c.Lang << " " << c.AcceptUnaccented;
    EXPECT_TRUE(SameTextUpperLang(German,
                                  "\xFC"
                                  "ber",
                                  "\xDC"
                                  "BER",
                                  false));
    // A word never equals a longer word that starts with it.
    EXPECT_FALSE(SameTextUpperLang(French, "ete", "etes", true));
}

} // namespace
