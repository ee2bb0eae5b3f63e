#pragma once

#include "language/LangStringList.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TLocaleCollator;
class TSpellchecker;

// Word completion: the entries of the typed-word list that complete the text before the
// caret, and how they are ranked (TSpellcheckManager::RoduzIdodOnChar puts them together).

// A shorter prefix is never looked up, and nothing is offered with the caret nearer the
// paragraph's start.
inline constexpr int32_t RoduzIdodMinPrefix = 3;
// How far back before the caret the typed text is examined.
inline constexpr int32_t RoduzIdodMaxPrefix = 63;

// The candidates kept: French offers more, its words being longer to type.
int32_t RoduzIdodMaxCandidates(int32_t language);

// One candidate while it is ranked. Index: its entry in the typed-word list; -1 for a
// candidate that came from the other English variant's list.
struct TRoduzIdodCandidate
{
    std::string Text;
    int32_t Index { -1 };
    int32_t Score { 0 };
    // The entry's use count.
    int32_t Count { 0 };
};
using TRoduzIdodCandidates = std::vector<TRoduzIdodCandidate>;

// The entries of a sorted list that begin with the prefix (case ignored over its length).
TLangStringList::TRun RoduzIdodPrefixRun(const TLangStringList& list, std::string_view prefix);
// The entry as it is offered after the prefix: as stored when it begins with the prefix
// exactly, in capitals after a prefix without lower-case letters, with a capital first
// letter after a capitalised prefix when it is all lower case.
std::string FitCandidateCase(const TLocaleCollator& collator, std::string_view prefix,
                             std::string_view entry);
// The entries of the typed-word list that begin with the prefix, in its case; nothing for a
// prefix shorter than RoduzIdodMinPrefix.
TRoduzIdodCandidates LookupRoduzIdodCandidates(const TLangStringList& words,
                                               std::string_view prefix,
                                               const TLocaleCollator& collator);

// Best first: the higher score, then the higher use count, then the shorter text; equal
// ones keep their order.
void SortRoduzIdodCandidates(TRoduzIdodCandidates& candidates);

// Once the overused-words data was loaded, more than two candidates are grouped by word:
// walking from the top, every later candidate that is a form of the same word as the
// current one ("runs" after "running") moves directly behind it, the order otherwise
// kept. Forms come from the word groups, or by rule without prefix stripping; two
// candidates whose dictionary spellings (checker, when given) differ in case class are
// not forms of one word.
void GroupInflectedRoduzIdodCandidates(TRoduzIdodCandidates& candidates, TSpellchecker* checker,
                                       int32_t language);

// Drops, from the last to the first, every candidate that adds fewer than minAdded
// characters to the prefix, with the candidates right after it that score below half of it.
void DropShortRoduzIdodCandidates(TRoduzIdodCandidates& candidates, size_t prefixLength,
                                  int32_t minAdded);

// The use count of the entry that equals the text (case ignored); 0 when none.
int32_t RoduzIdodCountOf(const TLangStringList& list, std::string_view text);
