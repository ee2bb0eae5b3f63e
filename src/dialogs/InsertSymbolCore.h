#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The rules of the Symbols & Characters window without its widgets: the code box, the
// favourite symbols, the special characters and the names of symbol clips.

inline constexpr int32_t MinSymbolCode = 32;
inline constexpr int32_t MaxSymbolCode = 65535;

// The code box's text in decimal or hexadecimal (digits in either case). Empty text, any
// other character, and numbers outside 32..65535 (however many digits) give nothing: a
// larger number would reach the 16-bit character search as some other character.
std::optional<int32_t> ParseSymbolCode(std::string_view text, bool hex);
// Decimal, or lower-case hexadecimal.
std::string FormatSymbolCode(int32_t code, bool hex);
// The code box's text after a switch of base: rewritten only when it is a valid code in
// the old base, otherwise kept as it is.
std::string RebaseSymbolCodeText(const std::string& text, bool oldHex, bool newHex);

// One favourite: a character in a font.
struct TFavSymbol
{
    std::string Font;
    int32_t Code { 0 };
    bool operator==(const TFavSymbol&) const = default;
};

// The favourites setting: a line per favourite, the font, a tab, the decimal code. Lines
// with an empty font or a code outside 32..65535 are left out.
std::vector<TFavSymbol> ParseFavSymbols(std::string_view setting);
std::string FormatFavSymbols(const std::vector<TFavSymbol>& favourites);
// Adds a favourite unless the same code in the same font is one already; returns the
// index of that favourite either way.
int32_t AddFavSymbol(std::vector<TFavSymbol>& favourites, const TFavSymbol& symbol);
// Removes a favourite; returns the index to select then (the same position or the new
// last one), -1 when none are left or the index is out of range.
int32_t DeleteFavSymbol(std::vector<TFavSymbol>& favourites, int32_t index);

// A special character of the second page: its 8-bit code (Windows-1252), its name and
// the command that inserts it.
struct TSpecSymbol
{
    uint8_t Char;
    std::string_view Name;
    int32_t Command;
};
inline constexpr std::array<TSpecSymbol, 22> SpecSymbols { {
    { 151, "Long Dash", 3011 },
    { 150, "Short Dash", 3012 },
    { 45, "Nonbreaking Hyphen", 3008 },
    { 45, "Optional Hyphen", 3009 },
    { 32, "Nonbreaking Space", 3007 },
    { 32, "Em Space", 3025 },
    { 32, "En Space", 3026 },
    { 32, "1/4 Em Space", 3027 },
    { 169, "Copyright", 3004 },
    { 174, "Registered", 3005 },
    { 153, "Trademark", 3006 },
    { 167, "Section", 3023 },
    { 182, "Paragraph", 3024 },
    { 133, "Dots", 3010 },
    { 145, "Left Quote", 3014 },
    { 146, "Right Quote", 3015 },
    { 147, "Left Double Quote", 3016 },
    { 148, "Right Double Quote", 3017 },
    { 171, "Left French Quote", 3018 },
    { 187, "Right French Quote", 3019 },
    { 132, "Left German Quote", 3020 },
    { 147, "Right German Quote", 3021 },
} };

// The clip file of a character: "font (#00169).rtf", the font name cleaned of
// characters a file name cannot hold, so the file stays in the "Symbols" folder.
std::string SymbolClipFileName(const std::string& fontName, int32_t code);
// The clip file of a special character: its name with "/" as "_", plus ".rtf".
std::string SpecialSymbolClipFileName(std::string_view name);
// The path of a clip file in the "Symbols" folder of the Clip Library folder.
std::string SymbolClipPath(const std::string& clipLibraryFolder, const std::string& fileName);

// A symbol's line of the hot-key list ("font TAB code TAB key"): a key replaces the line
// at lineIndex (-1: appended), no key (0) deletes it.
void SetSymbolHotKeyLine(std::vector<std::string>& lines, int32_t lineIndex,
                         const std::string& font, int32_t code, uint32_t key);

// The first and last index of the codes that fall in a Unicode block (an index of
// UnicodeRanges, or CharMapSpecials for codes of none); (-1, -1) when none does.
std::pair<int32_t, int32_t> SubsetSpan(const std::vector<char16_t>& codes, int32_t subset);
