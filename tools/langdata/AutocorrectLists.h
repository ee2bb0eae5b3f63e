#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TLocaleCollator;

// The AutoCorrect lists the program carries for a language: the words after which no
// sentence capital is forced and the replacement pairs, both as 8-bit text in the
// language's code page, made from word lists at build time.

// One replacement: the text to replace and its replacement, both in the code page.
struct TReplacementPair
{
    std::string Key;
    std::string Value;

    bool operator==(const TReplacementPair&) const = default;
};

// The lines of a UTF-8 text file (a byte order mark skipped, lines by LF or CR LF, empty
// lines left out) in the collator's code page. Lines the code page cannot hold are left out
// and counted. Throws std::runtime_error when the file cannot be read.
struct TCodePageLines
{
    std::vector<std::string> Lines;
    size_t Dropped { 0 };
};
TCodePageLines ReadLinesInCodePage(const std::filesystem::path& file,
                                   const TLocaleCollator& collator);

// Pairs from "key<TAB>value" lines; a line without a TAB is a fault (std::runtime_error).
std::vector<TReplacementPair> SplitPairs(const std::vector<std::string>& lines,
                                         const std::filesystem::path& source);

// Whether a word may stand in the list of words after which no sentence capital is forced,
// by the rule the user's own entries follow: at least two characters, ending in ".", "!" or
// "?", and no word separator before the last character other than "-" and ".".
bool IsCapitalizationException(std::string_view word);

// The language's abbreviated month and weekday names that end in a point ("janv.", "Mo.").
// With addPoint a name written without one gets it when it is shorter than the full name
// (English "Jan" gives "Jan.", "May" gives nothing). Throws std::runtime_error when the
// system cannot name the months of the language.
std::vector<std::string> AbbreviatedDateNames(int32_t language, bool addPoint,
                                              const TLocaleCollator& collator);

// The entries of a Hunspell dictionary or a plain word list (UTF-8) that end in a point,
// without their affix flags, in file order: "e.g.", "U.K." of "U.K./M". A dictionary's
// count line, comment lines, lines holding blanks and entries without a letter ("2.") are
// skipped; entries the code page cannot hold are counted in dropped.
std::vector<std::string> DottedDictionaryEntries(const std::filesystem::path& dictionary,
                                                 const TLocaleCollator& collator, size_t& dropped);

// The exceptions from ranked sources (earlier sources first, each in its own order): every
// word the rule above accepts, the first of the words equal ignoring case kept, cut at
// count and sorted ignoring case (ties by case). Fewer than count when the sources run out.
std::vector<std::string>
RankCapitalizationExceptions(const std::vector<std::vector<std::string>>& sources, size_t count,
                             const TLocaleCollator& collator);

// The English exceptions: the abbreviated month and day names with a point, the dotted
// entries of the British Hunspell dictionary, then SCOWL's abbreviations up to size 50 that
// are no capital-letter acronyms, with a point (smaller sizes first). Throws
// std::runtime_error when they hold fewer than count.
std::vector<std::string> EnglishCapitalizationExceptions(const std::filesystem::path& scowl,
                                                         const std::filesystem::path& britishDic,
                                                         size_t count,
                                                         const TLocaleCollator& collator);

// Typing errors that swap two neighbouring letters of a common English word ("teh" for
// "the"), from the words of english-words.<size> for the sizes given (in that order, words
// of three letters or more). A typo is kept only when no SCOWL list up to size 80 (the
// special lists aside) holds it, ignoring case; when several words give one typo, the word
// of the smallest size wins and words of the same size cancel it. Ordered by the word's
// size, its length, the place of the swap, then the typo's bytes.
std::vector<TReplacementPair> TranspositionTypos(const std::filesystem::path& scowl,
                                                 const std::vector<int>& sizes,
                                                 const TLocaleCollator& collator);

// The English replacements: the fixed rows given, "i" -> "I", the contractions of sizes up
// to 35 written without their apostrophe where that is no word ("dont" -> "don't"), then the
// typos of sizes 10, 20 and 35; each key once (the first wins), cut at count. Throws
// std::runtime_error when they hold fewer than count.
std::vector<TReplacementPair> EnglishReplacements(const std::filesystem::path& scowl,
                                                  const std::vector<TReplacementPair>& fixedRows,
                                                  size_t count, const TLocaleCollator& collator);

// The replacements for words typed without their accents ("deja" -> "déjà"): every word
// of the list written with an accent whose plain form is no word of the list (ignoring
// case) and comes from that word alone. With germanSpelling the umlauts and "ß" are written
// out ("fuer" -> "für", "Strasse" -> "Straße"). Ordered by the word's length, then bytes.
std::vector<TReplacementPair> AccentOmissions(const std::vector<std::string>& words,
                                              bool germanSpelling, const TLocaleCollator& collator);

// The pairs with each key once (the first wins), cut at count.
std::vector<TReplacementPair> FirstPairsByKey(const std::vector<TReplacementPair>& ranked,
                                              size_t count);

// The resource text: the words sorted ignoring case (ties by case), front-coded.
std::string CapitalizationExceptionText(std::vector<std::string> words,
                                        const TLocaleCollator& collator);
// The resource text: "key<TAB>value" lines sorted by key in the language's order (case
// counts), both fields front-coded. The replacement is plain text of the code page, which
// the reader encodes as it loads it.
std::string ReplacementText(std::vector<TReplacementPair> pairs, const TLocaleCollator& collator);
