/*
 * Reads hyphen-library pattern files into the collator's code page and builds a language's
 * hyphenation section. ReadHyphenDic yields the patterns and end minimums, THyphenReference loads
 * the same file in the hyphen library for reference breaks, and ExceptionCandidates picks and
 * orders the words to test. BuildHyphenationSection runs each candidate through the program's rule
 * and the library, and keeps the library's breaks as a mask wherever the two differ.
 */
#include "HyphenationData.h"

#include "EnglishWordLists.h"
#include "language/HyphenationPatterns.h"
#include "platform/LocaleCollator.h"

#include <hyphen.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace {

// Lines starting with these are never patterns; lines after NEXTLEVEL go into the same pattern
// list.
const char* const KeywordLines[] = { "LEFTHYPHENMIN", "RIGHTHYPHENMIN", "COMPOUNDLEFTHYPHENMIN",
                                     "COMPOUNDRIGHTHYPHENMIN", "NEXTLEVEL" };

// One UTF-16 unit, taken on its own, as one to three bytes: 0xE9 gives C3 A9.
void AppendUtf8(std::string& utf8, char16_t unit)
{
    if (unit < 0x80) {
        utf8.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
        utf8.push_back(static_cast<char>(0xC0 | (unit >> 6)));
        utf8.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else {
        utf8.push_back(static_cast<char>(0xE0 | (unit >> 12)));
        utf8.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
        utf8.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
}

std::string Latin1ToUtf8(std::string_view text)
{
    std::string utf8;
    for (const char c : text)
        AppendUtf8(utf8, static_cast<uint8_t>(c));
    return utf8;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

void TrimLineEnd(std::string& line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
}

// The value of a keyword line ("LEFTHYPHENMIN 2"), when the line is that keyword's.
bool ReadKeyword(const std::string& line, std::string_view keyword, int& value)
{
    // A space must follow, so a longer word starting with the keyword is not read as it; std::atoi
    // gives 0 for text that is no number.
    if (!StartsWith(line, keyword) || line.size() == keyword.size() || line[keyword.size()] != ' ')
        return false;
    value = std::atoi(line.c_str() + keyword.size());
    return true;
}

bool IsKeywordLine(const std::string& line)
{
    return std::any_of(std::begin(KeywordLines), std::end(KeywordLines),
                       [&](const char* keyword) { return StartsWith(line, keyword); });
}

// The character counts of a UTF-8 text's first byteCount bytes.
int32_t CharactersIn(std::string_view utf8, size_t byteCount)
{
    int32_t count = 0;
    // Counts bytes that are not continuation bytes (10xxxxxx): for "über" (C3 BC 62 ...) and
    // byteCount 2 the count is 1.
    for (size_t i = 0; i < byteCount && i < utf8.size(); ++i) {
        if ((static_cast<uint8_t>(utf8[i]) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

} // namespace

std::string CodePageToUtf8(std::string_view word, const TLocaleCollator& collator)
{
    std::string utf8;
    for (const char c : word)
        AppendUtf8(utf8, collator.CharOf(static_cast<uint8_t>(c)));
    return utf8;
}

THyphenDic ReadHyphenDic(const std::filesystem::path& file, const TLocaleCollator& collator)
{
    std::ifstream in(file, std::ios::binary);
    std::string charset;
    if (!in || !std::getline(in, charset))
        throw std::runtime_error("cannot read " + file.string());
    TrimLineEnd(charset);
    const bool latin1 = charset == "ISO8859-1";
    if (!latin1 && charset != "UTF-8")
        throw std::runtime_error(file.string() + ": character set " + charset + " not read");
    THyphenDic dic;
    std::string line;
    while (std::getline(in, line)) {
        TrimLineEnd(line);
        // Read before the comment check; the compound keywords fall to IsKeywordLine and are
        // skipped.
        if (ReadKeyword(line, "LEFTHYPHENMIN", dic.LeftMin) ||
            ReadKeyword(line, "RIGHTHYPHENMIN", dic.RightMin))
            continue;
        if (line.empty() || line[0] == '%' || line[0] == '#' || IsKeywordLine(line))
            continue;
        // The part from '/' on is the non-standard replacement; only the pattern before it is
        // kept.
        line = line.substr(0, line.find('/'));
        const std::optional<std::string> converted =
            ToCodePage(latin1 ? Latin1ToUtf8(line) : line, collator);
        if (converted)
            dic.Patterns.push_back(*converted);
        else
            ++dic.Dropped;
    }
    return dic;
}

struct THyphenReference::TDict
{
    HyphenDict* Dict;
};

THyphenReference::THyphenReference(const std::filesystem::path& dic)
    : m_dict(new TDict { hnj_hyphen_load(dic.c_str()) })
{
    // A throwing constructor runs no destructor, so the wrapper is freed here.
    if (!m_dict->Dict) {
        delete m_dict;
        throw std::runtime_error("the hyphen library cannot load " + dic.string());
    }
    m_leftMin = m_dict->Dict->lhmin;
    m_rightMin = m_dict->Dict->rhmin;
}

THyphenReference::~THyphenReference()
{
    hnj_hyphen_free(m_dict->Dict);
    delete m_dict;
}

std::vector<int32_t> THyphenReference::Breaks(const std::string& utf8Word) const
{
    const int size = static_cast<int>(utf8Word.size());
    // The hyphen library wants a hyphens buffer of the byte length plus five.
    std::vector<char> hyphens(utf8Word.size() + 5, '\0');
    char** replacements = nullptr;
    int* positions = nullptr;
    int* cuts = nullptr;
    hnj_hyphen_hyphenate3(m_dict->Dict, utf8Word.c_str(), size, hyphens.data(), nullptr,
                          &replacements, &positions, &cuts, m_leftMin, m_rightMin, 0, 0);
    std::vector<int32_t> breaks;
    // An odd value at byte i marks a break after it; the last byte is skipped, as a break there
    // splits nothing. Breaks are counted in characters: in "über" a break after byte 1 (end of
    // "ü") gives 1.
    for (int i = 0; i + 1 < size; ++i) {
        const bool nonStandard = replacements && replacements[i];
        if ((hyphens[static_cast<size_t>(i)] & 1) && !nonStandard)
            breaks.push_back(CharactersIn(utf8Word, static_cast<size_t>(i) + 1));
    }
    if (replacements) {
        // The arrays come from the library's malloc, so each replacement string, then each array,
        // is released with free.
        for (int i = 0; i < size; ++i)
            free(replacements[i]);
        free(replacements);
        free(positions);
        free(cuts);
    }
    return breaks;
}

std::vector<TListWord> ExceptionCandidates(const std::vector<std::string>& utf8Words,
                                           const TLocaleCollator& collator)
{
    std::vector<TListWord> words;
    for (const std::string& utf8 : utf8Words) {
        std::optional<std::string> word = ToCodePage(utf8, collator);
        if (!word || word->size() < MinExceptionLength || word->size() > MaxMaskedBreak)
            continue;
        const bool letters = std::all_of(word->begin(), word->end(), [&](char c) {
            return collator.IsLetter(static_cast<uint8_t>(c));
        });
        if (!letters)
            continue;
        // Words are hyphenated lower-cased: German nouns and names count too.
        for (char& c : *word)
            c = static_cast<char>(collator.ToLower(static_cast<uint8_t>(c)));
        words.push_back({ *word, CodePageToUtf8(*word, collator) });
    }
    // Ties fall back to bytes, so equal words, such as "Haus" and "haus" after lower-casing, sit
    // together for std::unique.
    std::sort(words.begin(), words.end(), [](const TListWord& a, const TListWord& b) {
        const int32_t order = CompareHyphenationWords(a.Word, b.Word);
        return order != 0 ? order < 0 : a.Word < b.Word;
    });
    words.erase(std::unique(words.begin(), words.end(),
                            [](const TListWord& a, const TListWord& b) { return a.Word == b.Word; }),
                words.end());
    return words;
}

THyphenationSection BuildHyphenationSection(int32_t language, const THyphenDic& dic,
                                            const THyphenReference& reference,
                                            const std::vector<TListWord>& words)
{
    THyphenationSection section;
    section.Patterns = dic.Patterns;
    const THyphenationPatterns patterns(dic.Patterns);
    for (const TListWord& word : words) {
        const std::vector<int32_t> expected = reference.Breaks(word.Utf8);
        // Words whose rule breaks match the library's get no exception, so the section holds only
        // the differences, in candidate order.
        if (RuleBreaks(language, patterns, word.Word) != expected)
            section.Exceptions.push_back({ word.Word, BreaksToMask(expected) });
    }
    return section;
}
