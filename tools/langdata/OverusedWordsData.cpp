/*
 * Builds the English word groups from three sources: SCOWL lists give each word with the smallest
 * list size that holds it, WordNet index and exception files give lemmas and irregular forms per
 * part of speech, and a Festival-form CMU dictionary gives pronunciation keys. FindInflections
 * joins the word map and WordNet into a lemma-to-forms map, from irregular forms and
 * suffix-detachment rules. InflectedGroupLines turns that map into comma-joined lines.
 * HomophoneGroupLines groups words that share a key, drops groups that are all forms of one lemma,
 * and merges in the groups of members' forms. Both rank groups by their members' smallest size
 * before cutting at a count, and EnglishSuffixes counts endings whose removal leaves another word.
 */
#include "OverusedWordsData.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace {

// True only for a non-empty run of a to z, and apostrophes when withApostrophes is set. Capitals,
// digits and hyphens make it false, so "Boston" and "e-mail" are dropped.
bool IsPlainWord(std::string_view word, bool withApostrophes)
{
    return !word.empty() && std::all_of(word.begin(), word.end(), [&](char c) {
        return (c >= 'a' && c <= 'z') || (withApostrophes && c == '\'');
    });
}

// "english-words.35" and the like; 0 when the name is no word list of those three.
int WordListSize(const std::string& name)
{
    // The number after a prefix must fill the rest of the name. "english-words.35" gives 35, while
    // "english-words.35.gz" leaves stop short of end and gives 0, as does a name with no digits
    // after the prefix.
    static const std::array<std::string_view, 3> prefixes { "english-words.", "american-words.",
                                                            "british-words." };
    for (const std::string_view prefix : prefixes) {
        if (!name.starts_with(prefix))
            continue;
        int size = 0;
        const char* end = name.data() + name.size();
        const auto [stop, error] = std::from_chars(name.data() + prefix.size(), end, size);
        return error == std::errc() && stop == end ? size : 0;
    }
    return 0;
}

// Throws rather than hand back a closed stream, so one missing input stops the whole run. Binary
// mode keeps any "\r" at a line end; EnglishWordSizes strips it itself.
std::ifstream OpenInput(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return in;
}

// Each index line starts with its lemma, up to the first space. Multi-word lemmas with "_" fail
// IsPlainWord and are skipped, and repeated lemmas collapse in the set.
void ReadIndex(const std::filesystem::path& file, std::set<std::string>& lemmas)
{
    std::ifstream in = OpenInput(file);
    std::string line;
    while (std::getline(in, line)) {
        // The licence text at the top is indented.
        if (line.empty() || line[0] == ' ')
            continue;
        const std::string lemma = line.substr(0, line.find(' '));
        if (IsPlainWord(lemma, false))
            lemmas.insert(lemma);
    }
}

// An exception line is a form followed by one or more lemmas separated by spaces. Each lemma
// becomes its own multimap entry under the form, so one form can point to several lemmas, and a
// line with no space is skipped.
void ReadExceptions(const std::filesystem::path& file,
                    std::multimap<std::string, std::string>& exceptions)
{
    std::ifstream in = OpenInput(file);
    std::string form;
    std::string line;
    while (std::getline(in, line)) {
        const size_t space = line.find(' ');
        if (space == std::string::npos)
            continue;
        form = line.substr(0, space);
        size_t start = space + 1;
        while (start < line.size()) {
            // Past the last space, find gives npos and min clamps it to the line end, so the last
            // lemma runs to the end and start then passes size. For "went go": space 4, start 5,
            // end 7, giving ("went", "go").
            const size_t end = std::min(line.find(' ', start), line.size());
            exceptions.emplace(form, line.substr(start, end - start));
            start = end + 1;
        }
    }
}

// The two files of a part share the part name, as in "index.verb" and "verb.exc"; if either is
// missing, OpenInput throws.
TWordNetPart ReadPart(const std::filesystem::path& folder, const char* name)
{
    TWordNetPart part;
    ReadIndex(folder / (std::string("index.") + name), part.Lemmas);
    ReadExceptions(folder / (std::string(name) + ".exc"), part.Exceptions);
    return part;
}

// A detachment rule: a form ending in Ending has a lemma ending in Replacement instead.
// Rules that take an ending off whole (Replacement empty) yield to the word with a final
// "e" where there is one ("hoped" is "hope", not "hop"); Sibilant rules take "es" only
// after the endings English writes "es" after ("goes", "boxes", but not "runes").
struct TDetachment
{
    std::string_view Ending;
    std::string_view Replacement;
    TFormKind Kind;
    bool Sibilant { false };
};

// Every rule is tried on every form, so a form can gain several lemmas. For "glasses", "s" gives
// "glasse", which is no lemma, and "ses" gives "glass". The "men" rule files "women" under "woman"
// as Irregular.
constexpr TDetachment NounRules[] = {
    { "s", "", TFormKind::Plural },         { "ses", "s", TFormKind::Plural },
    { "xes", "x", TFormKind::Plural },      { "zes", "z", TFormKind::Plural },
    { "ches", "ch", TFormKind::Plural },    { "shes", "sh", TFormKind::Plural },
    { "men", "man", TFormKind::Irregular }, { "ies", "y", TFormKind::Plural },
};
// The two "es" rules split "uses" -> "use" from "boxes"/"goes" -> "box"/"go", the second guarded
// by TakesSibilantEs. Each "ed" and "ing" pair tries the lemma with and without "e". For "hoped",
// ("ed","e") gives "hope"; ("ed","") would give "hop" but is skipped at the e-check in Detach
// because "hope" is a word.
constexpr TDetachment VerbRules[] = {
    { "s", "", TFormKind::Plural },    { "ies", "y", TFormKind::Plural },
    { "es", "e", TFormKind::Plural },  { "es", "", TFormKind::Plural, true },
    { "ed", "e", TFormKind::Past },    { "ed", "", TFormKind::Past },
    { "ing", "e", TFormKind::Gerund }, { "ing", "", TFormKind::Gerund },
};
// The bare rule comes first, but the e-check in Detach still decides. For "nicer", ("er","") is
// skipped because "nice" is a word, and ("er","e") yields "nice".
constexpr TDetachment AdjectiveRules[] = {
    { "er", "", TFormKind::Comparative },
    { "est", "", TFormKind::Superlative },
    { "er", "e", TFormKind::Comparative },
    { "est", "e", TFormKind::Superlative },
};
// What is left of a form without its ending: shorter stems give false lemmas ("as" of
// "a", "bed" of "be", "goer" of the adjective "go").
constexpr size_t MinNounVerbStem = 2;
// With the length check in Detach, an adjective form needs at least 5 characters for "er" and 6
// for "est".
constexpr size_t MinAdjectiveStem = 3;

// Only Sibilant rules ask this. The 'o' case lets "goes" and "echoes" reach "go" and "echo".
// "runes" fails here, and reaches "rune" only through the "es"->"e" and "s" rules.
bool TakesSibilantEs(std::string_view stem)
{
    return stem.ends_with('s') || stem.ends_with('x') || stem.ends_with('z') ||
           stem.ends_with("ch") || stem.ends_with("sh") || stem.ends_with('o');
}

template <size_t N>
void Detach(const std::string& form, const TDetachment (&rules)[N], size_t minStem,
            const TWordNetPart& part, const std::map<std::string, int>& words,
            TInflections& inflections)
{
    // The size test comes first, so the substring below always leaves at least minStem characters.
    // A lemma is kept only when it is a word of the list and a WordNet lemma of this part. Map
    // emplace keeps a kind already stored for the pair: the first matching rule wins, and forms
    // already added by AddExceptions stay Irregular.
    for (const TDetachment& rule : rules) {
        if (form.size() < rule.Ending.size() + minStem || !form.ends_with(rule.Ending))
            continue;
        const std::string stem = form.substr(0, form.size() - rule.Ending.size());
        if (rule.Sibilant && !TakesSibilantEs(stem))
            continue;
        // The "s" rule is exempt from the e-check. Without that, "cars" would lose "car" because
        // "care" is a word.
        if (rule.Replacement.empty() && rule.Ending != "s" && words.contains(stem + 'e'))
            continue;
        const std::string lemma = stem + std::string(rule.Replacement);
        if (lemma != form && part.Lemmas.contains(lemma) && words.contains(lemma))
            inflections[lemma].emplace(form, rule.Kind);
    }
}

// Each lemma that WordNet lists for the form is kept when it differs from the form, is a lemma of
// this part and is in the word list, as in "went" -> "go". Adverbs get only these, having no
// detachment rules.
void AddExceptions(const std::string& form, const TWordNetPart& part,
                   const std::map<std::string, int>& words, TInflections& inflections)
{
    const auto [first, last] = part.Exceptions.equal_range(form);
    for (auto at = first; at != last; ++at)
        if (at->second != form && part.Lemmas.contains(at->second) && words.contains(at->second))
            inflections[at->second].emplace(form, TFormKind::Irregular);
}

int SmallestSize(const std::vector<std::string>& members, const std::map<std::string, int>& words)
{
    // Stays INT32_MAX when no member is in words, which ranks such a group after all others.
    int smallest = INT32_MAX;
    for (const std::string& member : members) {
        const auto found = words.find(member);
        if (found != words.end())
            smallest = std::min(smallest, found->second);
    }
    return smallest;
}

// Commas without spaces: {"go","goes","went"} becomes "go,goes,went", and an empty vector gives
// "".
std::string Joined(const std::vector<std::string>& words)
{
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty())
            line += ',';
        line += word;
    }
    return line;
}

// Keeps the count best-ranked groups (smallest member size, then the first word), sorted
// by their line.
std::vector<std::string> RankedLines(std::vector<std::vector<std::string>> groups,
                                     const std::map<std::string, int>& words, size_t count)
{
    // Each group's key is its smallest member size. Ties fall back to comparing the word vectors,
    // so the first differing word decides. With sizes 10, 35 and 10 and a count of 2, the two
    // size-10 groups are kept.
    std::vector<std::pair<int, size_t>> order;
    for (size_t i = 0; i < groups.size(); ++i)
        order.emplace_back(SmallestSize(groups[i], words), i);
    std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : groups[a.second] < groups[b.second];
    });
    order.resize(std::min(count, order.size()));
    std::vector<std::string> lines;
    for (const auto& [size, index] : order)
        lines.push_back(Joined(groups[index]));
    // The cut lines are re-sorted by text, so output order no longer shows rank.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Festival's CMU vowels that an unstressed syllable blurs into one. The r-coloured "er"
// and the final "iy" stay apart even so: "abusers" is no "abuses", "achy" no "acre".
bool IsReducibleVowel(std::string_view phone)
{
    static constexpr std::array<std::string_view, 14> vowels { "aa", "ae", "ah", "ao", "aw",
                                                               "ax", "ay", "eh", "ey", "ih",
                                                               "ow", "oy", "uh", "uw" };
    // A linear search over 14 short entries. Consonants and "er"/"iy" fall through and are kept as
    // written.
    return std::find(vowels.begin(), vowels.end(), phone) != vowels.end();
}

// The key of one entry's syllables "(((ae k) 0) ((s eh p t) 1))": the phones, with every
// reducible vowel of a stress-0 syllable written "@".
std::string PronunciationKey(std::string_view syllables)
{
    std::string key;
    size_t at = 0;
    // Each syllable opens with "((", its phones end at the first ")", and its stress digit
    // follows. Phones get a trailing space and syllables a closing "|". So "((ae k) 0) ((s eh p t)
    // 1))" gives "@ k |s eh p t |", and "except", with "ih" in its first syllable, gives the same
    // key. A missing ")" ends the walk with the key built so far.
    while (true) {
        const size_t open = syllables.find("((", at);
        if (open == std::string_view::npos)
            break;
        const size_t close = syllables.find(')', open);
        if (close == std::string_view::npos)
            break;
        const std::string_view phones = syllables.substr(open + 2, close - open - 2);
        // Only stress 0 reduces; a secondary-stress " 2)" syllable keeps its vowels.
        const bool unstressed = syllables.substr(close + 1, 3) == " 0)";
        size_t start = 0;
        while (start < phones.size()) {
            const size_t end = std::min(phones.find(' ', start), phones.size());
            const std::string_view phone = phones.substr(start, end - start);
            key += unstressed && IsReducibleVowel(phone) ? std::string_view("@") : phone;
            key += ' ';
            start = end + 1;
        }
        key += '|';
        at = close + 1;
    }
    return key;
}

// The lemmas a word is a form of, the word itself among them.
std::map<std::string, std::set<std::string>> LemmasOfForms(const TInflections& inflections)
{
    // A lemma is entered as its own lemma, and a form of several lemmas collects all of them.
    std::map<std::string, std::set<std::string>> lemmas;
    for (const auto& [lemma, forms] : inflections) {
        lemmas[lemma].insert(lemma);
        for (const auto& [form, kind] : forms)
            lemmas[form].insert(lemma);
    }
    return lemmas;
}

bool AllFormsOfOneLemma(const std::vector<std::string>& group,
                        const std::map<std::string, std::set<std::string>>& lemmas)
{
    // Intersects the lemma sets of all members; a word with no entry counts as its own only lemma.
    // True when some lemma survives, so a single word is always true and an empty group false.
    std::set<std::string> shared;
    bool first = true;
    for (const std::string& word : group) {
        const auto found = lemmas.find(word);
        const std::set<std::string> own =
            found != lemmas.end() ? found->second : std::set<std::string> { word };
        if (first) {
            shared = own;
            first = false;
            continue;
        }
        std::set<std::string> both;
        std::set_intersection(shared.begin(), shared.end(), own.begin(), own.end(),
                              std::inserter(both, both.end()));
        shared = std::move(both);
    }
    return !shared.empty();
}

// The forms of one kind of every member of a group.
std::set<std::string> FormsOfKind(const std::vector<std::string>& group,
                                  const TInflections& inflections, TFormKind kind)
{
    std::set<std::string> forms;
    for (const std::string& word : group) {
        const auto found = inflections.find(word);
        if (found == inflections.end())
            continue;
        for (const auto& [form, formKind] : found->second)
            if (formKind == kind)
                forms.insert(form);
    }
    return forms;
}

} // namespace

// Each folder file that WordListSize accepts, up to maxSize, adds its words. A word in several
// lists keeps its smallest size because emplace keeps the existing entry and min lowers it:
// "color" in lists 10 and 35 ends at 10, whatever order the directory yields.
std::map<std::string, int> EnglishWordSizes(const std::filesystem::path& scowl, int maxSize,
                                            bool withApostrophes)
{
    std::map<std::string, int> words;
    for (const auto& entry : std::filesystem::directory_iterator(scowl)) {
        const int size = WordListSize(entry.path().filename().string());
        if (size == 0 || size > maxSize)
            continue;
        std::ifstream in = OpenInput(entry.path());
        std::string word;
        while (std::getline(in, word)) {
            // Drops the "\r" of CRLF line ends, which IsPlainWord would otherwise reject.
            if (!word.empty() && word.back() == '\r')
                word.pop_back();
            if (!IsPlainWord(word, withApostrophes))
                continue;
            const auto [at, added] = words.emplace(word, size);
            at->second = std::min(at->second, size);
        }
    }
    if (words.empty())
        throw std::runtime_error(scowl.string() + " holds no English word list");
    return words;
}

TWordNet ReadWordNet(const std::filesystem::path& folder)
{
    // A braced initializer evaluates left to right, so the parts are read in the order noun, verb,
    // adj, adv, and the first missing file throws.
    return { ReadPart(folder, "noun"), ReadPart(folder, "verb"), ReadPart(folder, "adj"),
             ReadPart(folder, "adv") };
}

TInflections FindInflections(const std::map<std::string, int>& words, const TWordNet& wordNet)
{
    TInflections inflections;
    // Exceptions of all four parts go in before any detachment rule, so an irregular listing keeps
    // its Irregular kind over a rule's kind. The word map is both the source of forms and the
    // filter on lemmas.
    for (const auto& [form, size] : words) {
        for (const TWordNetPart* part :
             { &wordNet.Noun, &wordNet.Verb, &wordNet.Adjective, &wordNet.Adverb })
            AddExceptions(form, *part, words, inflections);
        Detach(form, NounRules, MinNounVerbStem, wordNet.Noun, words, inflections);
        Detach(form, VerbRules, MinNounVerbStem, wordNet.Verb, words, inflections);
        Detach(form, AdjectiveRules, MinAdjectiveStem, wordNet.Adjective, words, inflections);
    }
    return inflections;
}

std::vector<std::string> InflectedGroupLines(const TInflections& inflections,
                                             const std::map<std::string, int>& words, size_t count)
{
    std::vector<std::vector<std::string>> groups;
    for (const auto& [lemma, forms] : inflections) {
        std::vector<std::pair<TFormKind, std::string>> ordered;
        for (const auto& [form, kind] : forms)
            ordered.emplace_back(kind, form);
        // Pairs sort by enum order, then by form bytes, so a line reads lemma, plurals, pasts,
        // gerunds, comparatives, superlatives, irregulars.
        std::sort(ordered.begin(), ordered.end());
        std::vector<std::string> group { lemma };
        for (const auto& [kind, form] : ordered)
            group.push_back(form);
        if (group.size() >= 2)
            groups.push_back(std::move(group));
    }
    return RankedLines(std::move(groups), words, count);
}

std::multimap<std::string, std::string> ReadPronunciations(const std::filesystem::path& cmudict)
{
    std::multimap<std::string, std::string> pronunciations;
    std::ifstream in = OpenInput(cmudict);
    std::string line;
    while (std::getline(in, line)) {
        // Only lines starting with ("' are entries. The word runs from index 2 to the next quote.
        if (!line.starts_with("(\""))
            continue;
        const size_t quote = line.find('"', 2);
        // Searching from the quote skips the part-of-speech field. If quote is npos, this find
        // also gives npos, so the single test below covers both.
        const size_t syllables = line.find("(((", quote);
        if (quote == std::string::npos || syllables == std::string::npos)
            continue;
        // Starting one past "(((" leaves the walk at the first syllable's "((". A word with the
        // same key twice gets two entries; the set in HomophoneGroupLines collapses them.
        pronunciations.emplace(PronunciationKey(std::string_view(line).substr(syllables + 1)),
                               line.substr(2, quote - 2));
    }
    return pronunciations;
}

std::vector<std::string>
HomophoneGroupLines(const std::multimap<std::string, std::string>& pronunciations,
                    const std::map<std::string, int>& words, const TInflections& inflections,
                    size_t count)
{
    // More words than this sound alike only by the reduced vowels; not worth a report.
    constexpr size_t MaxGroupSize = 6;
    const std::map<std::string, std::set<std::string>> lemmas = LemmasOfForms(inflections);
    std::set<std::vector<std::string>> found;
    // upper_bound ends the run of one key. The inner loop moves at to that end, so the outer loop
    // needs no increment.
    for (auto at = pronunciations.begin(); at != pronunciations.end();) {
        const auto last = pronunciations.upper_bound(at->first);
        std::set<std::string> members;
        // Letters sound like words ("i", "r", "y") but are not written for them.
        for (; at != last; ++at)
            if (at->second.size() > 1 && words.contains(at->second))
                members.insert(at->second);
        std::vector<std::string> group(members.begin(), members.end());
        // found is a set, so the same group reached through two keys is kept once. The six-word
        // cap applies before merging, so a merged line can grow past it.
        if (group.size() >= 2 && group.size() <= MaxGroupSize && !AllFormsOfOneLemma(group, lemmas))
            found.insert(std::move(group));
    }
    // A group takes on the group of its members' forms of one kind, which then stands no
    // more on its own.
    std::vector<std::vector<std::string>> groups(found.begin(), found.end());
    std::set<std::vector<std::string>> taken;
    // base stays fixed while group grows. Each later group made entirely of base's plurals, pasts
    // or gerunds is appended and marked taken. {accept,except} with plurals {accepts,excepts}
    // becomes accept,except,accepts,excepts.
    for (std::vector<std::string>& group : groups) {
        if (taken.contains(group))
            continue;
        const std::vector<std::string> base = group;
        for (const TFormKind kind : { TFormKind::Plural, TFormKind::Past, TFormKind::Gerund }) {
            const std::set<std::string> forms = FormsOfKind(base, inflections, kind);
            for (const std::vector<std::string>& other : found) {
                if (other == base || taken.contains(other) ||
                    !std::all_of(other.begin(), other.end(),
                                 [&](const std::string& w) { return forms.contains(w); }))
                    continue;
                group.insert(group.end(), other.begin(), other.end());
                taken.insert(other);
            }
        }
    }
    // Absorbed groups go, so their words appear only in the line that took them.
    std::erase_if(groups,
                  [&](const std::vector<std::string>& group) { return taken.contains(group); });
    return RankedLines(std::move(groups), words, count);
}

std::vector<std::string> EnglishSuffixes(const std::map<std::string, int>& words,
                                         const std::vector<std::string>& named, size_t count)
{
    constexpr std::string_view LastCharacters = "'cdeghlmnprsty";
    constexpr size_t MaxEnding = 7;
    constexpr size_t MinStem = 3;
    std::map<std::string, size_t> counts;
    // An ending is counted once per word whose prefix, at least 3 characters long, is itself a
    // word. For "walked": "d" leaves "walke" (no word), "ed" leaves "walk" (counted), "ked" leaves
    // "wal" (no word).
    for (const auto& [word, size] : words)
        for (size_t length = 1; length <= MaxEnding && length + MinStem <= word.size(); ++length)
            if (LastCharacters.find(word.back()) != std::string_view::npos &&
                words.contains(word.substr(0, word.size() - length)))
                ++counts[word.substr(word.size() - length)];
    // Named endings go in first and so are never cut. Those with apostrophes skip the telling
    // test, which only filters counted endings. If named already reaches count, nothing else is
    // added.
    std::set<std::string> chosen(named.begin(), named.end());
    // Possessives of endings, and the tails of compounds ("keyboard", "milestone"), which
    // are words of their own, tell nothing about a stem.
    const auto telling = [&](const std::string& ending) {
        return ending.find('\'') == std::string::npos &&
               (ending.size() < MinStem || !words.contains(ending));
    };
    std::vector<std::pair<size_t, std::string>> ranked;
    for (const auto& [ending, n] : counts)
        if (telling(ending))
            ranked.emplace_back(n, ending);
    // Sorts by count, highest first; ties keep the map's byte order of endings.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [n, ending] : ranked)
        if (chosen.size() < count)
            chosen.insert(ending);
    std::vector<std::string> list(chosen.begin(), chosen.end());
    // Groups by last byte, so "'" (0x27) comes before the letters. Within a group, higher counts
    // come first and then bytes; named endings with no count sort last in their group.
    std::stable_sort(list.begin(), list.end(), [&](const std::string& a, const std::string& b) {
        if (a.back() != b.back())
            return static_cast<uint8_t>(a.back()) < static_cast<uint8_t>(b.back());
        const size_t na = counts.contains(a) ? counts.at(a) : 0;
        const size_t nb = counts.contains(b) ? counts.at(b) : 0;
        return na != nb ? na > nb : a < b;
    });
    return list;
}
