#include "platform/TextCollation.h"

#include "platform/IcuLocale.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <unicode/ucol.h>
#include <unicode/uloc.h>

namespace {

struct TCollatorCloser
{
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

// ICU maps the C and POSIX locales to "en_US_POSIX", whose collation tells capitals from
// small letters at the first level; the root collation stands in for them.
const char* CollationLocale()
{
    const char* locale = uloc_getDefault();
    return std::strstr(locale, "POSIX") ? "" : locale;
}

using TCollatorPtr = std::unique_ptr<UCollator, TCollatorCloser>;

TCollatorPtr OpenCollator(UCollationStrength strength)
{
    UErrorCode status = U_ZERO_ERROR;
    TCollatorPtr opened(ucol_open(CollationLocale(), &status));
    if (U_FAILURE(status))
        return TCollatorPtr();
    ucol_setStrength(opened.get(), strength);
    return opened;
}

// Secondary strength: accents count, case does not.
const UCollator* UserCollator()
{
    static const TCollatorPtr collator = OpenCollator(UCOL_SECONDARY);
    return collator.get();
}

// Primary strength: base letters only; case and accents do not count.
const UCollator* PrimaryCollator()
{
    static const TCollatorPtr collator = OpenCollator(UCOL_PRIMARY);
    return collator.get();
}

// Tertiary strength: case counts too, after letters and accents.
const UCollator* CaseSensitiveCollator()
{
    static const TCollatorPtr collator = OpenCollator(UCOL_TERTIARY);
    return collator.get();
}

int32_t CodeUnitOrder(std::u16string_view a, std::u16string_view b)
{
    const int order = a.compare(b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

} // namespace

bool SameTextLocale(std::u16string_view a, std::u16string_view b)
{
    const UCollator* collator = UserCollator();
    if (!collator)
        return a == b;
    return ucol_strcoll(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                        static_cast<int32_t>(b.size())) == UCOL_EQUAL;
}

bool SameTextLocale(std::string_view a, std::string_view b)
{
    const UCollator* collator = UserCollator();
    if (!collator)
        return a == b;
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        ucol_strcollUTF8(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                         static_cast<int32_t>(b.size()), &status);
    return U_SUCCESS(status) ? result == UCOL_EQUAL : a == b;
}

int32_t CompareTextLocale(std::u16string_view a, std::u16string_view b, TLetterCase letterCase)
{
    const UCollator* collator =
        letterCase == TLetterCase::Ignore ? UserCollator() : CaseSensitiveCollator();
    if (!collator)
        return CodeUnitOrder(a, b);
    return CollationOrder(ucol_strcoll(collator, a.data(), static_cast<int32_t>(a.size()),
                                       b.data(), static_cast<int32_t>(b.size())));
}

bool SameTextIgnoringAccents(std::u16string_view a, std::u16string_view b)
{
    const UCollator* collator = PrimaryCollator();
    if (!collator)
        return a == b;
    return ucol_strcoll(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                        static_cast<int32_t>(b.size())) == UCOL_EQUAL;
}

std::string PrimaryCollationKey(std::u16string_view text)
{
    const UCollator* collator = PrimaryCollator();
    if (!collator)
        return { reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t) };
    const auto length = static_cast<int32_t>(text.size());
    std::string key(32, '\0');
    int32_t needed =
        ucol_getSortKey(collator, text.data(), length, reinterpret_cast<uint8_t*>(key.data()),
                        static_cast<int32_t>(key.size()));
    if (needed > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<size_t>(needed));
        needed =
            ucol_getSortKey(collator, text.data(), length, reinterpret_cast<uint8_t*>(key.data()),
                            static_cast<int32_t>(key.size()));
    }
    // The key ends in a zero byte that every key has; without it a text that the first
    // level ignores altogether (a lone combining mark, a control character) has an empty
    // key.
    key.resize(static_cast<size_t>(std::max(needed - 1, 0)));
    return key;
}
