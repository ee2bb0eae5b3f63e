/*
 * Maps language identifiers to the collator that serves them. Each collator is built on first
 * request and kept in a process-wide cache under a mutex. For the user's locale, the cache key
 * also holds the default code page at the time of the request, so a new code page yields a new
 * collator while earlier ones stay in the map. The case helpers read each byte through the
 * collator. The part tests split a word at spaces, apostrophes and hyphens.
 */
#include "language/LanguageCollation.h"

#include "foundation/CodePages.h"
#include "foundation/LanguageCodes.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

constexpr int32_t UserDefaultLanguage = 1024;
constexpr int32_t LatinLanguage = 118;
constexpr int32_t EnglishUnitedStates = 1033;

// Starts as the user's locale; each TCompareLanguageScope stores the value it replaces and puts it
// back, so nested scopes unwind in order.
int32_t CurrentCompareLanguage = UserDefaultLanguage;

struct TCollatorCache
{
    std::mutex Lock;
    // By language and, for the user's locale, the default code page of the moment.
    std::map<std::pair<int32_t, int32_t>, std::unique_ptr<TLocaleCollator>> Collators;
};

TCollatorCache& Cache()
{
    // A function-local static is built on the first call, and C++ makes that construction
    // thread-safe.
    static TCollatorCache cache;
    return cache;
}

bool IsPartBreak(char c)
{
    return c == ' ' || c == '\'' || c == '-';
}

// Calls visit(begin, end) for each part of the text until it answers true.
template <typename TVisit>
bool AnyPart(std::string_view text, TVisit visit)
{
    size_t start = 0;
    // i runs one past the end so that the last part, which no break closes, is visited too. The i
    // > start test skips the empty part between adjacent breaks, as in "a--b".
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || IsPartBreak(text[i])) {
            if (i > start && visit(text.substr(start, i - start)))
                return true;
            start = i + 1;
        }
    return false;
}

struct TCaseCount
{
    int32_t Upper { 0 };
    int32_t Lower { 0 };
};

TCaseCount CountCases(const TLocaleCollator& collator, std::string_view part)
{
    TCaseCount count;
    for (char c : part) {
        const auto b = static_cast<uint8_t>(c);
        count.Upper += collator.IsUpper(b) ? 1 : 0;
        count.Lower += collator.IsLower(b) ? 1 : 0;
    }
    return count;
}

} // namespace

int32_t CollationLanguage(int32_t langId)
{
    if (langId == LatinLanguage)
        return EnglishUnitedStates;
    // Identifiers without a sublanguage fall to the user's locale: 9 becomes 1024, while 1033
    // stays 1033.
    return langId < UserDefaultLanguage ? UserDefaultLanguage : langId;
}

const TLocaleCollator& LanguageCollator(int32_t langId)
{
    const int32_t language = CollationLanguage(langId);
    TCollatorCache& cache = Cache();
    std::lock_guard guard(cache.Lock);
    // Named languages use code page 0 in the key because their collator takes the language's own
    // code page, so each of them has a single entry.
    const int32_t codePage = language == UserDefaultLanguage ? GetDefaultCodePage() : 0;
    std::unique_ptr<TLocaleCollator>& slot = cache.Collators[{ language, codePage }];
    if (!slot) {
        if (language == UserDefaultLanguage)
            slot = std::make_unique<TLocaleCollator>(std::string(), codePage);
        else
            slot = std::make_unique<TLocaleCollator>(LangIdToLanguageTag(language),
                                                     GetLanguageCodePage(language));
    }
    return *slot;
}

int32_t CompareLanguage()
{
    return CurrentCompareLanguage;
}

TCompareLanguageScope::TCompareLanguageScope(int32_t langId)
    : Previous(CurrentCompareLanguage)
{
    CurrentCompareLanguage = CollationLanguage(langId);
}

TCompareLanguageScope::~TCompareLanguageScope()
{
    CurrentCompareLanguage = Previous;
}

std::string UpperCaseOf(const TLocaleCollator& collator, std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(collator.ToUpper(static_cast<uint8_t>(c)));
    return result;
}

std::string LowerCaseOf(const TLocaleCollator& collator, std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(collator.ToLower(static_cast<uint8_t>(c)));
    return result;
}

bool IsAllLowerCase(const TLocaleCollator& collator, std::string_view text)
{
    return CountCases(collator, text).Upper == 0;
}

bool IsAllUpperCase(const TLocaleCollator& collator, std::string_view text)
{
    return CountCases(collator, text).Lower == 0;
}

bool HasCapitalizedPart(const TLocaleCollator& collator, std::string_view text)
{
    return AnyPart(text, [&collator](std::string_view part) {
        // AnyPart never passes an empty part, so part[0] exists. "Paris" passes; "McDonald" fails
        // because it holds two capitals.
        return collator.IsUpper(static_cast<uint8_t>(part[0])) &&
               CountCases(collator, part).Upper == 1;
    });
}

bool HasMixedCasePart(const TLocaleCollator& collator, std::string_view text)
{
    return AnyPart(text, [&collator](std::string_view part) {
        const TCaseCount count = CountCases(collator, part);
        if (count.Upper == 0 || count.Lower == 0)
            return false;
        const auto first = static_cast<uint8_t>(part[0]);
        // "iPhone" (lower first letter) and "McDonald" (two capitals from the front) count as
        // mixed. "Paris" has a single capital, and "ABC" has no lower-case letter, so neither
        // counts.
        return collator.IsLower(first) || (collator.IsUpper(first) && count.Upper >= 2);
    });
}
