#include "language/HyphenationPatterns.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr int32_t PrimaryLanguageMask = 0x3FF;
constexpr int32_t EnglishLanguage = 9;
constexpr char Hyphen = '-';
constexpr char WordBoundary = '.';
constexpr char AnyCharacter = '?';
constexpr char NoLevel = '#';
// A word this short is never broken by the rule.
constexpr size_t LongestUnbrokenWord = 3;

bool IsEnglish(int32_t language)
{
    return (language & PrimaryLanguageMask) == EnglishLanguage;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

uint8_t LowerCase1252(uint8_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<uint8_t>(c + 0x20);
    switch (c) {
    case 0x8A: return 0x9A; // Š
    case 0x8C: return 0x9C; // Œ
    case 0x8E: return 0x9E; // Ž
    case 0x9F: return 0xFF; // Ÿ
    default: return c;
    }
}

namespace {

// a e i o u y and the accented vowels of code page 1252: à to æ, è to ï, ò to ö, ø to ý.
// Everything else is a consonant, ç ñ ÿ digits and punctuation included.
constexpr std::array<bool, 256> MakeVowelTable()
{
    std::array<bool, 256> table {};
    for (const char c : std::string_view("aeiouy"))
        table[static_cast<uint8_t>(c)] = true;
    const std::pair<int, int> ranges[] = { { 0xE0, 0xE6 }, { 0xE8, 0xEF }, { 0xF2, 0xF6 },
                                           { 0xF8, 0xFD } };
    for (const auto& [first, last] : ranges) {
        for (int c = first; c <= last; ++c)
            table[static_cast<size_t>(c)] = true;
    }
    return table;
}
constexpr std::array<bool, 256> VowelTable = MakeVowelTable();

bool IsVowel(char c)
{
    return VowelTable[LowerCase1252(static_cast<uint8_t>(c))];
}

bool IsConsonant(char c)
{
    return !IsVowel(c);
}

// English prefixes and how they break, tried in this order; the first that fits wins.
struct TEnglishPrefix
{
    std::string_view Prefix;
    std::string_view Form;
};
constexpr TEnglishPrefix EnglishPrefixes[] = {
    { "after", "af-ter-" }, { "air", "air-" },       { "anti", "an-ti-" },
    { "under", "un-der-" }, { "over", "over-" },     { "trans", "trans-" },
    { "back", "back-" },    { "un", "un-" },         { "in", "in-" },
    { "non", "non-" },      { "re", "re-" },         { "out", "out-" },
    { "per", "per-" },      { "psycho", "psy-cho-" }, { "sub", "sub-" },
    { "sup", "sup-" },      { "para", "para-" },     { "semi", "semi-" },
    { "pre", "pre-" },      { "tele", "tele-" },     { "en", "en-" },
    { "des", "des-" },      { "dis", "dis-" },       { "de", "de-" },
    { "mis", "mis-" },      { "micro", "mi-cro-" },  { "stereo", "stereo-" },
};

std::string LowerCaseOf1252(std::string_view word)
{
    std::string lower(word);
    for (char& c : lower)
        c = static_cast<char>(LowerCase1252(static_cast<uint8_t>(c)));
    return lower;
}

// The walk from the word's end to its start, placing a break in front of each syllable.
// Positions are 1-based as in the word; every insertion lies right of all later ones.
void PlaceSyllableBreaks(int32_t language, const std::string& v, std::string& r)
{
    const auto at = [&v](size_t k) { return v[k - 1]; };
    size_t k = v.size();
    while (k > 0) {
        size_t consonants = 0;
        while (k > 0 && IsConsonant(at(k))) {
            --k;
            ++consonants;
        }
        if (IsEnglish(language)) {
            // One vowel, then one consonant that opens the syllable.
            if (k > 0 && IsVowel(at(k)))
                --k;
            if (k > 0 && IsConsonant(at(k))) {
                --k;
                ++consonants;
            }
        } else {
            // Of a cluster between vowels, all but the first consonant open the syllable.
            while (k > 0 && IsVowel(at(k)))
                --k;
            consonants = 0;
            while (k > 0 && IsConsonant(at(k)) &&
                   (consonants == 0 || k == 1 || IsConsonant(at(k - 1)))) {
                --k;
                ++consonants;
            }
        }
        // At least 2 characters before the break and 3 after it.
        if (k > 1 && k + 2 < r.size() && consonants > 0)
            r.insert(k, 1, Hyphen);
    }
}

// No break survives in front of the word's first vowel.
void DropBreakBeforeFirstVowel(std::string& r)
{
    for (size_t i = 0; i + 1 < r.size(); ++i) {
        if (IsVowel(r[i]))
            return;
        if (r[i + 1] == Hyphen) {
            r.erase(i + 1, 1);
            return;
        }
    }
}

bool IsInhibiting(char level)
{
    return level == '2' || level == '4' || level == '6' || level == '8';
}

bool IsStrong(char level)
{
    return level == '5' || level == '7' || level == '9';
}

bool IsOdd(char level)
{
    return level == '3' || IsStrong(level);
}

// The walk that reconciles the vowel rule's candidate with the pattern levels. Indexes are
// 1-based; whatever lies outside the word reads as no level.
class TReconciler
{
public:
    TReconciler(int32_t language, std::string candidate, std::string_view word,
                std::string_view levels)
        : m_english(IsEnglish(language))
        , m_s(std::move(candidate))
        , m_w(word)
        , m_levels(levels)
    {}

    std::string Run()
    {
        while (m_i < m_s.size()) {
            if (S(m_i) != Hyphen) {
                ++m_i;
                ++m_m;
            } else if (!IsInhibiting(Level(m_m))) {
                ++m_i;
            } else {
                ResolveInhibitedBreak();
            }
        }
        return std::move(m_s);
    }

private:
    char S(size_t i) const { return i >= 1 && i <= m_s.size() ? m_s[i - 1] : '\0'; }
    char Level(size_t m) const { return m >= 1 && m <= m_levels.size() ? m_levels[m - 1] : NoLevel; }
    char W(size_t m) const { return m >= 1 && m <= m_w.size() ? m_w[m - 1] : '\0'; }

    // The hyphen at i stands in an inhibited gap: it moves left or right, or goes. The
    // walk goes on at i, so a hyphen moved left is not looked at again and one moved right
    // is looked at in its new gap.
    void ResolveInhibitedBreak()
    {
        if (m_i > 3 && IsStrong(Level(m_m - 1)) && S(m_i - 1) != Hyphen)
            return MoveLeft(1);
        if (m_i > 4 && IsStrong(Level(m_m - 2)) && S(m_i - 3) != Hyphen)
            return MoveLeft(2);
        const bool roomOnTheRight = m_i + 3 < m_s.size();
        const char next = Level(m_m + 1);
        const bool mayMoveRight =
            m_english ? roomOnTheRight && !IsInhibiting(next) &&
                            (IsConsonant(W(m_m)) || IsStrong(next))
                      : roomOnTheRight && IsStrong(next);
        if (mayMoveRight)
            return MoveRight();
        const char previous = Level(m_m - 1);
        if (m_i > 3 && (m_english ? IsOdd(previous) : !IsInhibiting(previous)))
            return MoveLeft(1);
        m_s.erase(m_i - 1, 1);
    }

    void MoveLeft(size_t characters)
    {
        m_s.erase(m_i - 1, 1);
        m_s.insert(m_i - 1 - characters, 1, Hyphen);
        --m_m;
    }

    // Behind the next character, unless the following break stands right after that one:
    // then a single character would stand between them, and the break goes.
    void MoveRight()
    {
        m_s.erase(m_i - 1, 1);
        if (S(m_i + 2) == Hyphen)
            return;
        m_s.insert(m_i, 1, Hyphen);
    }

    bool m_english { false };
    std::string m_s;
    std::string_view m_w;
    std::string_view m_levels;
    size_t m_i { 1 };
    size_t m_m { 1 };
};

} // namespace

THyphenationPatterns::THyphenationPatterns(std::vector<std::string> lines)
    : m_lines(std::move(lines))
{
    Build();
}

void THyphenationPatterns::Build()
{
    struct TBuildNode
    {
        std::vector<std::pair<uint8_t, uint32_t>> Children;
        std::vector<TLevel> Digits;
    };
    std::vector<TBuildNode> nodes(1);
    for (const std::string& line : m_lines) {
        std::string letters;
        std::vector<TLevel> digits;
        for (const char c : line) {
            if (IsDigit(c))
                digits.push_back({ static_cast<uint32_t>(letters.size()), c });
            else
                letters.push_back(c);
        }
        // A pattern without letters could only speak for the gap before the opening ".",
        // which no break uses.
        if (letters.empty() || digits.empty())
            continue;
        if (letters.find(AnyCharacter) != std::string::npos) {
            m_wildcards.push_back({ std::move(letters), std::move(digits) });
            continue;
        }
        uint32_t node = 0;
        for (const char c : letters) {
            const auto byte = static_cast<uint8_t>(c);
            auto& children = nodes[node].Children;
            const auto child = std::find_if(children.begin(), children.end(),
                                            [byte](const auto& edge) { return edge.first == byte; });
            if (child != children.end()) {
                node = child->second;
                continue;
            }
            const auto created = static_cast<uint32_t>(nodes.size());
            children.emplace_back(byte, created);
            nodes.emplace_back();
            node = created;
        }
        auto& ending = nodes[node].Digits;
        ending.insert(ending.end(), digits.begin(), digits.end());
    }

    m_nodes.resize(nodes.size());
    for (size_t n = 0; n < nodes.size(); ++n) {
        auto& children = nodes[n].Children;
        std::sort(children.begin(), children.end());
        m_nodes[n] = { static_cast<uint32_t>(m_edges.size()), static_cast<uint32_t>(children.size()),
                       static_cast<uint32_t>(m_levels.size()),
                       static_cast<uint32_t>(nodes[n].Digits.size()) };
        for (const auto& [byte, child] : children)
            m_edges.push_back({ byte, child });
        m_levels.insert(m_levels.end(), nodes[n].Digits.begin(), nodes[n].Digits.end());
    }
}

uint32_t THyphenationPatterns::FindChild(uint32_t node, uint8_t byte) const
{
    const TNode& parent = m_nodes[node];
    for (uint32_t e = parent.FirstEdge; e < parent.FirstEdge + parent.EdgeCount; ++e) {
        if (m_edges[e].Byte == byte)
            return m_edges[e].Child;
        if (m_edges[e].Byte > byte)
            break;
    }
    return 0;
}

// A digit may stand after a pattern's last character, which can be the closing ".": its
// gap lies outside the text and is ignored.
static void RaiseLevel(std::string& levels, size_t index, char digit)
{
    if (index < levels.size() && digit > levels[index])
        levels[index] = digit;
}

void THyphenationPatterns::ApplyTrieMatches(std::string_view text, std::string& levels) const
{
    if (m_nodes.size() <= 1)
        return;
    // Start positions are walked from the left, so the first time a pattern is met is its
    // leftmost match, the only one that acts.
    std::vector<uint32_t> applied;
    for (size_t start = 0; start < text.size(); ++start) {
        uint32_t node = 0;
        for (size_t end = start; end < text.size(); ++end) {
            node = FindChild(node, static_cast<uint8_t>(text[end]));
            if (node == 0)
                break;
            const TNode& reached = m_nodes[node];
            if (reached.LevelCount == 0 ||
                std::find(applied.begin(), applied.end(), node) != applied.end())
                continue;
            applied.push_back(node);
            for (uint32_t l = reached.FirstLevel; l < reached.FirstLevel + reached.LevelCount; ++l)
                RaiseLevel(levels, start + m_levels[l].Offset, m_levels[l].Digit);
        }
    }
}

void THyphenationPatterns::ApplyWildcardPatterns(std::string_view text, std::string& levels) const
{
    for (const TWildcardPattern& pattern : m_wildcards) {
        const size_t position = FindPatternPos(pattern.Letters, text);
        if (position == 0)
            continue;
        for (const TLevel& digit : pattern.Digits)
            RaiseLevel(levels, position - 1 + digit.Offset, digit.Digit);
    }
}

std::string THyphenationPatterns::Levels(std::string_view text) const
{
    std::string levels(text.size(), NoLevel);
    ApplyTrieMatches(text, levels);
    ApplyWildcardPatterns(text, levels);
    return levels;
}

size_t FindPatternPos(std::string_view letters, std::string_view text)
{
    if (letters.size() > text.size())
        return 0;
    const auto matchesAt = [&](size_t p) {
        for (size_t j = 0; j < letters.size(); ++j) {
            const char t = text[p + j];
            if (letters[j] == AnyCharacter ? t == WordBoundary : t != letters[j])
                return false;
        }
        return true;
    };
    for (size_t p = 0; p + letters.size() <= text.size(); ++p) {
        if (matchesAt(p))
            return p + 1;
    }
    return 0;
}

std::string ApplyVowelRule(int32_t language, std::string_view word)
{
    std::string r(word);
    if (r.size() <= LongestUnbrokenWord)
        return r;
    const std::string v = LowerCaseOf1252(word);
    if (IsEnglish(language)) {
        for (const TEnglishPrefix& prefix : EnglishPrefixes) {
            if (v.size() > prefix.Prefix.size() && v.starts_with(prefix.Prefix))
                return std::string(prefix.Form) +
                       ApplyVowelRule(language, word.substr(prefix.Prefix.size()));
        }
    }
    PlaceSyllableBreaks(language, v, r);
    DropBreakBeforeFirstVowel(r);
    return r;
}

std::string ApplyHyphenationPatterns(int32_t language, const THyphenationPatterns& patterns,
                                     std::string_view word)
{
    std::string candidate = ApplyVowelRule(language, word);
    if (candidate.size() == word.size())
        return candidate;
    const std::string lower = LowerCaseOf1252(word);
    const std::string text = WordBoundary + lower + WordBoundary;
    std::string levels = patterns.Levels(text);
    // levels[m] of the word: the gap before its m-th character.
    levels = levels.substr(1, lower.size());
    return TReconciler(language, std::move(candidate), lower, levels).Run();
}

std::vector<int32_t> RuleBreaks(int32_t language, const THyphenationPatterns& patterns,
                                std::string_view word)
{
    std::vector<int32_t> breaks =
        HyphenStringToBreaks(ApplyHyphenationPatterns(language, patterns, word));
    // A break moved left can land next to another one: both name the same place.
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    return breaks;
}

std::string HyphenationKey(std::string_view word)
{
    return LowerCaseOf1252(word);
}

std::vector<int32_t> MaskToBreaks(uint32_t mask)
{
    std::vector<int32_t> breaks;
    for (int32_t k = 0; k < 32; ++k) {
        if ((mask >> k) & 1u)
            breaks.push_back(k);
    }
    return breaks;
}

std::vector<int32_t> HyphenStringToBreaks(std::string_view candidate)
{
    std::vector<int32_t> breaks;
    int32_t letters = 0;
    for (const char c : candidate) {
        if (c == Hyphen)
            breaks.push_back(letters);
        else
            ++letters;
    }
    return breaks;
}
