/*
 * Checks a word against the spellchecker together with its surroundings. CheckInContext reads the
 * typed word with one apostrophe form, line breaks as hyphens and ligatures spelled out. It then
 * answers from a cache of good words, from the ignore options or from CheckWord, and for English
 * and Dutch it retries the stem of a possessive or contracted ending by recursion. CheckPhrases
 * gathers the neighbours of a span in its paragraph and tries phrases made of them, cut at
 * hyphens, so that a word counts as right inside a known multiword entry. GetDictionaryCase keeps,
 * per spellchecker, the case a word takes in the dictionary, and IsDoubledWord finds a word
 * repeated after blanks.
 */
#include "language/WordCheckInContext.h"

#include "foundation/CharClasses.h"
#include "foundation/Options.h"
#include "language/AutocorrectManager.h"
#include "language/LanguageCollation.h"
#include "language/ParagraphSpelling.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/WordCheck.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "platform/Locale.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace {

// Primary language numbers as PrimaryLanguage returns them; French and CanadianFrench are the full
// ids that French words are checked as.
constexpr int32_t PrimaryEnglish = 9;
constexpr int32_t PrimaryFrench = 12;
constexpr int32_t PrimaryDutch = 19;
constexpr int32_t French = 1036;
constexpr int32_t CanadianFrench = 3084;
// The French AutoCorrect flag "Accept unaccented UPPERCASE characters".
constexpr uint32_t AcceptUnaccentedCapitals = 0x04;

// The spelling options that make kinds of words count as right.
constexpr uint16_t IgnoreCapitalized = 0x001;
constexpr uint16_t IgnoreAllCaps = 0x002;
constexpr uint16_t IgnoreWithNumbers = 0x004;
constexpr uint16_t IgnoreMixedCase = 0x008;

// Each ending starts with the straight apostrophe that normalisation leaves, and no word can end
// with two of them, so the loop over them stops at the one that matches.
constexpr std::string_view EnglishContractions[] { "'", "'d", "'ll", "'re", "'s", "'ve" };
constexpr std::string_view DutchContractions[] { "'s" };

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A character counts as a capital when lowering it through the collator changes it, so characters
// with no case never count.
bool IsUpperChar(const TLocaleCollator& collator, char c)
{
    const std::string_view one(&c, 1);
    return LowerCaseOf(collator, one) != one;
}

// Has a case when its lower and upper forms differ, so StartsWithCapital passes over digits and
// quotes: in "'Tis" the T decides.
bool IsCasedChar(const TLocaleCollator& collator, char c)
{
    const std::string_view one(&c, 1);
    return LowerCaseOf(collator, one) != UpperCaseOf(collator, one);
}

// The first character that has a case is a capital.
bool StartsWithCapital(const TLocaleCollator& collator, std::string_view word)
{
    const auto first = std::ranges::find_if(word, [&](char c) { return IsCasedChar(collator, c); });
    return first != word.end() && IsUpperChar(collator, *first);
}

bool EndsWithIgnoringCase(const TLocaleCollator& collator, std::string_view text,
                          std::string_view ending)
{
    // The ending must fit inside the text; only the last ending.size() bytes are compared,
    // ignoring case, so "PETER'S" ends with "'s".
    return ending.size() <= text.size() &&
           collator.CompareIgnoreCase(text.substr(text.size() - ending.size()), ending) == 0;
}

// Blanks between the words of a phrase.
bool IsPhraseSpace(uint8_t code)
{
    return code == ccNoBreakSpace || code == ccEnSpace || code == ccEmSpace ||
           code == ccQuarterEmSpace || code == ' ';
}

// Positions that words collected character by character leave out: breaks, objects, the
// optional hyphen and note numbers.
bool IsIgnorableCode(uint8_t code)
{
    // The break codes are taken as the whole range of code values from ccParagraphMark to
    // ccRowEnd.
    return (code >= ccParagraphMark && code <= ccRowEnd) || code == ccPicture ||
           code == ccOleObject || code == ccOptionalHyphen || code == ccNoteNumber;
}

char TextCharOf(uint8_t code)
{
    // The non-breaking hyphen reads as '-' so that hyphen counting and cutting see it; every other
    // code passes through as its byte.
    return code == ccNoBreakHyphen ? '-' : static_cast<char>(code);
}

// The word of the paragraph that ends at `end` (exclusive), back to the next separator.
std::string WordEndingAt(const TPar& paragraph, int32_t end, int32_t& start)
{
    std::string word;
    start = end;
    // start walks back while the code in front is no separator; it equals end when a separator
    // lies just before end, and then the word is empty.
    while (start > 0 && !IsWordSeparator(paragraph.CodeAt(start - 1)))
        --start;
    // Ignorable codes stay inside the span but are left out of the text, so a word holding an
    // optional hyphen reads as one word.
    for (int32_t i = start; i < end; ++i)
        if (!IsIgnorableCode(paragraph.CodeAt(i)))
            word += TextCharOf(paragraph.CodeAt(i));
    return word;
}

// The word of the paragraph that starts at `start`, up to the next separator.
std::string WordStartingAt(const TPar& paragraph, int32_t start, int32_t& end)
{
    std::string word;
    end = start;
    const int32_t length = paragraph.Length();
    // Mirrors WordEndingAt going forward; end comes back as the offset of the separator or the
    // paragraph length.
    while (end < length && !IsWordSeparator(paragraph.CodeAt(end))) {
        if (!IsIgnorableCode(paragraph.CodeAt(end)))
            word += TextCharOf(paragraph.CodeAt(end));
        ++end;
    }
    return word;
}

// A phrase from the words around a word: the nearest `before` words in front (nearest
// first in the list), the word, the nearest `after` words behind.
std::string JoinPhrase(const std::vector<std::string>& before, int32_t usedBefore,
                       std::string_view word, const std::vector<std::string>& after,
                       int32_t usedAfter)
{
    // A quotation mark standing alone belongs to the word beside it.
    const auto glued = [](const std::string& neighbour) {
        // A neighbour of one quote character is glued: no space goes between it and the words
        // beside it.
        return neighbour.size() == 1 && IsQuoteCode(static_cast<uint8_t>(neighbour[0]));
    };
    std::string phrase;
    // before holds the nearest word first, so it is walked backwards to put the words in reading
    // order. With before = { "\"", "said" } and usedBefore 2 the front becomes "said\"" followed
    // directly by the word.
    for (int32_t i = usedBefore - 1; i >= 0; --i) {
        phrase += before[i];
        // A space follows a front word unless it, or the word after it in reading order, is glued;
        // the nearest word, i == 0, is followed by the checked word, which never counts as glued.
        if (!glued(before[i]) && (i > 0 ? !glued(before[i - 1]) : true))
            phrase += ' ';
    }
    phrase += word;
    // Mirrors the front: a space goes before a back word unless it, or the back word before it, is
    // glued; the first back word gets a space unless it is a quote itself.
    for (int32_t j = 0; j < usedAfter; ++j) {
        if (!glued(after[j]) && (j > 0 ? !glued(after[j - 1]) : true))
            phrase += ' ';
        phrase += after[j];
    }
    return phrase;
}

// Counts the hyphens in the first `used` words only, which are the ones the phrase takes.
int32_t CountHyphens(const std::vector<std::string>& words, int32_t used)
{
    int32_t hyphens = 0;
    for (int32_t i = 0; i < used; ++i)
        hyphens += static_cast<int32_t>(std::ranges::count(words[i], '-'));
    return hyphens;
}

// The phrase without its start up to and including its `fromStart`-th hyphen and without
// its end from its `fromEnd`-th hyphen counted from the end.
std::string CutAtHyphens(std::string_view phrase, int32_t fromStart, int32_t fromEnd)
{
    // "well-to-do person" with fromStart 1 and fromEnd 0 gives "to-do person". Asking for more
    // hyphens than the phrase has gives an empty string, which the phrase check never counts as
    // known.
    size_t first = 0;
    for (int32_t l = 0; l < fromStart; ++l) {
        const size_t hyphen = phrase.find('-', first);
        if (hyphen == std::string_view::npos)
            return {};
        first = hyphen + 1;
    }
    size_t last = phrase.size();
    for (int32_t m = 0; m < fromEnd; ++m) {
        // rfind runs only on the part in front of the last cut, so each round moves one hyphen
        // further left.
        const size_t hyphen = phrase.substr(0, last).rfind('-');
        if (hyphen == std::string_view::npos)
            return {};
        last = hyphen;
    }
    // Cuts that meet or cross leave nothing, and the result is empty.
    return first < last ? std::string(phrase.substr(first, last - first)) : std::string();
}

// A phrase is tried whole and cut at the hyphens nearest the word, not at every hyphen of
// a long chain ("a-b-c-...-ad hoc"): a text of hyphens must not cost a check per pair of
// them.
constexpr int32_t MostHyphenCuts = 4;

bool IsCutTried(int32_t cut, int32_t hyphens)
{
    // With 6 hyphens the cuts 0, 3, 4, 5 and 6 are tried: the uncut phrase and the four cuts that
    // remove the most of the far side.
    return cut == 0 || cut > hyphens - MostHyphenCuts;
}

} // namespace

bool IsNumberText(std::string_view text)
{
    // At least one digit is needed, so "-" or "." alone is no number, while "1.2.3" and "-5" are.
    return std::ranges::any_of(text, IsDigit) &&
           std::ranges::all_of(text, [](char c) { return IsDigit(c) || c == '-' || c == '.'; });
}

TSpellchecker::TCheckResult
TSpellchecker::CheckWordInContext(std::string_view word, const TTextSpan* context, bool useCache,
                                  std::vector<std::string>* suggestions, int32_t langId)
{
    // Suggestions are finished (ligatures put back, the typed apostrophe restored) only when the
    // caller asks for them; the recursive calls for a stem pass false.
    return CheckInContext(word, context, useCache, suggestions, langId, suggestions != nullptr);
}

TSpellchecker::TCheckResult TSpellchecker::CheckInContext(std::string_view typed,
                                                          const TTextSpan* context, bool useCache,
                                                          std::vector<std::string>* suggestions,
                                                          int32_t langId, bool postProcess)
{
    const int32_t primary = PrimaryLanguage(langId);
    const TLocaleCollator& collator = LanguageCollator(langId);

    // One apostrophe and hyphens for line ends; the apostrophe the user typed comes back
    // in the suggestions.
    std::string word(typed);
    // The first apostrophe-like character of the word is remembered so the suggestions can show it
    // again; a word without one keeps the straight apostrophe.
    char apostrophe = '\'';
    bool apostropheSeen = false;
    for (char& c : word) {
        // '\r' marks a line break inside the word and is read as a hyphen.
        if (c == '\r') {
            c = '-';
        } else if (IsApostropheChar(static_cast<uint8_t>(c), langId)) {
            if (!apostropheSeen)
                apostrophe = c;
            apostropheSeen = true;
            c = '\'';
        }
    }

    // "œuvre" is looked up as "oeuvre"; the manager tells the callers that it was.
    const bool ligaturesReplaced =
        (primary == PrimaryEnglish || primary == PrimaryFrench) &&
        RemoveLigatures(TAutocorrectManager::GetLangOptions(langId), word);
    // The flag is cleared on each call, so it describes only the latest check made; when no
    // manager exists it is not kept anywhere.
    if (TSpellcheckManager* manager = ExistingSpellcheckManager()) {
        manager->Flags &= static_cast<uint8_t>(~TSpellcheckManager::smLigaturesReplaced);
        if (ligaturesReplaced)
            manager->Flags |= TSpellcheckManager::smLigaturesReplaced;
    }

    // An empty word, also one left empty by the normalisation, is misspelt; the test also guards
    // word[0] below.
    if (word.empty())
        return crMisspelt;
    // Good words are kept in one cache list per first byte of the normalised word.
    TLangStringList& cache = GoodWordCaches[static_cast<uint8_t>(word[0])];
    int32_t cached = 0;
    if (useCache && cache.Find(word, cached))
        return crCorrect;

    // The ignore options are tested in this order, and the first that applies makes the word right
    // without any dictionary lookup.
    const uint16_t options = GetOptions().SpellCheck.Flags2;
    TCheckResult result = crMisspelt;
    if ((options & IgnoreCapitalized) && StartsWithCapital(collator, word)) {
        result = crCorrect;
    } else if ((options & IgnoreAllCaps) && IsAllUpperCase(collator, word)) {
        result = crCorrect;
    } else if (std::ranges::all_of(word,
                                   [](char c) { return IsDigit(c) || c == '-' || c == '.'; }) ||
               ((options & IgnoreWithNumbers) && std::ranges::any_of(word, IsDigit))) {
        result = crCorrect;
    } else if ((options & IgnoreMixedCase) && HasMixedCasePart(collator, word)) {
        result = crCorrect;
    } else {
        int32_t checkedAs = langId;
        // Any French variant is checked as CanadianFrench when unaccented capitals are accepted,
        // and as French otherwise.
        if (primary == PrimaryFrench)
            checkedAs =
                (TAutocorrectManager::GetLangOptions(langId).Flags & AcceptUnaccentedCapitals)
                    ? CanadianFrench
                    : French;
        // Only the start of the context reaches CheckWord, and none when there is no context.
        const TTextPosition* position = context ? &context->Start : nullptr;
        result = CheckWord(word, suggestions, checkedAs, position);
    }

    // Possessives and contractions: "Peter's" is right when "Peter" is.
    const bool exception =
        primary == PrimaryEnglish && word.size() > 1 && word.back() == '\'' &&
        UpperCaseOf(collator, std::string_view(word).substr(0, word.size() - 1)) == "O";
    if (result != crCorrect && (primary == PrimaryEnglish || primary == PrimaryDutch) &&
        !exception) {
        const std::span<const std::string_view> endings =
            primary == PrimaryEnglish ? std::span<const std::string_view>(EnglishContractions)
                                      : std::span<const std::string_view>(DutchContractions);
        for (const std::string_view ending : endings) {
            // An ending as long as the word would leave an empty stem, so "'s" alone is never
            // split.
            if (ending.size() >= word.size() || !EndsWithIgnoringCase(collator, word, ending))
                continue;
            const std::string stem = word.substr(0, word.size() - ending.size());
            const std::string typedEnding = word.substr(stem.size());
            const std::string_view letters = std::string_view(typedEnding).substr(1);
            // True when the letters after the apostrophe are all capitals, such as the "S" in
            // "Peter'S"; always false for the lone apostrophe.
            const bool capitalLetters = !letters.empty() && IsAllUpperCase(collator, letters);
            // The stem goes through the whole check again, cache and ignore options included, and
            // may itself end in a contraction; postProcess is false so the suggestions are
            // finished once, by the outer call.
            result = CheckInContext(stem, context, useCache, suggestions, langId, false);
            // Capital endings count as wrong only after a stem not in capitals: "PETER'S" stays
            // right, "Peter'S" is misspelt and gets "Peter's" as its first suggestion.
            if (result == crCorrect && ending.size() > 1 && !IsAllUpperCase(collator, stem) &&
                capitalLetters) {
                // "Peter'S": the stem is right, the ending's capitals are not.
                result = crMisspelt;
                if (suggestions)
                    suggestions->insert(suggestions->begin(),
                                        stem + "'" + LowerCaseOf(collator, letters));
            } else if (result == crMisspelt && suggestions) {
                // The stem's suggestions get the typed ending back, lowered when it was in
                // capitals and the suggestion is not, so "Petr'S" is offered "Peter's".
                for (std::string& suggestion : *suggestions)
                    suggestion += capitalLetters && !IsAllUpperCase(collator, suggestion)
                                      ? LowerCaseOf(collator, typedEnding)
                                      : typedEnding;
            }
            break;
        }
    }

    if (result != crCorrect && suggestions && postProcess) {
        const TAutocorrectLangOptions& langOptions = TAutocorrectManager::GetLangOptions(langId);
        for (std::string& suggestion : *suggestions) {
            // Ligatures are put back always for French, and for other languages only when the word
            // had some; then the typed apostrophe replaces the straight one.
            if (primary == PrimaryFrench || ligaturesReplaced)
                suggestion = ApplyLigatures(langOptions, suggestion);
            std::ranges::replace(suggestion, '\'', apostrophe);
        }
    }
    // Only right words are cached, and each only once.
    if (result == crCorrect && useCache && !cache.Find(word, cached))
        cache.Add(word);
    return result;
}

TSpellchecker::TCheckResult TSpellchecker::CheckPhrases(TDoc& doc, const TTextSpan& span,
                                                        int32_t langId,
                                                        std::vector<std::string>* suggestions,
                                                        std::string_view typed)
{
    const int32_t p = span.Start.Paragraph;
    // A paragraph index outside the document makes the word misspelt.
    if (p < 0 || p >= doc.ParCount())
        return crMisspelt;
    const TPar& paragraph = *doc.Par(p);
    const std::string word = NormalizeWordForCheck(typed, langId, false);
    TCheckResult result = crMisspelt;

    {
        // Hyphenated neighbours are collected whole, and cut again below.
        TSeparatorOverride hyphens({ '-', ccNoBreakHyphen },
                                   TSeparatorOverride::TAs::WordCharacters);
        // At most MaxPhraseSpaces neighbours are taken on each side; a negative setting counts as
        // none.
        const int32_t most = std::max(0, MaxPhraseSpaces);
        std::vector<std::string> before;
        // The walk starts at the word's start, clamped into the paragraph, skips blanks and takes
        // the word ending there. A comma or any other separator that is no blank ends the walk,
        // because the word ending at it is empty.
        for (int32_t o = std::clamp(span.Start.Offset, 0, paragraph.Length());
             static_cast<int32_t>(before.size()) < most;) {
            while (o > 0 && IsPhraseSpace(paragraph.CodeAt(o - 1)))
                --o;
            int32_t start = o;
            std::string neighbour =
                NormalizeWordForCheck(WordEndingAt(paragraph, o, start), langId, false);
            if (neighbour.empty())
                break;
            before.push_back(std::move(neighbour));
            // The next round goes on in front of the neighbour just taken.
            o = start;
        }
        std::vector<std::string> after;
        const int32_t last = paragraph.Length();
        // The same walk forward from the word's end; a neighbour ends where WordStartingAt stops.
        for (int32_t o = std::clamp(span.Start.Offset + span.Length, 0, last);
             static_cast<int32_t>(after.size()) < most;) {
            while (o < last && IsPhraseSpace(paragraph.CodeAt(o)))
                ++o;
            int32_t end = o;
            std::string neighbour =
                NormalizeWordForCheck(WordStartingAt(paragraph, o, end), langId, false);
            if (neighbour.empty())
                break;
            after.push_back(std::move(neighbour));
            o = end;
        }

        const bool english = PrimaryLanguage(langId) == PrimaryEnglish;
        // A variant is known when the dictionary has it or, in English with an apostrophe, when it
        // is known without its possessive and contracted endings; an empty cut never is.
        const auto known = [&](const std::string& variant) {
            if (variant.empty())
                return false;
            // CheckWord is asked directly, so neither the good-word cache nor the ignore options
            // play a part here.
            if (CheckWord(variant, nullptr, langId) == crCorrect)
                return true;
            return english && variant.find('\'') != std::string::npos &&
                   CheckWord(NormalizeWordForCheck(variant, langId, true), nullptr, langId) ==
                       crCorrect;
        };
        const auto beforeCount = static_cast<int32_t>(before.size());
        const auto afterCount = static_cast<int32_t>(after.size());
        // i and j are the number of neighbours used minus one, so -1 takes none from that side;
        // the word alone (both -1) is skipped. With "ad" in front of "hoc", i = 0, j = -1 tries
        // "ad hoc". The search stops at the first known variant.
        for (int32_t i = -1; i < beforeCount && result != crCorrect; ++i) {
            for (int32_t j = -1; j < afterCount && result != crCorrect; ++j) {
                if (i < 0 && j < 0)
                    continue;
                const std::string phrase = JoinPhrase(before, i + 1, word, after, j + 1);
                // Hyphens of the front words are cut from the start of the phrase, those of the
                // back words from its end.
                const int32_t h1 = CountHyphens(before, i + 1);
                const int32_t h2 = CountHyphens(after, j + 1);
                for (int32_t l = 0; l <= h1 && result != crCorrect; ++l) {
                    if (!IsCutTried(l, h1))
                        continue;
                    for (int32_t m = 0; m <= h2 && result != crCorrect; ++m)
                        if (IsCutTried(m, h2) && known(CutAtHyphens(phrase, l, m)))
                            result = crCorrect;
                }
            }
        }
    }

    // "book(s)": the ending written in parentheses after a word.
    if (result != crCorrect && PrimaryLanguage(langId) == PrimaryEnglish && span.Start.Offset > 1 &&
        IsParenthesizedEnding(paragraph, span, word, langId)) {
        // The stem is the word ending one character in front of the ending, so "book(s)" gives
        // "book" for "s".
        int32_t start = 0;
        const std::string stem = WordEndingAt(paragraph, span.Start.Offset - 1, start);
        // The word glued to its stem, "books", being known makes the ending right.
        if (!stem.empty() && CheckWord(stem + word, nullptr, langId) == crCorrect) {
            result = crCorrect;
        } else if (!stem.empty() && suggestions) {
            // Otherwise the other ending is offered: the last letter of a two-letter ending ("es"
            // gives "s"), "ES" for "S" and "es" for anything else. With "box(s)", "es" is added
            // when "boxes" is known and not yet suggested.
            const std::string other = word.size() == 2 ? word.substr(1) : word == "S" ? "ES" : "es";
            if (CheckWord(stem + other, nullptr, langId) == crCorrect &&
                std::ranges::find(*suggestions, other) == suggestions->end())
                suggestions->push_back(other);
        }
    }
    return result;
}

std::string TSpellchecker::GetDictionaryCase(std::string_view word)
{
    const TSpellcheckManager* manager = ExistingSpellcheckManager();
    // The generation follows the manager, and the cache is emptied when it changes; without a
    // manager the cache is kept.
    const int32_t generation = manager ? manager->Generation : CacheGeneration;
    if (generation != CacheGeneration) {
        DictionaryCaseCache.Clear();
        CacheGeneration = generation;
    }
    // The cache is given this spellchecker's language before it is searched.
    if (DictionaryCaseCache.Language() != Language)
        DictionaryCaseCache.SetLanguage(Language);
    const TLocaleCollator& collator = LanguageCollator(Language);

    int32_t index = 0;
    // On a miss the lowered word is checked: when it is right, the lower form is stored with
    // object 0, the dictionary's own case.
    if (!DictionaryCaseCache.Find(word, index)) {
        const std::string lower = LowerCaseOf(collator, word);
        std::vector<std::string> suggestions;
        if (CheckInContext(lower, nullptr, true, &suggestions, Language, false) == crCorrect) {
            DictionaryCaseCache.Add(lower, 0);
            return lower;
        }
        // When the first suggestion differs from the lowered word only in case, it is the
        // dictionary's case: "paris" gives "Paris".
        if (!suggestions.empty() && LowerCaseOf(collator, suggestions.front()) == lower) {
            DictionaryCaseCache.Add(suggestions.front(), 0);
            return suggestions.front();
        }
        // Neither way: the word is stored as met in the text, with object 1.
        DictionaryCaseCache.Add(word, 1);
        return std::string(word);
    }
    const std::string stored = DictionaryCaseCache[index];
    // Dictionary forms (object 0) and exact matches come back as stored.
    if (DictionaryCaseCache.Object(index) == 0 || stored == word)
        return stored == word ? std::string(word) : stored;
    // The word as met: the spelling with fewer capitals stands for both.
    const auto capitals = [&](std::string_view text) {
        return std::ranges::count_if(text, [&](char c) { return IsUpperChar(collator, c); });
    };
    // For forms met in text the one with fewer capitals replaces the entry, and ties go to the
    // word just met: "NASA" stored, then "Nasa" met, keeps "Nasa" (1 capital against 4).
    if (capitals(word) <= capitals(stored)) {
        DictionaryCaseCache.Delete(index);
        DictionaryCaseCache.Add(word, 1);
        return std::string(word);
    }
    return stored;
}

std::string GetDictionaryCase(std::string_view word, int32_t langId)
{
    // An empty word never reaches the spellchecker.
    if (word.empty())
        return {};
    TSpellchecker* spellchecker = SpellcheckManager().FindSpellchecker(langId, true);
    // Without a spellchecker for the language the word comes back as given.
    return spellchecker ? spellchecker->GetDictionaryCase(word) : std::string(word);
}

bool IsDoubledWord(TDoc& doc, const TTextSpan& previous, const TTextSpan& current,
                   std::string& pairText, std::string_view currentText,
                   std::string_view previousText)
{
    // pairText is cleared first, so it is empty on every false return.
    pairText.clear();
    if (previousText.size() != currentText.size() || previousText.empty() ||
        previous.Start.Paragraph != current.Start.Paragraph || IsNumberText(previousText))
        return false;
    const int32_t p = current.Start.Paragraph;
    if (p < 0 || p >= doc.ParCount())
        return false;
    const TPar& paragraph = *doc.Par(p);
    // Blanks in front of the current word are skipped back; the previous word must end exactly
    // there, so "the, the" does not count.
    int32_t spacesStart = std::min(current.Start.Offset, paragraph.Length());
    while (spacesStart > 0 && IsPhraseSpace(paragraph.CodeAt(spacesStart - 1)))
        --spacesStart;
    if (previous.Start.Offset + previous.Length != spacesStart)
        return false;
    // Case is ignored through the collator of language 0, whatever the words' own languages.
    if (LanguageCollator(0).CompareIgnoreCase(previousText, currentText) != 0)
        return false;
    // spaces covers the blanks between the words, so pairText keeps them as written: "the" + " " +
    // "the".
    TTextSpan spaces;
    spaces.Start = current.Start;
    spaces.Start.Offset = spacesStart;
    spaces.Length = current.Start.Offset - spacesStart;
    pairText = std::string(previousText) + doc.GetSpanText(spaces) + std::string(currentText);
    return true;
}
