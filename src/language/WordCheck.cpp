#include "language/WordCheck.h"

#include "foundation/CodePages.h"
#include "foundation/NumberTexts.h"
#include "foundation/Options.h"
#include "language/AutocorrectManager.h"
#include "language/LanguageCollation.h"
#include "language/Spellchecker.h"
#include "language/ParagraphSpelling.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "platform/Locale.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>

namespace {

constexpr int32_t PrimaryEnglish = 9;
constexpr int32_t PrimaryFrench = 12;
constexpr int32_t PrimaryDutch = 19;
constexpr int32_t SwissGerman = 2055;
constexpr int32_t CanadianFrench = 3084;
// The misspelling cache starts afresh when it grows this large.
constexpr size_t MostCachedMisspellings = 4096;

bool IsUpperChar(const TLocaleCollator& collator, char c)
{
    const std::string_view one(&c, 1);
    return LowerCaseOf(collator, one) != one;
}

// The capital vowels tried as accented ones, each followed by its accented forms in the
// Western code page.
constexpr std::array<std::string_view, 5> AccentedCapitals { "A\xC0\xC1\xC2", "E\xC8\xC9\xCA", "I\xCC\xCD\xCE",
                                                             "O\xD2\xD3\xD4", "U\xD9\xDA\xDB" };
constexpr size_t MostAccentedVowels = 4;

// English and Dutch words are checked without a final apostrophe or, failing that,
// without their possessive and contracted endings (Dutch has only "'s").
void StripContractedEnding(std::string& word, int32_t primary)
{
    if ((primary != PrimaryEnglish && primary != PrimaryDutch) || word.size() <= 2)
        return;
    if (word.back() == '\'') {
        word.pop_back();
        return;
    }
    static constexpr std::string_view EnglishEndings[] { "'d", "'ll", "'re", "'s", "'ve" };
    static constexpr std::string_view DutchEndings[] { "'s" };
    const std::span<const std::string_view> endings =
        primary == PrimaryEnglish ? std::span<const std::string_view>(EnglishEndings)
                     : std::span<const std::string_view>(DutchEndings);
    const auto sameLetter = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    for (std::string_view ending : endings) {
        if (ending.size() >= word.size())
            continue;
        if (std::ranges::equal(std::string_view(word).substr(word.size() - ending.size()), ending, sameLetter)) {
            word.resize(word.size() - ending.size());
            return;
        }
    }
}

TTypedWordQuery& TypedWordQuery()
{
    static TTypedWordQuery query;
    return query;
}

// Typed words shorter than this are too common to be worth counting.
constexpr size_t ShortestCountedWord = 3;

} // namespace

bool IsQuoteCode(uint8_t code)
{
    switch (code) {
    case 34:
    case 39:
    case 96:
    case 132:
    case 145:
    case 146:
    case 147:
    case 148:
    case 171:
    case 187:
        return true;
    default:
        return false;
    }
}

bool IsRomanNumeral(std::string_view word)
{
    if (word.empty() || !std::ranges::all_of(word, [](char c) { return std::string_view("CDILMVX").find(c) != std::string_view::npos; }))
        return false;
    return RomanToInt(word, 2501) <= 2500;
}

void SetTypedWordQuery(TTypedWordQuery query)
{
    TypedWordQuery() = std::move(query);
}

std::optional<TTypedWordUnderCheck> TypedWordUnderCheck()
{
    const TTypedWordQuery& query = TypedWordQuery();
    return query ? query() : std::nullopt;
}

bool IsCountedTypedWord(const TTextPosition& position)
{
    const TTypedWordQuery& query = TypedWordQuery();
    if (!query)
        return false;
    const std::optional<TTypedWordUnderCheck> typed = query();
    if (!typed)
        return false;
    if (typed->Encrypted && GetOptions().Edit.Has(TEditOptions::efNoCompletionFromEncrypted))
        return false;
    return ComparePositions(typed->Position, position) == 0;
}

bool CaseMatches(const TLocaleCollator& collator, std::string_view typed, std::string_view entry)
{
    if (typed == entry)
        return true;
    // Capitals carry no case of their own: a heading's "IPOD" or "MACARTHUR" is the word
    // that the dictionary writes "iPod" or "MacArthur".
    if (IsAllUpperCase(collator, typed))
        return true;
    if (HasMixedCasePart(collator, typed))
        return false;
    if (IsAllLowerCase(collator, entry))
        return true;
    return HasCapitalizedPart(collator, entry) && (HasCapitalizedPart(collator, typed) || IsAllUpperCase(collator, typed));
}

std::string NormalizeQuotes(std::string_view text, int32_t langId)
{
    std::string result(text);
    for (char& c : result) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte == 0x84 || byte == 0x93 || byte == 0x94 || byte == 0xAB || byte == 0xBB)
            c = '"';
        else if (IsApostropheChar(byte, langId))
            c = '\'';
    }
    return result;
}

std::string NormalizeWordForCheck(std::string_view word, int32_t langId, bool stripEndings)
{
    std::string result(word);
    for (char& c : result) {
        if (c == '\r')
            c = '-';
        else if (IsApostropheChar(static_cast<uint8_t>(c), langId))
            c = '\'';
    }
    if (stripEndings)
        StripContractedEnding(result, PrimaryLanguage(langId));
    if (const int32_t primary = PrimaryLanguage(langId); primary == PrimaryEnglish || primary == PrimaryFrench)
        RemoveLigatures(TAutocorrectManager::GetLangOptions(langId), result);
    return result;
}

bool HasUpperCaseLetter(const TLocaleCollator& collator, std::string_view text)
{
    return !IsAllLowerCase(collator, text);
}

bool IsParenthesizedEnding(const TPar& paragraph, const TTextSpan& span, std::string_view word, int32_t langId)
{
    const int32_t start = span.Start.Offset;
    const int32_t end = start + span.Length;
    if (start <= 0 || span.Length <= 0 || end >= paragraph.Length())
        return false;
    if (paragraph.CodeAt(start - 1) != '(' || paragraph.CodeAt(end) != ')')
        return false;
    const auto is = [word](std::string_view ending) {
        return std::ranges::equal(word, ending, [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == b;
        });
    };
    switch (PrimaryLanguage(langId)) {
    case 9:
        return is("s") || is("es");
    case 12:
        return is("e") || is("s");
    default:
        return false;
    }
}

std::string GetWordTextForLanguage(TDoc& doc, const TTextSpan& span, int32_t langId)
{
    switch (PrimaryLanguage(langId)) {
    case 31: // Turkish
    case 38: // Latvian
    case 39: // Lithuanian
        return WideToAnsi(doc.GetSpanTextW(span, 0), GetLanguageCodePage(langId));
    default:
        return doc.GetSpanText(span);
    }
}

struct TSpellchecker::TWordCheck
{
    std::vector<std::string>* Suggestions { nullptr };
    // The word is the one just typed: the entry it matches is counted.
    bool Counting { false };
    // A "-" entry of a word list rejected the word.
    bool NegativeHit { false };
    int32_t DictionaryForms { 0 };

    bool AddSuggestion(std::string_view text)
    {
        if (!Suggestions || std::ranges::find(*Suggestions, text) != Suggestions->end())
            return false;
        Suggestions->emplace_back(text);
        return true;
    }
};

TSpellchecker::TCheckResult TSpellchecker::CheckWord(std::string_view word, std::vector<std::string>* suggestions,
                                                     int32_t langId, const TTextPosition* position)
{
    if (suggestions)
        suggestions->clear();
    TWordCheck check;
    check.Suggestions = suggestions;

    // The Change-All list compares with case, and only the very word counts.
    if (ChangeAllLexicon) {
        const TLangStringList& words = ChangeAllLexicon->Words;
        const TLangStringList::TRun run = words.FindEqualRun(word);
        for (int32_t i = run.First; i < run.End; ++i) {
            if (words[i] != word)
                continue;
            const int32_t replacement = words.Object(i);
            if (suggestions && replacement >= 0 && replacement < ChangeAllLexicon->Replacements.Count())
                suggestions->push_back(ChangeAllLexicon->Replacements[replacement]);
            return crChangeAll;
        }
    }

    // Verdicts hold until the lexicons or the options change (ClearCaches); suggestions
    // are made afresh.
    std::string cacheKey = std::to_string(langId) + ':' + std::string(word);
    if (!suggestions && MisspeltWordCache.contains(cacheKey))
        return crMisspelt;

    // A "-" entry of a word list marks the word wrong whatever the other lexicons hold.
    const bool negative = !word.empty() && word[0] == '-';
    const std::string negated = negative ? std::string(word) : "-" + std::string(word);
    for (auto it = LexiconsInUse.rbegin(); it != LexiconsInUse.rend() && !check.NegativeHit; ++it)
        check.NegativeHit = (*it)->Kind == TLexiconKind::WordList && !(*it)->FindEqualRun(negated).Empty();

    bool found = false;
    if (!check.NegativeHit) {
        RefreshAutocorrectKeys();
        // The AutoCorrect keys take part in the look-up only for this word.
        const bool withKeys = AutocorrectReplaceLexicon != nullptr;
        if (withKeys)
            LexiconsInUse.push_back(AutocorrectReplaceLexicon.get());
        check.Counting = RoduzIdodCollectsWords && position && IsCountedTypedWord(*position);
        found = LookupWithVariants(word, langId, check);
        check.Counting = false;
        if (withKeys)
            LexiconsInUse.pop_back();
    }
    if (found)
        return crCorrect;
    if (!check.NegativeHit && (IsRomanNumeral(word) || word == "&"))
        return crCorrect;
    if (MisspeltWordCache.size() >= MostCachedMisspellings)
        MisspeltWordCache.clear();
    MisspeltWordCache.insert(std::move(cacheKey));
    if (suggestions)
        Suggest(word, langId, *suggestions, check.DictionaryForms, check.NegativeHit, [this](std::string_view candidate) {
            TWordCheck plain;
            return LookupWord(candidate, plain);
        });
    return crMisspelt;
}

bool TSpellchecker::LookupWithVariants(std::string_view word, int32_t langId, TWordCheck& check)
{
    if (LookupWord(word, check))
        return true;
    const TLocaleCollator& collator = LanguageCollator(Language);

    if (langId == SwissGerman) {
        // Swiss spelling writes "ss" for the sharp s, never at the word's start.
        std::string sharp;
        bool replaced = false;
        for (size_t i = 0; i < word.size(); ++i) {
            if (i > 0 && word[i] == 's' && i + 1 < word.size() && word[i + 1] == 's') {
                sharp += '\xDF';
                ++i;
                replaced = true;
            } else {
                sharp += word[i];
            }
        }
        if (replaced && LookupWord(sharp, check))
            return true;
    }

    if (langId == CanadianFrench && HasUpperCaseLetter(collator, word)) {
        // Capitals are often written without their accents: try the first few capital
        // vowels with each of theirs.
        std::vector<std::pair<size_t, std::string_view>> vowels;
        for (size_t i = 0; i < word.size() && vowels.size() < MostAccentedVowels; ++i)
            for (std::string_view forms : AccentedCapitals)
                if (word[i] == forms[0])
                    vowels.emplace_back(i, forms);
        if (!vowels.empty()) {
            std::string variant(word);
            std::vector<size_t> choice(vowels.size(), 0);
            while (true) {
                for (size_t v = 0; v < vowels.size(); ++v)
                    variant[vowels[v].first] = vowels[v].second[choice[v]];
                if (variant != word && LookupWord(variant, check))
                    return true;
                // The last vowel changes fastest.
                size_t v = vowels.size();
                while (v > 0 && ++choice[v - 1] == vowels[v - 1].second.size())
                    choice[--v] = 0;
                if (v == 0)
                    break;
            }
        }
    }

    if (word.size() >= 5 && word[0] == 'M') {
        if (word[1] == 'c' && IsAllUpperCase(collator, word.substr(2)))
            return LookupWord("Mc" + std::string(1, word[2]) + LowerCaseOf(collator, word.substr(3)), check);
        if (word[1] == 'a' && word[2] == 'c' && IsAllUpperCase(collator, word.substr(3)))
            return LookupWord("Mac" + std::string(1, word[3]) + LowerCaseOf(collator, word.substr(4)), check);
    }
    return false;
}

bool TSpellchecker::LookupWord(std::string_view word, TWordCheck& check)
{
    if (word.empty())
        return false;
    const TLocaleCollator& collator = LanguageCollator(Language);
    for (const TSpellcheckLexicon* lexicon : LexiconsInUse) {
        if (lexicon->Kind == TLexiconKind::WordTable && UsesHunspell) {
            // The engine's dictionary: its placeholder holds no words.
            if (!HunspellHandle || !HunspellHandle->Spell(word))
                continue;
            if (check.Counting)
                CountRoduzIdodWord(EngineCountedForm(word));
            return true;
        }
        // Every entry equal ignoring case is weighed: "apple" must not lose to "Apple".
        const TLangStringList::TRun run = lexicon->FindEqualRun(word);
        for (int32_t i = run.First; i < run.End; ++i) {
            const std::string_view entry = lexicon->WordAt(i);
            // A table entry followed by corrections is a known misspelling.
            if (lexicon->Kind == TLexiconKind::WordTable && lexicon->Table.Entry(i).size() > entry.size())
                continue;
            if (CaseRule && !CaseMatches(collator, word, entry))
                continue;
            if (lexicon != AutocorrectReplaceLexicon.get()) {
                if (check.Counting)
                    CountRoduzIdodWord(entry);
                return true;
            }
            // A word that AutoCorrect replaces is wrong; its replacement is the suggestion.
            if (!check.Suggestions)
                continue;
            const TAutocorrectLangOptions& options = TAutocorrectManager::GetLangOptions(Language);
            const int32_t pair = lexicon->Words.Object(i);
            if (pair < 0 || pair >= options.RplcTxt.Count())
                continue;
            std::string replacement = WideToAnsi(options.GetReplacePair(pair).With, GetLanguageCodePage(Language));
            replacement = NormalizeQuotes(replacement, Language);
            if (replacement.empty())
                continue;
            // The replacement takes the case the word was typed in.
            if (entry != word && collator.CompareIgnoreCase(entry, replacement) != 0) {
                if (IsAllUpperCase(collator, word))
                    replacement = UpperCaseOf(collator, replacement);
                else if (IsUpperChar(collator, word[0]))
                    replacement = UpperCaseOf(collator, replacement.substr(0, 1)) + replacement.substr(1);
            }
            if (check.AddSuggestion(replacement))
                ++check.DictionaryForms;
        }
    }
    return false;
}

std::string TSpellchecker::EngineCountedForm(std::string_view word) const
{
    // "etc." and "well-" count as the words they end; a word that is nothing but its
    // stops counts as typed.
    std::string_view form = word;
    while (form.size() > 2 && (form.back() == '-' || form.back() == '.'))
        form.remove_suffix(1);
    if (form.size() == word.size() || !HunspellHandle->Spell(form))
        form = word;
    // The engine accepts "Apple" for "apple": a capital that only starts a sentence is not
    // kept. Its own capitals and mixed case ("iPod") are.
    const TLocaleCollator& collator = LanguageCollator(Language);
    if (IsAllLowerCase(collator, form) || HasMixedCasePart(collator, form))
        return std::string(form);
    if (std::string lower = LowerCaseOf(collator, form); HunspellHandle->Spell(lower))
        return lower;
    if (form.size() == 1)
        return std::string(form);
    if (std::string capitalised = UpperCaseOf(collator, form.substr(0, 1)) + LowerCaseOf(collator, form.substr(1));
        HunspellHandle->Spell(capitalised))
        return capitalised;
    return std::string(form);
}

void TSpellchecker::CountRoduzIdodWord(std::string_view word)
{
    if (word.size() < ShortestCountedWord)
        return;
    WaitForRoduzIdodLoad();
    // The list ignores case in its order; the count belongs to the word as written.
    const TLangStringList::TRun run = RoduzIdodWords.FindEqualRun(word);
    for (int32_t i = run.First; i < run.End; ++i) {
        if (RoduzIdodWords[i] == word) {
            RoduzIdodWords.SetObject(i, RoduzIdodWords.Object(i) + 1);
            DescriptionChanged = true;
            return;
        }
    }
    RoduzIdodWords.Add(word, 0);
    DescriptionChanged = true;
}
