#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How a word may break at a line end when neither the user's list nor the language's
// exception words know it: a rule over the word's vowels and consonants (with English
// prefixes) proposes breaks, and the language's patterns keep, move or drop each of them.
// Plain code without the engine: the data tool that decides which words need exceptions
// runs the very same rule.

// A language's patterns, in file order, made ready for matching.
// Stand-in until the rule is built: holds the lines, matches nothing.
class THyphenationPatterns
{
public:
    THyphenationPatterns() = default;
    explicit THyphenationPatterns(std::vector<std::string> lines);

    const std::vector<std::string>& Lines() const { return m_lines; }
    bool Empty() const { return m_lines.empty(); }

private:
    std::vector<std::string> m_lines;
};

// The breaks the rule and the patterns give a lower-case word of the language (8-bit text
// in its code page): ascending counts of characters after which a hyphen may stand.
// Stand-in until the rule is built: none.
std::vector<int32_t> RuleBreaks(int32_t language, const THyphenationPatterns& patterns,
                                std::string_view word);

// The counts of the set bits of a stored position mask, ascending.
std::vector<int32_t> MaskToBreaks(uint32_t mask);
// The counts of a word written with "-" at its breaks ("com-bi-na-tion" → 3, 5, 7).
std::vector<int32_t> HyphenStringToBreaks(std::string_view candidate);
