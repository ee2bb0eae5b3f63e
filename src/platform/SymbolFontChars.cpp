#include "platform/SymbolFontChars.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

struct TSymbolChar
{
    uint8_t Code;
    char32_t Char;
};

// Codes of the families' published charts and the Unicode characters of their shapes,
// sorted by code. Where a chart's shape has more than one Unicode equivalent, the one the
// common faces have is taken.
constexpr std::array<TSymbolChar, 17> SymbolChars { {
    { 0x22, 0x2200 }, // for all
    { 0x24, 0x2203 }, // there exists
    { 0x2A, 0x2217 }, // asterisk operator
    { 0x2D, 0x2212 }, // minus
    { 0xA7, 0x2663 }, // club
    { 0xA8, 0x2666 }, // diamond
    { 0xA9, 0x2665 }, // heart
    { 0xAA, 0x2660 }, // spade
    { 0xAE, 0x2192 }, // arrow right
    { 0xB0, 0x00B0 }, // degree
    { 0xB4, 0x00D7 }, // multiply
    { 0xB7, 0x2022 }, // bullet
    { 0xD7, 0x22C5 }, // dot operator
    { 0xD8, 0x00AC }, // not
    { 0xDE, 0x21D2 }, // double arrow right
    { 0xE0, 0x25CA }, // lozenge
    { 0xE5, 0x2211 }, // summation
} };

constexpr std::array<TSymbolChar, 30> WingdingsChars { {
    { 0x6C, 0x25CF }, // black circle
    { 0x6D, 0x274D }, // shadowed white circle
    { 0x6E, 0x25A0 }, // black square
    { 0x6F, 0x25A1 }, // white square
    { 0x71, 0x2751 }, // lower right shadowed white square
    { 0x72, 0x2752 }, // upper right shadowed white square
    { 0x73, 0x2B27 }, // black medium lozenge
    { 0x74, 0x29EB }, // black lozenge
    { 0x75, 0x25C6 }, // black diamond
    { 0x76, 0x2756 }, // black diamond minus white X
    { 0x77, 0x2B25 }, // black medium diamond
    { 0x9E, 0x00B7 }, // middle dot
    { 0x9F, 0x2022 }, // bullet
    { 0xA0, 0x25AA }, // black small square
    { 0xA1, 0x25CB }, // white circle
    { 0xA4, 0x25C9 }, // fisheye
    { 0xA5, 0x25CE }, // bullseye
    { 0xA7, 0x25AA }, // black small square
    { 0xA8, 0x25FB }, // white medium square
    { 0xAA, 0x2726 }, // black four pointed star
    { 0xAB, 0x2605 }, // black star
    { 0xD8, 0x27A2 }, // three-D top-lighted rightwards arrowhead
    { 0xDC, 0x27B2 }, // circled heavy white rightwards arrow
    { 0xE8, 0x2794 }, // heavy wide-headed rightwards arrow
    { 0xEF, 0x21E6 }, // leftwards white arrow
    { 0xF0, 0x21E8 }, // rightwards white arrow
    { 0xFB, 0x2717 }, // ballot X
    { 0xFC, 0x2714 }, // heavy check mark
    { 0xFD, 0x2612 }, // ballot box with X
    { 0xFE, 0x2611 }, // ballot box with check
} };

bool SameAsciiNoCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::span<const TSymbolChar> TableOf(std::string_view family)
{
    if (SameAsciiNoCase(family, "Symbol"))
        return SymbolChars;
    if (SameAsciiNoCase(family, "Wingdings"))
        return WingdingsChars;
    return {};
}

} // namespace

bool HasSymbolFamilyChars(std::string_view family)
{
    return !TableOf(family).empty();
}

char32_t SymbolFamilyChar(std::string_view family, char32_t code)
{
    if (code >= SymbolPrivateBase && code <= SymbolPrivateBase + 0xFF)
        code -= SymbolPrivateBase;
    if (code > 0xFF)
        return 0;
    const std::span<const TSymbolChar> table = TableOf(family);
    const auto found = std::lower_bound(
        table.begin(), table.end(), code,
        [](const TSymbolChar& entry, char32_t wanted) { return entry.Code < wanted; });
    return found == table.end() || found->Code != code ? 0 : found->Char;
}
