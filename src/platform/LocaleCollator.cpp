/*
 * Compares and case-maps single-byte text by turning each byte into one UTF-16 character through
 * tables the constructor builds once, then passing the result to an ICU collator. The constructor
 * resolves the locale and opens a tertiary and a primary collator for it. It then fills the byte
 * tables for characters, case folds, upper and lower forms, case switching and character classes;
 * later calls only read them. Compare and SortKey work on the plain characters, the IgnoreCase
 * variants on the folded ones, and ComparePrimary on the plain ones with the primary collator.
 */
#include "platform/LocaleCollator.h"

#include "platform/CodePageConverter.h"
#include "platform/IcuLocale.h"

#include <cstring>
#include <vector>

#include <unicode/ucol.h>
#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

namespace {

struct TCollatorCloser
{
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
using TCollatorPtr = std::unique_ptr<UCollator, TCollatorCloser>;

// ICU's locale name of a BCP 47 tag. The user's locale stands in for an empty tag; the C
// and POSIX locales, whose collation tells capitals from small letters at the first level,
// become the root collation.
std::string IcuLocaleName(const std::string& tag)
{
    // An empty tag takes ICU's default locale; a default whose name contains "POSIX" gives the
    // empty name, which ucol_open reads as the root collation.
    if (tag.empty()) {
        const char* locale = uloc_getDefault();
        return std::strstr(locale, "POSIX") ? std::string() : std::string(locale);
    }
    std::array<char, ULOC_FULLNAME_CAPACITY> name {};
    UErrorCode status = U_ZERO_ERROR;
    int32_t parsed = 0;
    const int32_t length =
        uloc_forLanguageTag(tag.c_str(), name.data(), name.size(), &parsed, &status);
    // A failed or truncated conversion gives the empty name, so the root collation is used.
    if (U_FAILURE(status) || length <= 0 || length >= static_cast<int32_t>(name.size()))
        return {};
    return std::string(name.data(), length);
}

// Opens the locale's collator, or the root one when the locale fails; it returns null only when
// both fail, and CompareWith and SortKeyWith then fall back to comparing characters.
TCollatorPtr OpenCollator(const std::string& locale, UCollationStrength strength)
{
    UErrorCode status = U_ZERO_ERROR;
    TCollatorPtr opened(ucol_open(locale.c_str(), &status));
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        opened.reset(ucol_open("", &status));
        if (U_FAILURE(status))
            return TCollatorPtr();
    }
    ucol_setStrength(opened.get(), strength);
    return opened;
}

// True for Turkish and Azerbaijani; a locale whose language cannot be read counts as neither.
bool IsTurkic(const std::string& locale)
{
    std::array<char, ULOC_LANG_CAPACITY> language {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLanguage(locale.c_str(), language.data(), language.size(), &status);
    return U_SUCCESS(status) &&
           (std::strcmp(language.data(), "tr") == 0 || std::strcmp(language.data(), "az") == 0);
}

// Texts of up to this many bytes convert on the stack.
constexpr size_t StackChars = 128;

} // namespace

struct TLocaleCollator::TCollators
{
    TCollatorPtr Tertiary;
    TCollatorPtr Primary;
};

TLocaleCollator::TLocaleCollator(const std::string& localeTag, int32_t codePage)
    : Collators(std::make_unique<TCollators>())
{
    const std::string locale = IcuLocaleName(localeTag);
    Collators->Tertiary = OpenCollator(locale, UCOL_TERTIARY);
    Collators->Primary = OpenCollator(locale, UCOL_PRIMARY);

    // Each byte is converted alone, so a code page whose characters can take more than one byte is
    // replaced by 1252.
    if (!IsSupportedCodePage(codePage) || GetCodePageMaxCharSize(codePage) != 1)
        codePage = 1252;
    for (int32_t byte = 0; byte < 256; ++byte) {
        const std::u16string chars =
            MultiByteToWide(codePage, std::string(1, static_cast<char>(byte)));
        // A byte that does not convert to exactly one UTF-16 unit becomes U+FFFD.
        Chars[byte] = chars.size() == 1 ? chars[0] : u'\uFFFD';
    }
    // The first byte whose character is c, or otherwise when the code page lacks it; a linear
    // scan, run only while the tables are built.
    auto byteOf = [this](char16_t c, uint8_t otherwise) {
        for (int32_t byte = 0; byte < 256; ++byte)
            if (Chars[byte] == c)
                return static_cast<uint8_t>(byte);
        return otherwise;
    };
    // The option affects Folded only; Upper and Lower follow the locale through u_strToUpper and
    // u_strToLower.
    const uint32_t foldOptions = IsTurkic(locale) ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : 0;
    for (int32_t byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<uint8_t>(byte);
        const char16_t c = Chars[byte];
        Folded[byte] = static_cast<char16_t>(u_foldCase(c, foldOptions));
        // The locale's own mappings (Turkish "i" → "İ"), kept only when they give one
        // character that the code page holds.
        auto map = [&](bool upper) {
            std::array<UChar, 4> mapped {};
            UErrorCode status = U_ZERO_ERROR;
            const int32_t length =
                upper ? u_strToUpper(mapped.data(), mapped.size(), &c, 1, locale.c_str(), &status)
                      : u_strToLower(mapped.data(), mapped.size(), &c, 1, locale.c_str(), &status);
            // A failed mapping, one that yields several characters (as "ß" upper-cases to "SS"),
            // or one the code page cannot hold leaves the byte unchanged.
            return U_SUCCESS(status) && length == 1 ? byteOf(mapped[0], b) : b;
        };
        Upper[byte] = map(true);
        Lower[byte] = map(false);
        uint8_t classes = 0;
        if (u_isupper(c))
            classes |= UpperClass;
        if (u_islower(c))
            classes |= LowerClass;
        if (u_isalpha(c))
            classes |= LetterClass;
        Classes[byte] = classes;
    }
    // Runs after the classes loop, since IsUpper and IsLetter read Classes; "A" switches to
    // Lower['A'], "a" to Upper['a'], and a digit stays itself.
    for (int32_t byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<uint8_t>(byte);
        if (IsUpper(b))
            Switched[byte] = Lower[byte];
        else
            Switched[byte] = IsLetter(b) ? Upper[byte] : b;
    }
}

TLocaleCollator::~TLocaleCollator() = default;

int32_t TLocaleCollator::CompareWith(const void* collator, std::string_view a,
                                     std::string_view b,
                                     const std::array<char16_t, 256>& chars) const
{
    // Texts of up to StackChars bytes are converted into these arrays, longer ones into the
    // vectors, which live until the comparison ends so the pointers stay valid.
    std::array<char16_t, StackChars> stackA;
    std::array<char16_t, StackChars> stackB;
    std::vector<char16_t> heapA;
    std::vector<char16_t> heapB;
    auto convert = [&chars](std::string_view text, std::array<char16_t, StackChars>& stack,
                            std::vector<char16_t>& heap) {
        char16_t* out = stack.data();
        if (text.size() > stack.size()) {
            heap.resize(text.size());
            out = heap.data();
        }
        for (size_t i = 0; i < text.size(); ++i)
            out[i] = chars[static_cast<uint8_t>(text[i])];
        return out;
    };
    const char16_t* wideA = convert(a, stackA, heapA);
    const char16_t* wideB = convert(b, stackB, heapB);
    const auto* ucollator = static_cast<const UCollator*>(collator);
    // Without a collator the UTF-16 units are compared in order and the sign reduced to -1, 0 or
    // 1.
    if (!ucollator) {
        const std::u16string_view viewA(wideA, a.size());
        const int order = viewA.compare(std::u16string_view(wideB, b.size()));
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    // Each byte gave one unit, so the byte counts are the lengths and no terminator is needed.
    return CollationOrder(ucol_strcoll(ucollator, wideA, static_cast<int32_t>(a.size()), wideB,
                                       static_cast<int32_t>(b.size())));
}

std::string TLocaleCollator::SortKeyWith(const void* collator, std::string_view text,
                                         const std::array<char16_t, 256>& chars) const
{
    std::u16string wide(text.size(), u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        wide[i] = chars[static_cast<uint8_t>(text[i])];
    const auto* ucollator = static_cast<const UCollator*>(collator);
    // Without a collator the key is the UTF-16 units' own bytes, two per character, so keys are
    // equal exactly when the characters are.
    if (!ucollator)
        return std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
    const auto length = static_cast<int32_t>(wide.size());
    // Most words' keys fit the first guess; a longer key is made again at its size.
    std::string key(text.size() * 4 + 16, '\0');
    auto fill = [&] {
        return ucol_getSortKey(ucollator, wide.data(), length,
                               reinterpret_cast<uint8_t*>(key.data()),
                               static_cast<int32_t>(key.size()));
    };
    // ucol_getSortKey returns the full key length even when the buffer is short: a 10-byte text
    // gets a 56-byte buffer, a 70-byte key makes it grow to 70 and fill again, and the last resize
    // trims any unused tail.
    const int32_t size = fill();
    if (static_cast<size_t>(size) > key.size()) {
        key.resize(static_cast<size_t>(size));
        fill();
    }
    key.resize(static_cast<size_t>(size));
    return key;
}

std::string TLocaleCollator::SortKey(std::string_view text) const
{
    return SortKeyWith(Collators->Tertiary.get(), text, Chars);
}

std::string TLocaleCollator::SortKeyIgnoreCase(std::string_view text) const
{
    // The tertiary collator on folded characters: only what folding makes equal is equal, and
    // accents still count.
    return SortKeyWith(Collators->Tertiary.get(), text, Folded);
}

int32_t TLocaleCollator::Compare(std::string_view a, std::string_view b) const
{
    return CompareWith(Collators->Tertiary.get(), a, b, Chars);
}

int32_t TLocaleCollator::CompareIgnoreCase(std::string_view a, std::string_view b) const
{
    return CompareWith(Collators->Tertiary.get(), a, b, Folded);
}

int32_t TLocaleCollator::ComparePrimary(std::string_view a, std::string_view b) const
{
    return CompareWith(Collators->Primary.get(), a, b, Chars);
}
