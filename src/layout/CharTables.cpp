/*
 * Builds byte tables for line layout from the platform's code pages and locale: a per-language
 * upper-case map, a glyph byte for marks and special characters, and the decimal-tab character.
 * Upper-case tables are built on demand and kept in a function-static cache keyed by language. The
 * decimal character is fixed at the first call.
 */
#include "layout/CharTables.h"

#include "foundation/CodePages.h"
#include "foundation/KeyedTableCache.h"
#include "model/ParagraphStream.h"
#include "platform/CodePageConverter.h"
#include "platform/Fonts.h"
#include "platform/Locale.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

std::array<uint8_t, 256> BuildUpperTable(int32_t langId)
{
    // A language without a code page of its own is converted through the default code page.
    int32_t codePage = GetLanguageCodePage(langId);
    if (codePage == 0)
        codePage = GetDefaultCodePage();
    const std::array<char16_t, 256>& wide = ByteToWideTable(codePage);
    std::array<uint8_t, 256> table {};
    for (int b = 0; b < 256; ++b) {
        // Every byte starts out mapping to itself, so any skipped byte keeps its own value.
        table[static_cast<size_t>(b)] = static_cast<uint8_t>(b);
        const char16_t c = wide[static_cast<size_t>(b)];
        // Bytes the code page leaves unmapped come back as U+FFFD and are skipped too.
        if (b < 'a' || c == u'\xFFFD')
            continue; // nothing below "a" has a lower-case form in any of the code pages
        const std::u16string upper = ToUpperLocale(std::u16string_view(&c, 1), langId);
        // Capitals that take more than one code unit, or that equal the letter, leave the byte
        // unchanged.
        if (upper.size() != 1 || upper[0] == c)
            continue;
        const std::string back = WideToMultiByte(codePage, upper);
        // Only a single byte other than '?' counts as a capital the code page can hold.
        if (back.size() == 1 && back[0] != '?')
            table[static_cast<size_t>(b)] = static_cast<uint8_t>(back[0]);
    }
    return table;
}

} // namespace

uint8_t MarkGlyph(int32_t code)
{
    switch (code) {
    case ccParagraphMark:
        return 0xB6;
    case ccCellEnd:
    case ccRowEnd:
        return 0xA4;
    case ccNoBreakSpace:
        return 0xB0;
    case ccNoBreakHyphen:
    case ccEnDash:
        return 0x96;
    case ccEmDash:
        return 0x97;
    case ccOptionalHyphen:
        return '-';
    default:
        return 0;
    }
}

const std::array<uint8_t, 256>& UpperCaseTable(int32_t langId)
{
    // Language ids up to 1024 are replaced by the user's default before the cache lookup, so they
    // share its table.
    if (langId <= 1024)
        langId = GetUserDefaultLangId();
    static TKeyedTableCache<std::array<uint8_t, 256>> cache;
    return cache.Get(langId, BuildUpperTable);
}

uint8_t LayoutDecimalChar()
{
    // The separator is read once, so later calls do not see a change of the user's setting.
    static const uint8_t decimal = [] {
        const char16_t separator = GetUserDecimalSeparator();
        const std::string bytes =
            WideToMultiByte(GetDefaultCodePage(), std::u16string_view(&separator, 1));
        // A separator that needs more than one byte, or that the code page replaces with '?',
        // falls back to '.'.
        return bytes.size() == 1 && bytes[0] != '?' ? static_cast<uint8_t>(bytes[0])
                                                    : static_cast<uint8_t>('.');
    }();
    return decimal;
}
