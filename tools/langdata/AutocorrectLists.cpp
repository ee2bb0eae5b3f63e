/*
 * Builds the autocorrect data for the language files: capitalization exceptions (words ending in
 * ".", "!" or "?") and replacement pairs (text to replace, replacement). Sources are SCOWL lists,
 * a dictionary, the system's date names and fixed rows; each is read as UTF-8 and converted to the
 * collator's single-byte code page, and lines it cannot hold are skipped or counted. Replacement
 * sources are joined in rank order and FirstPairsByKey keeps the first pair for each key up to a
 * count. CapitalizationExceptionText and ReplacementText then sort with the collator and pass the
 * lines to FrontCodePairs.
 */
#include "AutocorrectLists.h"

#include "EnglishWordLists.h"
#include "language/FrontCoding.h"
#include "platform/LocaleCollator.h"
#include "platform/LocaleDates.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace {

// Keeps blank lines. It strips a trailing CR from each line and throws when the file cannot be
// opened.
std::vector<std::string> ReadRawLines(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.ends_with('\r'))
            line.pop_back();
        // The byte order mark is removed only while no line has been stored, so the same bytes
        // later in the file are kept.
        if (lines.empty() && line.starts_with("\xEF\xBB\xBF"))
            line.erase(0, 3);
        lines.push_back(std::move(line));
    }
    return lines;
}

// The characters that end a word, as the program's text rules know them (code page 1252
// positions): control codes, the blank, ASCII punctuation but the apostrophe, the ampersand
// and the grave accent, and the typographic quotes, dashes' neighbours and signs.
bool IsWordSeparator(uint8_t c)
{
    if ((c >= 2 && c <= 15) || c == 17 || (c >= 19 && c <= 21) || c == ' ')
        return true;
    static constexpr std::string_view Punctuation = "!\"#$%()*+,-./:;<=>?@[\\]^_{|}~";
    static constexpr std::string_view Signs = "\x80\x82\x84\x85\x93\x94\x99\xA9\xAB\xAE\xBB";
    // The cast lets bytes of 0x80 and above be found in the Signs string.
    return Punctuation.find(static_cast<char>(c)) != std::string_view::npos ||
           Signs.find(static_cast<char>(c)) != std::string_view::npos;
}

// Most lines are plain ASCII, which every code page here holds as it is.
std::optional<std::string> Converted(std::string_view utf8, const TLocaleCollator& collator)
{
    if (std::ranges::all_of(utf8, [](char c) { return static_cast<uint8_t>(c) < 0x80; }))
        return std::string(utf8);
    return ToCodePage(utf8, collator);
}

// Returns an empty string as soon as one UTF-16 unit has no byte in the code page, and callers
// take empty as "cannot be written". The reverse map is filled from 255 down, so when two bytes
// give the same character, the lowest byte is written last and wins.
std::string FromUtf16(std::u16string_view text, const TLocaleCollator& collator)
{
    std::map<char16_t, char> bytes;
    for (int b = 255; b >= 0; --b)
        bytes[collator.CharOf(static_cast<uint8_t>(b))] = static_cast<char>(b);
    std::string result;
    for (const char16_t c : text) {
        const auto found = bytes.find(c);
        if (found == bytes.end())
            return {};
        result += found->second;
    }
    return result;
}

// Lowers byte by byte through the collator, so the result always has the word's length.
std::string Lowered(std::string_view word, const TLocaleCollator& collator)
{
    std::string lower(word);
    for (char& c : lower)
        c = static_cast<char>(collator.ToLower(static_cast<uint8_t>(c)));
    return lower;
}

// An empty word counts as lower case, because all_of holds on an empty range.
bool IsLowerCaseWord(std::string_view word, const TLocaleCollator& collator)
{
    return std::ranges::all_of(word,
                               [&](char c) { return collator.IsLower(static_cast<uint8_t>(c)); });
}

// The size of a SCOWL list from its name ("english-words.35"); -1 when it has none.
int ListSize(const std::string& name)
{
    // Takes the text after the last dot, so "a.b.10" gives 10. "README" gives -1, and "x.35a" also
    // gives -1 because the number must reach the end of the name.
    const size_t dot = name.rfind('.');
    int size = -1;
    if (dot == std::string::npos)
        return -1;
    const auto [end, error] =
        std::from_chars(name.data() + dot + 1, name.data() + name.size(), size);
    return error == std::errc() && end == name.data() + name.size() ? size : -1;
}

// Every word of the SCOWL lists up to the size, special lists aside, in lower case.
std::unordered_set<std::string> ScowlWordsLowered(const std::filesystem::path& scowl, int maxSize,
                                                  const TLocaleCollator& collator)
{
    std::unordered_set<std::string> words;
    std::error_code error;
    // Uses the error-code form, so a folder that cannot be listed runs no iteration and is
    // reported by the check after the loop.
    for (const auto& entry : std::filesystem::directory_iterator(scowl, error)) {
        const std::string name = entry.path().filename().string();
        const int size = ListSize(name);
        // Skips names without a numeric size, sizes above maxSize, "special-" lists and anything
        // that is not a regular file. Lines that do not convert are dropped without being counted.
        if (size < 0 || size > maxSize || name.starts_with("special-") || !entry.is_regular_file())
            continue;
        for (const std::string& line : ReadRawLines(entry.path())) {
            if (const std::optional<std::string> word = Converted(line, collator))
                words.insert(Lowered(*word, collator));
        }
    }
    if (error)
        throw std::runtime_error("cannot list " + scowl.string());
    return words;
}

// The converted lines of one SCOWL list; none when the list does not exist.
std::vector<std::string> ScowlList(const std::filesystem::path& scowl, const std::string& name,
                                   int size, const TLocaleCollator& collator)
{
    // For example, name "english-words" and size 35 open "english-words.35". Lines that do not
    // convert, or convert to empty, are left out.
    const std::filesystem::path file = scowl / (name + "." + std::to_string(size));
    std::vector<std::string> words;
    if (!std::filesystem::exists(file))
        return words;
    for (const std::string& line : ReadRawLines(file)) {
        if (std::optional<std::string> word = Converted(line, collator); word && !word->empty())
            words.push_back(std::move(*word));
    }
    return words;
}

// Ascending. Callers stop at the first size above their limit, so the order matters.
constexpr int ScowlSizes[] = { 10, 20, 35, 40, 50, 55, 60, 70, 80, 95 };

} // namespace

// Blank lines are skipped without being counted. Only lines the code page cannot hold add to
// Dropped.
TCodePageLines ReadLinesInCodePage(const std::filesystem::path& file,
                                   const TLocaleCollator& collator)
{
    TCodePageLines result;
    for (const std::string& line : ReadRawLines(file)) {
        if (line.empty())
            continue;
        if (std::optional<std::string> converted = Converted(line, collator))
            result.Lines.push_back(std::move(*converted));
        else
            ++result.Dropped;
    }
    return result;
}

// Splits at the first tab, so the replacement may be empty or hold more tabs, but the key may not
// be empty. "teh\tthe" gives the key "teh" and the value "the".
std::vector<TReplacementPair> SplitPairs(const std::vector<std::string>& lines,
                                         const std::filesystem::path& source)
{
    std::vector<TReplacementPair> pairs;
    for (const std::string& line : lines) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0)
            throw std::runtime_error(source.string() + ": \"" + line +
                                     "\" is no text to replace, a TAB and its replacement");
        pairs.push_back({ line.substr(0, tab), line.substr(tab + 1) });
    }
    return pairs;
}

// Needs at least two characters, a final ".", "!" or "?", and no word separator before it other
// than "-" and ".". So "etc." and "e.g." pass, "a b." fails on its blank, and "." fails on its
// length.
bool IsCapitalizationException(std::string_view word)
{
    if (word.size() < 2)
        return false;
    const char last = word.back();
    if (last != '.' && last != '!' && last != '?')
        return false;
    return std::ranges::none_of(word.substr(0, word.size() - 1), [](char c) {
        return c != '-' && c != '.' && IsWordSeparator(static_cast<uint8_t>(c));
    });
}

// Formats the twelve months and seven weekdays in their short and long pictures. Names the code
// page cannot hold are skipped quietly. With addPoint, a point is added when the short name has
// fewer UTF-16 units than the long one: "Jan" against "January" becomes "Jan.", while a month
// whose short and long names match gets no point. Only names ending in "." are returned.
std::vector<std::string> AbbreviatedDateNames(int32_t language, bool addPoint,
                                              const TLocaleCollator& collator)
{
    std::vector<std::string> names;
    const auto add = [&](std::u16string_view shortPicture, std::u16string_view longPicture,
                         const TSystemTime& time) {
        const std::optional<std::u16string> abbreviated =
            FormatDatePicture(shortPicture, language, time);
        const std::optional<std::u16string> full = FormatDatePicture(longPicture, language, time);
        // A failed or empty short name throws, because then the system cannot supply the names at
        // all.
        if (!abbreviated || !full || abbreviated->empty())
            throw std::runtime_error("the system cannot name the months and days of language " +
                                     std::to_string(language));
        std::string name = FromUtf16(*abbreviated, collator);
        if (name.empty())
            return;
        if (!name.ends_with('.') && addPoint && abbreviated->size() < full->size())
            name += '.';
        if (name.ends_with('.'))
            names.push_back(std::move(name));
    };
    // Uses the first day of each month of one year; only the month matters to the "MMM" picture.
    for (int32_t month = 1; month <= 12; ++month)
        add(u"MMM", u"MMMM", { .Year = 2024, .Month = month, .Day = 1 });
    // 1 to 7 January 2024 run from Monday to Sunday.
    for (int32_t day = 1; day <= 7; ++day)
        add(u"ddd", u"dddd", { .Year = 2024, .Month = 1, .Day = day });
    return names;
}

// Cuts each entry at a tab and at "/", which drops the Hunspell affix flags ("approx./M" gives
// "approx."). Keeps only entries that end in "." and hold no blank. Entries that cannot be
// converted add to the caller's dropped counter, which is passed by reference and never reset
// here.
std::vector<std::string> DottedDictionaryEntries(const std::filesystem::path& dictionary,
                                                 const TLocaleCollator& collator, size_t& dropped)
{
    std::vector<std::string> entries;
    const std::vector<std::string> lines = ReadRawLines(dictionary);
    // A Hunspell dictionary starts with its count of entries; a plain word list does not.
    const bool counted = !lines.empty() && !lines[0].empty() &&
                         std::ranges::all_of(lines[0], [](char c) { return c >= '0' && c <= '9'; });
    for (size_t i = counted ? 1 : 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        // Comment lines and lines starting with a blank or a tab are not entries.
        if (line.empty() || line[0] == '#' || line[0] == ' ' || line[0] == '\t')
            continue;
        line = line.substr(0, line.find('\t'));
        line = line.substr(0, line.find('/'));
        if (!line.ends_with('.') || line.find(' ') != std::string_view::npos)
            continue;
        std::optional<std::string> entry = Converted(line, collator);
        if (!entry) {
            ++dropped;
            continue;
        }
        // A number with its point ("2.") abbreviates nothing.
        if (std::ranges::any_of(*entry,
                                [&](char c) { return collator.IsLetter(static_cast<uint8_t>(c)); }))
            entries.push_back(std::move(*entry));
    }
    return entries;
}

// Sources come in priority order. Words are taken until count is reached, and a word whose
// lower-case form has already been taken is skipped, so the earlier source's spelling wins ("Jan."
// before "jan."). The result is sorted case-insensitively, and ties are broken by the
// case-sensitive order.
std::vector<std::string>
RankCapitalizationExceptions(const std::vector<std::vector<std::string>>& sources, size_t count,
                             const TLocaleCollator& collator)
{
    std::unordered_set<std::string> seen;
    std::vector<std::string> words;
    for (const std::vector<std::string>& source : sources) {
        for (const std::string& word : source) {
            // Once count is reached, each remaining source breaks at its first word, so nothing
            // more is added.
            if (words.size() == count)
                break;
            if (IsCapitalizationException(word) && seen.insert(Lowered(word, collator)).second)
                words.push_back(word);
        }
    }
    std::ranges::sort(words, [&](const std::string& a, const std::string& b) {
        const int32_t order = collator.CompareIgnoreCase(a, b);
        return order != 0 ? order < 0 : collator.Compare(a, b) < 0;
    });
    return words;
}

std::vector<std::string> EnglishCapitalizationExceptions(const std::filesystem::path& scowl,
                                                         const std::filesystem::path& britishDic,
                                                         size_t count,
                                                         const TLocaleCollator& collator)
{
    size_t dropped = 0;
    std::vector<std::string> abbreviations;
    // The abbreviation lists are read for sizes 10 to 50 only.
    for (const int size : ScowlSizes) {
        if (size > 50)
            break;
        for (std::string word : ScowlList(scowl, "english-abbreviations", size, collator)) {
            // Capital-letter acronyms ("TV", "IDs") end no sentence by their point.
            const auto capitals = std::ranges::count_if(
                word, [&](char c) { return collator.IsUpper(static_cast<uint8_t>(c)); });
            // "Mr" has one capital and is kept as "Mr.", while "TV" has two and is skipped.
            // Entries with an apostrophe are skipped too.
            if (capitals >= 2 || word.find('\'') != std::string::npos)
                continue;
            abbreviations.push_back(word.ends_with('.') ? word : word + '.');
        }
    }
    // Date names (language 1033, points added) rank first, dictionary entries second and SCOWL
    // abbreviations last. Fewer words than count throws.
    std::vector<std::string> words = RankCapitalizationExceptions(
        { AbbreviatedDateNames(1033, true, collator),
          DottedDictionaryEntries(britishDic, collator, dropped), abbreviations },
        count, collator);
    if (words.size() < count)
        throw std::runtime_error("the English capitalization exceptions need " +
                                 std::to_string(count) + " words; the sources hold " +
                                 std::to_string(words.size()));
    return words;
}

namespace {

// Every swap of two different adjacent letters in a lower-case word of at least three letters
// becomes a candidate typo, unless the swap spells a known word. For example, "the" gives "hte"
// (swap 0) and "teh" (swap 1). The first list in sizes to produce a typo keeps it. Later lists
// never cancel it, but another word of that same list does, because the typo is then ambiguous.
std::vector<TReplacementPair> TyposOf(const std::filesystem::path& scowl,
                                      const std::vector<int>& sizes,
                                      const std::unordered_set<std::string>& known,
                                      const TLocaleCollator& collator)
{
    // Size is the list that first produced the typo, Swap the position swapped and Word the word
    // it came from.
    struct TCandidate
    {
        int Size { 0 };
        size_t Swap { 0 };
        std::string Word;
        bool Cancelled { false };
    };
    std::unordered_map<std::string, TCandidate> candidates;
    for (const int size : sizes) {
        for (const std::string& word : ScowlList(scowl, "english-words", size, collator)) {
            if (word.size() < 3 || !IsLowerCaseWord(word, collator))
                continue;
            for (size_t i = 0; i + 1 < word.size(); ++i) {
                if (word[i] == word[i + 1])
                    continue;
                std::string typo = word;
                std::swap(typo[i], typo[i + 1]);
                if (known.contains(typo))
                    continue;
                const auto [found, inserted] =
                    candidates.try_emplace(typo, TCandidate { size, i, word, false });
                if (!inserted && found->second.Size == size && found->second.Word != word)
                    found->second.Cancelled = true;
            }
        }
    }
    std::vector<std::tuple<int, size_t, size_t, std::string, std::string>> ranked;
    for (const auto& [typo, candidate] : candidates) {
        if (!candidate.Cancelled)
            ranked.emplace_back(candidate.Size, typo.size(), candidate.Swap, typo, candidate.Word);
    }
    // The tuples sort by list size, then typo length, then swap position, then the texts. So "hte"
    // comes before "teh", and both come before every typo from a larger list.
    std::ranges::sort(ranked);
    std::vector<TReplacementPair> pairs;
    pairs.reserve(ranked.size());
    for (auto& entry : ranked)
        pairs.push_back({ std::move(std::get<3>(entry)), std::move(std::get<4>(entry)) });
    return pairs;
}

} // namespace

std::vector<TReplacementPair> TranspositionTypos(const std::filesystem::path& scowl,
                                                 const std::vector<int>& sizes,
                                                 const TLocaleCollator& collator)
{
    // The known words cover every list up to size 80, so a swap that spells a rarer word is still
    // not taken as a typo, even when only small lists are searched.
    return TyposOf(scowl, sizes, ScowlWordsLowered(scowl, 80, collator), collator);
}

std::vector<TReplacementPair> EnglishReplacements(const std::filesystem::path& scowl,
                                                  const std::vector<TReplacementPair>& fixedRows,
                                                  size_t count, const TLocaleCollator& collator)
{
    // The fixed rows rank first, so FirstPairsByKey lets them override any generated pair with the
    // same key.
    std::vector<TReplacementPair> ranked = fixedRows;
    ranked.push_back({ "i", "I" });
    const std::unordered_set<std::string> known = ScowlWordsLowered(scowl, 80, collator);
    for (const int size : ScowlSizes) {
        if (size > 35)
            break;
        for (const std::string& contraction :
             ScowlList(scowl, "english-contractions", size, collator)) {
            std::string plain = contraction;
            std::erase(plain, '\'');
            // A contraction without an apostrophe is skipped. Its plain form becomes a key only if
            // it is not a known word; "dont" gives "dont" to "don't" when the lists lack "dont".
            if (plain != contraction && !known.contains(Lowered(plain, collator)))
                ranked.push_back({ plain, contraction });
        }
    }
    for (TReplacementPair& typo : TyposOf(scowl, { 10, 20, 35 }, known, collator))
        ranked.push_back(std::move(typo));
    // Takes the first pair for each key in rank order: fixed rows, "i", contractions, then typos
    // from lists 10 to 35. Fewer pairs than count throws.
    std::vector<TReplacementPair> pairs = FirstPairsByKey(ranked, count);
    if (pairs.size() < count)
        throw std::runtime_error("the English replacements need " + std::to_string(count) +
                                 " pairs; the sources hold " + std::to_string(pairs.size()));
    return pairs;
}

namespace {

// The word without its accents in code page 1252; with germanSpelling the umlauts and "ß"
// become two letters.
std::string PlainForm(std::string_view word, bool germanSpelling)
{
    // The plain letter of each byte from 0xC0 (À) to 0xFF (ÿ); "-" keeps the byte.
    static constexpr std::string_view Plain = "AAAAAA-CEEEEIIII-NOOOOO--UUUUY--"
                                              "aaaaaa-ceeeeiiii-nooooo--uuuuy-y";
    std::string plain;
    for (const char c : word) {
        const auto byte = static_cast<uint8_t>(c);
        if (germanSpelling) {
            // The German spellings are checked before the table, so with germanSpelling an umlaut
            // becomes two letters instead of one.
            const char* spelled = byte == 0xC4   ? "Ae"
                                  : byte == 0xD6 ? "Oe"
                                  : byte == 0xDC ? "Ue"
                                  : byte == 0xE4 ? "ae"
                                  : byte == 0xF6 ? "oe"
                                  : byte == 0xFC ? "ue"
                                  : byte == 0xDF ? "ss"
                                                 : nullptr;
            if (spelled) {
                plain += spelled;
                continue;
            }
        }
        if (byte >= 0xC0) {
            const char replaced = Plain[byte - 0xC0];
            plain += replaced != '-' ? replaced : c;
            continue;
        }
        // Other bytes below 0xC0, ASCII included, are copied unchanged.
        switch (byte) {
        case 0x8A: // Š
            plain += 'S';
            break;
        case 0x9A: // š
            plain += 's';
            break;
        case 0x8E: // Ž
            plain += 'Z';
            break;
        case 0x9E: // ž
            plain += 'z';
            break;
        case 0x9F: // Ÿ
            plain += 'Y';
            break;
        default:
            plain += c;
        }
    }
    return plain;
}

} // namespace

// Word and plain form are compared through Lowered. A plain form becomes a key only if exactly one
// distinct word gives it and it is not itself one of the words, so "café" gives "cafe" only while
// "cafe" is absent. Words with a blank or a control byte are skipped.
std::vector<TReplacementPair> AccentOmissions(const std::vector<std::string>& words,
                                              bool germanSpelling, const TLocaleCollator& collator)
{
    std::unordered_set<std::string> known;
    for (const std::string& word : words)
        known.insert(Lowered(word, collator));
    struct TSource
    {
        std::string Word;
        int Count { 0 };
    };
    std::unordered_map<std::string, TSource> plainForms;
    for (const std::string& word : words) {
        if (std::ranges::any_of(word, [](char c) { return static_cast<uint8_t>(c) <= ' '; }))
            continue;
        const std::string plain = PlainForm(word, germanSpelling);
        if (plain == word || known.contains(Lowered(plain, collator)))
            continue;
        TSource& source = plainForms[plain];
        // A repeat of the word first stored for this plain form takes back its count, so a
        // duplicate in the input does not make the pair ambiguous.
        if (source.Count++ == 0)
            source.Word = word;
        else if (source.Word == word)
            --source.Count;
    }
    std::vector<TReplacementPair> pairs;
    for (const auto& [plain, source] : plainForms) {
        if (source.Count == 1)
            pairs.push_back({ plain, source.Word });
    }
    // Sorted by the replacement's length, then the replacement, then the key, so the output order
    // does not depend on the hash map.
    std::ranges::sort(pairs, [](const TReplacementPair& a, const TReplacementPair& b) {
        return std::tuple(a.Value.size(), a.Value, a.Key) <
               std::tuple(b.Value.size(), b.Value, b.Key);
    });
    return pairs;
}

// Keys are matched exactly, so "i" and "I" count as different keys. Work stops once count pairs
// are taken.
std::vector<TReplacementPair> FirstPairsByKey(const std::vector<TReplacementPair>& ranked,
                                              size_t count)
{
    std::set<std::string, std::less<>> keys;
    std::vector<TReplacementPair> pairs;
    for (const TReplacementPair& pair : ranked) {
        if (pairs.size() == count)
            break;
        if (keys.insert(pair.Key).second)
            pairs.push_back(pair);
    }
    return pairs;
}

std::string CapitalizationExceptionText(std::vector<std::string> words,
                                        const TLocaleCollator& collator)
{
    // Uses the same order as RankCapitalizationExceptions: case-insensitive first, with ties
    // broken by case.
    std::ranges::sort(words, [&](const std::string& a, const std::string& b) {
        const int32_t order = collator.CompareIgnoreCase(a, b);
        return order != 0 ? order < 0 : collator.Compare(a, b) < 0;
    });
    return FrontCodePairs(words);
}

std::string ReplacementText(std::vector<TReplacementPair> pairs, const TLocaleCollator& collator)
{
    std::ranges::sort(pairs, [&](const TReplacementPair& a, const TReplacementPair& b) {
        // A tab is appended to both keys, so keys compare the way the keys of the "key\tvalue"
        // lines do. Keys the collator finds equal are ordered by their bytes, which keeps the sort
        // deterministic.
        const int32_t order = collator.Compare(a.Key + '\t', b.Key + '\t');
        return order != 0 ? order < 0 : a.Key < b.Key;
    });
    std::vector<std::string> lines;
    lines.reserve(pairs.size());
    for (const TReplacementPair& pair : pairs) {
        const auto unfit = [](const std::string& field) {
            // The explicit length 4 keeps the NUL in the set; a bare literal would end before it.
            return field.find_first_of(std::string_view("\t\r\n\0", 4)) != std::string::npos;
        };
        // Each pair must become one tab-separated line, so an empty key, or a tab, CR, LF or NUL
        // in either field, throws.
        if (pair.Key.empty() || unfit(pair.Key) || unfit(pair.Value))
            throw std::runtime_error("the replacement \"" + pair.Key +
                                     "\" cannot be written as one line");
        lines.push_back(pair.Key + '\t' + pair.Value);
    }
    return FrontCodePairs(lines);
}
