#pragma once

#include <cstdint>
#include <memory>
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

// A language's patterns made ready for matching: the plain ones in a table by the letters
// they match (since levels combine by maximum, their order does not matter), the ones with
// "?" in a short list tried one by one.
class THyphenationPatterns
{
public:
    THyphenationPatterns() = default;
    // The lines given, each without its end.
    explicit THyphenationPatterns(const std::vector<std::string>& lines);
    // The pattern lines (ending at CR LF, CR or LF) of size bytes at begin of a section's
    // bytes, read in place: the patterns share the section.
    static THyphenationPatterns FromText(std::shared_ptr<const std::string> section, size_t begin,
                                         size_t size);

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
    struct TWildcardPattern
    {
        std::string Letters;
        std::vector<TLevel> Digits;
    };

    void Build(std::shared_ptr<const std::string> section, size_t begin, size_t size);
    void AddWildcardPattern(std::string_view line);
    bool LettersMatch(size_t lineBegin, std::string_view letters) const;
    void ApplyLine(size_t lineBegin, size_t start, std::string& levels) const;
    void ApplyPlainPatterns(std::string_view text, std::string& levels) const;
    void ApplyWildcardPatterns(std::string_view text, std::string& levels) const;

    std::shared_ptr<const std::string> m_section;
    std::string_view m_text;
    // Open addressing by the hash of a plain pattern's letters: 0 for a free slot, else the
    // hash's top 8 bits over 1 + the offset of the pattern's line in m_text.
    std::vector<uint32_t> m_slots;
    size_t m_longest { 0 }; // letters of the longest plain pattern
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

// The line of text that starts at offset, without its end (CR LF, CR or LF); offset moves
// past that end. A last line without its end counts; an end at the very end adds no line.
std::string_view NextHyphenationLine(std::string_view text, size_t& offset);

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
