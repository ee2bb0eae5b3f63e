/*
 * Turns the SCOWL lists of a folder into the English checker's word tables and its list of
 * preferred suggestions, and writes the checker's description text. Every word read goes through
 * ToCodePage, which decodes UTF-8 and maps each character to a byte through a map cached across
 * calls, then through IsStorable. BuildEnglishWordTables sorts words into one set per usage and
 * moves the words both regions share into the common set. EnglishPriorityWords ranks names,
 * abbreviations and short words by TRankedWord's order and keeps the first count distinct ones.
 */
#include "EnglishWordLists.h"

#include "language/WordTableCodec.h"
#include "platform/LocaleCollator.h"
#include "platform/LocaleDates.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

namespace {

enum class TUsage
{
    Common,
    American,
    British,
};

// What ParseListName reads from a file name; Contractions lets possessive-looking lines of
// contraction lists through.
struct TListName
{
    TUsage Usage { TUsage::Common };
    bool Contractions { false };
    int Size { 0 };
};

// "british_z-words.35": the -ize spellings British usage accepts as well count as British.
std::optional<TListName> ParseListName(const std::string& name)
{
    static const std::map<std::string, TUsage, std::less<>> categories {
        { "english", TUsage::Common },
        { "american", TUsage::American },
        { "british", TUsage::British },
        { "british_z", TUsage::British },
    };
    static const std::set<std::string, std::less<>> kinds {
        "words", "upper", "abbreviations", "contractions", "proper-names",
    };
    // Splits at the first '-' and the last '.', so a kind with its own dash stays whole:
    // "english-proper-names.10" gives "english", "proper-names", 10.
    const size_t dash = name.find('-');
    const size_t dot = name.rfind('.');
    if (dash == std::string::npos || dot == std::string::npos || dot < dash)
        return std::nullopt;
    const auto category = categories.find(std::string_view(name).substr(0, dash));
    const std::string_view kind = std::string_view(name).substr(dash + 1, dot - dash - 1);
    const std::string_view size = std::string_view(name).substr(dot + 1);
    TListName list;
    // The size must be digits to the very end: "english-words.10a" and "english-words." are
    // rejected, as are unknown categories and kinds.
    const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), list.Size);
    if (category == categories.end() || !kinds.contains(kind) || error != std::errc() ||
        end != size.data() + size.size())
        return std::nullopt;
    list.Usage = category->second;
    list.Contractions = kind == "contractions";
    return list;
}

// Needs three characters or more, so a bare "'s" is not taken for a possessive.
bool IsPossessive(std::string_view word)
{
    return word.size() > 2 && word.ends_with("'s");
}

// A word the table can store: no control bytes (the codec's zero and 0x7F among them).
bool IsStorable(std::string_view word)
{
    if (word.empty())
        return false;
    for (const char c : word) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

std::vector<std::string> Sorted(const std::set<std::string>& words, const TLocaleCollator& collator)
{
    std::vector<std::string> table(words.begin(), words.end());
    SortForWordTable(table, collator);
    return table;
}

} // namespace

namespace {

// The byte of each character of the collator's code page; made again only when the code
// page is another than the last one asked for, as the tool converts words by the million.
const std::map<char32_t, char>& CodePageBytes(const TLocaleCollator& collator)
{
    static std::array<char16_t, 256> chars {};
    static std::map<char32_t, char> bytes;
    // All 256 bytes are compared with the collator's characters on every call; an empty map means
    // nothing is cached yet.
    bool same = !bytes.empty();
    for (int b = 0; b < 256 && same; ++b)
        same = chars[static_cast<size_t>(b)] == collator.CharOf(static_cast<uint8_t>(b));
    if (!same) {
        bytes.clear();
        // Filled from byte 255 down, so when two bytes give one character the lower byte is
        // written last and wins.
        for (int b = 255; b >= 0; --b) {
            chars[static_cast<size_t>(b)] = collator.CharOf(static_cast<uint8_t>(b));
            bytes[chars[static_cast<size_t>(b)]] = static_cast<char>(b);
        }
    }
    return bytes;
}

} // namespace

std::optional<std::string> ToCodePage(std::string_view utf8, const TLocaleCollator& collator)
{
    const std::map<char32_t, char>& bytes = CodePageBytes(collator);
    std::string text;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        // The lead byte gives the length: below 0x80 one, 110xxxxx two, 1110xxxx three, 11110xxx
        // four; a stray continuation byte or 0xF8 and up gives 0 and fails.
        const size_t length = lead < 0x80         ? 1
                              : (lead >> 5) == 6  ? 2
                              : (lead >> 4) == 14 ? 3
                              : (lead >> 3) == 30 ? 4
                                                  : 0;
        if (length == 0 || i + length > utf8.size())
            return std::nullopt;
        // Keeps the lead's payload bits. For "é" (C3 A9): 0xC3 & (0x7F >> 2) = 0x03, then (0x03 <<
        // 6) | 0x29 = 0xE9.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        const auto found = bytes.find(c);
        // One character without a byte fails the whole word; empty input gives an empty text, not
        // none.
        if (found == bytes.end())
            return std::nullopt;
        text += found->second;
        i += length;
    }
    return text;
}

TEnglishWordTables BuildEnglishWordTables(const std::filesystem::path& folder, int maxSize,
                                          const TLocaleCollator& collator)
{
    std::map<TUsage, std::set<std::string>> words;
    TEnglishWordTables tables;
    bool hasEnglishWords = false;
    std::error_code error;
    // This form does not throw when the folder cannot be opened; the loop is then empty and the
    // error is reported after it.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        const std::optional<TListName> list = ParseListName(name);
        if (!list || list->Size > maxSize || !entry.is_regular_file())
            continue;
        // Only an english-words file within maxSize counts, so a folder with only other categories
        // or larger sizes is refused.
        hasEnglishWords |= name.starts_with("english-words.");
        std::ifstream in(entry.path(), std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot read " + entry.path().string());
        std::set<std::string>& into = words[list->Usage];
        for (std::string line; std::getline(in, line);) {
            if (line.ends_with('\r'))
                line.pop_back();
            if (line.empty() || (!list->Contractions && IsPossessive(line)))
                continue;
            std::optional<std::string> word = ToCodePage(line, collator);
            // Counted once per line read, so a word failing in two lists counts twice.
            if (!word || !IsStorable(*word)) {
                ++tables.Unconvertible;
                continue;
            }
            into.insert(std::move(*word));
        }
    }
    if (error || !hasEnglishWords)
        throw std::runtime_error("no English word list (english-words.*) in " + folder.string());

    std::set<std::string>& common = words[TUsage::Common];
    std::set<std::string>& american = words[TUsage::American];
    std::set<std::string>& british = words[TUsage::British];
    // A word in both regional sets joins the common set first, so the check just after drops it
    // from the American set in the same pass; the British set loses its common words after the
    // loop. A word in american-words and british_z-words ends up only in Common.
    for (auto it = american.begin(); it != american.end();) {
        if (british.contains(*it))
            common.insert(*it);
        if (common.contains(*it))
            it = american.erase(it);
        else
            ++it;
    }
    std::erase_if(british, [&](const std::string& word) { return common.contains(word); });
    tables.Common = Sorted(common, collator);
    tables.American = Sorted(american, collator);
    tables.British = Sorted(british, collator);
    return tables;
}

std::string SpellcheckerDescription(int32_t language, std::string_view regionalTable)
{
    std::string text;
    text += "[General]\r\n";
    text += "Language=" + std::to_string(language) + "\r\n";
    text += "RoduzIdodCollectsWords=1\r\n";
    text += "\r\n[Fixed Lexicons]\r\n";
    text += "Count=2\r\n";
    text += "Lexicon1=english.zlx\r\n";
    text += "Lexicon2=" + std::string(regionalTable) + "\r\n";
    text += "\r\n[Editable Lexicons]\r\n";
    text += "Count=0\r\n";
    return text;
}

namespace {

// The defaulted comparison follows member order: Group (0 names, 1 abbreviations, 2 words), Size,
// Length, then bytes. Length is 0 outside group 2, so abbreviations of one size go by bytes alone.
struct TRankedWord
{
    int Group { 0 };
    int Size { 0 };
    size_t Length { 0 };
    std::string Word;

    auto operator<=>(const TRankedWord&) const = default;
};

// Two or more of A–Z and 0–9 with at least one letter: "UK" and "A4" pass, "10", "U.K." and "Ltd"
// do not.
bool IsAllCapitals(std::string_view word)
{
    return word.size() >= 2 &&
           std::ranges::all_of(
               word, [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }) &&
           std::ranges::any_of(word, [](char c) { return c >= 'A' && c <= 'Z'; });
}

} // namespace

std::vector<std::string> EnglishPriorityWords(const std::filesystem::path& folder,
                                              const std::vector<std::string>& names, size_t count,
                                              const TLocaleCollator& collator)
{
    std::vector<TRankedWord> ranked;
    for (const std::string& name : names)
        ranked.push_back({ 0, 0, 0, name });
    const auto read = [&](const std::string& list, int group, int size, auto accept) {
        // A missing or unreadable list adds nothing and raises nothing; only the count check below
        // notices.
        std::ifstream in(folder / (list + "." + std::to_string(size)), std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            if (line.ends_with('\r'))
                line.pop_back();
            std::optional<std::string> word = ToCodePage(line, collator);
            if (word && IsStorable(*word) && accept(*word))
                ranked.push_back({ group, size, group == 2 ? word->size() : 0, *word });
        }
    };
    for (const int size : { 10, 20, 35, 40 })
        for (const char* list : { "english-abbreviations", "american-abbreviations" })
            read(list, 1, size, IsAllCapitals);
    for (const int size : { 10, 20 })
        for (const char* list : { "english-words", "american-words" })
            read(list, 2, size,
                 [](std::string_view word) { return word.find('\'') == std::string_view::npos; });
    // Names lead with group 0; in group 2, "cater" of size 10 comes before "act" of size 20, and
    // "cat" of size 10 before "cater".
    std::ranges::sort(ranked);

    std::set<std::string> seen;
    std::vector<std::string> words;
    // In rank order, so a word met twice keeps its best place; stops once count distinct words are
    // taken, so a count of 0 gives an empty list.
    for (TRankedWord& entry : ranked) {
        if (words.size() == count)
            break;
        if (seen.insert(entry.Word).second)
            words.push_back(std::move(entry.Word));
    }
    if (words.size() < count)
        throw std::runtime_error("the priority words need " + std::to_string(count) +
                                 " words; the lists of " + folder.string() + " hold " +
                                 std::to_string(words.size()));
    // The result is in byte order, not the rank used for choosing.
    std::ranges::sort(words);
    return words;
}

std::vector<std::string> EnglishMonthAndDayNames()
{
    std::vector<std::string> names;
    const auto add = [&](std::u16string_view picture, const TSystemTime& time) {
        // An empty or missing name throws, so the list never has gaps: 12 months, then 7 days.
        const std::optional<std::u16string> name = FormatDatePicture(picture, 1033, time);
        if (!name || name->empty())
            throw std::runtime_error("the system cannot name English months and days");
        // Narrows each UTF-16 unit to one char.
        names.emplace_back(name->begin(), name->end());
    };
    for (int32_t month = 1; month <= 12; ++month)
        add(u"MMMM", { .Year = 2024, .Month = month, .Day = 1 });
    // 1 to 7 January 2024 run from Monday to Sunday.
    for (int32_t day = 1; day <= 7; ++day)
        add(u"dddd", { .Year = 2024, .Month = 1, .Day = day });
    return names;
}
