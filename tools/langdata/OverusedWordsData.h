#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

// The English word groups of the overused-words tools, made at build time: the inflected
// forms of a word (from SCOWL's words and WordNet's lemmas and irregular forms) and the
// words that sound alike (from the CMU pronouncing dictionary). All words are lower-case
// ASCII letters, so no code page conversion is needed.

// How many group lines the program carries; the rankings cut their lists here.
inline constexpr size_t InflectedGroupCount = 11177;
inline constexpr size_t HomophoneGroupCount = 1141;

// The common English words: each lower-case word of the english, american and british
// word lists up to maxSize, with the smallest size that lists it. Words holding anything
// but a to z are left out, unless withApostrophes keeps those with an apostrophe.
std::map<std::string, int> EnglishWordSizes(const std::filesystem::path& scowl, int maxSize,
                                            bool withApostrophes = false);

// WordNet's lemmas of one part of speech and its irregular forms ("went" -> "go").
struct TWordNetPart
{
    std::set<std::string> Lemmas;
    std::multimap<std::string, std::string> Exceptions;
};
struct TWordNet
{
    TWordNetPart Noun;
    TWordNetPart Verb;
    TWordNetPart Adjective;
    TWordNetPart Adverb;
};
// Reads index.{noun,verb,adj,adv} and {noun,verb,adj,adv}.exc of the folder; lemmas of
// several words (with "_") are left out. Throws std::runtime_error when a file is missing.
TWordNet ReadWordNet(const std::filesystem::path& folder);

// How a form attaches to its lemma; the order of a group's line.
enum class TFormKind
{
    Plural, // -s, -es, -ies
    Past,   // -ed
    Gerund, // -ing
    Comparative,
    Superlative,
    Irregular,
};

// Every form of the lemma that the words hold, with its kind.
using TInflections = std::map<std::string, std::map<std::string, TFormKind>>;

// For each word its lemmas: WordNet's irregular forms, then its detachment rules per part
// of speech (nouns -s, -ses, -xes, -zes, -ches, -shes, -men, -ies; verbs -s, -ies, -es,
// -ed, -ing, with or without a final "e"; adjectives -er, -est, with or without "e"), each
// taken only when the lemma is a word and a lemma of that part of speech.
TInflections FindInflections(const std::map<std::string, int>& words, const TWordNet& wordNet);

// The group lines: the lemma, then its -s forms, -ed, -ing, -er, -est and irregular forms
// (each kind by bytes). Groups of one word are left out; the groups whose smallest member
// size is smallest are kept, up to count, and returned sorted by lemma.
std::vector<std::string> InflectedGroupLines(const TInflections& inflections,
                                             const std::map<std::string, int>& words, size_t count);

// Pronunciations of the Festival form of the CMU dictionary: ("word" pos (((ph ones) 1)
// ...)). Each key is the word's phones with the vowel of every unstressed syllable made
// one reduced vowel, so that "accept" and "except" meet. A word with several
// pronunciations has several keys.
std::multimap<std::string, std::string> ReadPronunciations(const std::filesystem::path& cmudict);

// The homophone lines: words (among the given) of one key, two to six of them and not
// all forms of one lemma; a group takes on the group of its members' -s, -ed or -ing
// forms when there is one ("accept,except,accepts,excepts"). The groups with the best
// member size are kept, up to count, and returned sorted.
std::vector<std::string>
HomophoneGroupLines(const std::multimap<std::string, std::string>& pronunciations,
                    const std::map<std::string, int>& words, const TInflections& inflections,
                    size_t count);

// Word endings worth stripping to find a word's stem: endings of 1 to 7 characters whose
// last character is one of "'cdeghlmnprsty", counted by how many words of the list become
// another word of it of three letters or more without them. The named endings always
// stay; the most frequent others fill up to count, leaving out endings with an apostrophe
// and endings that are words of three letters or more. Returned grouped by last character in
// byte order (the apostrophe first), the most frequent first within a group.
std::vector<std::string> EnglishSuffixes(const std::map<std::string, int>& words,
                                         const std::vector<std::string>& named, size_t count);
