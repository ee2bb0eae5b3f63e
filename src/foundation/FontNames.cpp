/*
 * Compares font names and converts them between the default code page and the UTF-8 of the font
 * layer. ASCII names pass through both conversions unchanged.
 */
#include "foundation/FontNames.h"

#include "foundation/CodePages.h"
#include "platform/TextCollation.h"

#include <algorithm>

namespace {

unsigned char LowerAscii(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

int CompareFontNames(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    // Only A to Z are folded to lower case; every other byte compares by its unsigned value. When
    // one name is a prefix of the other, the shorter sorts first, so "Arial" comes before "Arial
    // Black".
    for (size_t i = 0; i < common; ++i) {
        const unsigned char x = LowerAscii(a[i]);
        const unsigned char y = LowerAscii(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool SameFontNameLocale(std::string_view a, std::string_view b)
{
    // Both names go to UTF-16 first, so the locale comparison sees characters rather than
    // code-page bytes.
    return SameTextLocale(AnsiToWide(a, GetDefaultCodePage()), AnsiToWide(b, GetDefaultCodePage()));
}

std::string FontNameToPlatform(std::string_view name)
{
    return IsAscii(name) ? std::string(name) : WideToUtf8(AnsiToWide(name, GetDefaultCodePage()));
}

std::string FontNameFromPlatform(std::string_view name)
{
    return IsAscii(name) ? std::string(name) : WideToAnsi(Utf8ToWide(name), GetDefaultCodePage());
}
