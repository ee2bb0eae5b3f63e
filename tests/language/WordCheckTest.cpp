/*
 * Tests how the spellchecker judges single words. Most cases write sorted word tables, a user list
 * and a sectioned description file into a fresh temporary folder, build a TSpellchecker over them
 * and compare CheckWord's verdict and suggestions. Further tests cover matching a typed word's
 * case against an entry, normalising a word before the check, and counting the word just typed in
 * RoduzIdodWords under a typed-word query set by TTypedWordQueryScope. Others cover parenthesised
 * plural endings, code-page text, AutoCorrect keys seen by every checker of a language, and the
 * built-in priority words. Edit option flags and the typed-word query are process-wide, so the
 * tests that change them set them back afterwards.
 */
#include "language/WordCheck.h"

#include "language/AutocorrectManager.h"
#include "language/LanguageCollation.h"
#include "language/ParagraphSpelling.h"
#include "language/Spellchecker.h"
#include "language/WordTableCodec.h"
#include "foundation/Options.h"
#include "foundation/Resources.h"
#include "model/Doc.h"
#include "support/ParagraphBuilder.h"
#include "platform/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using TResult = TSpellchecker::TCheckResult;

// A spellchecker of one language over a word table, a table of known misspellings with
// their corrections (TAB-separated) and a user dictionary, all written for the case.
struct TCheckerCase
{
    const char* Name;
    int32_t Language;
    std::vector<std::string> Words;
    // Each entry is "wrong<TAB>right"; a non-empty list is written as a corrections table beside
    // the main one.
    std::vector<std::string> Misspellings;
    // Written verbatim to user.tlx; the cases use a leading "-" to reject a word the tables or
    // rules would accept, and a bare line to add one.
    std::string UserList;
    std::string Word;
    TResult Expected;
    // Defaults to empty, which demands that CheckWord clears the vector it was given, since the
    // loop seeds it with a stale entry.
    std::vector<std::string> Suggestions {};
};

// The words are taken by value, so sorting them by the language's collator leaves the caller's
// list untouched. The sorted order and the collator's case-switch table are both handed to the
// encoder. When corrections is set, each entry is read as a TAB-separated pair.
void PutTable(const std::string& path, std::vector<std::string> words, int32_t language, bool corrections)
{
    const TLocaleCollator& collator = LanguageCollator(language);
    SortForWordTable(words, collator);
    WriteFileAtomically(path, EncodeWordTable(words, language, corrections, collator.CaseSwitchTable()));
}

TEST(WordCheckTest, WordsAreJudgedAcrossEveryLexicon)
{
    constexpr int32_t English = 1033;
    // Registered before any checker is built; the three "AutoCorrect key" cases depend on "adn"
    // being a key whose replacement "and" is suggested in the typed word's case.
    TAutocorrectManager::SetReplacePair(English, u"adn", u"and");
    const std::vector<TCheckerCase> cases {
        { "user dictionary rejects a table word", English, { "colour" }, {}, "-colour\r\n", "colour", TSpellchecker::crMisspelt },
        { "negative entry ignores case", English, { "colour" }, {}, "-Colour\r\n", "COLOUR", TSpellchecker::crMisspelt },
        { "other table words stay right", English, { "colour", "hue" }, {}, "-colour\r\n", "hue", TSpellchecker::crCorrect },
        { "user word", English, {}, {}, "zorblax\r\n", "Zorblax", TSpellchecker::crCorrect },
        { "AutoCorrect key as stored", English, { "and" }, {}, "", "adn", TSpellchecker::crMisspelt, { "and" } },
        { "AutoCorrect key in capitals", English, { "and" }, {}, "", "ADN", TSpellchecker::crMisspelt, { "AND" } },
        { "AutoCorrect key capitalised", English, { "and" }, {}, "", "Adn", TSpellchecker::crMisspelt, { "And" } },
        { "known misspelling", English, { "receive" }, { "recieve\treceive" }, "", "recieve", TSpellchecker::crMisspelt, { "receive" } },
        { "Roman numeral", English, {}, {}, "", "MMXX", TSpellchecker::crCorrect },
        { "Roman letters in lower case", English, {}, {}, "", "mmxx", TSpellchecker::crMisspelt, { "MMXX" } },
        { "Roman value beyond 2500", English, {}, {}, "", "MMMM", TSpellchecker::crMisspelt },
        { "Roman numeral the user rejects", English, {}, {}, "-MMXX\r\n", "MMXX", TSpellchecker::crMisspelt },
        { "ampersand the user rejects", English, {}, {}, "-&\r\n", "&", TSpellchecker::crMisspelt },
        { "ampersand", English, {}, {}, "", "&", TSpellchecker::crCorrect },
        { "capitalised entry as written", English, { "Paris" }, {}, "", "Paris", TSpellchecker::crCorrect },
        { "capitalised entry in lower case", English, { "Paris" }, {}, "", "paris", TSpellchecker::crMisspelt, { "Paris" } },
        { "capitalised entry in capitals", English, { "Paris" }, {}, "", "PARIS", TSpellchecker::crCorrect },
        { "capitalised entry in mixed case", English, { "Paris" }, {}, "", "pARIS", TSpellchecker::crMisspelt, { "Paris" } },
        { "lower-case entry capitalised", English, { "apple", "Apple" }, {}, "", "apple", TSpellchecker::crCorrect },
        { "Swiss double s", 2055, { "Stra\xDF" "e" }, {}, "", "Strasse", TSpellchecker::crCorrect },
        { "double s elsewhere", 1031, { "Stra\xDF" "e" }, {}, "", "Strasse", TSpellchecker::crMisspelt },
        { "Canadian capital without accent", 3084, { "\xE9" "cole" }, {}, "", "ECOLE", TSpellchecker::crCorrect },
        { "Canadian lower case needs the accent", 3084, { "\xE9" "cole" }, {}, "", "ecole", TSpellchecker::crMisspelt, { "\xE9" "cole" } },
        { "Mc in capitals", English, { "McDonald" }, {}, "", "McDONALD", TSpellchecker::crCorrect },
        { "Mac in capitals", English, { "MacDonald" }, {}, "", "MacDONALD", TSpellchecker::crCorrect },
        { "Mc otherwise lower case", English, { "McDonald" }, {}, "", "Mcdonald", TSpellchecker::crMisspelt, { "McDonald" } },
        { "empty word", English, { "a" }, {}, "\r\n", "", TSpellchecker::crMisspelt },
    };
    for (const TCheckerCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh folder per case keeps one case's tables and user list from being read by the
        // next.
        TempDir dir;
        const std::string folder = dir.Path().string() + "/";
        // The description is INI-style text with CRLF line ends; [General] names the language and
        // the lexicon sections list files relative to the folder.
        std::string description = "[General]\r\nLanguage=" + std::to_string(c.Language) + "\r\n";
        std::vector<std::string> fixed;
        // A table is only written and listed when the case supplies entries, so Count ends up 0, 1
        // or 2; "known misspelling", for example, gets Lexicon1=main.zlx and Lexicon2=fixes.zlx.
        if (!c.Words.empty()) {
            PutTable(folder + "main.zlx", c.Words, c.Language, false);
            fixed.push_back("main.zlx");
        }
        if (!c.Misspellings.empty()) {
            PutTable(folder + "fixes.zlx", c.Misspellings, c.Language, true);
            fixed.push_back("fixes.zlx");
        }
        description += "[Fixed Lexicons]\r\nCount=" + std::to_string(fixed.size()) + "\r\n";
        for (size_t i = 0; i < fixed.size(); ++i)
            description += "Lexicon" + std::to_string(i + 1) + "=" + fixed[i] + "\r\n";
        // user.tlx is written even when UserList is empty, so the editable lexicon named below
        // always exists.
        WriteFileAtomically(folder + "user.tlx", c.UserList);
        description += "[Editable Lexicons]\r\nCount=1\r\nLexicon1=user.tlx\r\n";
        // Written last because it names files that must already be on disk when the checker reads
        // it.
        WriteFileAtomically(folder + "test.ozc", description);

        TLexiconRegistry registry;
        TSpellchecker checker(folder + "test.ozc", folder, registry);
        // An ASSERT here returns from the whole test, so a failed load ends every remaining case,
        // not just this one.
        ASSERT_TRUE(checker.Initialize());
        // Seeded with a stale entry so the following expectation proves the call replaces the list
        // rather than appending to it.
        std::vector<std::string> suggestions { "stale" };
        EXPECT_EQ(checker.CheckWord(c.Word, &suggestions, c.Language), c.Expected);
        EXPECT_EQ(suggestions, c.Suggestions);
        // Repeating the check without a suggestions list must give the same verdict, so the
        // verdict cannot depend on suggestions being asked for.
        EXPECT_EQ(checker.CheckWord(c.Word, nullptr, c.Language), c.Expected);
    }
}

TEST(WordCheckTest, ChangeAllWordsMatchOnlyAsWritten)
{
    TempDir dir;
    const std::string folder = dir.Path().string() + "/";
    // A description with only a [General] section: the checker has no fixed or editable lexicons,
    // only its Change All lexicon.
    WriteFileAtomically(folder + "test.ozc", "[General]\r\nLanguage=1033\r\n");
    TLexiconRegistry registry;
    TSpellchecker checker(folder + "test.ozc", folder, registry);
    ASSERT_TRUE(checker.Initialize());
    // Add returns the replacement's index, which becomes the object stored with the word entry
    // below.
    const int32_t replacement = checker.ChangeAllLexicon->Replacements.Add("weird");
    // Not among the built-in AutoCorrect typos, which would suggest their own replacement.
    checker.ChangeAllLexicon->Words.Add("qwierd", replacement);
    std::vector<std::string> suggestions;
    EXPECT_EQ(checker.CheckWord("qwierd", &suggestions, 1033), TSpellchecker::crChangeAll);
    EXPECT_EQ(suggestions, std::vector<std::string> { "weird" });
    // The capitalised form is not matched, so its verdict is plain misspelt; the empty list also
    // shows the call cleared the suggestion left by the previous one.
    EXPECT_EQ(checker.CheckWord("Qwierd", &suggestions, 1033), TSpellchecker::crMisspelt);
    EXPECT_TRUE(suggestions.empty());
}

TEST(WordCheckTest, CaseOfTypedWordAgainstEntry)
{
    const TLocaleCollator& collator = LanguageCollator(1033);
    // The cases pin the rule. A word typed all in capitals matches any entry, and one with only a
    // capital first letter matches a lower-case entry, each hyphen part taken on its own as
    // "Jean-Luc" shows. Otherwise the case must equal the entry's, so "Ipod" fails against "iPod"
    // and "Nato" against "NATO".
    struct
    {
        const char* Typed;
        const char* Entry;
        bool Matches;
    } const cases[] {
        { "paris", "paris", true },   { "Paris", "paris", true },    { "PARIS", "paris", true },
        { "pARIS", "paris", false },  { "paris", "Paris", false },   { "PARIS", "Paris", true },
        { "iPod", "iPod", true },     { "IPOD", "iPod", true },      { "Ipod", "iPod", false },
        { "NATO", "NATO", true },     { "Nato", "NATO", false },     { "O'NEIL", "O'Neil", true },
        { "MACARTHUR", "MacArthur", true }, { "Macarthur", "MacArthur", false },
        { "MCDONALD'S", "McDonald's", true },
        { "Jean-Luc", "jean-luc", true }, { "JeAN", "jean", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Typed) + " / " + c.Entry);
        EXPECT_EQ(CaseMatches(collator, c.Typed, c.Entry), c.Matches);
    }
}

TEST(WordCheckTest, WordsAreNormalisedBeforeTheCheck)
{
    struct
    {
        const char* Word;
        int32_t Language;
        // When set, English cuts endings after an apostrophe ("John's" to "John", "we'LL" to "we",
        // "dogs'" to "dogs") but keeps "don't" and a bare "'s". Language 1043 cuts "auto's" yet
        // keeps "we'll", and 1031 cuts nothing.
        bool StripEndings;
        const char* Expected;
    } const cases[] {
        { "John's", 1033, true, "John" },
        { "John\x92s", 1033, true, "John" },
        { "we'LL", 1033, true, "we" },
        { "dogs'", 1033, true, "dogs" },
        { "don't", 1033, true, "don't" },
        { "'s", 1033, true, "'s" },
        { "a's", 1033, true, "a" },
        { "auto's", 1043, true, "auto" },
        { "we'll", 1043, true, "we'll" },
        { "John's", 1031, true, "John's" },
        { "John's", 1033, false, "John's" },
        { "line\rbreak", 1033, false, "line-break" },
        { "l`eau", 1036, false, "l'eau" },
        // Ligatures are undone in English and French only.
        { "\xE6sthetic", 1033, false, "aesthetic" },
        { "\x8Cuvre", 1036, false, "Oeuvre" },
        { "\x8C" "UVRE", 1036, false, "OEUVRE" },
        { "c\x9Cur", 1031, false, "c\x9Cur" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Word);
        EXPECT_EQ(NormalizeWordForCheck(c.Word, c.Language, c.StripEndings), c.Expected);
    }
    // Each quote byte of the input comes out as a plain double quote or apostrophe, as the
    // expected string shows, for English.
    EXPECT_EQ(NormalizeQuotes("\x93Hi\x94 \xABx\xBB \x84y \x91z\x92", 1033), "\"Hi\" \"x\" \"y 'z'");
    // Languages 1036, 3084 and 1040 are asserted to be elision languages and 1033 not.
    EXPECT_TRUE(IsElisionLanguage(1036));
    EXPECT_TRUE(IsElisionLanguage(3084));
    EXPECT_TRUE(IsElisionLanguage(1040));
    EXPECT_FALSE(IsElisionLanguage(1033));
}

// The typed-word query of the live check, put back when the test ends.
class TTypedWordQueryScope
{
public:
    // The optional is captured by value, so the query gives the same answer on every call for the
    // scope's life; std::nullopt makes it report that no typed word is being judged.
    explicit TTypedWordQueryScope(std::optional<TTypedWordUnderCheck> typed)
    {
        SetTypedWordQuery([typed] { return typed; });
    }
    // The query is reset to an empty function when the scope ends; copying is deleted so only one
    // object performs that reset.
    ~TTypedWordQueryScope() { SetTypedWordQuery({}); }
    TTypedWordQueryScope(const TTypedWordQueryScope&) = delete;
    TTypedWordQueryScope& operator=(const TTypedWordQueryScope&) = delete;
};

using TCounts = std::vector<std::pair<std::string, int32_t>>;

// The pairs come in the order Entries() yields them, and that order is part of what the expected
// lists are compared against.
TCounts CountsOf(const TSpellchecker& checker)
{
    TCounts counts;
    for (const auto& item : checker.RoduzIdodWords.Entries())
        counts.emplace_back(item.Text, item.Object);
    return counts;
}

TEST(WordCheckTest, OnlyTheWordJustTypedIsCountedAsItsEntry)
{
    constexpr int32_t English = 1033;
    TTextPosition typedAt;
    // The typed word sits at offset 10 of paragraph 4; a check reporting any other position, such
    // as offset 20 below, is not the word just typed.
    MakePosition(4, 10, typedAt);
    TTextPosition elsewhere;
    MakePosition(4, 20, elsewhere);
    struct
    {
        const char* Name;
        // Repeated checks of one word show how the count grows: three checks of "apple" leave the
        // object at 2, the first check storing 0.
        std::vector<std::string> Words; // checked in turn, each at the position below
        const TTextPosition* Position;
        bool Encrypted;
        // With the option on, words of an encrypted document are not counted; a plain document is
        // counted either way, as the last case shows.
        bool SkipEncrypted; // the option that keeps encrypted documents' words out
        bool Collects;
        TCounts Expected;
    } const cases[] {
        { "typed word", { "apple" }, &typedAt, false, false, true, { { "apple", 0 } } },
        { "again", { "apple", "apple", "apple" }, &typedAt, false, false, true, { { "apple", 2 } } },
        { "as the entry is written", { "Apple", "APPLE" }, &typedAt, false, false, true, { { "apple", 1 } } },
        { "each entry by its own case", { "Paris", "PARIS", "apple" }, &typedAt, false, false, true,
          { { "apple", 0 }, { "Paris", 1 } } },
        { "too short", { "ox" }, &typedAt, false, false, true, {} },
        { "misspelt", { "appel" }, &typedAt, false, false, true, {} },
        { "known misspelling", { "recieve" }, &typedAt, false, false, true, {} },
        { "Roman numeral", { "MMXX" }, &typedAt, false, false, true, {} },
        { "another word", { "apple" }, &elsewhere, false, false, true, {} },
        { "no position", { "apple" }, nullptr, false, false, true, {} },
        { "collecting off", { "apple" }, &typedAt, false, false, false, {} },
        { "encrypted, kept out", { "apple" }, &typedAt, true, true, true, {} },
        { "encrypted, collected", { "apple" }, &typedAt, true, false, true, { { "apple", 0 } } },
        { "plain, option on", { "apple" }, &typedAt, false, true, true, { { "apple", 0 } } },
    };
    TEditOptions& edit = GetOptions().Edit;
    // The flags are process-wide options, so they are saved here and restored after the loop.
    const uint16_t savedFlags = edit.Flags;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        const std::string folder = dir.Path().string() + "/";
        // "ox" is in the table, so the "too short" case shows a correct word can still go
        // uncounted; "recieve" is a known misspelling in the corrections table.
        PutTable(folder + "main.zlx", { "apple", "ox", "Paris" }, English, false);
        PutTable(folder + "fixes.zlx", { "recieve\treceive" }, English, true);
        WriteFileAtomically(folder + "test.ozc", "[General]\r\nLanguage=1033\r\n[Fixed Lexicons]\r\nCount=2\r\n"
                                                 "Lexicon1=main.zlx\r\nLexicon2=fixes.zlx\r\n");
        TLexiconRegistry registry;
        TSpellchecker checker(folder + "test.ozc", folder, registry);
        ASSERT_TRUE(checker.Initialize());
        checker.RoduzIdodCollectsWords = c.Collects;
        // Sets or clears only the encrypted-document bit, keeping the other saved flags as they
        // were.
        edit.Flags = c.SkipEncrypted ? savedFlags | TEditOptions::efNoCompletionFromEncrypted
                                     : savedFlags & ~TEditOptions::efNoCompletionFromEncrypted;
        // The query always reports typedAt with the case's encrypted flag; only the position
        // passed to CheckWord varies, and a null position is never counted.
        const TTypedWordQueryScope scope(TTypedWordUnderCheck { typedAt, c.Encrypted });
        for (const std::string& word : c.Words)
            checker.CheckWord(word, nullptr, English, c.Position);
        EXPECT_EQ(CountsOf(checker), c.Expected);
        // DescriptionChanged is expected to be set exactly when at least one word was counted.
        EXPECT_EQ(checker.DescriptionChanged, !c.Expected.empty());
    }
    edit.Flags = savedFlags;
}

TEST(WordCheckTest, NoWordCountsWhileNoTypedWordIsJudged)
{
    TempDir dir;
    const std::string folder = dir.Path().string() + "/";
    PutTable(folder + "main.zlx", { "apple" }, 1033, false);
    WriteFileAtomically(folder + "test.ozc", "[General]\r\nLanguage=1033\r\n[Fixed Lexicons]\r\nCount=1\r\nLexicon1=main.zlx\r\n");
    TLexiconRegistry registry;
    TSpellchecker checker(folder + "test.ozc", folder, registry);
    ASSERT_TRUE(checker.Initialize());
    // Both checks pass a position, so neither is skipped for lack of one.
    const TTextPosition start {};
    // This first check runs with the query left empty by the last scope's destructor.
    EXPECT_EQ(checker.CheckWord("apple", nullptr, 1033, &start), TSpellchecker::crCorrect);
    const TTypedWordQueryScope scope(std::nullopt);
    // Here the query answers that no word is being typed, so neither check may count "apple".
    EXPECT_EQ(checker.CheckWord("apple", nullptr, 1033, &start), TSpellchecker::crCorrect);
    EXPECT_TRUE(checker.RoduzIdodWords.IsEmpty());
}

// The engine accepts a word in more shapes than it lists: the count keeps the shape a
// reader would look up.
TEST(WordCheckTest, EngineWordsAreCountedInTheirDictionaryShape)
{
    TempDir dir;
    const std::string folder = dir.Path().string() + "/";
    // The affix file only declares the character set the dictionary is written in.
    WriteFileAtomically(folder + "tiny.aff", "SET ISO8859-1\n");
    // A dictionary starts with its entry count; here 5 entries follow, one per line.
    WriteFileAtomically(folder + "tiny.dic", "5\napple\nParis\niPod\netc.\nwell\n");
    // Engine=hunspell makes the checker use the engine, with the .dic file as its fixed lexicon.
    WriteFileAtomically(folder + "test.ozc", "[General]\r\nLanguage=1033\r\nEngine=hunspell\r\n"
                                             "[Fixed Lexicons]\r\nCount=1\r\nLexicon1=tiny.dic\r\n");
    TLexiconRegistry registry;
    TSpellchecker checker(folder + "test.ozc", folder, registry);
    ASSERT_TRUE(checker.Initialize());
    // The handle is only set when the engine loaded the dictionary, so the cases below would mean
    // nothing without it.
    ASSERT_NE(checker.HunspellHandle, nullptr);
    TTextPosition typedAt;
    MakePosition(0, 3, typedAt);
    const TTypedWordQueryScope scope(TTypedWordUnderCheck { typedAt, false });
    struct
    {
        const char* Typed;
        const char* Counted;
    } const cases[] {
        { "apple", "apple" }, { "Apple", "apple" }, { "APPLE", "apple" }, { "apple.", "apple" },
        { "PARIS", "Paris" }, { "Paris", "Paris" }, { "iPod", "iPod" },   { "etc.", "etc." },
        { "well--", "well" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        // Cleared before each case so the count holds just the shape of this one typed word.
        checker.RoduzIdodWords.Clear();
        // Each shape is asserted correct first. "APPLE" and "apple." are then counted as "apple"
        // and "PARIS" as "Paris"; "etc." keeps its dot because it is listed with it, and "well--"
        // drops the dashes.
        ASSERT_EQ(checker.CheckWord(c.Typed, nullptr, 1033, &typedAt), TSpellchecker::crCorrect);
        EXPECT_EQ(CountsOf(checker), (TCounts { { c.Counted, 0 } }));
    }
}

TEST(WordCheckTest, PluralEndingsInParenthesesAfterAWord)
{
    // A free-standing paragraph owned by the unique_ptr; no document is needed to test the ending.
    std::unique_ptr<TPar> paragraph(NewParagraph(nullptr));
    //                               0         1         2         3         4
    //                               0123456789012345678901234567890123456789012345
    TParagraphBuilder(*paragraph).Text("(s) book(s) box(ES) ami(e) (s) word(s)x(s").End();
    struct
    {
        int32_t Start;
        int32_t Length;
        int32_t Language;
        bool Expected;
    } const cases[] {
        { 9, 1, 1033, true },   // book(s)
        { 16, 2, 1033, true },  // box(ES), any case
        { 24, 1, 1036, true },  // ami(e)
        { 9, 1, 3084, true },   // French of Canada too
        { 24, 1, 1033, false }, // "e" is no English ending
        { 16, 2, 1036, false }, // nor "es" a French one
        { 9, 1, 1031, false },  // other languages have none
        { 0, 1, 1033, false },  // nothing before the paragraph's start
        { 1, 1, 1033, true },   // "(s)" opening the paragraph
        { 28, 1, 1033, true },  // "(s)" alone: the word before is not asked about
        { 36, 1, 1033, true },  // word(s)x
        { 40, 1, 1033, false }, // no ")" after it
        { 40, 2, 1033, false }, // up to the paragraph's end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Start);
        TTextSpan span;
        MakePosition(0, c.Start, span.Start);
        span.Length = c.Length;
        // substr stops at the end of the text, so the case starting at 40 with length 2 yields
        // just "s", the last character.
        const std::string word = PlainText(*paragraph).substr(c.Start, c.Length);
        EXPECT_EQ(IsParenthesizedEnding(*paragraph, span, word, c.Language), c.Expected) << word;
    }
}

// Turkish letters that the document keeps as Unicode characters reach the Turkish tables
// in their code page.
TEST(WordCheckTest, WordTextInTheLanguagesCodePage)
{
    TDoc doc;
    // The span of length 4 covers "ka", the Unicode-character tag as one character, and "e".
    TParagraphBuilder(*doc.Par(0)).Text("ka").Tag(tkUnicodeChar, 0x015F).Text("e").End();
    TTextSpan span;
    MakePosition(0, 0, span.Start);
    span.Length = 4;
    // For language 1055 the tagged character becomes one byte of that language's code page.
    EXPECT_EQ(GetWordTextForLanguage(doc, span, 1055), "ka\xFE" "e");
    // For 1033 the text is the span's text as the document gives it.
    EXPECT_EQ(GetWordTextForLanguage(doc, span, 1033), doc.GetSpanText(span));
}

// A spellchecker of the language over one word table, its description in its own folder.
std::unique_ptr<TSpellchecker> CheckerOver(const std::string& folder, int32_t language,
                                           const std::vector<std::string>& words, TLexiconRegistry& registry)
{
    PutTable(folder + "main.zlx", words, language, false);
    WriteFileAtomically(folder + "test.ozc", "[General]\r\nLanguage=" + std::to_string(language) +
                                                 "\r\n[Fixed Lexicons]\r\nCount=1\r\nLexicon1=main.zlx\r\n");
    // The description names only the fixed lexicon; the registry is passed in so several checkers
    // can share one.
    auto checker = std::make_unique<TSpellchecker>(folder + "test.ozc", folder, registry);
    // EXPECT rather than ASSERT, since ASSERT can only return from a void function; the checker is
    // returned even when it fails to load.
    EXPECT_TRUE(checker->Initialize());
    return checker;
}

TEST(WordCheckTest, EverySpellcheckerOfTheLanguageSeesTheAutoCorrectKeysChange)
{
    TempDir us;
    TempDir uk;
    // One registry serves both checkers, each built over the same two words in its own folder.
    TLexiconRegistry registry;
    const std::vector<std::string> words { "and", "word" };
    const auto american = CheckerOver(us.Path().string() + "/", 1033, words, registry);
    const auto british = CheckerOver(uk.Path().string() + "/", 2057, words, registry);
    // Registered for 1033 after both checkers exist, yet both the 1033 and the 2057 checker must
    // then suggest "and" for "adn".
    TAutocorrectManager::SetReplacePair(1033, u"adn", u"and");
    for (TSpellchecker* checker : { american.get(), british.get() }) {
        std::vector<std::string> suggestions;
        EXPECT_EQ(checker->CheckWord("adn", &suggestions, checker->Language), TSpellchecker::crMisspelt);
        EXPECT_EQ(suggestions, std::vector<std::string> { "and" });
    }
    // Likewise a pair registered for 2057 must reach the 1033 checker.
    TAutocorrectManager::SetReplacePair(2057, u"wrod", u"word");
    // A replacement with formatting is no word to suggest.
    TAutocorrectManager::SetReplacePair(2057, u"mm3", u"mm^^3");
    for (TSpellchecker* checker : { american.get(), british.get() }) {
        std::vector<std::string> suggestions;
        EXPECT_EQ(checker->CheckWord("wrod", &suggestions, checker->Language), TSpellchecker::crMisspelt);
        EXPECT_EQ(suggestions, std::vector<std::string> { "word" });
        // Cleared so the emptiness check below refers to this call alone.
        suggestions.clear();
        EXPECT_EQ(checker->CheckWord("mm3", &suggestions, checker->Language), TSpellchecker::crMisspelt);
        EXPECT_TRUE(suggestions.empty());
    }
}

TEST(WordCheckTest, EnglishSpellcheckersPreferTheBuiltInPriorityWords)
{
    // Builds without the data tools (the sanitizer and fuzzing builds) carry no word lists.
    if (!LoadResourceData("PRIORITYWORDS_9", "TXT"))
        GTEST_SKIP() << "this build carries no priority words";
    TempDir english;
    TempDir french;
    TLexiconRegistry registry;
    const auto checker = CheckerOver(english.Path().string() + "/", 2057, { "word" }, registry);
    // The exact count of the built-in list for language 2057; any change to the resource changes
    // this number.
    EXPECT_EQ(checker->PriorityWords.Count(), 3413);
    int32_t index = 0;
    EXPECT_TRUE(checker->PriorityWords.Find("April", index));
    EXPECT_TRUE(checker->PriorityWords.Find("zero", index));
    // A checker for 1036 gets no priority words, though it shares the registry with the 2057
    // checker.
    EXPECT_EQ(CheckerOver(french.Path().string() + "/", 1036, { "mot" }, registry)->PriorityWords.Count(), 0);
}

} // namespace
