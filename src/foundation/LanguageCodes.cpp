/*
 * Converts between language text and Windows language identifiers using two constant tables kept
 * in byte order of their codes. Text is read as a decimal number if it starts with a digit.
 * Otherwise it is tried as a whole locale tag, then as a two-letter code given the default
 * sublanguage. The reverse direction scans the locale table for the identifier and falls back to
 * decimal.
 */
#include "foundation/LanguageCodes.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace {

// Added to a primary identifier from the code table: "de" gives 0x07 + 0x0400 = 0x0407.
constexpr int32_t DefaultSublanguage = 0x0400;

// clang-format off
constexpr std::array<TLangStrAndIntCode, 71> LanguageCodes { {
    { "af", 0x36 }, { "ar", 0x01 }, { "as", 0x4D }, { "az", 0x2C }, { "be", 0x23 }, { "bg", 0x02 },
    { "bn", 0x45 }, { "ca", 0x03 }, { "cs", 0x05 }, { "da", 0x06 }, { "de", 0x07 }, { "el", 0x08 },
    { "en", 0x09 }, { "es", 0x0A }, { "et", 0x25 }, { "eu", 0x2D }, { "fa", 0x29 }, { "fi", 0x0B },
    { "fo", 0x38 }, { "fr", 0x0C }, { "gl", 0x56 }, { "gu", 0x47 }, { "he", 0x0D }, { "hi", 0x39 },
    { "hr", 0x1A }, { "hu", 0x0E }, { "hy", 0x2B }, { "id", 0x21 }, { "is", 0x0F }, { "it", 0x10 },
    { "ja", 0x11 }, { "ka", 0x37 }, { "kk", 0x3F }, { "kn", 0x4B }, { "ko", 0x12 }, { "ks", 0x60 },
    { "ky", 0x40 }, { "la", 0x76 }, { "lt", 0x27 }, { "lv", 0x26 }, { "mk", 0x2F }, { "ml", 0x4C },
    { "mn", 0x50 }, { "mr", 0x4E }, { "ms", 0x3E }, { "ne", 0x61 }, { "nl", 0x13 }, { "no", 0x14 },
    { "or", 0x48 }, { "pl", 0x15 }, { "pt", 0x16 }, { "ro", 0x18 }, { "ru", 0x19 }, { "sa", 0x4F },
    { "sd", 0x59 }, { "sh", 0x1A }, { "sk", 0x1B }, { "sl", 0x24 }, { "sq", 0x1C }, { "sv", 0x1D },
    { "sw", 0x41 }, { "ta", 0x49 }, { "te", 0x4A }, { "th", 0x1E }, { "tr", 0x1F }, { "tt", 0x44 },
    { "uk", 0x22 }, { "ur", 0x20 }, { "uz", 0x43 }, { "vi", 0x2A }, { "zh", 0x04 },
} };

// FindExactly relies on byte order of Code, so an added tag must go where it sorts, or the search
// may skip it or others. Order also matters to LangIdToLanguageTag: when two tags share an
// identifier, the earlier one is returned.
constexpr std::array<TLangStrAndIntCode, 175> LocaleTags { {
    { "af-ZA", 0x0436 }, { "am-ET", 0x045E }, { "ar-AE", 0x3801 }, { "ar-BH", 0x3C01 },
    { "ar-DZ", 0x1401 }, { "ar-EG", 0x0C01 }, { "ar-IQ", 0x0801 }, { "ar-JO", 0x2C01 },
    { "ar-KW", 0x3401 }, { "ar-LB", 0x3001 }, { "ar-LY", 0x1001 }, { "ar-MA", 0x1801 },
    { "ar-OM", 0x2001 }, { "ar-QA", 0x4001 }, { "ar-SA", 0x0401 }, { "ar-SY", 0x2801 },
    { "ar-TN", 0x1C01 }, { "ar-YE", 0x2401 }, { "as-IN", 0x044D }, { "az-AZ-Cyrl", 0x082C },
    { "az-AZ-Latn", 0x042C }, { "be-BY", 0x0423 }, { "ber-DZ", 0x085F }, { "bg-BG", 0x0402 },
    { "bn-IN", 0x0445 }, { "bo-BT", 0x0851 }, { "bo-CN", 0x0451 }, { "ca-AD", 0x0403 },
    { "cs-CZ", 0x0405 }, { "cy-GB", 0x0452 }, { "da-DK", 0x0406 }, { "de-AT", 0x0C07 },
    { "de-CH", 0x0807 }, { "de-DE", 0x0407 }, { "de-LI", 0x1407 }, { "de-LU", 0x1007 },
    { "div-MV", 0x0465 }, { "el-GR", 0x0408 }, { "en-AU", 0x0C09 }, { "en-BZ", 0x2809 },
    { "en-CA", 0x1009 }, { "en-CB", 0x2409 }, { "en-GB", 0x0809 }, { "en-IE", 0x1809 },
    { "en-IN", 0x4009 }, { "en-JA", 0x2009 }, { "en-MY", 0x4409 }, { "en-NZ", 0x1409 },
    { "en-PH", 0x3409 }, { "en-SG", 0x4809 }, { "en-TT", 0x2C09 }, { "en-US", 0x0409 },
    { "en-ZA", 0x1C09 }, { "en-ZW", 0x3009 }, { "es-AR", 0x2C0A }, { "es-BO", 0x400A },
    { "es-CL", 0x340A }, { "es-CO", 0x240A }, { "es-CR", 0x140A }, { "es-DO", 0x1C0A },
    { "es-EC", 0x300A }, { "es-ES", 0x0C0A }, { "es-ES-ts", 0x040A }, { "es-GT", 0x100A },
    { "es-HN", 0x480A }, { "es-MX", 0x080A }, { "es-NI", 0x4C0A }, { "es-PA", 0x180A },
    { "es-PE", 0x280A }, { "es-PR", 0x500A }, { "es-PY", 0x3C0A }, { "es-SV", 0x440A },
    { "es-UR", 0x380A }, { "es-US", 0x540A }, { "es-VE", 0x200A }, { "et-EE", 0x0425 },
    { "eu-ES", 0x042D }, { "fa-IR", 0x0429 }, { "fi-FI", 0x040B }, { "fil-PH", 0x0464 },
    { "fo-FO", 0x0438 }, { "fr-BE", 0x080C }, { "fr-CA", 0x0C0C }, { "fr-CH", 0x100C },
    { "fr-FR", 0x040C }, { "fr-LU", 0x140C }, { "fr-MC", 0x180C }, { "fy-NL", 0x0462 },
    { "ga-IE", 0x083C }, { "gl-ES", 0x0456 }, { "gu-IN", 0x0447 }, { "ha-NG-Latn", 0x0468 },
    { "he-IL", 0x040D }, { "hi-IN", 0x0439 }, { "hr-BA", 0x101A }, { "hr-HR", 0x041A },
    { "hu-HU", 0x040E }, { "hy-AM", 0x042B }, { "id-ID", 0x0421 }, { "ii-CN", 0x0478 },
    { "is-IS", 0x040F }, { "it-CH", 0x0810 }, { "it-IT", 0x0410 }, { "iu-CA-Cans", 0x045D },
    { "ja-JP", 0x0411 }, { "ka-GE", 0x0437 }, { "kk-KZ", 0x043F }, { "km-KH", 0x0453 },
    { "kn-IN", 0x044B }, { "kok-IN", 0x0457 }, { "ko-KR", 0x0412 }, { "ky-KG", 0x0440 },
    { "la-Latn", 0x0476 }, { "lo-LA", 0x0454 }, { "lt-LT", 0x0427 }, { "lv-LV", 0x0426 },
    { "mi-NZ", 0x0481 }, { "mk-MK", 0x042F }, { "ml-IN", 0x044C }, { "mn-MN", 0x0850 },
    { "mr-IN", 0x044E }, { "ms-BN", 0x083E }, { "ms-MY", 0x043E }, { "mt-MT", 0x043A },
    { "nb-NO", 0x0414 }, { "ne-NP", 0x0461 }, { "nl-BE", 0x0813 }, { "nl-NL", 0x0413 },
    { "nn-NO", 0x0814 }, { "or-IN", 0x0448 }, { "pa-IN", 0x0446 }, { "pl-PL", 0x0415 },
    { "ps-AF", 0x0463 }, { "pt-BR", 0x0416 }, { "pt-PT", 0x0816 }, { "quz-BO", 0x046B },
    { "quz-EC", 0x086B }, { "quz-PE", 0x0C6B }, { "ro-RO", 0x0418 }, { "ru-RU", 0x0419 },
    { "sa-IN", 0x044F }, { "se-SE", 0x043B }, { "si-LK", 0x045B }, { "sk-SK", 0x041B },
    { "sl-SI", 0x0424 }, { "sq-AL", 0x041C }, { "sr-SP-Cyrl", 0x0C1A }, { "sr-SP-Latn", 0x081A },
    { "sv-FI", 0x081D }, { "sv-SE", 0x041D }, { "sw-KE", 0x0441 }, { "syr-SY", 0x045A },
    { "ta-IN", 0x0449 }, { "te-IN", 0x044A }, { "tg-TJ-Cyrl", 0x0428 }, { "th-TH", 0x041E },
    { "tk-TM", 0x0442 }, { "tn-ZA", 0x0432 }, { "tr-IN", 0x0820 }, { "tr-TR", 0x041F },
    { "tt-RU", 0x0444 }, { "ug-CN", 0x0480 }, { "uk-UA", 0x0422 }, { "ur-PK", 0x0420 },
    { "uz-UZ-Cyrl", 0x0843 }, { "uz-UZ-Latn", 0x0443 }, { "vi-VN", 0x042A }, { "xh-ZA", 0x0434 },
    { "yo-NG", 0x046A }, { "zh-CN", 0x0804 }, { "zh-HK", 0x0C04 }, { "zh-MO", 0x1404 },
    { "zh-SG", 0x1004 }, { "zh-TW", 0x0404 }, { "zu-ZA", 0x0435 },
} };
// clang-format on

// A plain binary search rather than std::lower_bound on purpose: the locale table is
// not quite sorted, and which tags it finds must not depend on a library's choice of
// midpoints.
const TLangStrAndIntCode* FindExactly(std::span<const TLangStrAndIntCode> table,
                                      std::string_view code)
{
    // The search runs over the half-open range [low, high); an empty table returns null at once.
    size_t low = 0;
    size_t high = table.size();
    while (low < high) {
        // Written as low plus half the width so the sum of the two bounds cannot overflow.
        const size_t middle = low + (high - low) / 2;
        // string_view comparison is by bytes, so "EN" and "en" differ and matching is
        // case-sensitive.
        const int order = table[middle].Code.compare(code);
        if (order == 0)
            return &table[middle];
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return nullptr;
}

// The whole text must be digits that fit an int32_t: "1033" gives 1033, while "12a" or a number
// too large gives 0.
int32_t DecimalOrZero(std::string_view text)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return 0;
    return value;
}

} // namespace

std::span<const TLangStrAndIntCode> LanguageCodeTable()
{
    return LanguageCodes;
}

std::span<const TLangStrAndIntCode> LocaleTagTable()
{
    return LocaleTags;
}

int32_t LanguageTagToLangId(std::string_view tag)
{
    // Empty text matches nothing.
    if (tag.empty())
        return 0;
    // Only a leading digit selects the decimal form, so the parse never sees a sign.
    if (tag.front() >= '0' && tag.front() <= '9')
        return DecimalOrZero(tag);
    const size_t dash = tag.find('-');
    // A dash before position 2 (as in "-en") skips the locale table. The whole text then goes to
    // the two-letter table, where it cannot match.
    if (dash != std::string_view::npos && dash >= 2) {
        if (const TLangStrAndIntCode* entry = FindExactly(LocaleTags, tag))
            return entry->Id;
        // An unknown region falls back to the part before the first dash. A three-letter language
        // such as "fil-XX" therefore finds nothing, since the code table holds only two-letter
        // codes.
        tag = tag.substr(0, dash);
    }
    if (const TLangStrAndIntCode* entry = FindExactly(LanguageCodes, tag))
        return entry->Id + DefaultSublanguage;
    return 0;
}

std::string LangIdToLanguageTag(int32_t langId)
{
    // A linear scan, because the table is ordered by tag, not by identifier.
    const auto entry =
        std::find_if(LocaleTags.begin(), LocaleTags.end(),
                     [langId](const TLangStrAndIntCode& e) { return e.Id == langId; });
    if (entry != LocaleTags.end())
        return std::string(entry->Code);
    // Unknown identifiers come back in decimal, which LanguageTagToLangId reads back to the same
    // number.
    return std::to_string(langId);
}
