/*
 * Tests the character-class tables for single-byte codes. They cover which codes count as word
 * separators and non-blank separators, how the tables change with the user's locale, with the
 * apostrophe switch and under nested TSeparatorOverride scopes, and the smaller classes,
 * lower-casing and letter keys. The tables are program-wide state, so the fixture rebuilds them
 * for EnglishUnitedStates before and after each test.
 */
#include "foundation/CharClasses.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

// Locale identifiers passed to BuildCharClassTables.
constexpr int32_t EnglishUnitedStates = 1033;
constexpr int32_t SpanishModern = 3082;

// Each test starts from the tables of an English user and leaves them so.
class CharClasses : public ::testing::Test
{
protected:
    void SetUp() override { BuildCharClassTables(EnglishUnitedStates); }
    // Rebuilding after the test as well undoes the Spanish tables or the apostrophe switch before
    // any later test runs.
    void TearDown() override { BuildCharClassTables(EnglishUnitedStates); }
};

} // namespace

TEST_F(CharClasses, WordSeparatorsAreBreaksPunctuationAndQuotesButNotApostrophes)
{
    struct Case
    {
        uint8_t Code;
        bool Separator;
    };
    // Control codes, ASCII punctuation and codes above 127 are mixed. '&', the apostrophe and the
    // backquote are word characters, while '_' and '@' separate, so a change to any of these rows
    // shows up here.
    const Case cases[] = {
        { 2, true },    { 9, true },     { 15, true },   { 16, false },  { 17, true },
        { 18, false },  { 21, true },    { ' ', true },  { '!', true },  { '%', true },
        { '&', false }, { '\'', false }, { '(', true },  { '/', true },  { '0', false },
        { ':', true },  { '@', true },   { 'A', false }, { '[', true },  { '_', true },
        { '`', false }, { 'z', false },  { '{', true },  { '~', true },  { 127, false },
        { 128, true },  { 129, false },  { 133, true },  { 145, false }, { 147, true },
        { 153, true },  { 169, true },   { 174, true },  { 187, true },  { 191, false },
        { 233, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Code));
        EXPECT_EQ(IsWordSeparator(c.Code), c.Separator);
        // The non-blank table must equal the word-separator table with the space left out: ' '
        // gives true then false, '!' true and true.
        EXPECT_EQ(IsNonBlankSeparator(c.Code), c.Separator && c.Code != ' ');
    }
}

TEST_F(CharClasses, SpanishUsersSeparateAtInvertedMarks)
{
    // These two codes are checked first under the English tables, so the rebuild below is what
    // makes them separators.
    EXPECT_FALSE(IsWordSeparator(161));
    EXPECT_FALSE(IsInCharClass(191, TCharClass::Set5));

    BuildCharClassTables(SpanishModern);
    for (uint8_t mark : { 161, 191 }) {
        EXPECT_TRUE(IsWordSeparator(mark));
        EXPECT_TRUE(IsNonBlankSeparator(mark));
        EXPECT_TRUE(IsInCharClass(mark, TCharClass::Set5));
        // After the rebuild both marks are in Set5 but not in Set6.
        EXPECT_FALSE(IsInCharClass(mark, TCharClass::Set6));
    }
}

TEST_F(CharClasses, ApostrophesSwitchBetweenLettersAndSeparatorsInBothTables)
{
    SetApostrophesAreSeparators();
    // The switch moves all four codes in both tables, while the space stays out of the non-blank
    // table and letters are untouched.
    for (uint8_t code : { 39, 96, 145, 146 }) {
        EXPECT_TRUE(IsWordSeparator(code));
        EXPECT_TRUE(IsNonBlankSeparator(code));
    }
    EXPECT_FALSE(IsNonBlankSeparator(' '));
    EXPECT_FALSE(IsWordSeparator('a'));

    SetApostrophesAreLetters();
    for (uint8_t code : { 39, 96, 145, 146 }) {
        EXPECT_FALSE(IsWordSeparator(code));
        EXPECT_FALSE(IsNonBlankSeparator(code));
    }
    // The quotation marks that always separate stay separators.
    EXPECT_TRUE(IsWordSeparator(147));
}

TEST_F(CharClasses, SeparatorOverridesLastOneSearchAndNest)
{
    using TAs = TSeparatorOverride::TAs;
    // Each probe code gives one letter: 'S' for a non-blank separator, 'b' for a blank separator,
    // 'w' for a word character. The order is '-', '.', apostrophe, space, 'a', so the English
    // tables read "SSwbw".
    const auto separators = [] {
        std::string found;
        for (uint8_t code : { '-', '.', '\'', ' ', 'a' })
            found += IsWordSeparator(code) ? (IsNonBlankSeparator(code) ? 'S' : 'b') : 'w';
        return found;
    };
    ASSERT_EQ(separators(), "SSwbw");
    {
        // '-' and '.' become word characters for the life of this object, giving "wwwbw".
        TSeparatorOverride words({ '-', '.' }, TAs::WordCharacters);
        EXPECT_EQ(separators(), "wwwbw");
        {
            // An inner search that wants the dot and the apostrophe to split again.
            TSeparatorOverride inner({ '.' }, TAs::Separators);
            // With no codes given, this override switches the apostrophes, which is why the third
            // letter and code 146 turn into separators.
            TSeparatorOverride apostrophes(TAs::Separators);
            EXPECT_EQ(separators(), "wSSbw");
            EXPECT_TRUE(IsWordSeparator(146));
        }
        // Inner overrides end in reverse order of creation, each restoring what it found, so the
        // outer override's state comes back.
        EXPECT_EQ(separators(), "wwwbw") << "the outer override is back after the inner ends";
    }
    EXPECT_EQ(separators(), "SSwbw");

    // A blank made a separator stays out of the non-blank table; a code named twice
    // ends as it was before the first.
    {
        // 'a' becomes a separator and the space stays blank. On leaving, 'a' reads 'w' again,
        // because a repeated code does not save the state left by its first naming.
        TSeparatorOverride twice({ 'a', 'a', ' ' }, TAs::Separators);
        EXPECT_EQ(separators(), "SSwbS");
    }
    EXPECT_EQ(separators(), "SSwbw");

    // An exception that leaves the search restores the tables too.
    try {
        // The destructor runs while the exception unwinds, so the tables are restored before the
        // handler.
        TSeparatorOverride words({ '-' }, TAs::WordCharacters);
        throw std::runtime_error("search failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(separators(), "SSwbw");
}

TEST_F(CharClasses, SmallClasses)
{
    struct Case
    {
        uint8_t Code;
        bool BreakMark, SentenceEnd, BlankOrBreak, Digit, Quote, Inverted, Structure;
    };
    const Case cases[] = {
        { 2, true, false, true, false, false, false, true },
        { 8, true, false, true, false, false, false, false },
        { 9, false, false, true, false, false, false, false },
        { 10, false, false, false, false, false, false, true },
        { 12, false, false, true, false, false, false, false },
        { 17, false, false, false, false, false, false, true },
        { ' ', false, false, true, false, false, false, false },
        { '!', false, true, false, false, false, false, false },
        { '"', false, false, false, false, true, false, false },
        { '.', false, true, false, false, false, false, false },
        { '5', false, false, false, true, false, false, false },
        { '?', false, true, false, false, false, false, false },
        { '`', false, false, false, false, true, false, false },
        { 146, false, false, false, false, true, false, false },
        { 161, false, false, false, false, false, true, false },
        { 187, false, false, false, false, true, false, false },
        { 191, false, false, false, false, false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Code));
        EXPECT_EQ(IsBreakMark(c.Code), c.BreakMark);
        EXPECT_EQ(IsSentenceEnd(c.Code), c.SentenceEnd);
        EXPECT_EQ(IsBlankOrBreak(c.Code), c.BlankOrBreak);
        EXPECT_EQ(IsInCharClass(c.Code, TCharClass::DecimalDigits), c.Digit);
        EXPECT_EQ(IsQuotationMark(c.Code), c.Quote);
        EXPECT_EQ(IsInvertedMark(c.Code), c.Inverted);
        EXPECT_EQ(IsStructureMark(c.Code), c.Structure);
    }
}

TEST_F(CharClasses, Set10IsTheComplementOfItsExceptions)
{
    // All 256 codes are checked, so Set10 holds every code except those listed.
    for (int code = 0; code < 256; ++code) {
        const bool exception = code < 32 || code == 92 || code == 123 || code == 125 ||
                               code == 150 || code == 151 || code == 160;
        EXPECT_EQ(IsInCharClass(static_cast<uint8_t>(code), TCharClass::Set10), !exception) << code;
    }
}

TEST_F(CharClasses, LineBreakPointsAndSet11)
{
    for (uint8_t code : { 9, 14, 15, 16, 19, 20, 21, 32, 45 })
        EXPECT_TRUE(IsInCharClass(code, TCharClass::LineBreakPoints)) << int(code);
    // The return code and code 17 are not line-break points, though code 14 and the tab are.
    for (int code : { 13, 17, int('a'), 150 })
        EXPECT_FALSE(IsInCharClass(static_cast<uint8_t>(code), TCharClass::LineBreakPoints))
            << code;
    for (uint8_t code : { '"', '*', '/', ':', '<', '>', '?', '[', '\\', ']', '{', '|', '}' })
        EXPECT_TRUE(IsInCharClass(code, TCharClass::Set11)) << int(code);
    EXPECT_FALSE(IsInCharClass('.', TCharClass::Set11));
}

TEST_F(CharClasses, CaseTables)
{
    struct Case
    {
        uint8_t Code;
        uint8_t Lower;
        uint8_t LetterKey;
    };
    // LowerCaseAscii changes only 'A' to 'Z'. AsciiLetterKey gives the lower-case letter for an
    // ASCII letter and 0 for anything else, including 0xC9.
    const Case cases[] = {
        { 'A', 'a', 'a' }, { 'Z', 'z', 'z' }, { 'a', 'a', 'a' }, { 'q', 'q', 'q' }, { '@', '@', 0 },
        { '[', '[', 0 },   { '1', '1', 0 },   { 0xC9, 0xC9, 0 }, { 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Code));
        EXPECT_EQ(LowerCaseAscii(c.Code), c.Lower);
        EXPECT_EQ(AsciiLetterKey(c.Code), c.LetterKey);
    }
}
