/*
 * Tests the checks that look past the bare word: options that accept numbers or shapes of
 * capitalisation, contractions and possessives, caching of words found right, ligature
 * replacement, French capitals without accents, multi-word phrases and parenthesised plurals
 * inside a paragraph, doubled words, and the dictionary spelling of a word's case. Checkers are
 * written by WriteTestSpellchecker into a temporary folder, one per case or test. The spelling
 * option flags are process-wide; TSpellingOptions sets them for a scope and puts the old value
 * back, so a guard has to live as long as the checks that rely on it. Several tests also read or
 * change other shared state: autocorrect replace pairs and language options, and the
 * SpellcheckManager's flags.
 */
#include "language/WordCheckInContext.h"

#include "foundation/Options.h"
#include "language/AutocorrectManager.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "model/Doc.h"
#include "support/ParagraphBuilder.h"
#include "support/TempDir.h"
#include "support/TestSpellcheckers.h"

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int32_t English = 1033;
constexpr int32_t Dutch = 1043;
using TResult = TSpellchecker::TCheckResult;

// The spelling options for one test, put back afterwards.
class TSpellingOptions
{
public:
    // Saves Flags2 before overwriting it; the destructor writes the saved value back.
    explicit TSpellingOptions(uint16_t flags) : m_saved(GetOptions().SpellCheck.Flags2)
    {
        GetOptions().SpellCheck.Flags2 = flags;
    }
    ~TSpellingOptions() { GetOptions().SpellCheck.Flags2 = m_saved; }
    // Not copyable: a copy would write the saved flags back a second time when it is destroyed.
    TSpellingOptions(const TSpellingOptions&) = delete;
    TSpellingOptions& operator=(const TSpellingOptions&) = delete;

private:
    uint16_t m_saved;
};

// No option that makes kinds of words right.
constexpr uint16_t NoIgnoring = 0x1F0;

struct TSpellcheckerUnderTest
{
    // Members start in declaration order, so the folder and the registry exist before Checker's
    // initializer writes files into the folder and takes the registry.
    TempDir Dir;
    TLexiconRegistry Registry;
    TSpellchecker Checker;

    TSpellcheckerUnderTest(int32_t language, std::vector<std::string> words,
                           const std::string& userList = {})
        : Checker(WriteTestSpellchecker(Dir.Path().string() + "/", language, std::move(words),
                                        userList),
                  Dir.Path().string() + "/", Registry)
    {
        EXPECT_TRUE(Checker.Initialize());
    }
};

// Options is the whole Flags2 value for the row; Suggestions defaults to empty, so a row that
// leaves it out expects no suggestion at all.
struct TContextCase
{
    const char* Name;
    int32_t Language;
    std::vector<std::string> Words;
    uint16_t Options;
    std::string Word;
    TResult Expected;
    std::vector<std::string> Suggestions {};
};

TEST(WordCheckInContextTest, OptionsNumbersAndContractions)
{
    // The replace pair lives in the autocorrect manager, not in any one checker, so it holds for
    // every checker built in the loop.
    TAutocorrectManager::SetReplacePair(English, u"adn", u"and");
    // The dictionary of every row; each row's name tells which option bit it adds to NoIgnoring.
    const std::vector<std::string> names { "Peter", "dogs", "don't", "Jan", "and" };
    const std::vector<TContextCase> cases {
        { "year", English, names, NoIgnoring, "1998", TSpellchecker::crCorrect },
        { "decimal", English, names, NoIgnoring, "3.5", TSpellchecker::crCorrect },
        { "letter with a digit", English, names, NoIgnoring, "A4", TSpellchecker::crMisspelt },
        { "letter with a digit, numbers ignored", English, names, NoIgnoring | 0x004, "A4",
          TSpellchecker::crCorrect },
        { "capitalised word", English, names, NoIgnoring, "Zorb", TSpellchecker::crMisspelt },
        { "capitalised word ignored", English, names, NoIgnoring | 0x001, "Zorb",
          TSpellchecker::crCorrect },
        { "all capitals ignored", English, names, NoIgnoring | 0x002, "ZORB",
          TSpellchecker::crCorrect },
        { "capitalised is not all capitals", English, names, NoIgnoring | 0x002, "Zorb",
          TSpellchecker::crMisspelt },
        { "mixed case ignored", English, names, NoIgnoring | 0x008, "zOrb",
          TSpellchecker::crCorrect },
        { "mixed case checked", English, names, NoIgnoring, "zOrb", TSpellchecker::crMisspelt },
        { "contraction in the dictionary", English, names, NoIgnoring, "don't",
          TSpellchecker::crCorrect },
        { "plural possessive", English, names, NoIgnoring, "dogs'", TSpellchecker::crCorrect },
        { "possessive of a known name", English, names, NoIgnoring, "Peter's",
          TSpellchecker::crCorrect },
        { "possessive with a typographic apostrophe", English, names, NoIgnoring, "Peter\x92s",
          TSpellchecker::crCorrect },
        { "capital ending",
          English,
          names,
          NoIgnoring,
          "Peter'S",
          TSpellchecker::crMisspelt,
          { "Peter's" } },
        { "capital ending keeps the apostrophe typed",
          English,
          names,
          NoIgnoring,
          "Peter\x92S",
          TSpellchecker::crMisspelt,
          { "Peter\x92s" } },
        { "all capitals take capital endings", English, names, NoIgnoring, "PETER'S",
          TSpellchecker::crCorrect },
        { "contracted would", English, names, NoIgnoring, "Jan'd", TSpellchecker::crCorrect },
        { "Dutch splits off only 's", Dutch, names, NoIgnoring, "Jan'd",
          TSpellchecker::crMisspelt },
        { "Dutch 's", Dutch, names, NoIgnoring, "Jan's", TSpellchecker::crCorrect },
        { "unknown stem: endings go onto its suggestions",
          English,
          names,
          NoIgnoring,
          "adn's",
          TSpellchecker::crMisspelt,
          { "and's" } },
        { "capital ending onto a lower-case suggestion",
          English,
          names,
          NoIgnoring,
          "Adn'S",
          TSpellchecker::crMisspelt,
          { "And's" } },
        { "capital ending onto a capital suggestion",
          English,
          names,
          NoIgnoring,
          "ADN'S",
          TSpellchecker::crMisspelt,
          { "AND'S" } },
    };
    for (const TContextCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new checker per row, so the cache filled by one row never answers for another.
        TSpellcheckerUnderTest spellchecker(c.Language, c.Words);
        // Made after the checker and so destroyed before it; the flags go back at the end of each
        // iteration.
        const TSpellingOptions options(c.Options);
        std::vector<std::string> suggestions;
        EXPECT_EQ(spellchecker.Checker.CheckWordInContext(c.Word, nullptr, true, &suggestions,
                                                          c.Language),
                  c.Expected);
        // Compared exactly, so a right word must leave the list empty.
        EXPECT_EQ(suggestions, c.Suggestions);
        // Asked again, from the cache when the word was right.
        EXPECT_EQ(
            spellchecker.Checker.CheckWordInContext(c.Word, nullptr, true, nullptr, c.Language),
            c.Expected);
    }
}

TEST(WordCheckInContextTest, WordsFoundRightAreCachedUntilTheCachesEmpty)
{
    TSpellcheckerUnderTest spellchecker(English, { "apple" });
    TSpellchecker& checker = spellchecker.Checker;
    {
        // The guard is scoped to the braces: "Zorb" is accepted while capitalised words are
        // ignored, and that answer is cached.
        const TSpellingOptions ignoreCapitalized(NoIgnoring | 0x001);
        EXPECT_EQ(checker.CheckWordInContext("Zorb", nullptr, true, nullptr, English),
                  TSpellchecker::crCorrect);
    }
    const TSpellingOptions options(NoIgnoring);
    // With the third argument false the cache is not consulted, so the option now in force makes
    // it misspelt.
    EXPECT_EQ(checker.CheckWordInContext("Zorb", nullptr, false, nullptr, English),
              TSpellchecker::crMisspelt)
        << "without the cache the option in force decides";
    // With the cache, the answer from when the option was on still stands.
    EXPECT_EQ(checker.CheckWordInContext("Zorb", nullptr, true, nullptr, English),
              TSpellchecker::crCorrect);
    // After the caches are emptied the current option decides again.
    checker.ClearCaches();
    EXPECT_EQ(checker.CheckWordInContext("Zorb", nullptr, true, nullptr, English),
              TSpellchecker::crMisspelt);
}

TEST(WordCheckInContextTest, LigaturesAreUndoneForTheCheckAndRemembered)
{
    TSpellcheckerUnderTest spellchecker(English, { "oeuvre", "apple" });
    const TSpellingOptions options(NoIgnoring);
    TSpellcheckManager& manager = SpellcheckManager();
    // The first byte stands for a ligature that is undone before lookup, so the word matches
    // "oeuvre" in the table.
    EXPECT_EQ(spellchecker.Checker.CheckWordInContext("\x9Cuvre", nullptr, true, nullptr, English),
              TSpellchecker::crCorrect);
    // The process-wide manager records that the last check replaced a ligature.
    EXPECT_NE(manager.Flags & TSpellcheckManager::smLigaturesReplaced, 0);
    EXPECT_EQ(spellchecker.Checker.CheckWordInContext("apple", nullptr, true, nullptr, English),
              TSpellchecker::crCorrect);
    // A later check without a ligature clears the flag again, so it only ever describes the latest
    // check.
    EXPECT_EQ(manager.Flags & TSpellcheckManager::smLigaturesReplaced, 0);
}

TEST(WordCheckInContextTest, FrenchCapitalsWithoutAccentsOnlyWhenTheUserAcceptsThem)
{
    constexpr int32_t French = 1036;
    // The bit of the French autocorrect options that these checks switch on and off.
    constexpr uint32_t AcceptUnaccentedCapitals = 0x04;
    // Split into two literals because 'c' is a hex digit and would otherwise be taken into the
    // \xE9 escape.
    TSpellcheckerUnderTest spellchecker(French, { "\xE9"
                                                  "cole" });
    const TSpellingOptions options(NoIgnoring);
    TAutocorrectLangOptions& french = TAutocorrectManager::GetLangOptions(French);
    // Kept so the shared French options can be put back at the end of the test.
    const uint32_t saved = french.Flags;
    french.Flags = saved & ~AcceptUnaccentedCapitals;
    // Each check passes false for the cache, so it sees the flag as just set.
    EXPECT_EQ(spellchecker.Checker.CheckWordInContext("ECOLE", nullptr, false, nullptr, French),
              TSpellchecker::crMisspelt);
    french.Flags = saved | AcceptUnaccentedCapitals;
    EXPECT_EQ(spellchecker.Checker.CheckWordInContext("ECOLE", nullptr, false, nullptr, French),
              TSpellchecker::crCorrect);
    // Acceptance covers capitals only: "ecole" in lower case stays misspelt.
    EXPECT_EQ(spellchecker.Checker.CheckWordInContext("ecole", nullptr, false, nullptr, French),
              TSpellchecker::crMisspelt);
    french.Flags = saved;
}

// A paragraph of text, and the span of a word in it (its first occurrence as a whole word).
TTextSpan SpanOf(TDoc& doc, const std::string& text, const std::string& word)
{
    // The text goes into the document's first paragraph; only the span's offset and length are set
    // below.
    TParagraphBuilder(*doc.Par(0)).Text(text).End();
    size_t at = 0;
    // A hit inside a longer word is skipped by resuming one character on: for "ad" in "bad ad",
    // the hit at 1 follows 'b', so the search goes on from 2 and stops at 4.
    while ((at = text.find(word, at)) != std::string::npos) {
        const bool startsWord = at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]));
        const size_t end = at + word.size();
        if (startsWord &&
            (end == text.size() || !std::isalpha(static_cast<unsigned char>(text[end]))))
            break;
        ++at;
    }
    TTextSpan span;
    span.Start.Offset = static_cast<int32_t>(at);
    span.Length = static_cast<int32_t>(word.size());
    return span;
}

struct TPhraseCase
{
    const char* Name;
    std::string Text;
    std::string Word;
    TResult Expected;
    std::vector<std::string> Suggestions {};
};

TEST(WordCheckInContextTest, PhrasesAndParenthesisedPlurals)
{
    // The user list holds two phrases as lines of the editable lexicon; the main table has the
    // singular and plural of "book" and "box" for the parenthesised endings.
    TSpellcheckerUnderTest spellchecker(English,
                                        { "an", "meeting", "books", "boxes", "book", "box" },
                                        "ad hoc\r\nself-made man\r\n");
    const std::vector<TPhraseCase> cases {
        { "second word of a phrase", "an ad hoc meeting", "hoc", TSpellchecker::crCorrect },
        { "first word of a phrase", "an ad hoc meeting", "ad", TSpellchecker::crCorrect },
        { "comma between the words", "an ad, hoc meeting", "hoc", TSpellchecker::crMisspelt },
        { "phrase at the paragraph's start", "ad hoc", "ad", TSpellchecker::crCorrect },
        { "phrase word alone", "an hoc meeting", "hoc", TSpellchecker::crMisspelt },
        { "phrase after a prefix", "a non-ad hoc meeting", "hoc", TSpellchecker::crCorrect },
        { "phrase before a suffix", "the ad hoc-ness of it", "ad", TSpellchecker::crCorrect },
        { "phrase after a long chain of prefixes", "a x-x-x-x-x-x-x-x-x-ad hoc meeting", "hoc",
          TSpellchecker::crCorrect },
        { "phrase before a long chain of suffixes", "the ad hoc-x-x-x-x-x-x-x-x of it", "ad",
          TSpellchecker::crCorrect },
        { "hyphen inside the phrase is kept", "a self-made man", "man", TSpellchecker::crCorrect },
        { "phrase part of another word", "a made man", "man", TSpellchecker::crMisspelt },
        { "plural in parentheses", "the book(s) here", "s", TSpellchecker::crCorrect },
        { "other plural ending suggested",
          "the box(s) here",
          "s",
          TSpellchecker::crMisspelt,
          { "es" } },
        { "es in parentheses", "the box(es) here", "es", TSpellchecker::crCorrect },
        { "s after es-word suggested",
          "the book(es) here",
          "es",
          TSpellchecker::crMisspelt,
          { "s" } },
    };
    for (const TPhraseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new document per row, into which SpanOf writes the row's text.
        TDoc doc;
        const TTextSpan span = SpanOf(doc, c.Text, c.Word);
        std::vector<std::string> suggestions;
        // The word's own text is passed along with its span and language.
        EXPECT_EQ(spellchecker.Checker.CheckPhrases(doc, span, English, &suggestions, c.Word),
                  c.Expected);
        EXPECT_EQ(suggestions, c.Suggestions);
    }
}

struct TDoubledCase
{
    const char* Name;
    std::string Text;
    size_t First; // the word before, counted from 0; the word after it is the current one
    bool Doubled;
    // Stays empty for rows that are not doubled, where the pair must be left empty too.
    std::string Pair {};
};

// The runs of letters and digits of a text.
std::vector<TTextSpan> WordSpans(std::string_view text)
{
    std::vector<TTextSpan> words;
    for (size_t i = 0; i < text.size();) {
        if (!std::isalnum(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        TTextSpan span;
        span.Start.Offset = static_cast<int32_t>(i);
        while (i < text.size() && std::isalnum(static_cast<unsigned char>(text[i])))
            ++i;
        span.Length = static_cast<int32_t>(i) - span.Start.Offset;
        words.push_back(span);
    }
    return words;
}

TEST(WordCheckInContextTest, DoubledWords)
{
    const std::vector<TDoubledCase> cases {
        { "same word", "say the the word", 1, true, "the the" },
        { "capitalised first", "The the word", 0, true, "The the" },
        { "spaces kept in the pair", "say the   the word", 1, true, "the   the" },
        { "numbers", "1 1 more", 0, false },
        { "stop between", "the. the word", 0, false },
        { "different words of one length", "the tho", 0, false },
        { "different lengths", "the them", 0, false },
    };
    for (const TDoubledCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDoc doc;
        TParagraphBuilder(*doc.Par(0)).Text(c.Text).End();
        const std::vector<TTextSpan> words = WordSpans(c.Text);
        // Checked first so that indexing First and First + 1 stays in range.
        ASSERT_GE(words.size(), c.First + 2);
        const TTextSpan& previous = words[c.First];
        const TTextSpan& current = words[c.First + 1];
        std::string pair;
        // The current word's text is passed before the previous word's, the reverse of the span
        // order.
        EXPECT_EQ(IsDoubledWord(doc, previous, current, pair, doc.GetSpanText(current),
                                doc.GetSpanText(previous)),
                  c.Doubled);
        EXPECT_EQ(pair, c.Pair);
    }
}

TEST(WordCheckInContextTest, DictionarySpellings)
{
    TSpellcheckerUnderTest spellchecker(English, { "apple", "London" });
    TSpellchecker& checker = spellchecker.Checker;
    // A capitalisation the check knows a replacement for.
    const int32_t replacement = checker.ChangeAllLexicon->Replacements.Add("Paris");
    checker.ChangeAllLexicon->Words.Add("paris", replacement);
    const TSpellingOptions options(NoIgnoring);

    EXPECT_EQ(checker.GetDictionaryCase("Apple"), "apple");
    EXPECT_EQ(checker.GetDictionaryCase("APPLE"), "apple");
    // "paris" takes the capitalisation from the replacement added above.
    EXPECT_EQ(checker.GetDictionaryCase("paris"), "Paris");
    // Words the dictionaries do not know: the spelling met with fewer capitals stands for all.
    EXPECT_EQ(checker.GetDictionaryCase("ZORB"), "ZORB");
    EXPECT_EQ(checker.GetDictionaryCase("Zorb"), "Zorb");
    EXPECT_EQ(checker.GetDictionaryCase("ZORB"), "Zorb");
    EXPECT_EQ(checker.GetDictionaryCase("zorb"), "zorb");
    EXPECT_EQ(checker.GetDictionaryCase("Zorb"), "zorb");
    // A new check generation forgets what was met.
    SpellcheckManager().ResetAll();
    EXPECT_EQ(checker.GetDictionaryCase("ZORB"), "ZORB");

    // The free function, given only the language, returns an empty word unchanged.
    EXPECT_EQ(GetDictionaryCase("", English), "");
}

} // namespace
