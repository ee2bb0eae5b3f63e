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

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

} // namespace

std::string_view NextHyphenationLine(std::string_view text, size_t& offset)
{
    size_t end = offset;
    // Both line ends lie below every printable byte, which passes at one comparison.
    while (end < text.size() && (static_cast<uint8_t>(text[end]) > '\r' || !IsLineEnd(text[end])))
        ++end;
    const std::string_view line = text.substr(offset, end - offset);
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
        ++end;
    offset = end + 1;
    return line;
}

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

// Pattern lines are found by an offset of 24 bits.
constexpr size_t MaxPatternText = (size_t { 1 } << 24) - 1;
constexpr uint32_t SlotOffsetBits = 24;
constexpr uint32_t SlotOffsetMask = (uint32_t { 1 } << SlotOffsetBits) - 1;
// Slots per pattern line at least: a table at most three-quarters full keeps the probes
// short, and one slot at least stays free to end them.
constexpr size_t SlotsPerPatternNumerator = 4;
constexpr size_t SlotsPerPatternDenominator = 3;
constexpr uint32_t FnvOffsetBasis = 2166136261u;
constexpr uint32_t FnvPrime = 16777619u;

uint32_t HashStep(uint32_t hash, char c)
{
    return (hash ^ static_cast<uint8_t>(c)) * FnvPrime;
}

enum class TPatternKind
{
    Unused,
    Plain,
    Wildcard,
};

struct TPatternShape
{
    size_t Letters { 0 };
    uint32_t Hash { FnvOffsetBasis }; // of the letters
    TPatternKind Kind { TPatternKind::Unused };
};

// A pattern without letters could only speak for the gap before the opening ".", which no
// break uses; one without digits says nothing.
TPatternShape ShapeOf(std::string_view line)
{
    TPatternShape shape;
    size_t digits = 0;
    bool wildcard = false;
    for (const char c : line) {
        if (IsDigit(c)) {
            ++digits;
            continue;
        }
        wildcard |= c == AnyCharacter;
        shape.Hash = HashStep(shape.Hash, c);
    }
    shape.Letters = line.size() - digits;
    if (digits > 0 && shape.Letters > 0)
        shape.Kind = wildcard ? TPatternKind::Wildcard : TPatternKind::Plain;
    return shape;
}

std::string JoinedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text.append(line);
        text.push_back('\n');
    }
    return text;
}

} // namespace

THyphenationPatterns::THyphenationPatterns(const std::vector<std::string>& lines)
{
    auto text = std::make_shared<const std::string>(JoinedLines(lines));
    Build(text, 0, text->size());
}

THyphenationPatterns THyphenationPatterns::FromText(std::shared_ptr<const std::string> section,
                                                    size_t begin, size_t size)
{
    THyphenationPatterns patterns;
    patterns.Build(std::move(section), begin, size);
    return patterns;
}

// Large languages have tens of thousands of patterns and load as the first line of their
// text is laid out, so the plain patterns are read in place: a table of their lines by the
// hash of their letters, made in one pass without a string per pattern.
void THyphenationPatterns::Build(std::shared_ptr<const std::string> section, size_t begin,
                                 size_t size)
{
    if (size > MaxPatternText)
        return;
    m_section = std::move(section);
    m_text = std::string_view(*m_section).substr(begin, size);
    // A CR before an LF ends no line of its own.
    size_t lineEnds = 0;
    for (size_t i = 0; i < m_text.size(); ++i) {
        const bool crBeforeLf = i + 1 < m_text.size() && m_text[i + 1] == '\n';
        lineEnds += m_text[i] == '\n' || (m_text[i] == '\r' && !crBeforeLf);
    }
    size_t slots = 1;
    while (slots <= (lineEnds + 1) * SlotsPerPatternNumerator / SlotsPerPatternDenominator)
        slots *= 2;
    m_slots.assign(slots, 0);
    const size_t mask = slots - 1;
    for (size_t offset = 0; offset < m_text.size();) {
        const size_t lineBegin = offset;
        const std::string_view line = NextHyphenationLine(m_text, offset);
        const TPatternShape shape = ShapeOf(line);
        if (shape.Kind == TPatternKind::Wildcard)
            AddWildcardPattern(line);
        if (shape.Kind != TPatternKind::Plain)
            continue;
        size_t slot = shape.Hash & mask;
        while (m_slots[slot] != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = (shape.Hash >> SlotOffsetBits << SlotOffsetBits) |
                        static_cast<uint32_t>(lineBegin + 1);
        m_longest = std::max(m_longest, shape.Letters);
    }
}

void THyphenationPatterns::AddWildcardPattern(std::string_view line)
{
    TWildcardPattern pattern;
    for (const char c : line) {
        if (IsDigit(c))
            pattern.Digits.push_back({ static_cast<uint32_t>(pattern.Letters.size()), c });
        else
            pattern.Letters.push_back(c);
    }
    m_wildcards.push_back(std::move(pattern));
}

// A digit may stand after a pattern's last character, which can be the closing ".": its
// gap lies outside the text and is ignored.
static void RaiseLevel(std::string& levels, size_t index, char digit)
{
    if (index < levels.size() && digit > levels[index])
        levels[index] = digit;
}

// Whether the letters of the pattern line at lineBegin are letters, digits passed over.
bool THyphenationPatterns::LettersMatch(size_t lineBegin, std::string_view letters) const
{
    size_t matched = 0;
    for (size_t i = lineBegin; i < m_text.size() && !IsLineEnd(m_text[i]); ++i) {
        if (IsDigit(m_text[i]))
            continue;
        if (matched == letters.size() || m_text[i] != letters[matched])
            return false;
        ++matched;
    }
    return matched == letters.size();
}

void THyphenationPatterns::ApplyLine(size_t lineBegin, size_t start, std::string& levels) const
{
    size_t letters = 0;
    for (size_t i = lineBegin; i < m_text.size() && !IsLineEnd(m_text[i]); ++i) {
        if (IsDigit(m_text[i]))
            RaiseLevel(levels, start + letters, m_text[i]);
        else
            ++letters;
    }
}

void THyphenationPatterns::ApplyPlainPatterns(std::string_view text, std::string& levels) const
{
    if (m_slots.empty())
        return;
    const size_t mask = m_slots.size() - 1;
    // Start positions are walked from the left, so the first time a pattern is met is its
    // leftmost match, the only one that acts.
    std::vector<uint32_t> applied;
    for (size_t start = 0; start < text.size(); ++start) {
        uint32_t hash = FnvOffsetBasis;
        const size_t end = std::min(text.size(), start + m_longest);
        for (size_t last = start; last < end; ++last) {
            hash = HashStep(hash, text[last]);
            const uint32_t tag = hash >> SlotOffsetBits;
            const std::string_view letters = text.substr(start, last - start + 1);
            for (size_t slot = hash & mask; m_slots[slot] != 0; slot = (slot + 1) & mask) {
                const uint32_t entry = m_slots[slot];
                if (entry >> SlotOffsetBits != tag)
                    continue;
                const uint32_t lineBegin = (entry & SlotOffsetMask) - 1;
                if (!LettersMatch(lineBegin, letters) ||
                    std::find(applied.begin(), applied.end(), lineBegin) != applied.end())
                    continue;
                applied.push_back(lineBegin);
                ApplyLine(lineBegin, start, levels);
            }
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
    ApplyPlainPatterns(text, levels);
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
