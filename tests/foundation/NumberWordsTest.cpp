/*
 * Table-driven checks of how numbers are turned into text for several language ids: digit ordinals
 * (FormatOrdinalNumber), cardinal words (NumberToWords) and ordinal words (NumberToOrdinalWords).
 * Each case pairs a number and a language id with the exact expected text, compared byte for byte.
 * Ids with no named constant are passed as they stand, and some are expected to share another
 * language's output. A last test pins the limits past which, and below which, only digits are
 * written.
 */
#include "foundation/NumberWords.h"

#include <gtest/gtest.h>

namespace {

// Language ids as these functions take them; other ids in the tables are used as plain numbers.
constexpr int32_t German = 7;
constexpr int32_t English = 9;
constexpr int32_t Spanish = 10;
constexpr int32_t French = 12;

struct TCase
{
    int32_t N;
    int32_t Language;
    // Expected strings are single-byte code page 1252 text, so hex escapes stand for one byte
    // each, never for UTF-8 sequences.
    const char* Text; // code page 1252
};

TEST(NumberWords, OrdinalDigitsTakeTheLanguagesEnding)
{
    // English endings follow the last digit unless the last two digits are 11 to 13: 21 gives st,
    // but 111 and 112 give th. The ids 0x409 and 25 are expected to produce English endings, and
    // 0x40C to produce French ones.
    const TCase cases[] = {
        { 1, English, "1st" },
        { 2, English, "2nd" },
        { 3, English, "3rd" },
        { 4, English, "4th" },
        { 11, English, "11th" },
        { 12, English, "12th" },
        { 13, English, "13th" },
        { 21, English, "21st" },
        { 111, English, "111th" },
        { 112, English, "112th" },
        { 1, 0x409, "1st" },
        { 1, 25, "1st" },
        { 1, 29, "1:a" },
        { 2, 29, "2:a" },
        { 3, 29, "3:e" },
        { 11, 29, "11:e" },
        { 22, 29, "22:a" },
        { 100, 6, "100ende" },
        { 101, 6, "101ste" },
        { 130, 6, "130te" },
        { 1, French, "1er" },
        { 2, French, "2e" },
        { 2, 0x40C, "2e" },
        { 7, German, "7." },
        { 7, 5, "7." },
        { 3, Spanish, "3\xBA" },
        { 3, 16, "3\xBA" },
        { 5, 19, "5e" },
        { 2, 3, "2n" },
        { 5, 3, "5\xE8" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FormatOrdinalNumber(c.N, c.Language), c.Text) << c.N << " in " << c.Language;
}

// Exact spelling, capitalization and spacing are checked, so any change to the word tables shows
// up here.
TEST(NumberWords, CardinalsPerLanguage)
{
    // English groups digits by thousands with million and billion scale words, and the int32
    // maximum is its largest case. German builds one compound word with units before tens; 100 is
    // Hundert but 1000 is Eintausend. Spanish makes 100 Cien but 101 Ciento uno, and shortens uno
    // before mil, as in 21000 and 31000. French joins 21 and 71 with et. It keeps the plural s on
    // vingts and cents only when nothing follows.
    const TCase cases[] = {
        { 0, English, "Zero" },
        { 17, English, "Seventeen" },
        { 40, English, "Forty" },
        { 100, English, "One hundred" },
        { 110, English, "One hundred ten" },
        { 1'234'567, English,
          "One million two hundred thirty-four thousand five hundred "
          "sixty-seven" },
        { 1'000'000'001, English, "One billion one" },
        { 2'147'483'647, English,
          "Two billion one hundred forty-seven million four hundred "
          "eighty-three thousand six hundred forty-seven" },
        { 21, 25, "Twenty-one" }, // a language without words of its own
        { 0, German, "Null" },
        { 17, German, "Siebzehn" },
        { 21, German, "Einundzwanzig" },
        { 30, German, "Drei\xDFig" },
        { 100, German, "Hundert" },
        { 101, German, "Hunderteins" },
        { 200, German, "Zweihundert" },
        { 345, German, "Dreihundertf\xFCnfundvierzig" },
        { 1'000, German, "Eintausend" },
        { 1'100, German, "Eintausendeinhundert" },
        { 21'001, German, "Einundzwanzigtausendeins" },
        { 99'999, German, "Neunundneunzigtausendneunhundertneunundneunzig" },
        { 0, Spanish, "Cero" },
        { 21, Spanish, "Veintiuno" },
        { 45, Spanish, "Cuarenta y cinco" },
        { 100, Spanish, "Cien" },
        { 101, Spanish, "Ciento uno" },
        { 500, Spanish, "Quinientos" },
        { 700, Spanish, "Setecientos" },
        { 900, Spanish, "Novecientos" },
        { 1'000, Spanish, "Mil" },
        { 2'345, Spanish, "Dos mil trescientos cuarenta y cinco" },
        { 21'000, Spanish, "Veinti\xFAn mil" },
        { 31'000, Spanish, "Treinta y un mil" },
        { 0, French, "Z\xE9ro" },
        { 21, French, "Vingt et un" },
        { 71, French, "Soixante et onze" },
        { 75, French, "Soixante-quinze" },
        { 80, French, "Quatre-vingts" },
        { 81, French, "Quatre-vingt-un" },
        { 91, French, "Quatre-vingt-onze" },
        { 200, French, "Deux cents" },
        { 201, French, "Deux cent un" },
        { 1'001, French, "Mille un" },
        { 2'000, French, "Deux mille" },
        { 80'000, French, "Quatre-vingt mille" },
        { 200'000, French, "Deux cent mille" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(NumberToWords(c.N, c.Language), c.Text) << c.N << " in " << c.Language;
}

// Ordinals are built on the cardinal words, with the ending changing the last word.
TEST(NumberWords, OrdinalsPerLanguage)
{
    // German takes te up to 19 and ste from 20 on, and 7 takes the Siebente form. Spanish 21 and
    // French 0 are expected to stay as their cardinals. French changes the last word's stem before
    // adding its ending: 4 and 5 lose or gain letters, 9 changes its final consonant and 1 is
    // Premier.
    const TCase cases[] = {
        { 1, English, "First" },
        { 11, English, "Eleventh" },
        { 12, English, "Twelfth" },
        { 21, English, "Twenty-first" },
        { 40, English, "Fortieth" },
        { 100, English, "One hundredth" },
        { 1, German, "Erste" },
        { 2, German, "Zweite" },
        { 3, German, "Dritte" },
        { 7, German, "Siebente" },
        { 8, German, "Achte" },
        { 18, German, "Achtzehnte" },
        { 20, German, "Zwanzigste" },
        { 21, German, "Einundzwanzigste" },
        { 100, German, "Hundertste" },
        { 1'000, German, "Eintausendste" },
        { 21, Spanish, "Veintiuno" },
        { 0, French, "Z\xE9ro" },
        { 1, French, "Premier" },
        { 2, French, "Deuxi\xE8me" },
        { 4, French, "Quatri\xE8me" },
        { 5, French, "Cinqui\xE8me" },
        { 9, French, "Neuvi\xE8me" },
        { 21, French, "Vingt et uni\xE8me" },
        { 80, French, "Quatre-vingti\xE8me" },
        { 200, French, "Deux centi\xE8me" },
        { 1'000, French, "Milli\xE8me" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(NumberToOrdinalWords(c.N, c.Language), c.Text) << c.N << " in " << c.Language;
}

// Beyond the words a language has, and below zero, the number keeps its digits rather than
// reading past the word tables.
TEST(NumberWords, NumbersWithoutWordsKeepTheirDigits)
{
    // German, Spanish and French are expected to fall back to digits at one million, while English
    // is not, as the billion cases above show. Negative numbers also keep their digits and sign.
    const TCase cases[] = {
        { 1'000'000, German, "1000000" },
        { 1'000'000, Spanish, "1000000" },
        { 1'000'000, French, "1000000" },
        { -5, English, "-5" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(NumberToWords(c.N, c.Language), c.Text) << c.N << " in " << c.Language;
    // The German ordinal of a number without words is its digits followed by the digit-ordinal
    // period.
    EXPECT_EQ(NumberToOrdinalWords(1'000'000, German), "1000000.");
    // 999999 is the largest number German still writes in words, one below the digit fallback.
    EXPECT_EQ(NumberToWords(999'999, German),
              "Neunhundertneunundneunzigtausendneunhundertneunundneunzig");
}

} // namespace
