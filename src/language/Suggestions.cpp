#include "language/Spellchecker.h"

#include "foundation/NumberTexts.h"
#include "language/AutocorrectManager.h"
#include "language/LanguageCollation.h"
#include "language/WordCheck.h"
#include "model/Par.h"
#include "platform/Locale.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int32_t PrimaryEnglish = 9;
constexpr int32_t PrimaryFrench = 12;
constexpr int32_t EnglishUS = 1033;
constexpr int32_t CanadianFrench = 3084;

constexpr size_t MostSuggestions = 6;
// Letters beyond this are carried along unedited, so that a long word costs no more than
// this many look-ups per edit.
constexpr size_t LongestEditedPart = 63;
// What a word of the built-in priority list gains over the words the user typed.
constexpr int32_t PriorityWeight = 5;

constexpr std::array<std::string_view, 8> NegativePrefixes { "AB", "DIS", "IL", "IM", "IN", "IR", "NON", "UN" };

// When a word written with a prefix is split after it.
enum THyphenRule : uint8_t
{
    hrNever = 0,
    hrConditional = 1,
    hrAlways = 2,
};

struct TSplitPrefix
{
    std::string_view Prefix;
    // The prefix also stands as a word of its own ("back up", "half time").
    bool SeparateWord;
    THyphenRule Hyphen;
};

// Alphabetical by first letter, a longer prefix before the shorter one it begins with.
constexpr TSplitPrefix SplitPrefixes[] {
    { "AGRO", false, hrConditional }, { "ALL", true, hrAlways },         { "ANTI", false, hrConditional },
    { "AUTO", false, hrAlways },      { "BACK", true, hrAlways },        { "BIO", false, hrConditional },
    { "CON", false, hrNever },        { "COUNTER", true, hrConditional }, { "CO", false, hrAlways },
    { "DE", false, hrConditional },   { "ECO", false, hrAlways },        { "EX", false, hrAlways },
    { "FORE", false, hrNever },       { "HALF", true, hrAlways },        { "INTER", false, hrConditional },
    { "KILO", false, hrNever },       { "MICRO", false, hrConditional }, { "MID", false, hrConditional },
    { "MINI", false, hrConditional }, { "MONO", false, hrConditional },  { "MULTI", false, hrConditional },
    { "NEO", false, hrConditional },  { "NEURO", false, hrConditional }, { "NON", false, hrConditional },
    { "OFF", true, hrAlways },        { "OUT", true, hrAlways },         { "OVER", true, hrConditional },
    { "PRE", false, hrConditional },  { "PROTO", false, hrAlways },      { "PRO", false, hrConditional },
    { "PSEUDO", false, hrConditional }, { "QUARTER", true, hrAlways },   { "QUASI", false, hrAlways },
    { "RE", false, hrConditional },   { "SELF", true, hrAlways },        { "SEMI", false, hrConditional },
    { "SUB", false, hrConditional },  { "SUPER", false, hrConditional }, { "TRANS", false, hrConditional },
    { "ULTRA", false, hrConditional }, { "UN", false, hrNever },
};
static_assert(std::size(SplitPrefixes) == 41);

// Prefixes whose doubled vowel stays unhyphenated ("reenter", "preempt").
constexpr std::array<std::string_view, 5> JoinedVowelPrefixes { "CO", "DE", "PRE", "PRO", "RE" };

// The French vowels with their accented forms (Western code page); each member stands
// for any other of its group.
constexpr std::array<std::string_view, 5> FrenchVowelGroups { "a\xE0\xE2", "e\xE8\xE9\xEA\xEB", "i\xEE\xEF", "o\xF4",
                                                              "u\xF9\xFB\xFC" };
constexpr size_t MostFrenchVowels = 7;

// The capital accented vowels of Canadian French and their plain letters.
constexpr std::string_view CanadianAccentedCapitals = "\xC0\xC1\xC2\xC8\xC9\xCA\xCC\xCD\xCE\xD2\xD3\xD4\xD9\xDA\xDB";
constexpr std::string_view CanadianPlainCapitals = "AAAEEEIIIOOOUUU";

int32_t FrenchVowelGroup(char c)
{
    for (size_t g = 0; g < FrenchVowelGroups.size(); ++g)
        if (FrenchVowelGroups[g].find(c) != std::string_view::npos)
            return static_cast<int32_t>(g);
    return -1;
}

// The marks that a word may hold between two words run together, and where the space
// goes that parts them.
enum class TGap
{
    Before,
    After,
    AfterCapital, // a sentence ends: the word after it takes a capital
    StraightQuote,
};

std::optional<TGap> PunctuationGap(uint8_t c)
{
    switch (c) {
    case '(':
    case 0x84: // „
    case 0x93: // “
    case 0xAB: // «
        return TGap::Before;
    case '!':
    case '?':
        return TGap::AfterCapital;
    case '"':
        return TGap::StraightQuote;
    case ')':
    case ',':
    case ':':
    case ';':
    case 0x94: // ”
    case 0xBB: // »
        return TGap::After;
    default:
        return std::nullopt;
    }
}

// Whether the text around the word uses straight double quotes: the nearest double quote
// before the word, or failing that after it, decides; none at all counts as typographic.
bool UsesStraightQuotes(const TPar& paragraph, const TTextSpan& span)
{
    const auto decides = [&](int32_t i, bool& straight) {
        const uint8_t c = paragraph.CodeAt(i);
        if (c == '"') {
            straight = true;
            return true;
        }
        return c == 0x84 || c == 0x93 || c == 0x94 || c == 0xAB || c == 0xBB;
    };
    bool straight = false;
    const int32_t start = span.Start.Offset;
    for (int32_t i = std::min(start, paragraph.Length()) - 1; i >= 0; --i)
        if (decides(i, straight))
            return straight;
    for (int32_t i = start + span.Length + 1; i < paragraph.Length(); ++i)
        if (decides(i, straight))
            return straight;
    return false;
}

} // namespace

std::vector<std::string>& TSpellchecker::ScratchSuggestions()
{
    static std::vector<std::string> list;
    return list;
}

// One generation of suggestions: the word, the list being filled and the counts of the
// entries that stay first whatever their weight.
struct TSpellchecker::TSuggestionRun
{
    TSpellchecker& Checker;
    const std::function<bool(std::string_view)>& IsWord;
    std::vector<std::string>& List;
    const TLocaleCollator& Collator;
    const std::string Word;
    const int32_t LangId;
    const bool Scratch;
    // How many letters are edited: the word without one final full stop, capped.
    size_t N { 0 };
    // The word's own spellings (dictionary forms) lead the list, then the corrections of a
    // known misspelling.
    int32_t Forms { 0 };
    int32_t Corrections { 0 };

    bool Add(std::string_view text)
    {
        if (text.empty() || std::ranges::find(List, text) != List.end())
            return false;
        List.emplace_back(text);
        return true;
    }
    void AddFound(const std::string& candidate)
    {
        if (IsWord(candidate))
            Add(candidate);
    }
    bool FoundIgnoringCase(std::string_view candidate)
    {
        const bool saved = std::exchange(Checker.CaseRule, false);
        const bool found = IsWord(candidate);
        Checker.CaseRule = saved;
        return found;
    }
    void AddFoundIgnoringCase(const std::string& candidate)
    {
        if (FoundIgnoringCase(candidate))
            Add(candidate);
    }

    bool IsUpper(char c) const { return Collator.IsUpper(static_cast<uint8_t>(c)); }
    char Upper(char c) const { return static_cast<char>(Collator.ToUpper(static_cast<uint8_t>(c))); }
    char Lower(char c) const { return static_cast<char>(Collator.ToLower(static_cast<uint8_t>(c))); }
    // A letter moved into a place takes the case of the letter that stood there.
    char InCaseOf(char moved, char held) const { return IsUpper(held) ? Upper(moved) : Lower(moved); }
    std::string Capitalised(std::string_view text) const
    {
        std::string result(text);
        if (!result.empty())
            result[0] = Upper(result[0]);
        return result;
    }
    bool AllUpper(std::string_view text) const { return IsAllUpperCase(Collator, text); }
    bool AllLower(std::string_view text) const { return IsAllLowerCase(Collator, text); }

    static bool IsPlainEntry(const TSpellcheckLexicon& lexicon, int32_t index)
    {
        return lexicon.Kind != TLexiconKind::WordTable || lexicon.Table.Entry(index).size() == lexicon.Table.Word(index).size();
    }
    bool IsEngineTable(const TSpellcheckLexicon& lexicon) const
    {
        return lexicon.Kind == TLexiconKind::WordTable && Checker.UsesHunspell;
    }

    // A lexicon entry found while collecting: its spelling, or the corrections of a known
    // misspelling.
    void Collect(const TSpellcheckLexicon& lexicon, int32_t index)
    {
        const std::string_view entry = lexicon.WordAt(index);
        if (IsPlainEntry(lexicon, index)) {
            if (Add(entry))
                ++Forms;
            return;
        }
        std::string_view rest = lexicon.Table.Entry(index).substr(entry.size() + 1);
        while (true) {
            const size_t end = rest.find('\0');
            if (Add(rest.substr(0, end)))
                ++Corrections;
            if (end == std::string_view::npos)
                break;
            rest.remove_prefix(end + 1);
        }
    }

    // Every spelling of the word in the lexicons, whatever its case.
    void CollectDictionaryForms()
    {
        for (const TSpellcheckLexicon* lexicon : Checker.LexiconsInUse) {
            if (IsEngineTable(*lexicon))
                continue;
            const TLangStringList::TRun run = lexicon->FindEqualRun(Word);
            for (int32_t i = run.First; i < run.End; ++i)
                Collect(*lexicon, i);
        }
    }

    // The entries that differ from the lower-case word only in the accents of its first
    // few vowels. All of them compare equal to the word ignoring accents and case, and a
    // table's order keeps those together: one bisection finds them.
    void CollectFrenchAccents()
    {
        const std::string lower = LowerCaseOf(Collator, Word);
        std::vector<bool> free(lower.size(), false);
        size_t vowels = 0;
        for (size_t i = 0; i < lower.size() && vowels < MostFrenchVowels; ++i)
            if (FrenchVowelGroup(lower[i]) >= 0) {
                free[i] = true;
                ++vowels;
            }
        const auto matches = [&](std::string_view entry) {
            if (entry.size() != lower.size())
                return false;
            for (size_t i = 0; i < entry.size(); ++i) {
                const char c = Lower(entry[i]);
                if (c != lower[i] && !(free[i] && FrenchVowelGroup(c) == FrenchVowelGroup(lower[i])))
                    return false;
            }
            return true;
        };
        const size_t first = List.size();
        for (const TSpellcheckLexicon* lexicon : Checker.LexiconsInUse) {
            if (IsEngineTable(*lexicon))
                continue;
            if (lexicon->Kind == TLexiconKind::WordList) {
                for (int32_t i = 0; i < lexicon->WordCount(); ++i)
                    if (matches(lexicon->WordAt(i)))
                        Collect(*lexicon, i);
                continue;
            }
            const TLocaleCollator& order = LanguageCollator(lexicon->LexiconLanguage);
            int32_t low = 0;
            int32_t high = lexicon->WordCount();
            while (low < high) {
                const int32_t middle = low + (high - low) / 2;
                if (order.ComparePrimary(lexicon->WordAt(middle), lower) < 0)
                    low = middle + 1;
                else
                    high = middle;
            }
            for (int32_t i = low; i < lexicon->WordCount() && order.ComparePrimary(lexicon->WordAt(i), lower) == 0; ++i)
                if (matches(lexicon->WordAt(i)))
                    Collect(*lexicon, i);
        }
        for (size_t i = first; i < List.size(); ++i) {
            if (AllUpper(Word))
                List[i] = UpperCaseOf(Collator, List[i]);
            else if (IsUpper(Word[0]) && AllLower(List[i]))
                List[i] = Capitalised(List[i]);
        }
    }

    void EnglishForms()
    {
        const std::string upper = UpperCaseOf(Collator, Word.substr(0, N));
        for (std::string_view prefix : NegativePrefixes) {
            if (N < 6 || !upper.starts_with(prefix) || N < prefix.size() + 4)
                continue;
            for (std::string_view other : NegativePrefixes) {
                if (other == prefix)
                    continue;
                std::string candidate;
                candidate += IsUpper(Word[0]) ? other[0] : Lower(other[0]);
                for (char c : other.substr(1))
                    candidate += IsUpper(Word[1]) ? c : Lower(c);
                candidate += Word.substr(prefix.size(), N - prefix.size());
                AddFound(candidate);
            }
        }
        if (N < 4)
            return;
        const bool capitals = AllUpper(Word);
        std::string candidate = Word;
        if (upper.ends_with("CLY")) {
            candidate.insert(N - 2, capitals ? "AL" : "al"); // basicly: basically
        } else if (upper.ends_with('Y')) {
            candidate.replace(N - 1, 1, capitals ? "ICS" : "ics");
        } else if (upper.ends_with("YS")) {
            candidate.replace(N - 2, 2, capitals ? "IES" : "ies"); // citys: cities
        } else {
            return;
        }
        AddFound(candidate);
    }

    // Words that the word is with one letter more or one letter changed. The lexicons are
    // read once for each of the two: an entry of the right length is compared with the word
    // ignoring case, and where they differ tells at which place a letter went in or was
    // changed. Found entries go in by that place first, then by lexicon, then in lexicon
    // order, as if each place had been tried in turn.
    void AddWildcardMatches(bool insertion)
    {
        struct TMatch
        {
            size_t Place;
            size_t Lexicon;
            std::string_view Entry;
        };
        std::vector<TMatch> matches;
        const size_t length = Word.size() + (insertion ? 1 : 0);
        std::string folded = Word;
        for (char& c : folded)
            c = Lower(c);
        for (size_t li = 0; li < Checker.LexiconsInUse.size(); ++li) {
            const TSpellcheckLexicon& lexicon = *Checker.LexiconsInUse[li];
            if (IsEngineTable(lexicon))
                continue;
            // Where a letter can go: the letters of the lexicon's own words, or of the
            // language for a list.
            std::array<bool, 256> letter {};
            const TLangStringList& alphabet = lexicon.Kind == TLexiconKind::WordTable ? lexicon.LexiconLetters : Checker.Letters;
            for (int32_t i = 0; i < alphabet.Count(); ++i)
                if (!alphabet[i].empty())
                    letter[static_cast<uint8_t>(Upper(alphabet[i][0]))] = true;
            const auto isLetter = [&](char c) { return letter[static_cast<uint8_t>(Upper(c))]; };
            const int32_t count = lexicon.WordCount();
            for (int32_t i = 0; i < count; ++i) {
                const std::string_view entry = lexicon.Kind == TLexiconKind::WordTable ? lexicon.Table.Entry(i)
                                                                                       : std::string_view(lexicon.Words[i]);
                if (entry.size() != length || !IsPlainEntry(lexicon, i))
                    continue;
                size_t differ = 0;
                while (differ < Word.size() && Lower(entry[differ]) == folded[differ])
                    ++differ;
                size_t place = differ;
                if (insertion) {
                    // The rest must follow one place later; a letter inserted into a run of
                    // its own kind could have gone in at the run's start.
                    bool rest = true;
                    for (size_t k = differ; k < Word.size() && rest; ++k)
                        rest = Lower(entry[k + 1]) == folded[k];
                    if (!rest)
                        continue;
                    while (place > 0 && Lower(entry[place - 1]) == Lower(entry[place]))
                        --place;
                    if (place > N || !isLetter(entry[place]))
                        continue;
                } else if (differ == Word.size()) {
                    // The word itself in another case: any place of it matches.
                    place = 0;
                    while (place < N && !isLetter(entry[place]))
                        ++place;
                    if (place == N)
                        continue;
                } else {
                    if (differ >= N || !isLetter(entry[differ]))
                        continue;
                    bool rest = true;
                    for (size_t k = differ + 1; k < Word.size() && rest; ++k)
                        rest = Lower(entry[k]) == folded[k];
                    if (!rest)
                        continue;
                }
                matches.push_back({ place, li, lexicon.WordAt(i) });
            }
        }
        std::ranges::stable_sort(matches, [](const TMatch& a, const TMatch& b) {
            return std::pair(a.Place, a.Lexicon) < std::pair(b.Place, b.Lexicon);
        });
        for (const TMatch& match : matches)
            Add(match.Entry);
    }

    void Edits()
    {
        // Two letters swapped.
        for (size_t i = 0; i + 1 < N; ++i) {
            std::string candidate = Word;
            candidate[i] = InCaseOf(Word[i + 1], Word[i]);
            candidate[i + 1] = InCaseOf(Word[i], Word[i + 1]);
            AddFound(candidate);
        }
        // A letter too many; a hyphen or apostrophe between two words of one.
        if (N > 2) {
            for (size_t j = 0; j < N; ++j) {
                std::string candidate = Word;
                candidate.erase(j, 1);
                if (IsWord(candidate)) {
                    Add(candidate);
                    continue;
                }
                const char removed = Word[j];
                if ((removed != '\'' && removed != '-') || j == 0 || j + 1 >= N)
                    continue;
                if (!Collator.IsLetter(static_cast<uint8_t>(Word[j - 1])) || !Collator.IsLetter(static_cast<uint8_t>(Word[j + 1])))
                    continue;
                // "e-Mail" is "email"; "Jean-Luc" is left to the dictionary.
                const bool lastLetter = j + 2 == N;
                if (!lastLetter
                    && !(Collator.IsLetter(static_cast<uint8_t>(Word[j + 2])) && IsUpper(Word[j + 2]) == IsUpper(Word[j - 1])))
                    continue;
                candidate[j] = InCaseOf(Word[j + 1], Word[j - 1]);
                AddFound(candidate);
            }
        }
        AddWildcardMatches(true);
        if (N > 1)
            AddWildcardMatches(false);
        // "f" for "ph".
        for (size_t i = 0; i < N; ++i) {
            if (Word[i] != 'f' && Word[i] != 'F')
                continue;
            std::string candidate = Word;
            candidate.replace(i, 1, "ph");
            AddFoundIgnoringCase(candidate);
        }
        // "y" and "ie" at the end, both ways.
        if (PrimaryLanguage(Checker.Language) == PrimaryEnglish && N >= 4) {
            const std::string lower = LowerCaseOf(Collator, Word.substr(0, N));
            if (lower.ends_with('y') && N > 4)
                AddFoundIgnoringCase(Word.substr(0, N - 1) + "ie");
            else if (lower.ends_with("ie") && N > 5)
                AddFoundIgnoringCase(Word.substr(0, N - 2) + "y");
        }
        // Three letters in another order.
        if (N >= 3) {
            for (size_t k = 0; k + 2 < N; ++k) {
                const char a = Word[k];
                const char b = Word[k + 1];
                const char c = Word[k + 2];
                for (const std::array<char, 3>& order : { std::array { c, b, a }, std::array { b, c, a }, std::array { c, a, b } }) {
                    std::string candidate = Word;
                    for (size_t m = 0; m < 3; ++m)
                        candidate[k + m] = InCaseOf(order[m], Word[k + m]);
                    AddFound(candidate);
                }
            }
        }
    }

    // The spellings of the word in the lexicons, ignoring case, that are no known
    // misspellings.
    std::vector<std::string> PlainForms(std::string_view word)
    {
        std::vector<std::string> forms;
        for (const TSpellcheckLexicon* lexicon : Checker.LexiconsInUse) {
            if (IsEngineTable(*lexicon)) {
                if (Checker.HunspellHandle && Checker.HunspellHandle->Spell(word))
                    forms.emplace_back(word);
                continue;
            }
            const TLangStringList::TRun run = lexicon->FindEqualRun(word);
            for (int32_t i = run.First; i < run.End; ++i)
                if (IsPlainEntry(*lexicon, i))
                    forms.emplace_back(lexicon->WordAt(i));
        }
        return forms;
    }

    // English words written with a prefix run together with a word: the hyphenated and
    // the separate spelling. Answers the place after the prefix, where no other split is
    // tried.
    size_t EnglishPrefixSplit()
    {
        const std::string upper = UpperCaseOf(Collator, Word.substr(0, N));
        const TSplitPrefix* found = nullptr;
        for (const TSplitPrefix& prefix : SplitPrefixes) {
            if (prefix.Prefix[0] > upper[0])
                break;
            if (upper.starts_with(prefix.Prefix) && N > prefix.Prefix.size() + 2) {
                found = &prefix;
                break;
            }
        }
        if (!found)
            return 0;
        const size_t at = found->Prefix.size();
        const std::string head = Word.substr(0, at);
        std::string rest = Word.substr(at);
        const std::vector<std::string> forms = PlainForms(rest);
        if (forms.empty())
            return at;
        if (!CaseMatches(Collator, rest, forms[0]))
            rest = forms[0];
        bool hyphen = false;
        if (found->Hyphen == hrAlways) {
            hyphen = true;
        } else if (found->Hyphen == hrConditional) {
            if (Checker.Language != EnglishUS)
                hyphen = true;
            else if (HasCapitalizedPart(Collator, rest) || (AllUpper(rest) && !IsWord(LowerCaseOf(Collator, rest))))
                hyphen = true;
            else
                hyphen = std::string_view("aeiouAEIOU").find(rest[0]) != std::string_view::npos
                         && Lower(rest[0]) == Lower(head.back())
                         && std::ranges::find(JoinedVowelPrefixes, found->Prefix) == JoinedVowelPrefixes.end();
        }
        if (hyphen)
            Add(head + "-" + rest);
        if (found->SeparateWord)
            Add(head + " " + rest);
        return at;
    }

    void Splits()
    {
        if (Corrections > 0)
            return;
        if (std::ranges::any_of(Word.substr(0, N), [](char c) { return c == '\'' || c == '-'; }))
            return;
        size_t keep = 0;
        if (PrimaryLanguage(Checker.Language) == PrimaryEnglish)
            keep = EnglishPrefixSplit();
        for (size_t k = 1; k < N; ++k) {
            if (k == keep)
                continue;
            const std::string left = Word.substr(0, k);
            const std::string right = Word.substr(k);
            if (Checker.NoSplitSecondWords.IndexOf(right) >= 0)
                continue;
            if (IsWord(left) && IsWord(right))
                Add(left + " " + right);
        }
    }

    // Two words run together over a mark that a space should follow or precede.
    void Punctuation()
    {
        const std::string_view edited = std::string_view(Word).substr(0, N);
        if (N >= 5 && std::ranges::count(edited, '.') == 1) {
            const size_t p = edited.find('.');
            const std::string before(edited.substr(0, p));
            const std::string after(edited.substr(p + 1));
            if (p > 1 && p + 2 < N && IsWord(before) && IsWord(after)) {
                std::string split = Word.substr(0, p + 1) + " " + Word.substr(p + 1);
                if (AllLower(after))
                    split[p + 2] = Upper(split[p + 2]);
                Add(split);
            }
        }
        if (N < 3)
            return;
        size_t marks = 0;
        size_t p = 0;
        for (size_t i = 0; i < N; ++i)
            if (PunctuationGap(static_cast<uint8_t>(Word[i]))) {
                ++marks;
                p = i;
            }
        if (marks != 1)
            return;
        const std::string before = Word.substr(0, p);
        const std::string after = Word.substr(p + 1, N - p - 1);
        if (!IsWord(before) || !IsWord(after))
            return;
        const std::string mark(1, Word[p]);
        const std::string tail = Word.substr(p + 1);
        switch (*PunctuationGap(static_cast<uint8_t>(Word[p]))) {
        case TGap::Before:
            Add(before + " " + mark + tail);
            break;
        case TGap::After:
            Add(before + mark + " " + tail);
            break;
        case TGap::AfterCapital:
            Add(before + mark + " " + (AllLower(after) ? Capitalised(tail) : tail));
            break;
        case TGap::StraightQuote: {
            std::string opening = mark;
            std::string closing = mark;
            const TAutocorrectLangOptions& options = TAutocorrectManager::GetLangOptions(LangId);
            const TSuggestionContext& context = Checker.SuggestionContext;
            if (options.AllowQuotes && !(context.Paragraph && UsesStraightQuotes(*context.Paragraph, context.Span))) {
                opening.assign(1, static_cast<char>(TypographicQuote(options.Quotes, true, true)));
                closing.assign(1, static_cast<char>(TypographicQuote(options.Quotes, true, false)));
            }
            Add(before + " " + opening + tail);
            Add(before + closing + " " + tail);
            break;
        }
        }
    }

    bool Rejected(const std::string& entry) const
    {
        const bool negative = entry.starts_with('-');
        const std::string negated = negative ? entry : "-" + entry;
        return std::ranges::any_of(Checker.LexiconsInUse, [&](const TSpellcheckLexicon* lexicon) {
            return lexicon->Kind == TLexiconKind::WordList && !lexicon->FindEqualRun(negated).Empty();
        });
    }
    void DropRejected(bool negativeHit)
    {
        const std::string negated = "-" + Word;
        for (size_t i = List.size(); i-- > 0;) {
            const std::string& entry = List[i];
            const bool typed = negativeHit
                               && (Collator.CompareIgnoreCase(entry, Word) == 0 || Collator.CompareIgnoreCase(entry, negated) == 0);
            if (!typed && !Rejected(entry))
                continue;
            List.erase(List.begin() + static_cast<std::ptrdiff_t>(i));
            if (i < static_cast<size_t>(Forms))
                --Forms;
            else if (i < static_cast<size_t>(Forms + Corrections))
                --Corrections;
        }
    }

    int32_t Weight(const std::string& entry) const
    {
        const auto countIn = [&](const TLangStringList& list) {
            const TLangStringList::TRun run = list.FindEqualRun(entry);
            for (int32_t i = run.First; i < run.End; ++i)
                if (list[i] == entry)
                    return list.Object(i);
            return 0;
        };
        const TLangStringList::TRun priority = Checker.PriorityWords.FindEqualRun(entry);
        const bool preferred = std::any_of(Checker.PriorityWords.Entries().begin() + priority.First,
                                           Checker.PriorityWords.Entries().begin() + priority.End,
                                           [&](const TLangStringList::TItem& item) { return item.Text == entry; });
        return countIn(Checker.RoduzIdodWords) + countIn(Checker.RoduzIdodStatistics) + (preferred ? PriorityWeight : 0);
    }

    void Rank()
    {
        const auto fixed = static_cast<size_t>(Forms + Corrections);
        const bool upper = AllUpper(Word);
        const bool lower = AllLower(Word);
        // Suggestions in more capitals than the word typed go last: "paris" is rather
        // "parts" than "Paris".
        if (List.size() > fixed) {
            std::stable_partition(List.begin() + static_cast<std::ptrdiff_t>(fixed), List.end(), [&](const std::string& entry) {
                if (Collator.CompareIgnoreCase(entry, Word) == 0)
                    return true;
                const bool moreCapitals = (HasCapitalizedPart(Collator, entry) && lower) || (AllUpper(entry) && !upper);
                return !moreCapitals;
            });
        }
        // The words the user types most, and the common words, first.
        if (List.size() > static_cast<size_t>(Forms) + 1) {
            Checker.WaitForRoduzIdodLoad();
            std::vector<std::pair<std::string, int32_t>> weighed;
            for (size_t i = static_cast<size_t>(Forms); i < List.size(); ++i)
                weighed.emplace_back(std::move(List[i]), Weight(List[i]));
            const auto heavier = [](const auto& a, const auto& b) { return a.second > b.second; };
            const auto correctionsEnd = weighed.begin() + Corrections;
            std::stable_sort(correctionsEnd, weighed.end(), heavier);
            if (Corrections > 1)
                std::stable_sort(weighed.begin(), correctionsEnd, heavier);
            for (size_t i = 0; i < weighed.size(); ++i)
                List[static_cast<size_t>(Forms) + i] = std::move(weighed[i].first);
        }
        for (size_t i = static_cast<size_t>(Forms); i < List.size(); ++i) {
            if (upper)
                List[i] = UpperCaseOf(Collator, List[i]);
            else if (IsUpper(Word[0]) && AllLower(List[i]))
                List[i] = Capitalised(List[i]);
        }
        if (LangId == CanadianFrench) {
            // Capitals are often written without their accents.
            for (size_t i = List.size(); i-- > 0;) {
                std::string plain = List[i];
                for (char& c : plain)
                    if (const size_t at = CanadianAccentedCapitals.find(c); at != std::string_view::npos)
                        c = CanadianPlainCapitals[at];
                if (std::ranges::find(List, plain) == List.end())
                    List.insert(List.begin() + static_cast<std::ptrdiff_t>(i) + 1, plain);
            }
        }
        std::vector<std::string> unique;
        for (std::string& entry : List)
            if (std::ranges::find(unique, entry) == unique.end())
                unique.push_back(std::move(entry));
        List = std::move(unique);
        if (List.size() > MostSuggestions)
            List.resize(MostSuggestions);
    }
};

void TSpellchecker::Suggest(std::string_view word, int32_t langId, std::vector<std::string>& list, int32_t dictionaryForms,
                            bool negativeHit, const std::function<bool(std::string_view)>& isWord)
{
    if (word.empty())
        return;
    const TCompareLanguageScope compareLanguage(Language);
    TSuggestionRun run { .Checker = *this,
                         .IsWord = isWord,
                         .List = list,
                         .Collator = LanguageCollator(Language),
                         .Word = std::string(word),
                         .LangId = langId,
                         .Scratch = &list == &ScratchSuggestions() };
    run.Forms = dictionaryForms;
    run.N = std::min(word.ends_with('.') ? word.size() - 1 : word.size(), LongestEditedPart);

    if (UsesHunspell && HunspellHandle)
        HunspellHandle->Suggest(word, list);

    // The word's own spellings in another case, the corrections of a known misspelling.
    const size_t formsStart = list.size();
    run.CollectDictionaryForms();
    if (!run.Scratch && run.IsUpper(word[0]))
        for (size_t i = formsStart; i < list.size(); ++i)
            if (run.AllLower(list[i]))
                list[i] = run.Capitalised(list[i]);
    if (PrimaryLanguage(langId) == PrimaryFrench)
        run.CollectFrenchAccents();

    if (run.N > 0) {
        if (PrimaryLanguage(langId) == PrimaryEnglish)
            run.EnglishForms();
        run.Edits();
        run.Splits();
        run.Punctuation();
    }
    if (!run.AllUpper(word) && IsRomanNumeral(UpperCaseOf(run.Collator, word)))
        run.Add(UpperCaseOf(run.Collator, word));

    // A word a user dictionary rejects is no suggestion, nor is the entry that rejects it:
    // the typed word itself after a rejection, but also a word that an edit reaches.
    run.DropRejected(negativeHit);
    if (!run.Scratch)
        run.Rank();
}
