/*
 * Turns Windows code-page numbers and character-set names into ICU converters and runs UTF-16
 * conversions through them. Code pages get lenient converters, which fall back to best-fit
 * characters or "?", and charset names get strict ones that stop at the first unconvertible unit.
 * Each kind has its own thread-local cache, and each public function first fetches a converter
 * from a cache, then runs the grow-and-retry loop of ConvertToWide or ConvertFromWide. A failed
 * open is cached as null, so an unknown code page or name is tried only once per thread.
 */
#include "platform/CodePageConverter.h"

#include "platform/Locale.h"

#include <memory>
#include <unordered_map>

#include <unicode/ucnv.h>

namespace {

// Deleter that lets unique_ptr close the ICU converter it holds.
struct TConverterCloser
{
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using TConverterPtr = std::unique_ptr<UConverter, TConverterCloser>;

// Any unlisted number gives nullptr, which OpenConverter turns into a null converter; 0 never
// arrives here because ConverterFor resolves it first.
const char* IcuConverterName(int32_t codePage)
{
    switch (codePage) {
    case 42: // symbol fonts carry their glyphs at the 1252 positions
    case 1252:
        return "windows-1252";
    case 1250:
        return "windows-1250";
    case 1251:
        return "windows-1251";
    case 1253:
        return "windows-1253";
    case 1254:
        return "windows-1254";
    case 1255:
        return "windows-1255";
    case 1256:
        return "windows-1256";
    case 1257:
        return "windows-1257";
    case 1258:
        return "windows-1258";
    case 874:
        return "windows-874";
    case 932:
        return "windows-932";
    case 936:
        return "windows-936";
    case 949:
        return "windows-949";
    case 950:
        return "windows-950";
    case 437:
        return "ibm-437";
    case 850:
        return "ibm-850";
    case 10000:
        return "macintosh";
    case 65001:
        return "UTF-8";
    default:
        return nullptr;
    }
}

TConverterPtr OpenConverter(int32_t codePage)
{
    const char* name = IcuConverterName(codePage);
    if (!name)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    TConverterPtr converter(ucnv_open(name, &status));
    if (U_FAILURE(status))
        return nullptr;
    // As the system conversion does without flags: best-fit replacements, else "?".
    ucnv_setFallback(converter.get(), true);
    // ucnv_setFallback reports no status, so only the substitution step is checked.
    ucnv_setSubstString(converter.get(), u"?", 1, &status);
    if (U_FAILURE(status))
        return nullptr;
    return converter;
}

// Opening a converter costs far more than a short conversion, and the user-interface
// thread converts constantly; converters are not thread-safe, hence one cache per thread.
UConverter* ConverterFor(int32_t codePage)
{
    thread_local std::unordered_map<int32_t, TConverterPtr> cache;
    // Resolving 0 before the lookup means the map never holds key 0; where the system page is
    // 1252, both 0 and 1252 share one entry.
    if (codePage == 0)
        codePage = GetSystemAnsiCodePage();
    auto found = cache.find(codePage);
    if (found == cache.end())
        found = cache.emplace(codePage, OpenConverter(codePage)).first;
    return found->second.get();
}

// Both return false when the converter stopped at a character it could not convert
// (only converters opened without substitution stop).
bool ConvertToWide(UConverter* converter, std::string_view bytes, std::u16string& text)
{
    // The cached converter may hold state from an earlier call, so it is reset before each use.
    ucnv_resetToUnicode(converter);
    // One unit per byte is enough for every supported code page but the rare
    // double-byte characters outside the BMP; the loop grows the text for those.
    text.assign(bytes.size() + 8, u'\0');
    const char* source = bytes.data();
    const char* const sourceEnd = source + bytes.size();
    size_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    for (;;) {
        UChar* target = text.data() + written;
        // ICU calls do nothing when given a failure status, so each pass starts from U_ZERO_ERROR.
        status = U_ZERO_ERROR;
        // The flush argument (true) marks this as all of the input, so a trailing incomplete
        // sequence is dealt with now rather than kept for a later call.
        ucnv_toUnicode(converter, &target, text.data() + text.size(), &source, sourceEnd, nullptr,
                       true, &status);
        // The count is taken before any resize, because resizing may move the buffer that target
        // points into.
        written = static_cast<size_t>(target - text.data());
        if (status != U_BUFFER_OVERFLOW_ERROR)
            break;
        // Source has already advanced past what was consumed, so the next pass resumes where this
        // one stopped.
        text.resize(text.size() * 2);
    }
    text.resize(written);
    return U_SUCCESS(status);
}

bool ConvertFromWide(UConverter* converter, std::u16string_view text, std::string& bytes)
{
    ucnv_resetFromUnicode(converter);
    // One byte per unit plus 8; double-byte characters can overflow this, and the loop then
    // doubles the buffer.
    bytes.assign(text.size() + 8, '\0');
    const UChar* source = text.data();
    const UChar* const sourceEnd = source + text.size();
    size_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    for (;;) {
        char* target = bytes.data() + written;
        status = U_ZERO_ERROR;
        ucnv_fromUnicode(converter, &target, bytes.data() + bytes.size(), &source, sourceEnd,
                         nullptr, true, &status);
        written = static_cast<size_t>(target - bytes.data());
        if (status != U_BUFFER_OVERFLOW_ERROR)
            break;
        bytes.resize(bytes.size() * 2);
    }
    bytes.resize(written);
    return U_SUCCESS(status);
}

TConverterPtr OpenStrictConverter(const std::string& charset)
{
    // The Windows code pages are named "microsoft-cp1251" in some files; ICU knows
    // them as "windows-1251".
    std::string name = charset;
    constexpr std::string_view microsoftPrefix = "microsoft-cp";
    // The prefix is compared without regard to case, so "Microsoft-CP1251" also becomes
    // "windows-1251"; a name that is only the prefix is left as it is.
    if (name.size() > microsoftPrefix.size()) {
        std::string prefix = name.substr(0, microsoftPrefix.size());
        for (char& c : prefix)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (prefix == microsoftPrefix)
            name = "windows-" + name.substr(microsoftPrefix.size());
    }
    UErrorCode status = U_ZERO_ERROR;
    TConverterPtr converter(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status))
        return nullptr;
    // The stop callbacks make an unmappable character or byte end the conversion with a failure
    // status, which the conversion helpers report as false.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    if (U_FAILURE(status))
        return nullptr;
    return converter;
}

UConverter* StrictConverterFor(std::string_view charset)
{
    thread_local std::unordered_map<std::string, TConverterPtr> cache;
    std::string key(charset);
    auto found = cache.find(key);
    if (found == cache.end()) {
        // An empty name is cached as null without asking ICU.
        TConverterPtr converter = charset.empty() ? nullptr : OpenStrictConverter(key);
        found = cache.emplace(std::move(key), std::move(converter)).first;
    }
    return found->second.get();
}

} // namespace

bool IsSupportedCodePage(int32_t codePage)
{
    // As a side effect, this opens and caches the converter.
    return ConverterFor(codePage) != nullptr;
}

int32_t GetCodePageMaxCharSize(int32_t codePage)
{
    UConverter* converter = ConverterFor(codePage);
    return converter ? ucnv_getMaxCharSize(converter) : 0;
}

std::u16string MultiByteToWide(int32_t codePage, std::string_view bytes)
{
    UConverter* converter = ConverterFor(codePage);
    // Empty input returns at once without touching the converter.
    if (!converter || bytes.empty())
        return {};
    std::u16string text;
    ConvertToWide(converter, bytes, text);
    return text;
}

std::string WideToMultiByte(int32_t codePage, std::u16string_view text)
{
    UConverter* converter = ConverterFor(codePage);
    if (!converter || text.empty())
        return {};
    std::string bytes;
    ConvertFromWide(converter, text, bytes);
    return bytes;
}

std::optional<std::string> WideToCharset(std::string_view charset, std::u16string_view text)
{
    UConverter* converter = StrictConverterFor(charset);
    std::string bytes;
    // Any failure drops the partial output and gives nullopt; an empty text with a known charset
    // gives an empty string instead.
    if (!converter || !ConvertFromWide(converter, text, bytes))
        return std::nullopt;
    return bytes;
}

std::optional<std::u16string> CharsetToWide(std::string_view charset, std::string_view bytes)
{
    UConverter* converter = StrictConverterFor(charset);
    std::u16string text;
    if (!converter || !ConvertToWide(converter, bytes, text))
        return std::nullopt;
    return text;
}
