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
//
// A pattern line is letters with digits between them ("1ba", ".un1a2"): "." stands for the
// start or end of the word, "?" for any one character but "." and a digit gives the gap
// where it stands a level. A pattern acts once, at its leftmost match in "." + word + ".",
// and a gap takes the highest level any pattern gave it.

// A language's patterns, in file order, made ready for matching: the plain ones in a trie
// (since levels combine by maximum, their order does not matter), the ones with "?" in a
// short list tried one by one.
class THyphenationPatterns
{
public:
    THyphenationPatterns() = default;
    explicit THyphenationPatterns(std::vector<std::string> lines);

    const std::vector<std::string>& Lines() const { return m_lines; }
    bool Empty() const { return m_lines.empty(); }

    // The level of each gap of text ("." + word + "."): levels[m] belongs to the gap
    // before text[m], "#" where no pattern spoke, else the highest digit given to it.
    std::string Levels(std::string_view text) const;

private:
    // A digit of a pattern: the gap before the pattern's character at Offset (0-based; the
    // pattern's length for a digit after its last character).
    struct TLevel
    {
        uint32_t Offset { 0 };
        char Digit { '0' };
    };
    struct TEdge
    {
        uint8_t Byte { 0 };
        uint32_t Child { 0 };
    };
    // A trie node: its edges sorted by byte, and the digits of the patterns that end here.
    struct TNode
    {
        uint32_t FirstEdge { 0 };
        uint32_t EdgeCount { 0 };
        uint32_t FirstLevel { 0 };
        uint32_t LevelCount { 0 };
    };
    struct TWildcardPattern
    {
        std::string Letters;
        std::vector<TLevel> Digits;
    };

    void Build();
    void ApplyTrieMatches(std::string_view text, std::string& levels) const;
    void ApplyWildcardPatterns(std::string_view text, std::string& levels) const;
    uint32_t FindChild(uint32_t node, uint8_t byte) const;

    std::vector<std::string> m_lines;
    std::vector<TNode> m_nodes;
    std::vector<TEdge> m_edges;
    std::vector<TLevel> m_levels;
    std::vector<TWildcardPattern> m_wildcards;
};

// The word with a "-" at each break that the vowel rule proposes; language is the
// language's id (English, primary id 9, has its own rule and a table of prefixes).
std::string ApplyVowelRule(int32_t language, std::string_view word);
// The vowel rule's breaks for a word, kept, moved or dropped by the patterns; the patterns
// never add a break of their own.
std::string ApplyHyphenationPatterns(int32_t language, const THyphenationPatterns& patterns,
                                     std::string_view word);
// The 1-based position of the leftmost match of letters in text ("?" matching any one
// character but "."); 0 when there is none.
size_t FindPatternPos(std::string_view letters, std::string_view text);

// The breaks the rule and the patterns give a lower-case word of the language (8-bit text
// in its code page): ascending counts of characters after which a hyphen may stand, each
// once.
std::vector<int32_t> RuleBreaks(int32_t language, const THyphenationPatterns& patterns,
                                std::string_view word);

// Lower case in code page 1252, so that a word given in capitals is judged by its letters.
uint8_t LowerCase1252(uint8_t c);

// The key under which a word is looked up among the user's words and a language's exception
// words: the word in lower case of code page 1252. It is the one order of both lists: the
// data keeper sorts them by these keys, compared byte by byte, and hyphenation bisects
// them by the same keys, so a word is found in whatever case it is given.
std::string HyphenationKey(std::string_view word);

// The counts of the set bits of a stored position mask, ascending.
std::vector<int32_t> MaskToBreaks(uint32_t mask);
// The counts of a word written with "-" at its breaks ("com-bi-na-tion" → 3, 5, 7).
std::vector<int32_t> HyphenStringToBreaks(std::string_view candidate);
