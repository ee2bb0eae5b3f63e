// The English word groups the build makes for the overused-words tools: the recipes on
// small inputs, and the built-in resources against what the recipes make of the Debian
// sources on this machine.

#include "OverusedWordsData.h"
#include "foundation/Resources.h"
#include "language/FrontCoding.h"
#include "support/TempDir.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Loads the named TXT resource, cuts it at its first zero byte, splits it at each '\n' and expands
// the front coding. A missing resource gives an empty vector, so every Holds check on it then
// fails instead of the test stopping.
std::vector<std::string> ResourceGroups(const char* name)
{
    const auto data = LoadResourceData(name, "TXT");
    if (!data)
        return {};
    std::string text(data->begin(), data->end());
    // With no zero byte, find returns npos and min keeps the whole text; with "ab\0cd" the size
    // becomes 2.
    text.resize(std::min(text.size(), text.find('\0')));
    std::vector<std::string> lines;
    // Because of "<=", a text ending in '\n' gives a last empty line: "x\ny\n" gives "x", "y", "".
    // An empty text gives one empty line. The loop stops once start reaches size + 1.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return ExpandFrontCodedCommaLists(lines);
}

// Only an exact whole line counts, so a group whose forms come in another order is not found.
bool Holds(const std::vector<std::string>& lines, std::string_view line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Every word at size 10, so that ranking keeps the order of the lemmas.
std::map<std::string, int> Words(std::initializer_list<const char*> words)
{
    std::map<std::string, int> sizes;
    for (const char* word : words)
        sizes.emplace(word, 10);
    return sizes;
}

// "go" is both a verb and an adjective, "hop" sits beside "hope", and "be" beside "bee" and "bed".
// These are the pairs the expected lines below tell apart. Exceptions map an irregular form to its
// lemma.
TWordNet SmallWordNet()
{
    TWordNet wordNet;
    wordNet.Noun.Lemmas = { "a", "box", "rune", "wolf", "fireman", "bee", "bed" };
    wordNet.Noun.Exceptions = { { "wolves", "wolf" } };
    wordNet.Verb.Lemmas = { "go", "stop", "hope", "hop", "run", "box", "be", "abet" };
    wordNet.Verb.Exceptions = {
        { "went", "go" }, { "stopped", "stop" }, { "stopping", "stop" }, { "abetting", "abet" }
    };
    wordNet.Adjective.Lemmas = { "go", "close", "big" };
    wordNet.Adjective.Exceptions = { { "bigger", "big" } };
    return wordNet;
}

} // namespace

TEST(OverusedWordGroupsTest, InflectedGroupsTakeLemmasAndTheirForms)
{
    // Words such as "as", "run", "hop" and "bed" end up in no expected line: a word joins a group
    // only with another of its forms.
    const std::map<std::string, int> words =
        Words({ "a",       "as",      "go",       "goes",    "going", "went",   "goer",   "stop",
                "stops",   "stopped", "stopping", "hope",    "hoped", "hoping", "hop",    "hopped",
                "rune",    "runes",   "run",      "boxes",   "box",   "wolf",   "wolves", "firemen",
                "fireman", "close",   "closer",   "closest", "big",   "bigger", "be",     "bed",
                "bee",     "bees",    "abet",     "abetting" });
    // The limit of 100 is above the eleven groups, so all are kept, sorted by their first word.
    const std::vector<std::string> lines =
        InflectedGroupLines(FindInflections(words, SmallWordNet()), words, 100);
    const std::vector<std::string> expected {
        "abet,abetting",
        "bee,bees", // not "be": "es" stays on after a vowel
        "big,bigger",
        "box,boxes",
        "close,closer,closest",
        "fireman,firemen",
        "go,goes,going,went", // "goer" is no comparative of the adjective "go"
        "hope,hoped,hoping",  // "hoped" is not "hop" as well

        "rune,runes",
        "stop,stops,stopped,stopping", // the irregular spellings last
        "wolf,wolves",
    };
    EXPECT_EQ(lines, expected);
    // The best ranked groups are kept, sorted again.
    const std::map<std::string, int> ranked {
        { "hope", 10 },  { "hoped", 10 }, { "stop", 20 },
        { "stops", 20 }, { "abet", 60 },  { "abetting", 60 }
    };
    // The groups rank by size: hope 10, stop 20, abet 60. With a limit of 2, "hope" and "stop" are
    // kept and "abet" is dropped; the two are then sorted again.
    EXPECT_EQ(InflectedGroupLines(FindInflections(ranked, SmallWordNet()), ranked, 2),
              (std::vector<std::string> { "hope,hoped", "stop,stops" }));
}

TEST(OverusedWordGroupsTest, HomophonesMeetThroughTheirUnstressedVowels)
{
    // Each entry is a word, a part tag, then its syllables, each with its phones and a stress
    // digit.
    const TempDir dir;
    const std::string cmudict = dir.File("cmudict.out");
    std::ofstream(cmudict) << "MNCL\n"
                              "(\"accept\" nil (((ae k) 0) ((s eh p t) 1)))\n"
                              "(\"except\" nil (((ih k) 0) ((s eh p t) 1)))\n"
                              "(\"accepts\" nil (((ae k) 0) ((s eh p t s) 1)))\n"
                              "(\"excepts\" nil (((ih k) 0) ((s eh p t s) 1)))\n"
                              "(\"abusers\" nil (((ax) 0) ((b y uw) 1) ((z er z) 0)))\n"
                              "(\"abuses\" nil (((ax) 0) ((b y uw) 1) ((z ax z) 0)))\n"
                              "(\"to\" nil (((t uw) 1)))\n"
                              "(\"too\" nil (((t uw) 1)))\n"
                              "(\"two\" nil (((t uw) 1)))\n"
                              "(\"r\" nil (((aa r) 1)))\n"
                              "(\"are\" nil (((aa r) 1)))\n"
                              "(\"close\" v (((k l ow z) 1)))\n"
                              "(\"closes\" nil (((k l ow z ax z) 0)))\n"
                              "(\"clothes\" nil (((k l ow z) 1)))\n"
                              "(\"rite\" nil (((r ay t) 1)))\n"
                              "(\"right\" nil (((r ay t) 1)))\n"
                              "(\"wright\" nil (((r ay t) 1)))\n"
                              "(\"write\" nil (((r ay t) 1)))\n"
                              "(\"rait\" nil (((r ay t) 1)))\n"
                              "(\"reit\" nil (((r ay t) 1)))\n"
                              "(\"rhyte\" nil (((r ay t) 1)))\n";
    // "closes" has a pronunciation but is not among the words, so it can join no group.
    const std::map<std::string, int> words =
        Words({ "accept", "except", "accepts", "excepts", "abusers", "abuses",  "to",
                "too",    "two",    "r",       "are",     "close",   "clothes", "rite",
                "right",  "wright", "write",   "rait",    "reit",    "rhyte" });
    // Giving "accepts" and "excepts" as plurals lets the accept/except group carry its plural
    // forms after the lemmas.
    TInflections inflections;
    inflections["accept"] = { { "accepts", TFormKind::Plural } };
    inflections["except"] = { { "excepts", TFormKind::Plural } };
    // "clothes" is no form of "close" here, but both are of one made-up lemma.
    inflections["clo"] = { { "close", TFormKind::Irregular }, { "clothes", TFormKind::Irregular } };
    const std::vector<std::string> lines =
        HomophoneGroupLines(ReadPronunciations(cmudict), words, inflections, 100);
    // "abusers" and "abuses" stay apart; a letter is no word; seven alike are too many.
    EXPECT_EQ(lines, (std::vector<std::string> { "accept,except,accepts,excepts", "to,too,two" }));
}

TEST(OverusedWordGroupsTest, FrontCodedCommaListsReadBackAcrossLineEnds)
{
    // The lines share prefixes within a line and across line ends, as with "abandoned" to
    // "abandonment" and "b" to "bb".
    const std::vector<std::string> lines { "abandon,abandons,abandoned", "abandonment,abate", "b",
                                           "bb,bbc,bbcd" };
    // The result is one string of '\n'-separated lines, split here with the same loop as
    // ResourceGroups.
    const std::string coded = FrontCodeCommaLists(lines);
    // The plain lines take 58 bytes with their three line ends, so under 40 shows that prefixes
    // are shared.
    EXPECT_LT(coded.size(), 40u);
    std::vector<std::string> split;
    for (size_t start = 0; start <= coded.size();) {
        const size_t end = std::min(coded.find('\n', start), coded.size());
        split.push_back(coded.substr(start, end - start));
        start = end + 1;
    }
    EXPECT_EQ(ExpandFrontCodedCommaLists(split), lines);
}

TEST(OverusedWordGroupsTest, SuffixesAreTheEndingsThatMakeWords)
{
    const std::map<std::string, int> words =
        Words({ "walk", "walked", "walking", "talk", "talked", "talking", "keyboard", "key",
                "board", "walk's", "cat", "cats", "sing", "singer" });
    // The limit of 6 is the length of the list, matching the six expected endings.
    const std::vector<std::string> suffixes = EnglishSuffixes(words, { "ness", "'s" }, 6);
    // The named ones, then by count: "ed" and "ing" twice, "er" and "s" once; "board" is a
    // word of its own and "'s" comes in by name only. Grouped by last character, the most
    // frequent first.
    EXPECT_EQ(suffixes, (std::vector<std::string> { "ed", "ing", "er", "'s", "s", "ness" }));
}

TEST(OverusedWordGroupsTest, ResourcesAreWhatTheRecipesMakeOfTheSources)
{
    // Both resources must be built in; if they are missing, the Holds checks and the comparisons
    // below fail.
    const std::vector<std::string> inflected = ResourceGroups("INFLECTEDFORMS_9");
    const std::vector<std::string> homophones = ResourceGroups("HOMOPHONES_9");
    for (const char* line : { "go,going,goes,gone,went", "stop,stops,stopped,stopping",
                              "close,closes,closed,closing,closer,closest" })
        EXPECT_TRUE(Holds(inflected, line)) << line;
    for (const char* line : { "accept,except,accepted,excepted", "to,too,two", "their,there" })
        EXPECT_TRUE(Holds(homophones, line)) << line;

    // Reads the dictionaries installed at these fixed paths. The homophone run below reads the
    // same word list with 50 in place of 60 and reuses the inflections found here.
    const std::map<std::string, int> words = EnglishWordSizes("/usr/share/dict/scowl", 60);
    const TInflections inflections = FindInflections(words, ReadWordNet("/usr/share/wordnet"));
    const std::vector<std::string> made =
        InflectedGroupLines(inflections, words, InflectedGroupCount);
    // The inflected groups must fill the count exactly, while the homophones need only stay at or
    // under theirs.
    EXPECT_EQ(made.size(), InflectedGroupCount) << "the sources reach the count";
    // Whole vectors are compared, so any difference in lines or in their order fails.
    EXPECT_EQ(inflected, made);
    const std::vector<std::string> madeHomophones = HomophoneGroupLines(
        ReadPronunciations("/usr/share/festival/dicts/cmu/cmudict-0.4.out"),
        EnglishWordSizes("/usr/share/dict/scowl", 50), inflections, HomophoneGroupCount);
    EXPECT_LE(madeHomophones.size(), HomophoneGroupCount);
    EXPECT_EQ(homophones, madeHomophones);
}
