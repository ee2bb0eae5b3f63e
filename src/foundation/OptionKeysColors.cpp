/*
 * Reads and writes the ColorScheme settings section and its user-scheme subsection, moving values
 * between a TSettingsStorage and TOptions. Palettes and custom colours are stored as hexadecimal
 * text through ColorsFromHex and ColorsToHex. In memory a palette always begins with
 * AutomaticColor, which the stored text leaves out. Each Load and Save function opens its own
 * section before it reads or writes. Loading into the global options object also tells the
 * document settings that the colour scheme is loaded.
 */
#include "foundation/DocumentSettings.h"
#include "foundation/HexText.h"
#include "foundation/OptionKeys.h"
#include "foundation/Options.h"
#include "foundation/SettingsStorage.h"

#include <algorithm>
#include <string>

namespace {

// This is the first entry of every palette built here. It is never written, because PaletteSetting
// drops the first entry.
constexpr uint32_t AutomaticColor = 0xFF000000;
// A palette longer than this would build a grid of thousands of buttons.
constexpr size_t MaxPaletteColors = 1024;
// User schemes: at most this many, and the reading stops after a run of missing ones.
constexpr int32_t MaxUserSchemes = 1024;
constexpr int32_t MaxMissingSchemesInARow = 16;
// 128 hex digits are 64 bytes, which is 16 colours of four bytes each. A stored text of any other
// length is ignored.
constexpr size_t CustomColorDigits = 128;

constexpr uint32_t DefaultPalette[] = {
    0x000000, 0x4F4F2F, 0x908070, 0x696969, 0x808080, 0xA9A9A9, 0xC0C0C0, 0xD3D3D3, 0x006400,
    0x008000, 0x808000, 0x008080, 0xAAB220, 0xAACD66, 0x32CD9A, 0x00FF00, 0x800000, 0xFF0000,
    0xEE687B, 0xFFBF00, 0xE6D8AD, 0xFFFF00, 0xD4FF7F, 0xFFFFE0, 0xEE687B, 0x800080, 0xCC3299,
    0xD355BA, 0xFF00FF, 0xEE82EE, 0xDDA0DD, 0xFAE6E6, 0x8515C7, 0x9314FF, 0xB469FF, 0xCBC0FF,
    0x507FFF, 0x4763FF, 0x008CFF, 0x00A5FF, 0x00008B, 0x2222B2, 0x3C14DC, 0x0000FF, 0x7A96E9,
    0x7280FA, 0x8080F0, 0x7AA0FF, 0x000080, 0x8F8FBC, 0x2A2AA5, 0x1E69D2, 0x60A4F4, 0xB3DEF5,
    0xC4E4FF, 0xDCF8FF, 0x6BB7BD, 0x00D7FF, 0x00FFFF, 0x8CE6F0, 0xB9DAFF, 0xB5E4FF, 0xD2FAFA,
    0xE0FFFF, 0xE1E4FF, 0xF5F0FF, 0xE6F0FA, 0xF0FFFF, 0xDCF5F5, 0xFFF8F0, 0xFFFFF0, 0xFFFFFF,
};

// Colours as the bytes of their 32-bit values, low byte first.
std::vector<uint32_t> ColorsFromHex(std::string_view text, size_t maxColors)
{
    const std::vector<uint8_t> bytes = HexToBytes(text);
    std::vector<uint32_t> colors;
    // The loop stops at maxColors or when fewer than four bytes remain, so a trailing partial
    // colour is dropped. Example: bytes 78 56 34 12 give 0x12345678.
    for (size_t at = 0; at + 4 <= bytes.size() && colors.size() < maxColors; at += 4)
        colors.push_back(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                         static_cast<uint32_t>(bytes[at + 3]) << 24);
    return colors;
}

std::string ColorsToHex(std::span<const uint32_t> colors)
{
    std::vector<uint8_t> bytes;
    for (const uint32_t color : colors) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(color >> shift));
    }
    return BytesToHex(bytes);
}

// "ColPal": one character leaves the palette empty; a text that holds no whole colours
// gives the default palette.
std::vector<uint32_t> PaletteFromSetting(const std::string& text)
{
    // This matches the "?" that PaletteSetting writes for a palette with no colours of its own.
    if (text.size() == 1)
        return { AutomaticColor };
    // The empty text is what PaletteSetting writes for the default palette. A length that is not a
    // multiple of eight, such as 12 digits, falls back to the defaults in the same way.
    if (text.empty() || text.size() % 8 != 0)
        return DefaultPaletteColorsWithAutomatic();
    std::vector<uint32_t> palette { AutomaticColor };
    const std::vector<uint32_t> colors = ColorsFromHex(text, MaxPaletteColors);
    palette.insert(palette.end(), colors.begin(), colors.end());
    return palette;
}

std::string PaletteSetting(const std::vector<uint32_t>& palette)
{
    // A single character is used so that PaletteFromSetting can tell an empty palette from the
    // empty text that means the defaults.
    if (palette.size() <= 1)
        return "?";
    // The default palette is written as empty text, which PaletteFromSetting turns back into the
    // current defaults.
    if (palette == DefaultPaletteColorsWithAutomatic())
        return {};
    // The first entry is skipped, since the reader adds the automatic colour back.
    return ColorsToHex(std::span(palette).subspan(1));
}

} // namespace

// This builds a fresh copy on each call. PaletteSetting compares against it to decide whether to
// write the empty text.
std::vector<uint32_t> DefaultPaletteColorsWithAutomatic()
{
    std::vector<uint32_t> palette { AutomaticColor };
    palette.insert(palette.end(), std::begin(DefaultPalette), std::end(DefaultPalette));
    return palette;
}

void LoadColorSchemeSection(TSettingsStorage& store, TOptions& options)
{
    TColorSchemeOptions& colors = options.ColorScheme;
    store.OpenSection("ColorScheme");
    colors.Colors = store.ReadString("Colors2", "");
    colors.SmartColors = store.ReadBool("SmrtClrs", true);
    colors.PaletteColors = PaletteFromSetting(store.ReadString("ColPal", ""));
    colors.MoreColorsColor = store.ReadInteger("MoreCols", 0, 0xFFFFFF, 0);
    const std::string custom = store.ReadString("ColDlg_CustCols", "");
    // Starting from unset values means that entries the text does not cover stay unset. So do all
    // entries when the text is not exactly CustomColorDigits long.
    colors.CustomColors = UnsetCustomColors;
    if (custom.size() == CustomColorDigits) {
        const std::vector<uint32_t> read = ColorsFromHex(custom, colors.CustomColors.size());
        std::copy(read.begin(), read.end(), colors.CustomColors.begin());
    }
    // This is an identity check. Only loading into the global options object notifies the document
    // settings, and loading into a separate copy does not.
    if (&options == &GetOptions())
        GetDocumentSettings().ColorSchemeLoaded();
}

void SaveColorSchemeSection(TSettingsStorage& store, const TOptions& options)
{
    const TColorSchemeOptions& colors = options.ColorScheme;
    store.OpenSection("ColorScheme");
    store.WriteString("Colors2", colors.Colors);
    store.WriteBool("SmrtClrs", colors.SmartColors != 0);
    store.WriteString("ColPal", PaletteSetting(colors.PaletteColors));
    store.WriteInteger("MoreCols", colors.MoreColorsColor);
    store.WriteString("ColDlg_CustCols", ColorsToHex(colors.CustomColors));
}

void LoadUserColorSchemesSection(TSettingsStorage& store, TOptions& options)
{
    std::vector<TUserColorScheme>& schemes = options.ColorScheme.UserSchemes;
    schemes.clear();
    store.OpenSection("ColorScheme\\UsrSchemes2");
    // Count is only an upper bound. The loop also stops after MaxMissingSchemesInARow empty names
    // in a row, or once MaxUserSchemes schemes are read. Example: Count 100 with names only at 0
    // and 1 reads up to index 17 and stops.
    const int32_t count = store.ReadInteger("Count", 0, INT32_MAX, 0);
    int32_t missingInARow = 0;
    for (int32_t i = 0; i < count && missingInARow < MaxMissingSchemesInARow &&
                        schemes.size() < static_cast<size_t>(MaxUserSchemes);
         ++i) {
        const std::string number = std::to_string(i);
        std::string name = store.ReadString("Name" + number, "");
        // A scheme with an empty name counts as missing, and its Data key is not read.
        if (name.empty()) {
            ++missingInARow;
            continue;
        }
        missingInARow = 0;
        schemes.push_back({ std::move(name), store.ReadString("Data" + number, "") });
    }
}

void SaveUserColorSchemesSection(TSettingsStorage& store, const TOptions& options)
{
    const std::vector<TUserColorScheme>& schemes = options.ColorScheme.UserSchemes;
    store.OpenSection("ColorScheme\\UsrSchemes2");
    // Schemes are written densely from 0 to size - 1, so gaps met on load are closed up on the
    // next save.
    store.WriteInteger("Count", static_cast<int32_t>(schemes.size()));
    for (size_t i = 0; i < schemes.size(); ++i) {
        const std::string number = std::to_string(i);
        store.WriteString("Name" + number, schemes[i].Name);
        store.WriteString("Data" + number, schemes[i].Colors);
    }
}
