#include "layout/CharTables.h"

#include "foundation/CodePages.h"
#include "platform/CodePageConverter.h"
#include "platform/Fonts.h"
#include "platform/Locale.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Tables by key, kept for good: a layout asks for very few keys.
template <typename TTable>
class TTableCache
{
public:
    template <typename TBuild>
    const TTable& Get(int32_t key, TBuild build)
    {
        if (m_last && m_lastKey == key)
            return *m_last;
        for (auto& [k, table] : m_tables) {
            if (k == key) {
                m_lastKey = key;
                m_last = table.get();
                return *m_last;
            }
        }
        auto table = std::make_unique<TTable>(build(key));
        m_last = table.get();
        m_lastKey = key;
        m_tables.emplace_back(key, std::move(table));
        return *m_last;
    }

private:
    std::vector<std::pair<int32_t, std::unique_ptr<TTable>>> m_tables;
    const TTable* m_last { nullptr };
    int32_t m_lastKey { 0 };
};

std::array<char16_t, 256> BuildWideTable(int32_t codePage)
{
    std::array<char16_t, 256> table {};
    for (int b = 1; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const std::u16string wide = MultiByteToWide(codePage, std::string_view(&byte, 1));
        table[static_cast<size_t>(b)] = wide.size() == 1 ? wide[0] : u'\xFFFD';
    }
    return table;
}

std::array<uint8_t, 256> BuildUpperTable(int32_t langId)
{
    int32_t codePage = GetLanguageCodePage(langId);
    if (codePage == 0)
        codePage = GetDefaultCodePage();
    const std::array<char16_t, 256>& wide = ByteToWideTable(codePage);
    std::array<uint8_t, 256> table {};
    for (int b = 0; b < 256; ++b) {
        table[static_cast<size_t>(b)] = static_cast<uint8_t>(b);
        const char16_t c = wide[static_cast<size_t>(b)];
        if (b < 'a' || c == u'\xFFFD')
            continue; // nothing below "a" has a lower-case form in any of the code pages
        const std::u16string upper = ToUpperLocale(std::u16string_view(&c, 1), langId);
        if (upper.size() != 1 || upper[0] == c)
            continue;
        const std::string back = WideToMultiByte(codePage, upper);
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

int32_t StreamCodePage(int32_t charset)
{
    if (charset == csSymbol)
        return 1252;
    const int32_t codePage = CodePageOfCharset(static_cast<uint8_t>(charset));
    return codePage < 1250 ? 1252 : codePage;
}

const std::array<char16_t, 256>& ByteToWideTable(int32_t codePage)
{
    static TTableCache<std::array<char16_t, 256>> cache;
    return cache.Get(codePage, BuildWideTable);
}

const std::array<uint8_t, 256>& UpperCaseTable(int32_t langId)
{
    if (langId <= 1024)
        langId = GetUserDefaultLangId();
    static TTableCache<std::array<uint8_t, 256>> cache;
    return cache.Get(langId, BuildUpperTable);
}

uint8_t LayoutDecimalChar()
{
    static const uint8_t decimal = [] {
        const char16_t separator = GetUserDecimalSeparator();
        const std::string bytes =
            WideToMultiByte(GetDefaultCodePage(), std::u16string_view(&separator, 1));
        return bytes.size() == 1 && bytes[0] != '?' ? static_cast<uint8_t>(bytes[0])
                                                    : static_cast<uint8_t>('.');
    }();
    return decimal;
}
