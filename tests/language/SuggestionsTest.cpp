/*
 * Tests how the spellchecker builds and orders suggestions for misspelt words: case taken from the
 * typed word, English rewrites, splitting run-together words, corrections of known misspellings,
 * ranking by counts and priority words, the limit of six, accents, quotes in a paragraph, and a
 * checker backed by a Hunspell engine. Each fixture writes sorted word tables, a user list and a
 * description file into a temporary folder, then builds and initializes a TSpellchecker over that
 * description. Suggest requires the word to be misspelt and returns the list the checker filled.
 * RunCases builds a fresh fixture per row, so no two cases share a lexicon, counts or priority
 * words.
 */
#include "language/AutocorrectManager.h"
#include "language/LanguageCollation.h"
#include "language/Spellchecker.h"
#include "language/WordTableCodec.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "support/ParagraphBuilder.h"
#include "platform/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Language code given to table encoding and to CheckWord; every case uses it unless it names its
// own.
constexpr int32_t English = 1033;

// Words is taken by value because it is sorted in place with the language's collator before
// encoding, so the encoded table is in that collation's order; the same collator's case switch
// table goes into the encoding. With corrections set, each entry is a misspelling followed by its
// TAB-separated corrections.
void PutTable(const std::string& path, std::vector<std::string> words, int32_t language, bool corrections)
{
    const TLocaleCollator& collator = LanguageCollator(language);
    SortForWordTable(words, collator);
    WriteFileAtomically(path, EncodeWordTable(words, language, corrections, collator.CaseSwitchTable()));
}

// A spellchecker over a word table, optionally a table of known misspellings (each with
// its TAB-separated corrections) and a user dictionary. The built-in priority words are
// replaced by the given ones, so that only the case decides the order.
struct TFixture
{
    // Members are destroyed in reverse order, so Checker goes first, then Registry, which it was
    // given by reference, and last the folder holding its files.
    TempDir Dir;
    TLexiconRegistry Registry;
    std::unique_ptr<TSpellchecker> Checker;

    TFixture(int32_t language, const std::vector<std::string>& words, const std::vector<std::string>& misspellings = {},
             const std::string& userList = "", const std::vector<std::string>& priorityWords = {})
    {
        // Ends in a slash because file names are appended to it directly.
        const std::string folder = Dir.Path().string() + "/";
        // The main table is always Lexicon1; the misspellings table is added as Lexicon2 only when
        // rows were given.
        std::vector<std::string> fixed { "main.zlx" };
        PutTable(folder + "main.zlx", words, language, false);
        if (!misspellings.empty()) {
            PutTable(folder + "fixes.zlx", misspellings, language, true);
            fixed.push_back("fixes.zlx");
        }
        // With misspellings the result reads Count=2, Lexicon1=main.zlx, Lexicon2=fixes.zlx;
        // without them Count=1 and only main.zlx. Sections and lines use CRLF endings.
        std::string description = "[General]\r\nLanguage=" + std::to_string(language) + "\r\n[Fixed Lexicons]\r\nCount="
                                  + std::to_string(fixed.size()) + "\r\n";
        for (size_t i = 0; i < fixed.size(); ++i)
            description += "Lexicon" + std::to_string(i + 1) + "=" + fixed[i] + "\r\n";
        // Written even when userList is empty, so the one editable lexicon named below always has
        // a file; a line such as "-colour" marks a rejected word.
        WriteFileAtomically(folder + "user.tlx", userList);
        description += "[Editable Lexicons]\r\nCount=1\r\nLexicon1=user.tlx\r\n";
        WriteFileAtomically(folder + "test.ozc", description);
        // The description path comes first; the folder is where the lexicon names in it are looked
        // up.
        Checker = std::make_unique<TSpellchecker>(folder + "test.ozc", folder, Registry);
        EXPECT_TRUE(Checker->Initialize());
        Checker->PriorityWords.Clear();
        for (const std::string& word : priorityWords)
            Checker->PriorityWords.Add(word);
    }

    std::vector<std::string> Suggest(const std::string& word, int32_t language)
    {
        // Seeded with an entry that no case expects, so any leftover shows in the comparison:
        // CheckWord has to replace the list, not append to it.
        std::vector<std::string> suggestions { "stale" };
        // The typed word is streamed into the failure message so a failing row shows which word
        // was not reported misspelt.
        EXPECT_EQ(Checker->CheckWord(word, &suggestions, language), TSpellchecker::crMisspelt) << word;
        return suggestions;
    }
};

// One row of a table: Name labels the trace, Words is the main table, Word is typed, and Expected
// is the exact list in order. A fifth initializer overrides Language.
struct TSuggestionCase
{
    const char* Name;
    std::vector<std::string> Words;
    std::string Word;
    std::vector<std::string> Expected;
    int32_t Language { English };
};

void RunCases(const std::vector<TSuggestionCase>& cases)
{
    for (const TSuggestionCase& c : cases) {
        // Every failure inside the row's checks is labelled with the row's name.
        SCOPED_TRACE(c.Name);
        // A new fixture per row, so counts or rejections from one case never reach another.
        TFixture fixture(c.Language, c.Words);
        EXPECT_EQ(fixture.Suggest(c.Word, c.Language), c.Expected);
    }
}

TEST(SuggestionsTest, SuggestionsTakeTheCaseOfTheTypedWord)
{
    // Rows read as name, dictionary, typed word, expected suggestions; the case of the typed word
    // decides the case of each suggestion except where a row keeps the dictionary form.
    RunCases({
        { "lower case", { "house", "hours" }, "housr", { "hours", "house" } },
        { "capitals", { "house", "hours" }, "HOUSR", { "HOURS", "HOUSE" } },
        { "capital first letter", { "house", "hours" }, "Housr", { "Hours", "House" } },
        // The word's own spelling stays as the dictionary writes it.
        { "dictionary form", { "iPod" }, "Ipod", { "iPod" } },
        { "dictionary form of a capitalised word", { "Paris" }, "pARIS", { "Paris" } },
        // Letters that change places keep the case of their places.
        { "swapped capital", { "the" }, "Hte", { "The" } },
        // A lower-case word is rather another lower-case word than a name.
        { "names after words", { "Hat", "hit" }, "hxt", { "hit", "Hat" } },
        { "names among capitalised words", { "Hat", "hit" }, "Hxt", { "Hat", "Hit" } },
        { "f for ph", { "phone" }, "fone", { "phone" } },
        { "f for ph capitalised", { "phone" }, "Fone", { "Phone" } },
        { "ph inside", { "graph" }, "graf", { "graph" } },
        { "letter missing", { "apple" }, "aple", { "apple" } },
        { "letter too many", { "apple" }, "appple", { "apple" } },
        { "three letters moved", { "garden" }, "grdaen", { "garden" } },
        // A hyphen between two words of one word: the second takes the case of the first.
        { "hyphen inside", { "email" }, "e-Mail", { "email" } },
        { "Roman numeral", { "mix" }, "mcm", { "MCM" } },
    });
}

TEST(SuggestionsTest, EnglishRewrites)
{
    RunCases({
        { "negative prefix", { "impossible" }, "unpossible", { "impossible" } },
        { "negative prefix in capitals", { "impossible" }, "UNPOSSIBLE", { "IMPOSSIBLE" } },
        { "negative prefix capitalised", { "impossible" }, "Unpossible", { "Impossible" } },
        { "ly after c", { "basic", "basically" }, "basicly", { "basically" } },
        { "plural of y", { "city", "cities" }, "citys", { "cities", "city" } },
        { "plural of y in capitals", { "city", "cities" }, "CITYS", { "CITIES", "CITY" } },
        { "y for ie", { "story" }, "storie", { "story" } },
        { "ie for y", { "goalie" }, "goaly", { "goalie" } },
        // No rewrite of another language's words.
        { "French word", { "cities" }, "citys", {}, 1036 },
    });
}

TEST(SuggestionsTest, RunTogetherWordsAreSplit)
{
    // An empty expected list means the typed word got no suggestion at all, for example "unable"
    // although "able" is in the table.
    RunCases({
        { "two words", { "blue", "bird" }, "bluebird", { "blue bird" } },
        { "capitalised", { "blue", "bird" }, "Bluebird", { "Blue bird" } },
        // A prefix standing as a word of its own: hyphenated and apart.
        { "prefix always hyphenated", { "control" }, "selfcontrol", { "self-control", "self control" } },
        { "doubled vowel", { "inflammatory" }, "antiinflammatory", { "anti-inflammatory" } },
        { "doubled vowel of a prefix that joins", { "enter" }, "reenter", {} },
        { "doubled vowel elsewhere", { "enter" }, "reenter", { "re-enter" }, 2057 },
        { "prefix before a name", { "American" }, "proamerican", { "pro-American" } },
        { "prefix before capitals", { "NATO" }, "antinato", { "anti-NATO" } },
        { "prefix that never takes a hyphen", { "able" }, "unable", {} },
        { "full stop between words", { "end", "start" }, "end.Start", { "end. Start" } },
        { "full stop before a lower-case word", { "end", "start" }, "end.start", { "end. Start" } },
        { "comma", { "yes", "no" }, "yes,no", { "yes, no" } },
        { "question mark", { "why", "not" }, "why?not", { "why? Not" } },
        { "opening parenthesis", { "say", "so" }, "say(so", { "say (so" } },
        { "straight quote", { "say", "so" }, "say\"so", { "say \x93so", "say\x94 so" } },
        { "two marks", { "yes", "no" }, "yes,no;", {} },
    });
    // Endings of English words are no words of their own after a word.
    for (const char* half : { "able", "hood", "ion", "ling", "mania", "ness", "ology", "phobia", "ship", "some", "tropism" }) {
        SCOPED_TRACE(half);
        // Both "dark" and the ending are dictionary words, so a split into two would be possible;
        // the empty expectation shows the ending is refused as the second half.
        TFixture fixture(English, { "dark", half });
        EXPECT_EQ(fixture.Suggest(std::string("dark") + half, English), std::vector<std::string> {});
    }
}

TEST(SuggestionsTest, CorrectionsOfAKnownMisspellingLeadInTheirOwnOrderOfWeight)
{
    // The misspellings row reads typed word, then corrections in order; "recieved" is only in the
    // main table and comes from edits, so it follows both corrections.
    TFixture fixture(English, { "receive", "relieve", "recieved" }, { "recieve\treceive\trelieve" });
    EXPECT_EQ(fixture.Suggest("recieve", English), (std::vector<std::string> { "receive", "relieve", "recieved" }));
    // Typed often, a word goes first among the corrections, but a generated suggestion
    // typed more often still stays after them.
    fixture.Checker->RoduzIdodWords.Add("relieve", 2);
    // After these counts "relieve" (2) passes "receive" (no count) within the corrections, while
    // "recieved" at 10 still stays behind both.
    fixture.Checker->RoduzIdodWords.Add("recieved", 10);
    EXPECT_EQ(fixture.Suggest("recieve", English), (std::vector<std::string> { "relieve", "receive", "recieved" }));
    // A known misspelling is no run-together word.
    TFixture split(English, { "a", "part" }, { "apart\taside" });
    EXPECT_EQ(split.Suggest("apart", English), (std::vector<std::string> { "aside", "part" }));
}

TEST(SuggestionsTest, WordsTypedOftenAndPriorityWordsRankFirst)
{
    // Without counts, the priority word "hit" leads and the rest follow as "hat", "hot".
    TFixture fixture(English, { "hat", "hit", "hot" }, {}, "", { "hit" });
    EXPECT_EQ(fixture.Suggest("hxt", English), (std::vector<std::string> { "hit", "hat", "hot" }));
    fixture.Checker->RoduzIdodWords.Add("hot", 3);
    // "hot" is given 3 in both RoduzIdodWords and RoduzIdodStatistics, which lifts it above the
    // priority word "hit".
    fixture.Checker->RoduzIdodStatistics.Add("hot", 3);
    EXPECT_EQ(fixture.Suggest("hxt", English), (std::vector<std::string> { "hot", "hit", "hat" }));
    // The counts belong to the word as written.
    fixture.Checker->RoduzIdodWords.Add("Hat", 50);
    EXPECT_EQ(fixture.Suggest("hxt", English), (std::vector<std::string> { "hot", "hit", "hat" }));
    // So does the priority: a word in capitals is no common word written small.
    TFixture capitals(English, { "HAT", "hit" }, {}, "", { "hat" });
    // The priority word is "hat" but the table holds only "HAT", so the priority does not apply
    // and "HAT" comes after "hit".
    EXPECT_EQ(capitals.Suggest("hxt", English), (std::vector<std::string> { "hit", "HAT" }));
}

TEST(SuggestionsTest, AtMostSixDistinctSuggestionsExceptInTheScratchList)
{
    // Every entry is one edit from "Xat": ten by replacing the X, and "at" by dropping it.
    const std::vector<std::string> words { "bat", "cat", "eat", "fat", "hat", "mat", "oat", "pat", "rat", "sat", "at" };
    TFixture fixture(English, words);
    const std::vector<std::string> shown = fixture.Suggest("Xat", English);
    // The capital X capitalises each suggestion, and of the eleven only the first six in this
    // order are kept.
    EXPECT_EQ(shown, (std::vector<std::string> { "At", "Bat", "Cat", "Eat", "Fat", "Hat" }));

    // The scratch list is filled as found: every suggestion once, in the dictionary's case,
    // unranked and uncut.
    std::vector<std::string>& scratch = TSpellchecker::ScratchSuggestions();
    // A count on "sat" would move it forward in a ranked list; in the scratch list it stays last,
    // showing that list is not ranked.
    fixture.Checker->RoduzIdodWords.Add("sat", 9);
    // The scratch list itself is passed as the output, which switches off ranking, cutting and
    // case change.
    EXPECT_EQ(fixture.Checker->CheckWord("Xat", &scratch, English), TSpellchecker::crMisspelt);
    EXPECT_EQ(scratch, (std::vector<std::string> { "at", "bat", "cat", "eat", "fat", "hat", "mat", "oat", "pat", "rat", "sat" }));
    // ScratchSuggestions returns a reference to storage that outlives this test, so it is emptied
    // here for later users.
    scratch.clear();

    // A word reached by several edits comes once.
    TFixture doubled(English, { "reed", "red" });
    // "rede" reaches "reed" by swapping its last two letters and "red" by dropping the final "e".
    const std::vector<std::string> once = doubled.Suggest("rede", English);
    // A set of the list is as large as the list only when no suggestion appears twice.
    EXPECT_EQ(std::set<std::string>(once.begin(), once.end()).size(), once.size());
    EXPECT_EQ(once, (std::vector<std::string> { "reed", "red" }));
}

TEST(SuggestionsTest, WordsOfAnyShapeGetAtMostSixSuggestions)
{
    // Short words of one letter, so nearly any input is within a few edits of several of them.
    TFixture fixture(English, { "a", "aa", "aaa", "an", "as", "at" });
    // 300 letters, well past ordinary word lengths, also tried with a final full stop.
    const std::string longWord(300, 'a');
    for (const std::string& word : { std::string("."), std::string("'"), std::string("-a"), std::string("b"),
                                     std::string("aaaa."), longWord, longWord + "." }) {
        // Only the first ten characters label the trace, so the long word does not flood the
        // failure message.
        SCOPED_TRACE(word.substr(0, 10));
        const std::vector<std::string> suggestions = fixture.Suggest(word, English);
        EXPECT_LE(suggestions.size(), 6u);
        EXPECT_EQ(std::set<std::string>(suggestions.begin(), suggestions.end()).size(), suggestions.size());
    }
    // Only the letters before a final full stop are edited; the stop stays with them.
    TFixture abbreviations(English, { "etc.", "Inc.", "etc" });
    // Each typed word has two letters swapped before the stop; with both "etc." and "etc" in the
    // table, the dotted form has to come first.
    for (const auto& [typed, first] : { std::pair { "tec.", "etc." }, std::pair { "Icn.", "Inc." } }) {
        const std::vector<std::string> suggestions = abbreviations.Suggest(typed, English);
        // An ASSERT ends the test on failure, so front() is never called on an empty list.
        ASSERT_FALSE(suggestions.empty());
        EXPECT_EQ(suggestions.front(), first);
    }
}

TEST(SuggestionsTest, UserRejectedWordsAreNeverSuggested)
{
    // The user list line "-colour" rejects the word, even though the main table holds it.
    TFixture fixture(English, { "colour", "color" }, {}, "-colour\r\n");
    // Typed exactly, the rejected word counts as misspelt, and only "color" is offered.
    EXPECT_EQ(fixture.Suggest("colour", English), std::vector<std::string> { "color" });
    EXPECT_EQ(fixture.Suggest("coluor", English), std::vector<std::string> { "color" });
}

TEST(SuggestionsTest, FrenchWordsGetTheirAccents)
{
    // The fifth field of each row sets the language code the table and the check use.
    RunCases({
        { "lower case", { "\xE9l\xE8ve", "\xE9lev\xE9", "elle" }, "eleve", { "\xE9lev\xE9", "\xE9l\xE8ve" }, 1036 },
        { "capitals", { "\xE9l\xE8ve", "\xE9lev\xE9" }, "ELEVE", { "\xC9LEV\xC9", "\xC9L\xC8VE" }, 1036 },
        { "wrong accent", { "\xE9t\xE9" }, "\xE8t\xE9", { "\xE9t\xE9" }, 1036 },
        // Canadian capitals also come without their accents.
        { "Canadian capital", { "\xE9l\xE8ve", "\xE9lev\xE9" }, "Eleve",
          { "\xC9l\xE8ve", "El\xE8ve", "\xC9lev\xE9", "Elev\xE9" }, 3084 },
    });
}

TEST(SuggestionsTest, StraightQuotesAroundTheWordKeepTheSuggestionStraight)
{
    TFixture fixture(English, { "say", "so" });
    struct
    {
        const char* Text;
        std::vector<std::string> Expected;
    } const cases[] {
        { "He \"said say\"so", { "say \"so", "say\" so" } },
        { "He \x93said say\"so", { "say \x93so", "say\x94 so" } },
        { "say\"so and \"then\"", { "say \"so", "say\" so" } },
        { "say\"so", { "say \x93so", "say\x94 so" } },
    };
    // One paragraph per row holds the whole text; the word checked is always say"so within it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // The paragraph is owned by the unique_ptr and destroyed at the end of each iteration.
        std::unique_ptr<TPar> paragraph(NewParagraph(nullptr));
        TParagraphBuilder(*paragraph).Text(c.Text).End();
        TSpellchecker::TSuggestionContext context;
        context.Paragraph = paragraph.get();
        // The span starts where say"so first occurs in the text; with the length of 6 it covers
        // exactly that word.
        MakePosition(0, static_cast<int32_t>(std::string_view(c.Text).find("say\"so")), context.Span.Start);
        context.Span.Length = 6;
        // Set before Suggest so the checker sees the quotes around the word: when the paragraph
        // holds another straight quote the split keeps a straight quote, otherwise it gets the
        // \x93 or \x94 byte.
        fixture.Checker->SuggestionContext = context;
        EXPECT_EQ(fixture.Suggest("say\"so", English), c.Expected);
    }
    // The last context still points into a paragraph the loop destroyed, so it is emptied before
    // the fixture is used again.
    fixture.Checker->SuggestionContext = {};
}

TEST(SuggestionsTest, AnEngineSpellcheckerSuggestsTheEnginesWordsFirst)
{
    TempDir dir;
    const std::string folder = dir.Path().string() + "/";
    // "help" is a word the engine accepts but never suggests.
    WriteFileAtomically(folder + "xx.aff", "SET UTF-8\nTRY lepoh\nNOSUGGEST !\n");
    // Dictionary with a count of 2 words; "help" carries the ! flag set above.
    WriteFileAtomically(folder + "xx.dic", "2\nhello\nhelp/!\n");
    // "halo" is in the editable lexicon only, so the engine does not know it.
    WriteFileAtomically(folder + "user.tlx", "halo\r\n");
    WriteFileAtomically(folder + "xx.ozc", "[General]\r\nLanguage=1033\r\nEngine=hunspell\r\n[Fixed Lexicons]\r\nCount=1\r\n"
                                          "Lexicon1=xx.dic\r\n[Editable Lexicons]\r\nCount=1\r\nLexicon1=user.tlx\r\n");
    TLexiconRegistry registry;
    TSpellchecker checker(folder + "xx.ozc", folder, registry);
    ASSERT_TRUE(checker.Initialize());
    // Emptied so no built-in priority word reorders the list being compared.
    checker.PriorityWords.Clear();
    std::vector<std::string> engine;
    // The engine's own suggestions, taken straight from its handle, are the baseline for the
    // order.
    checker.HunspellHandle->Suggest("helo", engine);
    ASSERT_FALSE(engine.empty());
    // The engine's words as it orders them, then the words of the other lexicons; the
    // engine's dictionary is not searched again letter by letter.
    std::vector<std::string> expected = engine;
    // The user lexicon's "halo" comes after every engine word.
    expected.push_back("halo");
    std::vector<std::string> suggestions;
    EXPECT_EQ(checker.CheckWord("helo", &suggestions, 1033), TSpellchecker::crMisspelt);
    EXPECT_EQ(suggestions, expected);
    // Edits are judged by the engine: a word it never suggests itself is found by them.
    engine.clear();
    checker.HunspellHandle->Suggest("hlep", engine);
    // The engine itself leaves out "help" because of its NOSUGGEST flag.
    EXPECT_EQ(std::ranges::find(engine, "help"), engine.end());
    EXPECT_EQ(checker.CheckWord("hlep", &suggestions, 1033), TSpellchecker::crMisspelt);
    // The checker's own edits test "hlep" against the engine's dictionary and so reach "help".
    EXPECT_NE(std::ranges::find(suggestions, "help"), suggestions.end());
}

#ifdef PELORIND_PROGRAM_FOLDER
// The US spellchecker the build makes, over its real tables.
TEST(SuggestionsTest, TheEnglishTablesSuggestTheUsualCorrections)
{
    TLexiconRegistry registry;
    // The real tables are read in place from the program folder's Spellcheck subfolder.
    const std::string folder = std::string(PELORIND_PROGRAM_FOLDER) + "Spellcheck/";
    TempDir own;
    const std::string description = own.Path().string() + "/us.ozc";
    // Only the description is copied into a temporary folder; the second argument below still
    // points lexicon lookup at the program folder.
    WriteFileAtomically(description, ReadWholeFile(folder + "English (United States).ozc"));
    TSpellchecker checker(description, folder, registry);
    ASSERT_TRUE(checker.Initialize());
    struct
    {
        const char* Word;
        const char* First;
    } const cases[] {
        { "unpossible", "impossible" }, { "basicly", "basically" }, { "citys", "cities" },
        { "end.Start", "end. Start" },  { "recieve", "receive" },   { "fone", "phone" },
        { "Thier", "Their" },           { "RECIEVE", "RECEIVE" },   { "freind", "friend" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Word);
        std::vector<std::string> suggestions;
        EXPECT_EQ(checker.CheckWord(c.Word, &suggestions, English), TSpellchecker::crMisspelt);
        ASSERT_FALSE(suggestions.empty());
        EXPECT_LE(suggestions.size(), 6u);
        // The named correction has to be somewhere in the list, not necessarily first.
        EXPECT_NE(std::ranges::find(suggestions, c.First), suggestions.end());
        EXPECT_EQ(std::set<std::string>(suggestions.begin(), suggestions.end()).size(), suggestions.size());
    }
}
#endif

} // namespace
