#include "AutocorrectLists.h"

#include "language/FrontCoding.h"
#include "platform/LocaleCollator.h"
#include "support/TestData.h"

#include <algorithm>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

const TLocaleCollator& English()
{
    static const TLocaleCollator collator("en-US", 1252);
    return collator;
}

std::string Fixture(const std::string& name)
{
    return TestDataFolder() + "/language/autocorrect/" + name;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return ExpandFrontCodedPairs(lines);
}

bool HasKey(const std::vector<TReplacementPair>& pairs, std::string_view key)
{
    return std::ranges::any_of(pairs,
                               [&](const TReplacementPair& pair) { return pair.Key == key; });
}

} // namespace

TEST(AutocorrectLists, CapitalizationExceptionsFollowTheRuleForTheUsersOwn)
{
    const struct
    {
        const char* Word;
        bool Accepted;
    } cases[] = {
        { "e.g.", true },    { "Sub-Lt.", true },    { "a.", true },       { "Yahoo!", true },
        { "why?", true },    { "c.-\xE0-d.", true }, { "o'clock.", true }, { ".", false },
        { "etc", false },    { "loc. cit.", false }, { "J/s.", false },    { "(a).", false },
        { "\xABq.", false }, { "a,b.", false },      { "", false },
    };
    for (const auto& entry : cases)
        EXPECT_EQ(IsCapitalizationException(entry.Word), entry.Accepted) << entry.Word;
}

TEST(AutocorrectLists, DottedDictionaryEntriesLeaveFlagsCommentsAndForeignCharactersOut)
{
    size_t dropped = 0;
    EXPECT_EQ(DottedDictionaryEntries(Fixture("dotted.dic"), English(), dropped),
              (std::vector<std::string> { "a.m.", "U.K.", "Hon." }));
    // "Ω." has no byte in code page 1252.
    EXPECT_EQ(dropped, 1u);
    // A plain word list has no count line: its first word counts; a number with its point
    // abbreviates nothing.
    dropped = 0;
    EXPECT_EQ(DottedDictionaryEntries(Fixture("words.txt"), English(), dropped),
              (std::vector<std::string> { "etc.", "ibid." }));
}

TEST(AutocorrectLists, ExceptionsRankDeduplicateIgnoringCaseCutAndSort)
{
    const std::vector<std::vector<std::string>> sources {
        { "Jan.", "Sept", "Mon." },
        { "jan.", "etc.", "Ibid." },
        { "ibid.", "viz.", "cf." },
    };
    // The first of equal words wins, a word the rule refuses takes no place, the cut keeps
    // the best ranked, and the result is sorted ignoring case.
    EXPECT_EQ(RankCapitalizationExceptions(sources, 5, English()),
              (std::vector<std::string> { "etc.", "Ibid.", "Jan.", "Mon.", "viz." }));
    EXPECT_EQ(RankCapitalizationExceptions(sources, 100, English()).size(), 6u);
}

TEST(AutocorrectLists, EnglishExceptionsTakeDatesDictionaryAndLowerCaseAbbreviations)
{
    const std::vector<std::string> dates = AbbreviatedDateNames(1033, true, English());
    EXPECT_TRUE(std::ranges::find(dates, "Jan.") != dates.end());
    EXPECT_TRUE(std::ranges::find(dates, "Mon.") != dates.end());
    // "May" is no abbreviation: it gets no point.
    EXPECT_TRUE(std::ranges::find(dates, "May.") == dates.end());

    // The dictionary gives a.m., U.K. and Hon.; SCOWL up to size 50 gives Mr., etc.,
    // Mrs. and pend., but neither acronyms (TV, IDs), possessives nor size 55 (approx).
    const size_t all = dates.size() + 7;
    const std::vector<std::string> words =
        EnglishCapitalizationExceptions(Fixture("scowl"), Fixture("dotted.dic"), all, English());
    for (const char* word : { "a.m.", "U.K.", "Hon.", "Mr.", "etc.", "Mrs.", "pend.", "Jan." })
        EXPECT_TRUE(std::ranges::find(words, word) != words.end()) << word;
    EXPECT_TRUE(std::ranges::is_sorted(words, [](const std::string& a, const std::string& b) {
        return English().CompareIgnoreCase(a, b) < 0;
    }));
    // Cut two short, the last abbreviations of the largest size go.
    const std::vector<std::string> cut = EnglishCapitalizationExceptions(
        Fixture("scowl"), Fixture("dotted.dic"), all - 2, English());
    EXPECT_TRUE(std::ranges::find(cut, "Mrs.") == cut.end());
    EXPECT_TRUE(std::ranges::find(cut, "pend.") == cut.end());
    EXPECT_THROW(EnglishCapitalizationExceptions(Fixture("scowl"), Fixture("dotted.dic"), all + 1,
                                                 English()),
                 std::runtime_error);
}

TEST(AutocorrectLists, TranspositionTyposAreNoWordsAndGoToOneWord)
{
    const std::vector<TReplacementPair> typos =
        TranspositionTypos(Fixture("scowl"), { 10, 20 }, English());
    // The shortest words of the smallest size first, by the place of the swap, then bytes.
    ASSERT_GE(typos.size(), 6u);
    EXPECT_EQ(std::vector(typos.begin(), typos.begin() + 6),
              (std::vector<TReplacementPair> { { "aet", "eat" },
                                               { "hte", "the" },
                                               { "nad", "and" },
                                               { "adn", "and" },
                                               { "eta", "eat" },
                                               { "teh", "the" } }));
    // "eta" comes from "eat" (size 10) and "tea" (size 20): the smaller size wins. "sael"
    // comes from "sale" and "seal" of one size: neither. "form" swapped from "from" is a
    // word; lists beyond size 80 ("hte") and special lists ("teh") do not make words.
    EXPECT_FALSE(HasKey(typos, "sael"));
    EXPECT_FALSE(HasKey(typos, "form"));
    EXPECT_FALSE(HasKey(typos, "from"));
    EXPECT_TRUE(HasKey(typos, "tae"));
    // Words with an apostrophe make no typos, and swapping a doubled letter makes none.
    EXPECT_FALSE(HasKey(typos, "ti's"));
    EXPECT_FALSE(HasKey(typos, "kettle"));
}

TEST(AutocorrectLists, EnglishReplacementsPutTheFixedRowsAndContractionsFirst)
{
    const std::vector<TReplacementPair> fixedRows { { "(c)", "\xA9" }, { "i", "ignored" } };
    const std::vector<TReplacementPair> pairs =
        EnglishReplacements(Fixture("scowl"), fixedRows, 8, English());
    // "cant" is a word, so "can't" gets no pair; a key given twice keeps its first pair.
    EXPECT_EQ(pairs, (std::vector<TReplacementPair> { { "(c)", "\xA9" },
                                                      { "i", "ignored" },
                                                      { "dont", "don't" },
                                                      { "Im", "I'm" },
                                                      { "aet", "eat" },
                                                      { "hte", "the" },
                                                      { "nad", "and" },
                                                      { "adn", "and" } }));
    EXPECT_THROW(EnglishReplacements(Fixture("scowl"), fixedRows, 1000, English()),
                 std::runtime_error);
}

TEST(AutocorrectLists, AccentOmissionsPairOnlyUnambiguousNonWords)
{
    const TLocaleCollator french("fr-FR", 1252);
    const std::vector<std::string> words {
        "d\xE9j\xE0", "\xEAtre",     "cote",     "c\xF4te", "\xE9l\xE8ve", "\xE9lev\xE9",
        "Ecole",      "\xE9\x63ole", "na\xEFve", "a",       "\xE0",
    };
    // "cote" and "a" are words; "eleve" comes from two words; "ecole" is a word ignoring
    // case. Shorter words first, then by bytes.
    EXPECT_EQ(AccentOmissions(words, false, french),
              (std::vector<TReplacementPair> {
                  { "deja", "d\xE9j\xE0" }, { "etre", "\xEAtre" }, { "naive", "na\xEFve" } }));

    const TLocaleCollator german("de-DE", 1252);
    const std::vector<std::string> germanWords { "f\xFCr",     "Stra\xDF\x65", "\xC4rger", "Masse",
                                                 "Ma\xDF\x65", "K\xF6ln",      "Caf\xE9" };
    EXPECT_EQ(AccentOmissions(germanWords, true, german),
              (std::vector<TReplacementPair> { { "fuer", "f\xFCr" },
                                               { "Cafe", "Caf\xE9" },
                                               { "Koeln", "K\xF6ln" },
                                               { "Aerger", "\xC4rger" },
                                               { "Strasse", "Stra\xDF\x65" } }));
}

TEST(AutocorrectLists, ResourceTextsReadBackThroughFrontCoding)
{
    const std::vector<TReplacementPair> pairs {
        { "recieve", "receive" },   { " . . .", "^s^.^s^.^s^." },
        { "recieved", "received" }, { "E=", "\x80" },
        { "- ", "\x96 " },
    };
    const std::string text = ReplacementText(pairs, English());
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), pairs.size());
    for (const TReplacementPair& pair : pairs)
        EXPECT_TRUE(std::ranges::find(lines, pair.Key + '\t' + pair.Value) != lines.end())
            << pair.Key;
    // The shared start of neighbouring keys and values is written once.
    EXPECT_LT(text.size(), 60u);
    EXPECT_THROW(ReplacementText({ { "a\tb", "c" } }, English()), std::runtime_error);

    const std::vector<std::string> words { "viz.", "Dr.", "etc.", "e.g.", "et al." };
    const std::vector<std::string> read = Lines(CapitalizationExceptionText(words, English()));
    EXPECT_EQ(read, (std::vector<std::string> { "Dr.", "e.g.", "et al.", "etc.", "viz." }));
}
