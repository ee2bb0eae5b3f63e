/*
 * Answers Windows-style locale questions through ICU's C API: a language identifier becomes an ICU
 * locale name in IcuLocaleOf, and that locale's likely script and language then pick an ANSI code
 * page from fixed tables. The user's language, ANSI code page and decimal and list separators are
 * worked out once from ICU's default locale and kept in function-local statics, so a later change
 * of the process locale is not seen by them. Case mapping and canonical decomposition share
 * WriteGrowing, which retries once when ICU reports a short buffer. When ICU fails, callers get
 * fixed values (1033, 1252, '.') or the text unchanged instead of an error.
 */
#include "platform/Locale.h"

#include "platform/IcuLocale.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <unordered_map>

#include <unicode/uchar.h>
#include <unicode/ulistformatter.h>
#include <unicode/uloc.h>
#include <unicode/ulocdata.h>
#include <unicode/unorm2.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

namespace {

// 0x0409 is 1033, the identifier returned whenever a locale name yields none.
constexpr int32_t EnglishUnitedStates = 0x0409;
constexpr uint32_t InvariantLocale = 0x007F; // what ICU gives for the C and POSIX locales

// Fills in the script and country ICU deems likely, e.g. "de" becomes "de_Latn_DE"; the input
// comes back unchanged when ICU fails.
std::string LikelySubtags(const std::string& locale)
{
    std::array<char, ULOC_FULLNAME_CAPACITY> likely {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        uloc_addLikelySubtags(locale.c_str(), likely.data(), likely.size(), &status);
    // ICU returns the full length it needs; a length equal to the capacity means no terminator
    // fit, so it is treated like an overflow.
    if (U_FAILURE(status) || length >= static_cast<int32_t>(likely.size()))
        return locale;
    return std::string(likely.data(), length);
}

// Extracts one subtag with a uloc getter such as uloc_getScript; an empty string on failure or
// overflow, which the code-page tables then match to nothing.
std::string Part(const std::string& locale,
                 int32_t (*getter)(const char*, char*, int32_t, UErrorCode*))
{
    std::array<char, ULOC_FULLNAME_CAPACITY> part {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = getter(locale.c_str(), part.data(), part.size(), &status);
    if (U_FAILURE(status) || length >= static_cast<int32_t>(part.size()))
        return {};
    return std::string(part.data(), length);
}

// Latin-script languages differ by language; any one not listed, such as "de" or "fr", gets 1252.
int32_t LatinCodePage(std::string_view language)
{
    static constexpr std::array<std::string_view, 12> centralEuropean { "bs", "cs", "hr", "hu",
                                                                        "pl", "ro", "sh", "sk",
                                                                        "sl", "sq", "sr", "tk" };
    static constexpr std::array<std::string_view, 3> baltic { "et", "lt", "lv" };
    static constexpr std::array<std::string_view, 3> turkic { "az", "tr", "uz" };
    if (std::ranges::find(centralEuropean, language) != centralEuropean.end())
        return 1250;
    if (std::ranges::find(baltic, language) != baltic.end())
        return 1257;
    if (std::ranges::find(turkic, language) != turkic.end())
        return 1254;
    if (language == "vi")
        return 1258;
    return 1252;
}

// The script decides first and only Latin defers to the language; an unlisted or empty script
// gives 0.
int32_t CodePageOfScript(const std::string& script, const std::string& language)
{
    struct TScriptCodePage
    {
        std::string_view Script;
        int32_t CodePage { 0 };
    };
    static constexpr std::array<TScriptCodePage, 9> codePages { {
        { "Cyrl", 1251 },
        { "Grek", 1253 },
        { "Hebr", 1255 },
        { "Arab", 1256 },
        { "Thai", 874 },
        { "Jpan", 932 },
        { "Hans", 936 },
        { "Hant", 950 },
        { "Kore", 949 },
    } };
    if (script == "Latn")
        return LatinCodePage(language);
    for (const TScriptCodePage& entry : codePages)
        if (script == entry.Script)
            return entry.CodePage;
    return 0;
}

} // namespace

// Zero and negative identifiers are never handed to ICU. A result of "root" is turned into an
// empty string so callers treat it like an unknown identifier.
std::string IcuLocaleOf(int32_t langId)
{
    if (langId <= 0)
        return {};
    std::array<char, ULOC_FULLNAME_CAPACITY> name {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        uloc_getLocaleForLCID(static_cast<uint32_t>(langId), name.data(), name.size(), &status);
    if (U_FAILURE(status) || length <= 0 || length >= static_cast<int32_t>(name.size()))
        return {};
    std::string locale(name.data(), length);
    return locale == "root" ? std::string() : locale;
}

namespace {

// Example: 0x0419 gives "ru_RU", likely "ru_Cyrl_RU", script "Cyrl", so 1251.
int32_t LookUpAnsiCodePage(int32_t langId)
{
    const std::string locale = IcuLocaleOf(langId);
    if (locale.empty())
        return 0;
    const std::string likely = LikelySubtags(locale);
    return CodePageOfScript(Part(likely, uloc_getScript), Part(likely, uloc_getLanguage));
}

} // namespace

// Results of 0 are cached as well, so unknown identifiers are not asked again. The lock covers
// both the find and the insert, since the insert can rehash the map under a concurrent reader.
int32_t GetLocaleAnsiCodePage(int32_t langId)
{
    // The spell checker asks for every character it reads, and ICU's answer takes
    // microseconds; a language's code page never changes.
    static std::mutex mutex;
    static std::unordered_map<int32_t, int32_t> known;
    const std::lock_guard lock(mutex);
    const auto found = known.find(langId);
    if (found != known.end())
        return found->second;
    return known[langId] = LookUpAnsiCodePage(langId);
}

std::u16string GetLocaleLanguageName(int32_t langId)
{
    const std::string locale = IcuLocaleOf(langId);
    if (locale.empty())
        return {};
    std::array<UChar, 256> name {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        uloc_getDisplayName(locale.c_str(), "en", name.data(), name.size(), &status);
    if (U_FAILURE(status) || length >= static_cast<int32_t>(name.size()))
        return {};
    return std::u16string(name.data(), length);
}

int32_t LocaleNameToLangId(std::string_view localeName)
{
    // ICU reads the POSIX form ("de_DE.UTF-8@euro") once it is canonical.
    const std::string posixName(localeName);
    std::array<char, ULOC_FULLNAME_CAPACITY> canonical {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        uloc_canonicalize(posixName.c_str(), canonical.data(), canonical.size(), &status);
    // A name ICU cannot canonicalize falls back to 1033.
    if (U_FAILURE(status) || length >= static_cast<int32_t>(canonical.size()))
        return EnglishUnitedStates;
    const std::string locale(canonical.data(), length);
    const uint32_t lcid = uloc_getLCID(locale.c_str());
    // 0 means ICU knows no identifier; 0x007F is the invariant locale of "C" and "POSIX". Both
    // become 1033.
    if (lcid == 0 || lcid == InvariantLocale)
        return EnglishUnitedStates;
    // Identifiers with a sublanguage have bits above the low ten. Example: "de" gives 0x0007,
    // likely "de_Latn_DE", so "de_DE" and 0x0407. When the country form has no full identifier
    // either, the bare one is kept.
    if (lcid >= 0x0400)
        return static_cast<int32_t>(lcid);
    // A bare language ("de"): the language of its most likely country ("de_DE").
    const std::string likely = LikelySubtags(locale);
    const std::string withCountry =
        Part(likely, uloc_getLanguage) + "_" + Part(likely, uloc_getCountry);
    const uint32_t countryLcid = uloc_getLCID(withCountry.c_str());
    return static_cast<int32_t>(countryLcid >= 0x0400 ? countryLcid : lcid);
}

int32_t GetUserDefaultLangId()
{
    // ICU takes its default locale from the process locale on first use.
    static const int32_t langId = LocaleNameToLangId(uloc_getDefault());
    // Computed on the first call only.
    return langId;
}

int32_t GetSystemAnsiCodePage()
{
    static const int32_t codePage = [] {
        const int32_t languageCodePage = GetLocaleAnsiCodePage(GetUserDefaultLangId());
        // A language whose script has no ANSI code page (0, e.g. Hindi) falls back to 1252.
        return languageCodePage ? languageCodePage : 1252;
    }();
    return codePage;
}

int32_t GetOemCodePage()
{
    // Western European languages use code page 850 at the console, United States English
    // and everything the program cannot convert fall back to the PC's own 437.
    constexpr int32_t UnitedStatesEnglish = 1033;
    // Example: German 0x0407 has 1252 and is not 1033, so 850; Russian has 1251, so 437.
    if (GetSystemAnsiCodePage() == 1252 && GetUserDefaultLangId() != UnitedStatesEnglish)
        return 850;
    return 437;
}

bool LocaleUsesMetricSystem()
{
    UErrorCode status = U_ZERO_ERROR;
    // A failure counts as metric; only UMS_US is not, so UMS_UK is metric.
    const UMeasurementSystem system = ulocdata_getMeasurementSystem(uloc_getDefault(), &status);
    // Britain counts as metric for page sizes and indents, as it does in practice.
    return U_FAILURE(status) || system != UMS_US;
}

namespace {

using TCaseMapping = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

// Runs an ICU function that writes the changed text into a buffer of a guessed size,
// once more with the size ICU asks for when the guess was short. The text itself when
// ICU fails.
template <typename TWrite>
std::u16string WriteGrowing(std::u16string_view text, size_t guess, TWrite write)
{
    // At most two attempts: the guess, then the exact length ICU reported. If the second also
    // overflows, the loop ends and the text is returned unchanged.
    std::u16string written(guess, u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = write(written.data(), static_cast<int32_t>(written.size()), status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            // On overflow ICU returns the length it needs, so the buffer is resized to exactly
            // that.
            written.assign(static_cast<size_t>(length), u'\0');
            continue;
        }
        if (U_FAILURE(status))
            return std::u16string(text);
        // Trims the unused tail of the guessed buffer; ICU needs no room for a terminator, since a
        // full buffer only raises a warning.
        written.resize(static_cast<size_t>(length));
        return written;
    }
    return std::u16string(text);
}

// Casing can change a text's length ("ß" uppers to "SS", a dotted capital I lowers to
// two units).
std::u16string MapCase(std::u16string_view text, int32_t langId, TCaseMapping mapping)
{
    const std::string locale = IcuLocaleOf(langId);
    // The guess leaves room for eight extra units of growth; more than that costs the second
    // attempt.
    return WriteGrowing(text, text.size() + 8, [&](UChar* out, int32_t size, UErrorCode& status) {
        return mapping(out, size, text.data(), static_cast<int32_t>(text.size()), locale.c_str(),
                       &status);
    });
}

} // namespace

std::u16string ToUpperLocale(std::u16string_view text, int32_t langId)
{
    return MapCase(text, langId, u_strToUpper);
}

std::u16string ToLowerLocale(std::u16string_view text, int32_t langId)
{
    return MapCase(text, langId, u_strToLower);
}

std::u16string DecomposeCanonical(std::u16string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    // The NFD instance belongs to ICU and is never closed here.
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    if (U_FAILURE(status))
        return std::u16string(text);
    // Most characters decompose into at most three units; the rare longer ones (composed
    // Greek letters take four) grow the buffer.
    return WriteGrowing(
        text, text.size() * 3 + 4, [&](UChar* out, int32_t size, UErrorCode& writeStatus) {
            return unorm2_normalize(nfd, text.data(), static_cast<int32_t>(text.size()), out, size,
                                    &writeStatus);
        });
}

char16_t GetUserDecimalSeparator()
{
    // Any failure, or a separator longer than one unit, gives '.'.
    static const char16_t separator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UNumberFormat* format =
            unum_open(UNUM_DECIMAL, nullptr, 0, uloc_getDefault(), nullptr, &status);
        if (U_FAILURE(status))
            return u'.';
        std::array<UChar, 8> symbol {};
        const int32_t length = unum_getSymbol(format, UNUM_DECIMAL_SEPARATOR_SYMBOL, symbol.data(),
                                              symbol.size(), &status);
        unum_close(format);
        return U_SUCCESS(status) && length == 1 ? static_cast<char16_t>(symbol[0]) : u'.';
    }();
    return separator;
}

char16_t GetUserListSeparator()
{
    static const char16_t separator = [] {
        const char16_t decimal = GetUserDecimalSeparator();
        // The fallback is ';' when the decimal separator is ',', so the two separators never
        // coincide.
        const char16_t fallback = decimal == u',' ? u';' : u',';
        UErrorCode status = U_ZERO_ERROR;
        UListFormatter* formatter = ulistfmt_open(uloc_getDefault(), &status);
        if (U_FAILURE(status))
            return fallback;
        // Three items, so that the mark between the first two is the one of long lists
        // rather than a word such as "and".
        const std::array<const UChar*, 3> items { u"1", u"2", u"3" };
        const std::array<int32_t, 3> lengths { 1, 1, 1 };
        std::array<UChar, 64> list {};
        const int32_t length = ulistfmt_format(formatter, items.data(), lengths.data(), 3,
                                               list.data(), list.size(), &status);
        ulistfmt_close(formatter);
        if (U_FAILURE(status) || length <= 0 || length > static_cast<int32_t>(list.size()))
            return fallback;
        const std::u16string_view text(list.data(), static_cast<size_t>(length));
        // Example: English formats "1, 2, and 3"; between "1" and "2" lies ", ", which leaves ','.
        // German formats "1, 2 und 3"; its ',' equals the decimal separator, so ';' is returned.
        const size_t first = text.find(u'1');
        const size_t second = text.find(u'2');
        if (first == std::u16string_view::npos || second == std::u16string_view::npos ||
            second <= first)
            return fallback;
        std::u16string mark;
        for (const char16_t c : text.substr(first + 1, second - first - 1)) {
            // Spaces and direction marks (Persian writes one after its comma) are no part.
            if (!u_isUWhiteSpace(c) && u_charType(c) != U_FORMAT_CHAR)
                mark += c;
        }
        // Rejects marks of several units, the decimal separator itself, and letters or digits (a
        // word between the items).
        if (mark.size() != 1 || mark.front() == decimal || u_isalnum(mark.front()))
            return fallback;
        return mark.front();
    }();
    return separator;
}

bool IsAlphaNumericW(char16_t c)
{
    // Surrogate units have the general category Cs, so all three class tests return false for
    // them.
    return u_isalnum(c);
}

bool IsLetterW(char16_t c)
{
    return u_isalpha(c);
}

bool IsUpperCaseW(char16_t c)
{
    return u_isupper(c);
}

bool IsKnownLanguageId(int32_t langId)
{
    const std::string locale = IcuLocaleOf(langId);
    // Round trip: an identifier counts as known only if its locale maps back to the same
    // identifier. An unknown sublanguage maps to its primary language's locale, whose identifier
    // differs.
    return !locale.empty() && uloc_getLCID(locale.c_str()) == static_cast<uint32_t>(langId);
}
