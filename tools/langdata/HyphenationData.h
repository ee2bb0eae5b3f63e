#pragma once

#include "language/HyphenationFile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class TLocaleCollator;

// A hyphenation pattern file of the hyphen library (".dic"): its first line names the
// character set, keyword lines give the shortest parts at either end, "%" and "#" lines
// are comments, the rest one pattern a line, a non-standard one with "/" and its
// replacement after it.
struct THyphenDic
{
    // The patterns in the collator's code page, in file order, each without its
    // non-standard part; lines the code page cannot hold are left out.
    std::vector<std::string> Patterns;
    size_t Dropped { 0 };
    int LeftMin { 2 };
    int RightMin { 2 };
};

// Throws std::runtime_error when the file cannot be read or names a character set other
// than UTF-8 and ISO8859-1.
THyphenDic ReadHyphenDic(const std::filesystem::path& file, const TLocaleCollator& collator);

// The reference breaks of the hyphen library, loaded once from a ".dic" file.
class THyphenReference
{
public:
    explicit THyphenReference(const std::filesystem::path& dic);
    ~THyphenReference();
    THyphenReference(const THyphenReference&) = delete;
    THyphenReference& operator=(const THyphenReference&) = delete;

    // The standard breaks of a UTF-8 word as counts of characters, with the file's own
    // shortest parts at either end; non-standard breaks are left out.
    std::vector<int32_t> Breaks(const std::string& utf8Word) const;

private:
    struct TDict;
    TDict* m_dict;
    int m_leftMin;
    int m_rightMin;
};

// A word of the collator's code page in UTF-8.
std::string CodePageToUtf8(std::string_view word, const TLocaleCollator& collator);

// The words of a list that may get exceptions: letters of the code page only,
// MinExceptionLength to MaxMaskedBreak characters, lower-cased as words are when they are
// hyphenated; as (code-page word, UTF-8 word), deduplicated, in CompareHyphenationWords
// order.
inline constexpr size_t MinExceptionLength = 4;
struct TListWord
{
    std::string Word;
    std::string Utf8;
};
std::vector<TListWord> ExceptionCandidates(const std::vector<std::string>& utf8Words,
                                           const TLocaleCollator& collator);

// The language's section: the patterns, and every candidate whose breaks by the rule over
// those patterns differ from the hyphen library's, with the library's breaks.
THyphenationSection BuildHyphenationSection(int32_t language, const THyphenDic& dic,
                                            const THyphenReference& reference,
                                            const std::vector<TListWord>& words);
