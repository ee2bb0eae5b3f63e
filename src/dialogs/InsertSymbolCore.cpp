/*
 * Holds the widget-free rules of the symbol window: it reads and writes the code box in either
 * base, keeps the favourites setting as lines of font and code, names and places clip files in the
 * Symbols folder, edits hot-key lines, and finds where a Unicode block starts and ends in a list
 * of codes. The functions share no state, and each works only on the values passed in.
 */
#include "dialogs/InsertSymbolCore.h"

#include "dialogs/CharMapCore.h"
#include "model/Doc.h"
#include "model/FontDescriptions.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>

std::optional<int32_t> ParseSymbolCode(std::string_view text, bool hex)
{
    // Unsigned, so that a sign is no digit; digits that overflow are out of range too.
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no sign and no "0x" prefix, and it accepts hex digits in either case. In
    // hex, "41" gives 65 and "1F" gives 31, which is refused; "99999999999" overflows and fails
    // with an error.
    const auto [stop, error] = std::from_chars(text.data(), end, value, hex ? 16 : 10);
    // A trailing character, as in "65x", leaves stop short of end, so the text is refused.
    if (text.empty() || error != std::errc() || stop != end || value < MinSymbolCode ||
        value > MaxSymbolCode)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::string FormatSymbolCode(int32_t code, bool hex)
{
    char text[16];
    std::snprintf(text, sizeof text, hex ? "%x" : "%d", code);
    return text;
}

std::string RebaseSymbolCodeText(const std::string& text, bool oldHex, bool newHex)
{
    const std::optional<int32_t> code = ParseSymbolCode(text, oldHex);
    // Text that is not a valid code in the old base, such as a half-typed number, is returned
    // unchanged.
    return code ? FormatSymbolCode(*code, newHex) : text;
}

std::vector<TFavSymbol> ParseFavSymbols(std::string_view setting)
{
    std::vector<TFavSymbol> favourites;
    while (!setting.empty()) {
        const size_t end = std::min(setting.find('\n'), setting.size());
        std::string_view line = setting.substr(0, end);
        // The last line need not end in a newline: end is clamped to the size, and so is the
        // prefix that is removed.
        setting.remove_prefix(std::min(end + 1, setting.size()));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const size_t tab = line.find('\t');
        // Lines without a tab, or with an empty font, are skipped. Everything after the first tab
        // must be a decimal code, so "Arial\t65\tx" is dropped.
        if (tab == std::string_view::npos || tab == 0)
            continue;
        const std::optional<int32_t> code = ParseSymbolCode(line.substr(tab + 1), false);
        if (code)
            favourites.push_back({ std::string(line.substr(0, tab)), *code });
    }
    return favourites;
}

std::string FormatFavSymbols(const std::vector<TFavSymbol>& favourites)
{
    std::string setting;
    for (const TFavSymbol& favourite : favourites) {
        // Newlines go only between entries, so ParseFavSymbols reads the setting back as it was
        // written.
        if (!setting.empty())
            setting += '\n';
        setting += favourite.Font + '\t' + std::to_string(favourite.Code);
    }
    return setting;
}

int32_t AddFavSymbol(std::vector<TFavSymbol>& favourites, const TFavSymbol& symbol)
{
    const auto found = std::find(favourites.begin(), favourites.end(), symbol);
    if (found != favourites.end())
        return static_cast<int32_t>(found - favourites.begin());
    favourites.push_back(symbol);
    return static_cast<int32_t>(favourites.size()) - 1;
}

int32_t DeleteFavSymbol(std::vector<TFavSymbol>& favourites, int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(favourites.size()))
        return -1;
    favourites.erase(favourites.begin() + index);
    if (favourites.empty())
        return -1;
    // Deleting index 2 of three leaves two entries, and min(2, 1) selects the new last one;
    // deleting index 0 selects the new first one.
    return std::min(index, static_cast<int32_t>(favourites.size()) - 1);
}

std::string SymbolClipFileName(const std::string& fontName, int32_t code)
{
    // Besides the reserved characters, a name of dots alone would name a folder.
    std::string font = CleanFileNameChars(fontName, TCleanChars::All);
    // An empty cleaned name also has no character other than a dot, so it becomes "Symbol" as
    // well.
    if (font.find_first_not_of('.') == std::string::npos)
        font = "Symbol";
    char number[16];
    // Zero-padded to five digits: code 169 gives "00169".
    std::snprintf(number, sizeof number, "%05d", code);
    return font + " (#" + number + ").rtf";
}

std::string SpecialSymbolClipFileName(std::string_view name)
{
    std::string file(name);
    // For "1/4 Em Space" this gives "1_4 Em Space.rtf".
    std::replace(file.begin(), file.end(), '/', '_');
    return file + ".rtf";
}

std::string SymbolClipPath(const std::string& clipLibraryFolder, const std::string& fileName)
{
    // Only the last component of the name counts: nothing leaves the folder.
    std::string leaf = std::filesystem::path(fileName).filename().string();
    // A name ending in a separator has an empty filename(), and "." or ".." would name a folder,
    // so these cases fall back to "Symbol.rtf".
    if (leaf.empty() || leaf == "." || leaf == "..")
        leaf = "Symbol.rtf";
    return (std::filesystem::path(clipLibraryFolder) / "Symbols" / leaf).string();
}

void SetSymbolHotKeyLine(std::vector<std::string>& lines, int32_t lineIndex,
                         const std::string& font, int32_t code, uint32_t key)
{
    const bool present = lineIndex >= 0 && lineIndex < static_cast<int32_t>(lines.size());
    // A key of 0 with no line at lineIndex changes nothing.
    if (key == 0) {
        if (present)
            lines.erase(lines.begin() + lineIndex);
        return;
    }
    std::string line = font + '\t' + std::to_string(code) + '\t' + std::to_string(key);
    if (present)
        lines[static_cast<size_t>(lineIndex)] = std::move(line);
    else
        lines.push_back(std::move(line));
}

std::pair<int32_t, int32_t> SubsetSpan(const std::vector<char16_t>& codes, int32_t subset)
{
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t i = 0; i < static_cast<int32_t>(codes.size()); ++i) {
        const int32_t range = FindUnicodeRange(codes[static_cast<size_t>(i)]);
        // CharMapSpecials matches the codes that FindUnicodeRange places in no block.
        const bool inside =
            subset == CharMapSpecials ? range == NoUnicodeRange : range == subset;
        if (inside) {
            // Only the two ends are kept, so codes of other blocks may lie between first and last.
            if (first < 0)
                first = i;
            last = i;
        }
    }
    return { first, last };
}
