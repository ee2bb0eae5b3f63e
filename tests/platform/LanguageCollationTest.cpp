/*
 * Checks the collators that LanguageCollator returns for a language id. It covers their three
 * comparison strengths, their sort keys and their case tables and queries. It also covers how a
 * language id falls back to a shared collator, how the user language follows the process-wide
 * default code page, and how TCompareLanguageScope nests. All texts are 8-bit bytes in the
 * language's code page, not UTF-8.
 */
#include "language/LanguageCollation.h"

#include "foundation/CodePages.h"

#include <gtest/gtest.h>

namespace {

// Language ids passed to LanguageCollator and CollationLanguage.
constexpr int32_t EnglishUS = 1033;
constexpr int32_t Turkish = 1055;
constexpr int32_t German = 1031;

// 8-bit text in code page 1252 (or 1254 for Turkish), written with escapes.
const std::string Strasse = "Strasse";
// The literal is split because a hex escape takes every hex digit that follows. "\xDFe" would
// parse as one escape, \xDFe, rather than the byte 0xDF followed by 'e'.
const std::string StrasseSharpS = "Stra\xDF"
                                  "e";
// The single ligature byte followed by "uvre". Case folding never expands it into two letters.
const std::string OeuvreLigature = "\x9Cuvre";

TEST(LanguageCollator, IgnoringCaseFoldsCaseOnly)
{
    const TLocaleCollator& german = LanguageCollator(German);
    const TLocaleCollator& english = LanguageCollator(EnglishUS);
    const struct
    {
        std::string A;
        std::string B;
        // Whether CompareIgnoreCase must return 0 for A and B.
        bool Equal;
    } cases[] = {
        { "apple", "APPLE", true },
        { "r\xE9sum\xE9", "R\xC9SUM\xC9", true },
        { "\xC6sop", "\xE6SOP", true },
        // Neither the sharp s nor the ligature is a case variant of two letters.
        { Strasse, StrasseSharpS, false },
        { "STRASSE", StrasseSharpS, false },
        { "oeuvre", OeuvreLigature, false },
        { "OEUVRE", OeuvreLigature, false },
        { "\x8C"
          "UVRE",
          OeuvreLigature, true },
        // Accents and punctuation still count.
        { "resume", "r\xE9sum\xE9", false },
        { "co-op", "coop", false },
        { "", "", true },
    };
    // Each pair is checked under both German and English. The sharp s and ligature cases must stay
    // unequal even in German.
    for (const auto& c : cases) {
        EXPECT_EQ(german.CompareIgnoreCase(c.A, c.B) == 0, c.Equal) << c.A << " / " << c.B;
        EXPECT_EQ(english.CompareIgnoreCase(c.A, c.B) == 0, c.Equal) << c.A << " / " << c.B;
        // The keys made for texts compared many times agree with the comparisons.
        EXPECT_EQ(german.SortKeyIgnoreCase(c.A) == german.SortKeyIgnoreCase(c.B), c.Equal)
            << c.A << " / " << c.B;
        // The case-sensitive key has no fixed expectation. Its equality only has to match Compare
        // returning 0.
        EXPECT_EQ(german.SortKey(c.A) == german.SortKey(c.B), german.Compare(c.A, c.B) == 0)
            << c.A << " / " << c.B;
    }
}

// At case-sensitive strength, lower case sorts before upper case, but letter order outweighs case:
// "b" > "A".
TEST(LanguageCollator, StrengthsOrderAsTheirNamesSay)
{
    const TLocaleCollator& english = LanguageCollator(EnglishUS);
    EXPECT_LT(english.Compare("apple", "Apple"), 0);
    EXPECT_EQ(english.CompareIgnoreCase("apple", "Apple"), 0);
    EXPECT_LT(english.CompareIgnoreCase("apple", "Apples"), 0);
    EXPECT_LT(english.CompareIgnoreCase("Zebra", "zoo"), 0);
    EXPECT_GT(english.Compare("b", "A"), 0);
    // Accent-blind: only base letters count.
    EXPECT_EQ(english.ComparePrimary("\xE9l\xE8ve", "ELEVE"), 0);
    // Ignoring case still keeps accents, so only ComparePrimary equates "élève" with "ELEVE".
    EXPECT_NE(english.CompareIgnoreCase("\xE9l\xE8ve", "ELEVE"), 0);
    // Primary strength drops only accents and case, not letters: "eleve" and "elves" stay
    // different.
    EXPECT_NE(english.ComparePrimary("eleve", "elves"), 0);
    // Texts longer than the stack buffers compare too.
    const std::string longA(300, 'a');
    std::string longB = longA;
    longB.back() = 'B';
    EXPECT_LT(english.CompareIgnoreCase(longA, longB), 0);
    // Folding must reach past the buffers. 299 'a' + 'B' matches 299 'A' + 'b' only if all 300
    // bytes are folded.
    EXPECT_EQ(english.CompareIgnoreCase(longB, std::string(299, 'A') + "b"), 0);
}

TEST(LanguageCollator, TurkishPairsDottedAndDotlessI)
{
    const TLocaleCollator& turkish = LanguageCollator(Turkish);
    // Code page 1254: 0xDD is the capital I with dot, 0xFD the small dotless i.
    EXPECT_EQ(turkish.CompareIgnoreCase("\xDDstanbul", "istanbul"), 0);
    EXPECT_EQ(turkish.CompareIgnoreCase("ISPARTA", "\xFDsparta"), 0);
    EXPECT_NE(turkish.CompareIgnoreCase("Istanbul", "istanbul"), 0);
    EXPECT_EQ(turkish.ToUpper('i'), 0xDD);
    EXPECT_EQ(turkish.ToLower('I'), 0xFD);
    // CaseSwitchTable is indexed by byte and gives that byte in the other case. Here it follows
    // the Turkish pairs.
    EXPECT_EQ(turkish.CaseSwitchTable()['i'], 0xDD);
    EXPECT_EQ(turkish.CaseSwitchTable()['I'], 0xFD);

    const TLocaleCollator& english = LanguageCollator(EnglishUS);
    EXPECT_EQ(english.ToUpper('i'), 'I');
    EXPECT_EQ(english.ToLower('I'), 'i');
    // Outside Turkish, dotless i has no pairing with I.
    EXPECT_NE(english.CompareIgnoreCase("Istanbul", "\xFDstanbul"), 0);
}

TEST(LanguageCollator, CaseTablesOfTheCodePage)
{
    const TLocaleCollator& english = LanguageCollator(EnglishUS);
    EXPECT_EQ(english.ToUpper(0xE9), 0xC9);  // é
    EXPECT_EQ(english.ToUpper(0xFF), 0x9F);  // ÿ → Ÿ, both in 1252
    EXPECT_EQ(english.ToUpper(0xDF), 0xDF);  // ß has no single capital here
    EXPECT_EQ(english.ToUpper(0xB5), 0xB5);  // µ's capital is Greek
    EXPECT_EQ(english.ToUpper('1'), '1');
    EXPECT_TRUE(english.IsLetter(0xDF));
    EXPECT_FALSE(english.IsUpper(0xDF));
    EXPECT_TRUE(english.IsLower(0xDF));
    EXPECT_FALSE(english.IsLetter('\''));
    // Bytes with no single-byte counterpart in the other case map to themselves, such as digits
    // and the sharp s.
    const auto& switched = english.CaseSwitchTable();
    EXPECT_EQ(switched['a'], 'A');
    EXPECT_EQ(switched['A'], 'a');
    EXPECT_EQ(switched['7'], '7');
    EXPECT_EQ(switched[0xDF], 0xDF);
    EXPECT_EQ(UpperCaseOf(english, "stra\xDF"
                                   "e"),
              "STRA\xDF"
              "E");
    // LowerCaseOf maps each byte through the Turkish pairs: 'I' → 0xFD, 0xDD → 'i'.
    EXPECT_EQ(LowerCaseOf(LanguageCollator(Turkish), "I\xDD"), "\xFDi");
}

// Languages that resolve to the same collation language share one collator object, so the
// addresses compare equal. Ids 9 and 0 both resolve to 1024.
TEST(LanguageCollation, LanguagesWithoutSublanguageAndLatin)
{
    EXPECT_EQ(CollationLanguage(118), EnglishUS);
    EXPECT_EQ(CollationLanguage(9), 1024);
    EXPECT_EQ(CollationLanguage(0), 1024);
    EXPECT_EQ(CollationLanguage(Turkish), Turkish);
    EXPECT_EQ(&LanguageCollator(118), &LanguageCollator(EnglishUS));
    EXPECT_EQ(&LanguageCollator(7), &LanguageCollator(1024));
}

TEST(LanguageCollation, UserLocaleFollowsTheDefaultCodePage)
{
    // The default code page is process-wide state, so it is saved here and restored at the end for
    // other tests.
    const int32_t before = GetDefaultCodePage();
    SetDefaultCodePage(1251);
    // The collator for language 9 decodes bytes with the current default code page. The same byte
    // 0xC0 gives a different character after each SetDefaultCodePage call.
    EXPECT_EQ(LanguageCollator(9).CharOf(0xC0), u'\u0410');  // Cyrillic A
    EXPECT_EQ(LanguageCollator(9).CompareIgnoreCase("\xC0", "\xE0"), 0);
    SetDefaultCodePage(1252);
    EXPECT_EQ(LanguageCollator(9).CharOf(0xC0), u'\u00C0');  // A with grave
    SetDefaultCodePage(before);
}

TEST(LanguageCollation, CompareLanguageScopesNest)
{
    // Each scope sets the compare language on construction and restores the previous one on
    // destruction. The inner scope's 118 reads back as EnglishUS.
    const int32_t outside = CompareLanguage();
    {
        TCompareLanguageScope turkish(Turkish);
        EXPECT_EQ(CompareLanguage(), Turkish);
        {
            TCompareLanguageScope latin(118);
            EXPECT_EQ(CompareLanguage(), EnglishUS);
        }
        EXPECT_EQ(CompareLanguage(), Turkish);
    }
    EXPECT_EQ(CompareLanguage(), outside);
}

// Words are split into parts at hyphens and apostrophes, as "jean-Pierre" and "x-Ray's" show.
// Empty text and text without letters count as both all lower and all upper. A single capital
// letter is both all upper and capitalized.
TEST(LanguageCollation, CaseQueriesOfWordParts)
{
    const TLocaleCollator& english = LanguageCollator(EnglishUS);
    const struct
    {
        std::string_view Text;
        bool AllLower;
        bool AllUpper;
        bool Capitalized;
        bool Mixed;
    } cases[] = {
        { "paris", true, false, false, false },
        { "Paris", false, false, true, false },
        { "PARIS", false, true, false, false },
        { "P", false, true, true, false },
        { "iPod", false, false, false, true },
        { "McDonald", false, false, false, true },
        { "jean-Pierre", false, false, true, false },
        { "o'Neil", false, false, true, false },
        { "rock-n-ROLL", false, false, false, false },
        { "x-Ray's", false, false, true, false },
        { "123", true, true, false, false },
        { "", true, true, false, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsAllLowerCase(english, c.Text), c.AllLower) << c.Text;
        EXPECT_EQ(IsAllUpperCase(english, c.Text), c.AllUpper) << c.Text;
        EXPECT_EQ(HasCapitalizedPart(english, c.Text), c.Capitalized) << c.Text;
        EXPECT_EQ(HasMixedCasePart(english, c.Text), c.Mixed) << c.Text;
    }
}

} // namespace
