/*
 * Generates candidate related forms of a word and decides whether two words are related.
 * AddWordForms strips prefixes and suffixes, respells English endings, and adds the results to a
 * TLangStringList, dropping forms that are too short or already in the language's inflection
 * index. CollectRelatedForms gathers forms from the user and built-in inflection groups, and uses
 * AddWordForms only when the built-in groups add nothing. WordRelationFacts reduces a word to
 * sorted form keys and its first group numbers. AreWordsRelated compares two such facts and caches
 * each pair's answer in the language data. TPrefixStrippingOff switches prefix stripping off for a
 * scope.
 */
#include "language/WordForms.h"

#include "language/LangStringList.h"
#include "language/LanguageCollation.h"
#include "language/OverusedLangData.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// FindLangAffixes ANDs a language id with this mask before comparing it with English and French,
// so any sublanguage of either finds the same record.
constexpr int32_t PrimaryLanguageMask = 0x3FF;
constexpr int32_t English = 9;
constexpr int32_t French = 12;
// Shorter forms are too ambiguous to tell words apart ("run" of "running" is left to the
// lists).
constexpr size_t MinFormLength = 4;
// A stem keeps more than this many characters besides a stripped ending.
constexpr size_t MinStemBeyondEnding = 2;
// A prefix leaves at least this many characters.
constexpr size_t MinRestAfterPrefix = 4;
// Longer words ending in "e" may have lost it to an ending ("graduate" of "graduat...").
constexpr size_t MinLengthForDroppedE = 7;

// WithByte bisects this list on each entry's first byte, so entries must stay ordered by that byte
// and none may be empty; the array size must match the entry count.
constexpr std::array<std::string_view, 34> EnglishPrefixes {
    "anti",  "counter", "de",   "dis",   "dys",   "extra", "fore",  "hyper", "im",
    "in",    "inter",   "ir",   "mega",  "micro", "mid",   "mini",  "mis",   "mono",
    "multi", "non",     "out",  "over",  "post",  "pre",   "pro",   "re",    "semi",
    "sub",   "super",   "tele", "trans", "ultra", "un",    "under",
};

// Endings that turn one English word into another, counted over SCOWL's common words
// (made once with "langdata suffixes" and looked through): grouped by last character.
constexpr std::string_view EnglishSuffixList[] = {
    "'",       "ic",      "istic",   "c",       "atic",    "ric",     "ed",      "d",
    "ized",    "ised",    "ped",     "ged",     "ned",     "ered",    "ked",     "med",
    "ded",     "ened",    "ated",    "sed",     "tered",   "ched",    "ied",     "hed",
    "hood",    "ified",   "ured",    "alised",  "alized",  "ard",     "gled",    "hearted",
    "eted",    "id",      "ioned",   "tled",    "dled",    "elled",   "pered",   "eled",
    "lled",    "ced",     "ulated",  "ished",   "ved",     "dered",   "ored",    "'d",
    "e",       "able",    "ize",     "ise",     "ive",     "le",      "ie",      "te",
    "ure",     "ee",      "ance",    "like",    "nce",     "ble",     "ide",     "se",
    "ge",      "ible",    "ine",     "gle",     "ite",     "ative",   "ce",      "ence",
    "ome",     "tle",     "alise",   "alize",   "ile",     "ne",      "dle",     "ette",
    "re",      "ture",    "ade",     "ulate",   "ple",     "tate",    "erate",   "tte",
    "ve",      "he",      "ing",     "ling",    "izing",   "ising",   "ging",    "ning",
    "ering",   "ming",    "bing",    "ening",   "g",       "ating",   "ching",   "tering",
    "ying",    "ifying",  "hing",    "alising", "alizing", "gling",   "uring",   "eting",
    "dling",   "elling",  "tling",   "ioning",  "pering",  "eling",   "cing",    "lling",
    "ng",      "ulating", "ishing",  "ving",    "dering",  "ish",     "h",       "ch",
    "th",      "al",      "ful",     "l",       "ial",     "el",      "ical",    "ional",
    "ual",     "ral",     "orial",   "ism",     "m",       "alism",   "dom",     "um",
    "ium",     "ion",     "ation",   "n",       "ization", "isation", "en",      "on",
    "ian",     "sman",    "smen",    "tion",    "in",      "an",      "swoman",  "swomen",
    "sion",    "ulation", "ern",     "tation",  "eration", "oon",     "ship",    "p",
    "up",      "manship", "er",      "r",       "ier",     "ter",     "or",      "ler",
    "lier",    "der",     "ger",     "ker",     "ster",    "mer",     "ner",     "ber",
    "ar",      "ener",    "gier",    "iser",    "izer",    "sier",    "eer",     "erer",
    "ular",    "ser",     "bler",    "dier",    "kier",    "rier",    "cher",    "mier",
    "nier",    "rer",     "ver",     "ator",    "chier",   "ifier",   "'s",      "s",
    "es",      "ness",    "ers",     "rs",      "ings",    "ies",     "iness",   "less",
    "ists",    "ments",   "izes",    "ises",    "ts",      "ters",    "ors",     "ations",
    "les",     "ous",     "ls",      "fulness", "ns",      "ets",     "als",     "ities",
    "pers",    "ates",    "ks",      "lers",    "ries",    "liness",  "ses",     "os",
    "tes",     "ds",      "ps",      "ches",    "ees",     "els",     "ess",     "gers",
    "ons",     "as",      "fuls",    "ures",    "ders",    "ics",     "ians",    "iveness",
    "kers",    "sters",   "us",      "ms",      "eries",   "ives",    "ths",     "bers",
    "esses",   "ges",     "gles",    "mers",    "aries",   "ishness", "ners",    "ifies",
    "alises",  "alizes",  "bles",    "ards",    "gs",      "ious",    "cs",      "hs",
    "ress",    "tions",   "alists",  "ances",   "dles",    "eners",   "eys",     "isers",
    "izers",   "nts",     "ows",     "resses",  "eness",   "ents",    "is",      "ousness",
    "tles",    "edness",  "eers",    "kins",    "ys",      "ials",    "iers",    "nies",
    "ites",    "tiness",  "ables",   "bs",      "ces",     "ettes",   "ionists", "nces",
    "ss",      "sts",     "aways",   "ines",    "nings",   "tures",   "ades",    "blers",
    "fs",      "ishes",   "nesses",  "ories",   "ulates",  "ves",     "ans",     "ars",
    "erers",   "iles",    "res",     "abouts",  "alities", "aws",     "bies",    "chers",
    "dness",   "ences",   "gies",    "giness",  "ots",     "piness",  "sies",    "uous",
    "ators",   "diness",  "erates",  "ifiers",  "logists", "oons",    "iest",    "t",
    "ment",    "est",     "ist",     "st",      "et",      "liest",   "nt",      "ent",
    "tiest",   "piest",   "alist",   "giest",   "it",      "siest",   "biest",   "ionist",
    "diest",   "kiest",   "ot",      "at",      "dest",    "miest",   "ologist", "chiest",
    "logist",  "mest",    "niest",   "ly",      "y",       "ity",     "ingly",   "ry",
    "ily",     "lessly",  "ically",  "ty",      "ary",     "ively",   "ery",     "edly",
    "ously",   "py",      "dly",     "by",      "sy",      "ality",   "dy",      "ishly",
    "gy",      "ially",   "lly",     "ey",      "ify",     "ely",     "ny",      "ky",
    "ology",   "tly",     "ory",     "my",      "ibility", "iously",  "ntly",    "erly",
    "tically", "ivity",   "ually",   "antly",   "ay",      "cy",      "ncy",     "atory",
    "chy",     "ently",   "ility",   "ancy",    "ately",   "hy",      "ency",    "gly",
    "graphy",  "ibly",    "ography", "alty",    "arity",
};

// French strips only a final "s" and has no prefix list, so StripPrefixes finds nothing for it.
constexpr std::string_view FrenchSuffixList[] = { "s" };

// Each record ties a primary language id to its affix lists; languages absent here get no
// generated forms beyond the word itself.
const std::array<TLangAffixes, 2> AffixRecords { {
    { English, EnglishPrefixes, EnglishSuffixList },
    { French, {}, FrenchSuffixList },
} };

// English endings rewritten whole: "firemen" is "fireman".
struct TWordPair
{
    // Matched against the end of the whole word, not against a stripped stem.
    std::string_view Ending;
    // Appended after the ending is cut off.
    std::string_view Replacement;
};
// Every matching pair adds a form, so overlapping endings such as "phobiac" and "phobia" can both
// apply to one word.
constexpr TWordPair EnglishWordPairs[] = {
    { "phobiacs", "phobe" },
    { "phobiac", "phobe" },
    { "phobia", "phobe" },
    { "men", "man" },
};

// One process-wide switch, read by AddWordForms and set only through TPrefixStrippingOff.
bool g_prefixStripping = true;

// 'y' counts as a vowel here and is not in IsConsonant's set, so a stem ending in 'y' never gets
// consonant respellings.
bool IsVowel(char c)
{
    return std::string_view("aeiouy").find(c) != std::string_view::npos;
}

bool IsConsonant(char c)
{
    // Uppercase letters, accented letters and apostrophes are neither vowels nor consonants, so
    // they never trigger the English respellings.
    return std::string_view("bcdfghjklmnpqrstvwxz").find(c) != std::string_view::npos;
}

// Callers check that count does not exceed the text's length before calling.
std::string WithoutLast(std::string_view text, size_t count)
{
    return std::string(text.substr(0, text.size() - count));
}

// The stem left before the ending must exceed two characters: "firemen" (7 > 3 + 2) gives
// "fireman", but "women" (5, not > 5) gives nothing.
void AddRewrittenPairs(std::string_view word, std::vector<std::string>& out)
{
    for (const TWordPair& pair : EnglishWordPairs)
        if (word.ends_with(pair.Ending) && word.size() > pair.Ending.size() + MinStemBeyondEnding)
            out.push_back(WithoutLast(word, pair.Ending.size()) + std::string(pair.Replacement));
}

// The affixes whose first (prefixes) or last (suffixes) byte is c: a bisection on that
// byte over a list grouped by it.
std::span<const std::string_view> WithByte(std::span<const std::string_view> list, char c,
                                           bool last)
{
    // Casting to uint8_t makes bytes above 0x7F sort after ASCII, so the lists must be ordered by
    // unsigned byte value.
    const auto key = [last](std::string_view affix) {
        return static_cast<uint8_t>(last ? affix.back() : affix.front());
    };
    // equal_range calls the comparator both as (byte, element) and (element, byte); the if
    // constexpr branch finds which argument is the byte and reduces only the other one to its key.
    const auto [first, end] = std::equal_range(
        list.begin(), list.end(), static_cast<uint8_t>(c), [&](const auto& a, const auto& b) {
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, uint8_t>)
                return a < key(b);
            else
                return key(a) < b;
        });
    // The result views the caller's list, which must outlive it; the static affix arrays do.
    return { first, end };
}

// Prefixes are tried only when they share the word's first byte. word must not be empty. Each
// remainder goes to scratch so that its suffixes get stripped as well. English dropped-"e"
// variants also go to scratch, while rewritten pairs go straight to direct.
void StripPrefixes(const std::string& word, const TLangAffixes& affixes, bool english,
                   std::vector<std::string>& scratch, std::vector<std::string>& direct)
{
    for (const std::string_view prefix : WithByte(affixes.Prefixes, word.front(), false)) {
        // At least four characters must remain: "unhappy" (2 + 4 ≤ 7) yields "happy", but "unit"
        // (2 + 4 > 4) yields nothing.
        if (prefix.size() + MinRestAfterPrefix > word.size() || !word.starts_with(prefix))
            continue;
        const std::string rest = word.substr(prefix.size());
        scratch.push_back(rest);
        if (!english)
            continue;
        // "reactivate" leaves "activate" (8 ≥ 7, ends in "e"), which adds "activat" so that
        // endings built on the cut stem can still match.
        if (rest.size() >= MinLengthForDroppedE && rest.ends_with('e'))
            scratch.push_back(WithoutLast(rest, 1));
        AddRewrittenPairs(rest, direct);
    }
}

// The stems of stripping an ending, with the spellings English gives them back.
void StripSuffixes(const std::string& form, const TLangAffixes& affixes, bool english,
                   std::vector<std::string>& stems)
{
    // Results are appended to the vector the caller is iterating. AddWordForms bounds its loop so
    // these stems are not stripped again. form must not be empty.
    for (const std::string_view suffix : WithByte(affixes.Suffixes, form.back(), true)) {
        // The stem must keep more than two characters. For "stopped" with "ed", 7 > 2 + 2 gives
        // "stopp".
        if (form.size() <= suffix.size() + MinStemBeyondEnding || !form.ends_with(suffix))
            continue;
        const std::string stem = WithoutLast(form, suffix.size());
        stems.push_back(stem);
        if (!english)
            continue;
        const char c = stem.back();
        // Only vowel-initial endings double a consonant or drop an "e". For "stopp", the doubled
        // 'p' gives "stop", and the consonant gives "stoppe" and "stoppy". Stems ending in "ck"
        // lose the "k".
        if (IsVowel(suffix.front())) {
            const bool doubled = stem.size() >= 2 && stem[stem.size() - 2] == c;
            if ((IsConsonant(c) && doubled) || stem.ends_with("ck"))
                stems.push_back(WithoutLast(stem, 1));
            // A stem ending in 'i' gets 'y' back: "happier" with "er" gives "happi" and then
            // "happy".
            if (c == 'i')
                stems.push_back(WithoutLast(stem, 1) + "y");
            if (IsConsonant(c)) {
                stems.push_back(stem + "e");
                stems.push_back(stem + "y");
            }
            // 'e' is not a consonant, so this is the only rule that restores "ee": "agreed" gives
            // "agre" and then "agree".
            if (suffix == "ed" && c == 'e')
                stems.push_back(stem + "e");
            // "wolves" with "es" gives "wolv", which adds "wolf" and "wolfe".
            if (suffix == "es" && c == 'v') {
                stems.push_back(WithoutLast(stem, 1) + "f");
                stems.push_back(WithoutLast(stem, 1) + "fe");
            }
        }
        // This sits outside the vowel test because "tion" starts with a consonant. "abolition"
        // gives "aboli", which adds "abolish".
        if (suffix.starts_with("tion") && c == 'i')
            stems.push_back(stem + "sh");
    }
}

// English spellings of a form's own ending: "happy" may be "happ" or "happe", "studies"
// "stud", "stude" or "study", "geometry" "geometr", "phase" "fase".
void EnglishEndings(const std::string& s, std::vector<std::string>& out)
{
    // True when the character just before the last `ending` characters is a consonant; the size
    // check keeps the index in range.
    const auto consonantBefore = [&](size_t ending) {
        return s.size() > ending && IsConsonant(s[s.size() - ending - 1]);
    };
    if (s.size() > 4 && s.ends_with('y') && consonantBefore(1)) {
        out.push_back(WithoutLast(s, 1));
        out.push_back(WithoutLast(s, 1) + "e");
    }
    if (s.size() > 5 && s.ends_with("ie") && consonantBefore(2)) {
        out.push_back(WithoutLast(s, 2));
        out.push_back(WithoutLast(s, 2) + "e");
        out.push_back(WithoutLast(s, 2) + "y");
    }
    // Only forms longer than six characters get these rewrites.
    if (s.size() > 6) {
        if (s.ends_with("ies") && consonantBefore(3)) {
            out.push_back(WithoutLast(s, 3));
            out.push_back(WithoutLast(s, 3) + "e");
            out.push_back(WithoutLast(s, 3) + "y");
        }
        // Cuts the final "ry", not just the "y": "chemistry" gives "chemist".
        if (s.ends_with("try"))
            out.push_back(WithoutLast(s, 2));
        // Every "ph" becomes "f": "phosphate" gives "fosfate". The search resumes at the replaced
        // position, and the 'f' written there cannot start another match.
        if (s.find("ph") != std::string::npos) {
            std::string plain = s;
            for (size_t at = plain.find("ph"); at != std::string::npos; at = plain.find("ph", at))
                plain.replace(at, 2, "f");
            out.push_back(plain);
        }
    }
    // Cuts "ries": "chemistries" (11 > 8) gives "chemist".
    if (s.size() > 8 && s.ends_with("tries"))
        out.push_back(WithoutLast(s, 4));
}

// The tag of the forms that come from the user's groups, whose own forms are collected
// in turn.
constexpr int32_t UserGroupForm = 1;

} // namespace

// Returns a pointer into the static records, or nullptr when the primary language has no record.
const TLangAffixes* FindLangAffixes(int32_t language)
{
    const int32_t id = language & PrimaryLanguageMask;
    for (const TLangAffixes& affixes : AffixRecords)
        if (affixes.LangId == id)
            return &affixes;
    return nullptr;
}

// Saves the current setting so that nested scopes restore the outer state, not simply true, when
// they end.
TPrefixStrippingOff::TPrefixStrippingOff() : Previous(g_prefixStripping)
{
    g_prefixStripping = false;
}

TPrefixStrippingOff::~TPrefixStrippingOff()
{
    g_prefixStripping = Previous;
}

bool PrefixStrippingOn()
{
    return g_prefixStripping;
}

// Adds the word and its generated forms with the given value. Afterwards, only the entries added
// by this call are filtered.
void AddWordForms(std::string_view word, const TOverusedWords_LangData& data, int32_t value,
                  TLangStringList& list)
{
    // Lowercasing uses the language's collator, so the forms match the case rules the list and
    // index use.
    const std::string lower = LowerCaseOf(LanguageCollator(data.LangId), word);
    // Entries below this index were already in the list and are left alone by the final filter.
    const int32_t start = list.Count();
    // The word itself is added first, and the final filter may remove it too.
    list.Add(lower, value);
    const TLangAffixes* affixes = FindLangAffixes(data.LangId);
    if (affixes && !lower.empty()) {
        const bool english = affixes->LangId == English;
        // Index 0 is the word itself; the copy loop below skips that slot.
        std::vector<std::string> scratch { lower };
        std::vector<std::string> direct;
        if (english && lower.size() >= MinLengthForDroppedE && lower.ends_with('e'))
            scratch.push_back(WithoutLast(lower, 1));
        if (g_prefixStripping)
            StripPrefixes(lower, *affixes, english, scratch, direct);
        // Suffix stripping appends to scratch, so the loop stops at the forms collected so far and
        // strips each of them only once.
        const size_t collected = scratch.size();
        for (size_t i = 0; i < collected; ++i) {
            // Copied rather than referenced because the push_back calls in StripSuffixes and
            // EnglishEndings may reallocate scratch.
            const std::string form = scratch[i];
            if (form.empty())
                continue;
            StripSuffixes(form, *affixes, english, scratch);
            if (english)
                EnglishEndings(form, scratch);
        }
        // The first is the word, listed already.
        for (size_t i = 1; i < scratch.size(); ++i)
            direct.push_back(scratch[i]);
        // Rewritten pairs apply to the whole word here, and to prefix remainders in StripPrefixes.
        if (english)
            AddRewrittenPairs(lower, direct);
        for (const std::string& form : direct)
            list.Add(form, value);
    }
    // Walks backwards so each Delete shifts only entries that have already been checked. It drops
    // forms shorter than four characters and forms already in InflectedIndex, and stamps the rest
    // with value.
    for (int32_t i = list.Count() - 1; i >= start; --i) {
        int32_t at = 0;
        if (list[i].size() < MinFormLength || data.InflectedIndex.Find(list[i], at))
            list.Delete(i);
        else
            list.SetObject(i, value);
    }
}

// Looks up the language's data and forwards to the main overload.
void AddWordForms(std::string_view word, int32_t language, int32_t value, TLangStringList& list)
{
    AddWordForms(word, GetOverusedLangData(language), value, list);
}

// Forms from user groups carry tag 1 and all others carry 0. Generated forms serve only when the
// built-in groups add nothing to what the user groups gave.
void CollectRelatedForms(std::string_view word, const TOverusedWords_LangData& data,
                         TLangStringList& list)
{
    TLangStringList forms(data.LangId);
    data.AddInflectedForms(word, UserGroupForm, forms, data.UserInflectedIndex,
                           data.UserInflectedGroups);
    const int32_t userForms = forms.Count();
    data.AddInflectedForms(word, 0, forms, data.InflectedIndex, data.InflectedGroups);
    if (forms.Count() == userForms)
        AddWordForms(word, data, 0, forms);
    // A form is added to list before recursion, so the IndexOf test also stops cycles between user
    // groups that name each other.
    for (int32_t i = forms.Count() - 1; i >= 0; --i) {
        if (data.SameWord(forms[i], word) || list.IndexOf(forms[i]) >= 0)
            continue;
        list.Add(forms[i]);
        // Only user-group forms are followed further, which chains words linked through several
        // user groups.
        if (forms.Object(i) == UserGroupForm)
            CollectRelatedForms(forms[i], data, list);
    }
    // A user group's words come back to the word through their own groups.
    if (list.IndexOf(word) < 0)
        list.Add(word);
}

// FormKeys holds collation keys of every related form, sorted so ShareAForm can walk them
// together. The group fields are set only when the word is in the matching index.
TWordRelationFacts WordRelationFacts(std::string_view word, int32_t language)
{
    const TOverusedWords_LangData& data = GetOverusedLangData(language);
    TWordRelationFacts facts;
    facts.Word = word;
    facts.Language = language;
    const int32_t inflected = data.InflectedIndex.IndexOf(word);
    if (inflected >= 0)
        facts.FirstInflectedGroup = data.InflectedIndex.Object(inflected);
    const int32_t user = data.UserInflectedIndex.IndexOf(word);
    if (user >= 0)
        facts.FirstUserGroup = data.UserInflectedIndex.Object(user);
    TLangStringList forms(data.LangId);
    CollectRelatedForms(word, data, forms);
    // Empty entries are skipped so they cannot make two words share a form.
    for (const TLangStringList::TItem& form : forms.Entries())
        if (!form.Text.empty())
            facts.FormKeys.push_back(forms.CompareKey(form.Text));
    std::ranges::sort(facts.FormKeys);
    return facts;
}

namespace {

// Fills the cache on first use, so facts' cache field must be writable through a const reference.
// The ternary's type is optional<int32_t>, so a missing spellchecker is stored as a set outer
// value with an empty inner one, and the lookup is not repeated.
const std::optional<int32_t>& DictionaryCaseClass(const TWordRelationFacts& facts)
{
    if (!facts.DictionaryCaseClass) {
        TSpellchecker* checker = SpellcheckManager().FindSpellchecker(facts.Language, true);
        facts.DictionaryCaseClass =
            checker ? std::optional(
                          WordCaseClass(checker->GetDictionaryCase(facts.Word), facts.Language))
                    : std::nullopt;
    }
    return *facts.DictionaryCaseClass;
}

// A merge walk over two sorted key vectors. It stops at the first common key and returns false if
// either vector is empty.
bool ShareAForm(const TWordRelationFacts& facts1, const TWordRelationFacts& facts2)
{
    auto first = facts1.FormKeys.begin();
    auto second = facts2.FormKeys.begin();
    while (first != facts1.FormKeys.end() && second != facts2.FormKeys.end()) {
        if (*first == *second)
            return true;
        if (*first < *second)
            ++first;
        else
            ++second;
    }
    return false;
}

} // namespace

// Rules apply in order: no shared form means unrelated; a shared nonnegative group means related;
// otherwise the dictionary case classes decide.
bool AreWordsRelated(const TWordRelationFacts& facts1, const TWordRelationFacts& facts2)
{
    if (!ShareAForm(facts1, facts2))
        return false;
    // Negative group numbers never match, even when both sides hold the same one.
    auto sameGroup = [](int32_t group1, int32_t group2) { return group1 >= 0 && group1 == group2; };
    if (sameGroup(facts1.FirstInflectedGroup, facts2.FirstInflectedGroup) ||
        sameGroup(facts1.FirstUserGroup, facts2.FirstUserGroup))
        return true;
    // Words the dictionary writes in different case classes stay apart unless a group of
    // the lists links them.
    const std::optional<int32_t>& class1 = DictionaryCaseClass(facts1);
    const std::optional<int32_t>& class2 = DictionaryCaseClass(facts2);
    // A class that cannot be found does not block the relation.
    return !class1 || !class2 || *class1 == *class2;
}

// The cache key keeps the words in order, so (a, b) and (b, a) are computed and stored separately.
// The data is taken non-const because the cache grows here.
bool AreWordsRelated(std::string_view word1, std::string_view word2, int32_t language)
{
    TOverusedWords_LangData& data = GetOverusedLangData(language);
    // The key is the two words joined by "/".
    const std::string key = std::string(word1) + "/" + std::string(word2);
    int32_t at = 0;
    if (data.RelationCache.Find(key, at))
        return data.RelationCache.Object(at) != 0;
    const bool related =
        AreWordsRelated(WordRelationFacts(word1, language), WordRelationFacts(word2, language));
    data.RelationCache.Add(key, related ? 1 : 0);
    return related;
}

// Returns 0 for all lowercase and 3 for all uppercase, tested in that order. Otherwise it returns
// 1 when the collator finds a capitalized part and 2 when it does not.
int32_t WordCaseClass(std::string_view word, int32_t language)
{
    const TLocaleCollator& collator = LanguageCollator(language);
    if (IsAllLowerCase(collator, word))
        return 0;
    if (IsAllUpperCase(collator, word))
        return 3;
    return HasCapitalizedPart(collator, word) ? 1 : 2;
}
