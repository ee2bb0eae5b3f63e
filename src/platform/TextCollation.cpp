#include "platform/TextCollation.h"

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

const UCollator* UserCollator()
{
    static const std::unique_ptr<UCollator, TCollatorCloser> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UCollator, TCollatorCloser> opened(ucol_open(CollationLocale(), &status));
        if (U_FAILURE(status))
            return std::unique_ptr<UCollator, TCollatorCloser>();
        ucol_setStrength(opened.get(), UCOL_SECONDARY);
        return opened;
    }();
    return collator.get();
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
