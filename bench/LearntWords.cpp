/*
 * Builds made-up words from a fixed set of syllables with a seeded Mersenne Twister, rejects
 * duplicates, and adds each with a use count of 0 to 49. It then adds as many two-word pairs, with
 * counts of 0 to 8. Both lists are filled unsorted and sorted once at the end, so the words are
 * known before any pair is formed.
 */
#include "LearntWords.h"

#include "language/Spellchecker.h"

#include <random>
#include <unordered_set>

namespace {

// Two to four picks of the twenty syllables, each two or three letters, so a word has 4 to 12
// letters; picks "ta", "ri", "mo" give "tarimo".
std::string RandomWord(std::mt19937& random)
{
    static const std::string syllables[] = { "pre", "con", "ta",  "ri",  "mo", "sel", "ven",
                                             "du",  "ka",  "lis", "ter", "ob", "na",  "gu",
                                             "fe",  "pol", "st",  "wa",  "zi", "be" };
    std::uniform_int_distribution<int> pick(0, 19);
    std::uniform_int_distribution<int> length(2, 4);
    std::string word;
    for (int i = length(random); i > 0; --i)
        word += syllables[pick(random)];
    return word;
}

} // namespace

std::vector<std::string> LearnMadeUpWords(TSpellchecker& checker, int32_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<std::string> words;
    std::unordered_set<std::string> seen;
    // Filled unsorted and sorted once: the set-up is not what is measured.
    checker.RoduzIdodWords.SetSorted(false);
    checker.RoduzIdodStatistics.SetSorted(false);
    while (static_cast<int32_t>(words.size()) < count) {
        std::string word = RandomWord(random);
        // Only new words count towards `count`, so it must not exceed the distinct strings the
        // syllables can form, or the loop never ends.
        if (!seen.insert(word).second)
            continue;
        checker.RoduzIdodWords.Add(word, static_cast<int32_t>(random() % 50));
        words.push_back(std::move(word));
    }
    // Pairs are drawn with replacement, so a pair can repeat or join a word with itself.
    for (int32_t i = 0; i < count; ++i)
        checker.RoduzIdodStatistics.Add(words[random() % words.size()] + " " +
                                            words[random() % words.size()],
                                        static_cast<int32_t>(random() % 9));
    checker.RoduzIdodWords.SetSorted(true);
    checker.RoduzIdodStatistics.SetSorted(true);
    return words;
}
