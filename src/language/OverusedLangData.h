#pragma once

#include "language/LangStringList.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TOverusedWordsOptions;

// The word data of one language that the overused-words tools and the word-forms rules
// read: which words are forms of each other and which sound alike (built in, and the
// user's own groups), which repetitions are not to be reported and which words the user
// does not want. Words are 8-bit text of the language's code page; every comparison
// ignores case under the language's collation unless said otherwise.
class TOverusedWords_LangData
{
public:
    // langId: the primary language (0 to 1023).
    explicit TOverusedWords_LangData(int32_t langId);

    int32_t LangId;

    // Built-in inflected groups, one group a line, its words joined by ",".
    TLangStringList InflectedGroups;
    // Every word of the inflected groups, sorted, each with the number of its group line;
    // a word of several groups is listed once per group.
    TLangStringList InflectedIndex;
    // The same for the built-in homophone groups (whose lines are not kept).
    TLangStringList HomophoneIndex;
    // The user's groups, one a line, words joined by ",", and their indexes
    // (BuildGroupIndex).
    TLangStringList UserInflectedGroups;
    TLangStringList UserHomophoneGroups;
    TLangStringList UserInflectedIndex;
    TLangStringList UserHomophoneIndex;
    // Sorted "first,second" entries: a repetition of the first near the second is not
    // reported.
    TLangStringList IgnorePairs;
    // Sorted words and phrases the frequency list marks.
    TLangStringList UnwantedWords;
    // Sorted, case-sensitive: "word1/word2" with object 1 when the word-forms rules found
    // the two related, 0 when not.
    TLangStringList RelationCache;
    // The ignore pairs' text when the user changed nothing; lists equal to it are not
    // saved.
    std::string DefaultIgnoreText;

    // The two words are equal ignoring case under the language's collation.
    bool SameWord(std::string_view w1, std::string_view w2) const;
    // Some group of the index holds both words (every entry equal to a word counts).
    bool ShareGroup(std::string_view w1, std::string_view w2, const TLangStringList& index) const;
    // Appends to out every word of each group line (of groups) that the index lists the
    // word under, each with tag as its object. Nothing when the index does not hold it.
    void AddInflectedForms(std::string_view word, int32_t tag, TLangStringList& out,
                           const TLangStringList& index, const TLangStringList& groups) const;
    // Rebuilds the two user indexes from the user groups. User inflected groups sharing a
    // word become one line (the later line appended to the earlier with ",", and removed);
    // a word keeps the first group it was indexed under. Homophone groups are indexed as
    // they are.
    void BuildGroupIndex();
    // Whether any of the user's lists differs from what the language has by default:
    // only then does the language get a record in the settings.
    bool HasUserData() const;
};

// The group numbers of every index entry equal to the word.
std::vector<int32_t> GroupsOf(std::string_view word, const TLangStringList& index);

// The English ignore pairs, the default of language 9.
inline constexpr char EnglishDefaultIgnorePairs[] =
    "a,a\r\na,an\r\nan,an\r\nas,as\r\nof,of\r\nthe,the\r\nto,to\r\n";

// The built-in groups of a resource ("INFLECTEDFORMS_9"): fills the index (sorted, each
// word under its line number) and returns the group lines. With a cache file name the
// inflected-forms cache in the common data folder is read instead when it is sound and was
// made from the present resource, and written (atomically) when it was not. No resource:
// no groups.
TLangStringList LoadWordGroups(TLangStringList& index, std::string_view resourceName,
                               std::string_view cacheFileName);

// The data of the language's primary id (language AND 0x3FF), made and loaded on first
// use with the user's stored lists; lives for the program's run.
TOverusedWords_LangData& GetOverusedLangData(int32_t language);
// Whether the data of some language was asked for in this run: the features that only
// use it when at hand (completion grouping) ask here first.
bool OverusedLangDataLoaded();
// Writes every loaded language's user lists back into the options, where the settings'
// save takes them from: one record per language that has user data.
void StoreOverusedLangData(TOverusedWordsOptions& options);
// Forgets every loaded language (tests, which load the settings anew).
void ResetOverusedLangData();
