// The forms of a word by rule, its related forms from the groups, and whether two words
// are forms of one word.

#include "language/WordForms.h"

#include "OverusedLangDataFixture.h"
#include "language/LangStringList.h"
#include "language/OverusedLangData.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// LangId reported by the affix table for English. EnglishUS is the locale id passed to the
// overloads that fetch the built-in data themselves.
constexpr int32_t English = 9;
constexpr int32_t EnglishUS = 1033;

// Copies the texts in the list's stored order, so tests can check both membership and position
// with plain strings.
std::vector<std::string> Texts(const TLangStringList& list)
{
    std::vector<std::string> texts;
    for (const TLangStringList::TItem& item : list.Entries())
        texts.push_back(item.Text);
    return texts;
}

bool Holds(const std::vector<std::string>& texts, std::string_view word)
{
    return std::find(texts.begin(), texts.end(), word) != texts.end();
}

// Forms by rule alone: the data given has no inflected groups to filter with.
std::vector<std::string> RuleForms(std::string_view word, int32_t language = English)
{
    const TOverusedWords_LangData data(language);
    TLangStringList list(language);
    // The 5 becomes each added entry's object value, and the loop below checks that every entry
    // carries it.
    AddWordForms(word, data, 5, list);
    for (int32_t i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.Object(i), 5) << list[i];
    return Texts(list);
}

using WordFormsTest = OverusedLangDataFixture;

TEST_F(WordFormsTest, EnglishRulesFindStems)
{
    // Each case lists forms that must be produced and forms that must not. Every produced form
    // must also be at least four characters long, which is why "run" is missing for "running".
    const struct
    {
        const char* Word;
        std::vector<const char*> Forms;
        std::vector<const char*> NotForms;
    } cases[] = {
        { "stopped", { "stopped", "stop" }, {} },
        { "Wolves", { "wolves", "wolf", "wolfe" }, {} },
        { "abolition", { "abolish" }, {} },
        { "firemen", { "fireman" }, {} },
        // Forms shorter than four characters are left to the lists.
        { "running", { "running", "runn", "runne", "runny" }, { "run" } },
        { "agreed", { "agree" }, {} },
        { "studies", { "study" }, {} },
        { "claustrophobia", { "claustrophobe" }, {} },
        { "unhappy", { "happy" }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Word);
        const std::vector<std::string> forms = RuleForms(c.Word);
        for (const char* form : c.Forms)
            EXPECT_TRUE(Holds(forms, form)) << form;
        for (const char* form : c.NotForms)
            EXPECT_FALSE(Holds(forms, form)) << form;
        EXPECT_TRUE(std::all_of(forms.begin(), forms.end(),
                                [](const std::string& form) { return form.size() >= 4; }));
    }
    // Three letters is under the four-character floor, so nothing is added.
    EXPECT_TRUE(RuleForms("cat").empty()) << "not even the word itself";
    // Under language 12 the word comes first and only a trailing "s" is stripped. Language 10 has
    // no rules, so only the word itself is returned.
    EXPECT_EQ(RuleForms("chats", 12), (std::vector<std::string> { "chats", "chat" }));
    EXPECT_EQ(RuleForms("gatos", 10), (std::vector<std::string> { "gatos" })) << "no rules";
}

TEST_F(WordFormsTest, PrefixStrippingCanBeSwitchedOff)
{
    {
        // The guard turns prefix stripping off for its scope. Once it is destroyed at the closing
        // brace, stripping is on again, as the checks after the block show.
        const TPrefixStrippingOff off;
        EXPECT_FALSE(PrefixStrippingOn());
        EXPECT_FALSE(Holds(RuleForms("unhappy"), "happy"));
        EXPECT_FALSE(Holds(RuleForms("rewritten"), "written"));
    }
    EXPECT_TRUE(PrefixStrippingOn());
    EXPECT_TRUE(Holds(RuleForms("rewritten"), "written"));
}

TEST_F(WordFormsTest, WordsOfTheListsGetNoRuleForms)
{
    SKIP_WITHOUT_WORD_GROUPS();
    TOverusedWords_LangData data(English);
    // Indexing "running" and "runny" marks them as words the lists handle. The word's own rule
    // forms are dropped, and so is any generated form that is listed, while unlisted forms such as
    // "runne" remain.
    data.InflectedIndex.Add("running", 0);
    data.InflectedIndex.Add("runny", 1);
    TLangStringList list(English);
    // An entry already in the list keeps its place; new forms are appended after it.
    list.Add("kept", 1);
    AddWordForms("running", data, 0, list);
    const std::vector<std::string> texts = Texts(list);
    EXPECT_EQ(texts.front(), "kept");
    EXPECT_FALSE(Holds(texts, "running")) << "its forms come from the lists";
    EXPECT_FALSE(Holds(texts, "runny")) << "a listed form is left out as well";
    EXPECT_TRUE(Holds(texts, "runne"));

    // The built-in English lists hold "went": the rules leave it alone.
    TLangStringList english(English);
    // This overload takes a locale id and uses the built-in data for it, whose lists hold "went",
    // so nothing is added.
    AddWordForms("went", EnglishUS, 0, english);
    EXPECT_TRUE(english.IsEmpty());
}

TEST_F(WordFormsTest, AffixTablesAreGroupedForTheirBisections)
{
    // A regional id resolves to the table of its primary language, as LangId shows.
    const TLangAffixes* english = FindLangAffixes(2057);
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->LangId, English);
    EXPECT_EQ(english->Prefixes.size(), 34u);
    // Prefixes are sorted as strings, but suffixes only by their last byte, so a search can bisect
    // to the suffixes ending in a word's last letter. The sorted copy then proves no suffix is
    // listed twice and that the named ones are present.
    EXPECT_TRUE(std::is_sorted(english->Prefixes.begin(), english->Prefixes.end()));
    const auto last = [](std::string_view s) { return static_cast<uint8_t>(s.back()); };
    EXPECT_TRUE(std::is_sorted(english->Suffixes.begin(), english->Suffixes.end(),
                               [&](auto a, auto b) { return last(a) < last(b); }));
    std::vector<std::string_view> distinct(english->Suffixes.begin(), english->Suffixes.end());
    std::sort(distinct.begin(), distinct.end());
    EXPECT_TRUE(std::adjacent_find(distinct.begin(), distinct.end()) == distinct.end());
    for (const char* named : { "'", "'d", "'s", "ic", "istic", "ed", "ing", "tion", "ation", "ness",
                               "ment", "ity", "ly", "able", "ible", "ful", "less", "alty" })
        EXPECT_TRUE(std::binary_search(distinct.begin(), distinct.end(), named)) << named;
    const TLangAffixes* french = FindLangAffixes(1036);
    ASSERT_NE(french, nullptr);
    EXPECT_TRUE(french->Prefixes.empty());
    EXPECT_EQ(std::vector<std::string_view>(french->Suffixes.begin(), french->Suffixes.end()),
              std::vector<std::string_view> { "s" });
    // An id with no table gives null rather than an empty table.
    EXPECT_EQ(FindLangAffixes(1031), nullptr);
}

TEST_F(WordFormsTest, CaseClasses)
{
    const struct
    {
        const char* Word;
        int32_t Class;
    } cases[] = {
        { "paris", 0 },  { "PARIS", 3 },    { "Paris", 1 },     { "Jean-Luc", 1 },
        { "iPhone", 2 }, { "McDonald", 2 }, { "\xc9t\xe9", 1 }, { "\xc9T\xc9", 3 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WordCaseClass(c.Word, EnglishUS), c.Class) << c.Word;
}

TEST_F(WordFormsTest, RelatedFormsFollowTheUserGroups)
{
    SKIP_WITHOUT_WORD_GROUPS();
    TOverusedWords_LangData& data = GetOverusedLangData(EnglishUS);
    // BuildGroupIndex is called after SetText so that the user group "proceed,go" is linked to the
    // built-in group holding "went".
    data.UserInflectedGroups.SetText("proceed,go");
    data.BuildGroupIndex();
    TLangStringList forms(English);
    CollectRelatedForms("proceed", data, forms);
    const std::vector<std::string> texts = Texts(forms);
    EXPECT_TRUE(Holds(texts, "went")) << "through the user's link to the built-in group";
    // Each word is collected once, even though it is reachable through both the user group and the
    // built-in one.
    for (const char* word : { "proceed", "go", "went" })
        EXPECT_EQ(std::count(texts.begin(), texts.end(), word), 1) << word;

    TLangStringList generated(English);
    CollectRelatedForms("blorfing", data, generated);
    EXPECT_TRUE(Holds(Texts(generated), "blorf")) << "rules where the lists know nothing";
}

TEST_F(WordFormsTest, RelatedWordsAreAnsweredFromTheCacheTheSecondTime)
{
    SKIP_WITHOUT_WORD_GROUPS();
    const struct
    {
        const char* First;
        const char* Second;
        bool Related;
    } cases[] = {
        { "close", "closing", true }, { "went", "gone", true },      { "wolves", "wolf", true },
        { "stopped", "stops", true }, { "accept", "except", false }, { "cat", "dog", false },
    };
    // The first call for a pair works out the answer and stores it in the locale's RelationCache
    // under "first/second".
    for (const auto& c : cases)
        EXPECT_EQ(AreWordsRelated(c.First, c.Second, EnglishUS), c.Related)
            << c.First << " " << c.Second;

    TOverusedWords_LangData& data = GetOverusedLangData(EnglishUS);
    int32_t at = 0;
    ASSERT_TRUE(data.RelationCache.Find("close/closing", at));
    // A related pair is cached as 1. The key keeps the words' case, so "Close/closing" finds
    // nothing.
    EXPECT_EQ(data.RelationCache.Object(at), 1);
    EXPECT_FALSE(data.RelationCache.Find("Close/closing", at)) << "the cache keeps case";
    ASSERT_TRUE(data.RelationCache.Find("close/closing", at));
    // Overwriting the cached answer with 0 flips the result, which shows the second call reads the
    // cache instead of recomputing.
    data.RelationCache.SetObject(at, 0);
    EXPECT_FALSE(AreWordsRelated("close", "closing", EnglishUS));
}

} // namespace
