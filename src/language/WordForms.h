#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TLangStringList;
class TOverusedWords_LangData;

// The forms of a word by rule ("running" gives "runn", "runne", "runny"; "wolves" gives
// "wolf" and "wolfe"), the related forms of a word from the user's groups, the built-in
// inflected forms and the rules, and whether two words are forms of one word. The rules
// know English and, minimally, French; words are 8-bit text of the language's code page.

// The prefixes and word endings the rules strip for a language: prefixes in byte order,
// endings grouped by their last character in byte order (the apostrophe first).
struct TLangAffixes
{
    int32_t LangId { 0 };
    std::span<const std::string_view> Prefixes;
    std::span<const std::string_view> Suffixes;
};
// The affixes of the language's primary id; nothing for a language without rules.
const TLangAffixes* FindLangAffixes(int32_t language);

// Completion grouping derives forms without stripping prefixes ("unhappy" stays apart
// from "happy"): prefixes are stripped again when the scope ends.
class TPrefixStrippingOff
{
public:
    TPrefixStrippingOff();
    ~TPrefixStrippingOff();
    TPrefixStrippingOff(const TPrefixStrippingOff&) = delete;
    TPrefixStrippingOff& operator=(const TPrefixStrippingOff&) = delete;

private:
    bool Previous;
};
bool PrefixStrippingOn();

// Appends to the list (unsorted) the word in lower case and its likely forms and stems by
// the language's rules, each with value as its object. Forms shorter than four characters
// are left out, and so are the words the language data's inflected index holds (their
// forms come from the lists): a word of three letters, or one of the lists, adds nothing,
// not even itself. The data given filters; the other form takes the language's own.
void AddWordForms(std::string_view word, const TOverusedWords_LangData& data, int32_t value,
                  TLangStringList& list);
void AddWordForms(std::string_view word, int32_t language, int32_t value, TLangStringList& list);

// Appends to the list (unsorted) the word's related forms that it does not hold yet: those
// of the word's user group (and, in turn, theirs), of its built-in inflected group, or
// when the built-in lists have none, the forms by rule; then the word itself, unless the
// list holds it already.
void CollectRelatedForms(std::string_view word, const TOverusedWords_LangData& data,
                         TLangStringList& list);

// What telling whether a word is a form of another needs, found once for a word that is
// compared with many.
struct TWordRelationFacts
{
    std::string Word;
    int32_t Language { 0 };
    // The group the inflected index (and the user's) first lists the word under; -1 none.
    int32_t FirstInflectedGroup { -1 };
    int32_t FirstUserGroup { -1 };
    // The keys (TLangStringList::CompareKey) of the word's related forms, sorted.
    std::vector<std::string> FormKeys;
    // The case class of the word as the dictionary writes it (none without a spellchecker
    // of the language); asked of the spellchecker only when the forms meet, since that is
    // slow for words it does not know.
    mutable std::optional<std::optional<int32_t>> DictionaryCaseClass;
};
TWordRelationFacts WordRelationFacts(std::string_view word, int32_t language);
// AreWordsRelated from the facts of the two words, without the relation cache.
bool AreWordsRelated(const TWordRelationFacts& facts1, const TWordRelationFacts& facts2);

// Whether the two words are forms of one word: some form of the second is among the forms
// of the first. Words that the language's dictionary writes in different case classes
// ("Bill", "bills") are not related unless a group of the lists links them. The answer is
// kept in the language data's relation cache and taken from there the next time.
bool AreWordsRelated(std::string_view word1, std::string_view word2, int32_t language);

// The case class of a word under the language: 0 all lower case, 3 all upper case, 1 some
// part capitalised ("Paris", "Jean-Luc"), 2 anything else ("McDonald", "iPhone").
int32_t WordCaseClass(std::string_view word, int32_t language);
