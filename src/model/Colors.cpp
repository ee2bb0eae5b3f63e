/*
 * Holds the tables behind the screen colours and turns them into concrete colour values. Each of
 * the fourteen palette slots has a name and a default, which is either a fixed colour or a system
 * colour. A scheme stores one value per slot, with -1 meaning that slot's default, and travels to
 * and from the options as hex text. TColorPalette::LoadScheme resolves a scheme into concrete
 * colours. TColorManager keeps two palettes, the user's scheme and a default palette made on
 * demand for print preview, and points the painters at one of them; names for colour values and
 * the underline kinds sit alongside.
 */
#include "model/Colors.h"

#include "foundation/Options.h"
#include "model/Doc.h"
#include "model/Formats.h"
#include "platform/SystemColors.h"

#include <algorithm>
#include <cstdio>

namespace {

// Packs three bytes into the 0x00BBGGRR form with red lowest: Rgb(0x12, 0x34, 0x56) is 0x00563412.
// Nothing masks the components, so each must be 0..255.
constexpr int32_t Rgb(int32_t r, int32_t g, int32_t b)
{
    return r | g << 8 | b << 16;
}

// In the table of slot defaults a value with a non-zero high byte is a fixed colour
// (its low 24 bits); any other is a system colour, looked up when it is needed.
constexpr int32_t Fixed(int32_t r, int32_t g, int32_t b)
{
    // Bit 24 is the marker that DefaultSlotColor tests: Fixed(0xC8, 0xDF, 0xF7) is 0x01F7DFC8,
    // which resolves to 0x00F7DFC8.
    return 0x01000000 | Rgb(r, g, b);
}

// One row of the slot table: the name the colour options show and the encoded default described
// above.
struct TSlot
{
    const char* Name;
    int32_t Default;
};

// Entry i serves slot i, so the rows keep the order of TPaletteSlot; the std::array size ties the
// row count to PaletteSlotCount.
constexpr std::array<TSlot, PaletteSlotCount> Slots { {
    { "Auto Text", scWindowText },
    { "Selection", Fixed(0xC8, 0xDF, 0xF7) },
    { "Special Symbol", scWindowText },
    { "Page Background", scWindow },
    { "Page Margin Border", Fixed(0xB0, 0xB0, 0xB0) },
    { "Interpage Space", Fixed(0xF8, 0xF8, 0xF8) },
    { "Page Border", Fixed(0xA0, 0xA0, 0xA0) },
    { "Ruler Background", Fixed(0xF0, 0xF0, 0xF0) },
    { "Ruler Left/Right Margin", Fixed(0xC0, 0xC0, 0xC0) },
    { "Ruler Core", scWindow },
    { "Ruler Text", scWindowText },
    { "Ruler Tab Position", scWindowText },
    { "Ruler Grayed Tab Position", Fixed(0xA0, 0xA0, 0xA0) },
    { "Ruler New Tab Position", Fixed(0xFF, 0x00, 0x00) },
} };

// Valid slot indices run from 0 to PaletteSlotCount - 1; the lookups below check with this and
// answer 0 or an empty name otherwise.
bool IsSlot(int32_t slot)
{
    return slot >= 0 && slot < PaletteSlotCount;
}

// Short for the scheme's -1, so the scheme tables stay readable; a slot holding it resolves
// through DefaultSlotColor.
constexpr int32_t D = TColorScheme::UseDefault;

using TSchemeColors = std::array<int32_t, PaletteSlotCount>;

// The source of the default palette. Its colours are used as they stand, the
// selection's high byte included.
constexpr TSchemeColors DefaultSchemeColors {
    0x00000000,                       // auto text
    static_cast<int32_t>(0xFFF1CDA8), // selection
    0x00000000,                       // special symbol
    0x00FFFFFF,                       // page background
    0x00B0B0B0,                       // page margin border
    0x00808080,                       // interpage space
    0x00000000,                       // page border
    D,
    D,
    D,
    D,
    D,
    D,
    D, // the ruler's slots
};

// A built-in scheme before it becomes a TColorScheme: its name and one value per slot, -1 (D) for
// slots left at their default.
struct TNamedScheme
{
    const char* Name;
    TSchemeColors Colors;
};

// Slots: auto text, selection, special symbol, page background, margin border,
// interpage space, page border, then the ruler's background, margins, core, text,
// tab, greyed tab and new tab.
constexpr TNamedScheme NamedSchemes[] = {
    { "Standard", { D, D, D, D, D, D, D, D, D, D, D, D, D, D } },
    { "Classic Gray",
      { D, D, D, D, D, Rgb(0x80, 0x80, 0x80), Rgb(0x00, 0x00, 0x00), D, D, D, D, D, D, D } },
    { "Soft Blue",
      { D, Rgb(0xB4, 0xD5, 0xFE), D, D, D, Rgb(0xDC, 0xE6, 0xF0), Rgb(0x8C, 0xA0, 0xB4),
        Rgb(0xE8, 0xEF, 0xF7), Rgb(0xB8, 0xC8, 0xDC), D, D, D, D, D } },
    { "Sepia",
      { Rgb(0x5B, 0x46, 0x36), Rgb(0xE6, 0xD2, 0xA8), Rgb(0x9A, 0x7B, 0x5C), Rgb(0xF4, 0xEC, 0xD8),
        Rgb(0xC8, 0xB8, 0x98), Rgb(0xD8, 0xCC, 0xB4), Rgb(0xA8, 0x94, 0x74), Rgb(0xEC, 0xE2, 0xCC),
        Rgb(0xD0, 0xC2, 0xA4), Rgb(0xF4, 0xEC, 0xD8), Rgb(0x5B, 0x46, 0x36), Rgb(0x5B, 0x46, 0x36),
        Rgb(0xA8, 0x94, 0x74), D } },
    { "Night",
      { Rgb(0xD4, 0xD4, 0xD4), Rgb(0x26, 0x4F, 0x78), Rgb(0x80, 0x80, 0x80), Rgb(0x1E, 0x1E, 0x1E),
        Rgb(0x50, 0x50, 0x50), Rgb(0x12, 0x12, 0x12), Rgb(0x3C, 0x3C, 0x3C), Rgb(0x2D, 0x2D, 0x2D),
        Rgb(0x3C, 0x3C, 0x3C), Rgb(0x1E, 0x1E, 0x1E), Rgb(0xC8, 0xC8, 0xC8), Rgb(0xC8, 0xC8, 0xC8),
        Rgb(0x70, 0x70, 0x70), Rgb(0xFF, 0x60, 0x60) } },
    { "High Contrast",
      { Rgb(0xFF, 0xFF, 0xFF), Rgb(0x00, 0x80, 0xFF), Rgb(0xFF, 0xFF, 0x00), Rgb(0x00, 0x00, 0x00),
        Rgb(0xFF, 0xFF, 0xFF), Rgb(0x00, 0x00, 0x00), Rgb(0xFF, 0xFF, 0xFF), Rgb(0x00, 0x00, 0x00),
        Rgb(0x40, 0x40, 0x40), Rgb(0x00, 0x00, 0x00), Rgb(0xFF, 0xFF, 0xFF), Rgb(0xFF, 0xFF, 0xFF),
        Rgb(0x80, 0x80, 0x80), Rgb(0xFF, 0xFF, 0x00) } },
    { "Mint",
      { D, Rgb(0xB8, 0xE8, 0xD0), D, Rgb(0xF5, 0xFF, 0xFA), D, Rgb(0xD4, 0xEB, 0xDF),
        Rgb(0x8A, 0xB8, 0xA0), Rgb(0xE6, 0xF4, 0xEC), Rgb(0xC4, 0xDE, 0xD0), D, D, D, D, D } },
    { "Lavender",
      { D, Rgb(0xD8, 0xCC, 0xF0), D, Rgb(0xFC, 0xFA, 0xFF), D, Rgb(0xE2, 0xDC, 0xF0),
        Rgb(0x9C, 0x90, 0xC0), Rgb(0xEE, 0xEA, 0xF8), Rgb(0xD0, 0xC8, 0xE8), D, D, D, D, D } },
    { "Rose",
      { D, Rgb(0xF8, 0xC8, 0xD4), D, Rgb(0xFF, 0xFA, 0xFB), D, Rgb(0xF0, 0xDC, 0xE0),
        Rgb(0xC0, 0x90, 0x9C), Rgb(0xF8, 0xEC, 0xEE), Rgb(0xE8, 0xCC, 0xD2), D, D, D, D, D } },
    { "Ocean",
      { Rgb(0x10, 0x2A, 0x43), Rgb(0xA8, 0xD8, 0xEA), Rgb(0x3A, 0x7C, 0xA5), Rgb(0xF2, 0xF8, 0xFC),
        Rgb(0x9C, 0xB8, 0xCC), Rgb(0x2C, 0x4A, 0x63), Rgb(0x10, 0x2A, 0x43), Rgb(0xD6, 0xE6, 0xF0),
        Rgb(0xA8, 0xC4, 0xD8), D, Rgb(0x10, 0x2A, 0x43), Rgb(0x10, 0x2A, 0x43), D, D } },
    { "Forest",
      { Rgb(0x1F, 0x33, 0x1F), Rgb(0xC4, 0xDF, 0xB0), Rgb(0x5A, 0x7D, 0x4A), Rgb(0xFA, 0xFC, 0xF5),
        Rgb(0xA8, 0xBC, 0x98), Rgb(0x3E, 0x52, 0x34), Rgb(0x1F, 0x33, 0x1F), Rgb(0xE0, 0xEA, 0xD4),
        Rgb(0xB8, 0xCC, 0xA4), D, Rgb(0x1F, 0x33, 0x1F), Rgb(0x1F, 0x33, 0x1F), D, D } },
    { "Slate",
      { D, Rgb(0xC0, 0xCC, 0xDA), D, D, Rgb(0x90, 0x9C, 0xA8), Rgb(0x70, 0x80, 0x90),
        Rgb(0x40, 0x48, 0x50), Rgb(0xDC, 0xE0, 0xE4), Rgb(0xB0, 0xB8, 0xC0), D, D, D, D, D } },
    { "Sand",
      { D, Rgb(0xF0, 0xDC, 0xB0), D, Rgb(0xFF, 0xFC, 0xF4), D, Rgb(0xE8, 0xDC, 0xC4),
        Rgb(0xB4, 0xA0, 0x7C), Rgb(0xF4, 0xEC, 0xDC), Rgb(0xDC, 0xCC, 0xB0), D, D, D, D, D } },
    { "Charcoal",
      { Rgb(0xE6, 0xE6, 0xE6), Rgb(0x4A, 0x5A, 0x6E), Rgb(0x90, 0x90, 0x90), Rgb(0x2B, 0x2B, 0x2B),
        Rgb(0x58, 0x58, 0x58), Rgb(0x44, 0x44, 0x44), Rgb(0x18, 0x18, 0x18), Rgb(0x38, 0x38, 0x38),
        Rgb(0x48, 0x48, 0x48), Rgb(0x2B, 0x2B, 0x2B), Rgb(0xD0, 0xD0, 0xD0), Rgb(0xD0, 0xD0, 0xD0),
        Rgb(0x78, 0x78, 0x78), Rgb(0xFF, 0x70, 0x50) } },
    { "Green Screen",
      { Rgb(0x33, 0xFF, 0x66), Rgb(0x1A, 0x66, 0x33), Rgb(0x1A, 0x99, 0x40), Rgb(0x0A, 0x14, 0x0A),
        Rgb(0x1A, 0x4D, 0x26), Rgb(0x00, 0x00, 0x00), Rgb(0x1A, 0x66, 0x33), Rgb(0x0A, 0x14, 0x0A),
        Rgb(0x14, 0x33, 0x1A), Rgb(0x0A, 0x14, 0x0A), Rgb(0x33, 0xFF, 0x66), Rgb(0x33, 0xFF, 0x66),
        Rgb(0x1A, 0x80, 0x33), Rgb(0xFF, 0xFF, 0x66) } },
    { "Amber Screen",
      { Rgb(0xFF, 0xB0, 0x00), Rgb(0x66, 0x44, 0x00), Rgb(0x99, 0x6A, 0x00), Rgb(0x14, 0x0E, 0x00),
        Rgb(0x4D, 0x35, 0x00), Rgb(0x00, 0x00, 0x00), Rgb(0x66, 0x44, 0x00), Rgb(0x14, 0x0E, 0x00),
        Rgb(0x33, 0x24, 0x00), Rgb(0x14, 0x0E, 0x00), Rgb(0xFF, 0xB0, 0x00), Rgb(0xFF, 0xB0, 0x00),
        Rgb(0x80, 0x58, 0x00), Rgb(0xFF, 0xFF, 0xFF) } },
};

// Kept sorted ascending by value with no value repeated, because GetColorName finds names by
// binary search; a row out of order would make some names unreachable. Values are 0x00BBGGRR, so
// red sits in the low byte.
constexpr TPredefinedColor Predefined[] = {
    { 0x000000, "Black" },
    { 0x000080, "Maroon" },
    { 0x00008B, "Dark Red" },
    { 0x0000FF, "Red" },
    { 0x0045FF, "Orange Red" },
    { 0x006400, "Dark Green" },
    { 0x008000, "Green" },
    { 0x008080, "Olive" },
    { 0x008CFF, "Dark Orange" },
    { 0x00A5FF, "Orange" },
    { 0x00D7FF, "Gold" },
    { 0x00FC7C, "Lawn Green" },
    { 0x00FF00, "Lime" },
    { 0x00FF7F, "Chartreuse" },
    { 0x00FFFF, "Yellow" },
    { 0x0B86B8, "Dark Golden Rod" },
    { 0x13458B, "Saddle Brown" },
    { 0x1E69D2, "Chocolate" },
    { 0x20A5DA, "Golden Rod" },
    { 0x2222B2, "Fire Brick" },
    { 0x228B22, "Forest Green" },
    { 0x238E6B, "Olive Drab" },
    { 0x2A2AA5, "Brown" },
    { 0x2D52A0, "Sienna" },
    { 0x2F6B55, "Dark Olive Green" },
    { 0x2FFFAD, "Green Yellow" },
    { 0x32CD32, "Lime Green" },
    { 0x32CD9A, "Yellow Green" },
    { 0x3C14DC, "Crimson" },
    { 0x3F85CD, "Peru" },
    { 0x4763FF, "Tomato" },
    { 0x4F4F2F, "Dark Slate Gray" },
    { 0x507FFF, "Coral" },
    { 0x578B2E, "Sea Green" },
    { 0x5C5CCD, "Indian Red" },
    { 0x60A4F4, "Sandy Brown" },
    { 0x696969, "Dim Gray" },
    { 0x6BB7BD, "Dark Khaki" },
    { 0x701919, "Midnight Blue" },
    { 0x71B33C, "Medium Sea Green" },
    { 0x7280FA, "Salmon" },
    { 0x7A96E9, "Dark Salmon" },
    { 0x7AA0FF, "Light Salmon" },
    { 0x7FFF00, "Spring Green" },
    { 0x800000, "Navy" },
    { 0x800080, "Purple" },
    { 0x808000, "Teal" },
    { 0x808080, "Gray" },
    { 0x8080F0, "Light Coral" },
    { 0x82004B, "Indigo" },
    { 0x8515C7, "Medium Violet Red" },
    { 0x87B8DE, "Burly Wood" },
    { 0x8B0000, "Dark Blue" },
    { 0x8B008B, "Dark Magenta" },
    { 0x8B3D48, "Dark Slate Blue" },
    { 0x8B8B00, "Dark Cyan" },
    { 0x8CB4D2, "Tan" },
    { 0x8CE6F0, "Khaki" },
    { 0x8F8FBC, "Rosy Brown" },
    { 0x8FBC8F, "Dark Sea Green" },
    { 0x908070, "Slate Gray" },
    { 0x90EE90, "Light Green" },
    { 0x9314FF, "Deep Pink" },
    { 0x9370DB, "Pale Violet Red" },
    { 0x98FB98, "Pale Green" },
    { 0x993366, "Rebecca Purple" },
    { 0x998877, "Light Slate Gray" },
    { 0x9AFA00, "Medium Spring Green" },
    { 0xA09E5F, "Cadet Blue" },
    { 0xA9A9A9, "Dark Gray" },
    { 0xAAB220, "Light Sea Green" },
    { 0xAACD66, "Medium Aqua Marine" },
    { 0xAAE8EE, "Pale Golden Rod" },
    { 0xADDEFF, "Navajo White" },
    { 0xB3DEF5, "Wheat" },
    { 0xB469FF, "Hot Pink" },
    { 0xB48246, "Steel Blue" },
    { 0xB5E4FF, "Moccasin" },
    { 0xB9DAFF, "Peach Puff" },
    { 0xC0C0C0, "Silver" },
    { 0xC1B6FF, "Light Pink" },
    { 0xC4E4FF, "Bisque" },
    { 0xCBC0FF, "Pink" },
    { 0xCC3299, "Dark Orchid" },
    { 0xCCD148, "Medium Turquoise" },
    { 0xCD0000, "Medium Blue" },
    { 0xCD5A6A, "Slate Blue" },
    { 0xCDEBFF, "Blanched Almond" },
    { 0xCDFAFF, "Lemon Chiffon" },
    { 0xD0E040, "Turquoise" },
    { 0xD1CE00, "Dark Turquoise" },
    { 0xD2FAFA, "Light Golden Rod Yellow" },
    { 0xD30094, "Dark Violet" },
    { 0xD355BA, "Medium Orchid" },
    { 0xD3D3D3, "Light Gray" },
    { 0xD4FF7F, "Aquamarine" },
    { 0xD5EFFF, "Papaya Whip" },
    { 0xD670DA, "Orchid" },
    { 0xD7EBFA, "Antique White" },
    { 0xD8BFD8, "Thistle" },
    { 0xDB7093, "Medium Purple" },
    { 0xDCDCDC, "Gainsboro" },
    { 0xDCF5F5, "Beige" },
    { 0xDCF8FF, "Cornsilk" },
    { 0xDDA0DD, "Plum" },
    { 0xDEC4B0, "Light Steel Blue" },
    { 0xE0FFFF, "Light Yellow" },
    { 0xE16941, "Royal Blue" },
    { 0xE1E4FF, "Misty Rose" },
    { 0xE22B8A, "Blue Violet" },
    { 0xE6D8AD, "Light Blue" },
    { 0xE6E0B0, "Powder Blue" },
    { 0xE6F0FA, "Linen" },
    { 0xE6F5FD, "Old Lace" },
    { 0xEBCE87, "Sky Blue" },
    { 0xED9564, "Cornflower Blue" },
    { 0xEE687B, "Medium Slate Blue" },
    { 0xEE82EE, "Violet" },
    { 0xEEEEAF, "Pale Turquoise" },
    { 0xEEF5FF, "Sea Shell" },
    { 0xF0FAFF, "Floral White" },
    { 0xF0FFF0, "Honey Dew" },
    { 0xF0FFFF, "Ivory" },
    { 0xF5F0FF, "Lavender Blush" },
    { 0xF5F5F5, "White Smoke" },
    { 0xFACE87, "Light Sky Blue" },
    { 0xFAE6E6, "Lavender" },
    { 0xFAFAFF, "Snow" },
    { 0xFAFFF5, "Mint Cream" },
    { 0xFF0000, "Blue" },
    { 0xFF00FF, "Magenta" },
    { 0xFF901E, "Dodger Blue" },
    { 0xFFBF00, "Deep Sky Blue" },
    { 0xFFF8F0, "Alice Blue" },
    { 0xFFF8F8, "Ghost White" },
    { 0xFFFF00, "Aqua" },
    { 0xFFFFE0, "Light Cyan" },
    { 0xFFFFF0, "Azure" },
    { 0xFFFFFF, "White" },
};

// Codes are sparse and ascending, so a kind's position in this table differs from its code;
// IndexOfUnderlineType maps one to the other.
constexpr TUnderlineKind Underlines[] = {
    { 0, "not underline" },
    { 1, "single underline" },
    { 2, "word underline" },
    { 3, "double underline" },
    { 4, "dotted underline" },
    { 6, "thick underline" },
    { 7, "dash underline" },
    { 9, "dash-dot underline" },
    { 10, "dash-dot-dot underline" },
    { 11, "wave underline" },
    { 20, "thick dotted underline" },
    { 23, "thick dash underline" },
    { 25, "thick dash-dot underline" },
    { 26, "thick dash-dot-dot underline" },
    { 27, "heavy wave underline" },
    { 39, "long dash underline" },
    { 43, "double wave underline" },
    { 55, "thick long dash underline" },
};

// The value of one hexadecimal digit in either case, or -1 for any other character, which
// SetColorsFromHex takes as the end of readable input.
int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

// The returned view points into the static table, so it stays valid for the whole run.
std::string_view PaletteSlotName(int32_t slot)
{
    return IsSlot(slot) ? Slots[static_cast<size_t>(slot)].Name : std::string_view();
}

// Out-of-range slots give 0. A default with any high bit set is a fixed colour and loses its
// marker byte; any other value goes to GetSystemColor, so the result can change when the system
// colours do.
int32_t DefaultSlotColor(int32_t slot)
{
    if (!IsSlot(slot))
        return 0;
    const int32_t value = Slots[static_cast<size_t>(slot)].Default;
    if (value & 0xFF000000)
        return value & 0x00FFFFFF;
    return GetSystemColor(value);
}

// --- TColorScheme -----------------------------------------------------------------

int32_t TColorScheme::GetColor(int32_t slot) const
{
    // A stored -1 falls back to the slot default. Any other value is returned as it stands, high
    // byte included, as with the default scheme's selection colour.
    if (!IsSlot(slot))
        return 0;
    const int32_t color = Colors[static_cast<size_t>(slot)];
    return color == UseDefault ? DefaultSlotColor(slot) : color;
}

std::string TColorScheme::GetColorsHex() const
{
    // find_if from the back stops at the last slot that is not -1, and rend minus that reverse
    // iterator counts the slots from 0 through it. With only slot 1 set, count is 2 and the text
    // is 16 digits.
    const auto last = std::find_if(Colors.rbegin(), Colors.rend(),
                                   [](int32_t color) { return color != UseDefault; });
    const auto count = static_cast<size_t>(Colors.rend() - last);
    std::string text;
    text.reserve(count * 8);
    for (size_t i = 0; i < count; ++i) {
        char group[9];
        // The cast to unsigned makes %08X print -1 as eight F digits; the nine-byte buffer holds
        // those eight digits and the terminator.
        std::snprintf(group, sizeof group, "%08X", static_cast<uint32_t>(Colors[i]));
        text += group;
    }
    return text;
}

void TColorScheme::SetColorsFromHex(std::string_view text)
{
    // Resetting first means that slots the text does not reach, and slots after a bad group, keep
    // -1.
    Colors.fill(UseDefault);
    // Only whole groups count, at most one per slot: 17 characters read two groups and drop the
    // last character, and groups beyond the palette are ignored.
    const size_t groups = std::min<size_t>(text.size() / 8, PaletteSlotCount);
    for (size_t i = 0; i < groups; ++i) {
        uint32_t value = 0;
        for (char c : text.substr(i * 8, 8)) {
            const int digit = HexDigitValue(c);
            if (digit < 0)
                return; // damaged settings: the rest keep their defaults
            // Each digit shifts the value one nibble left, so "0000FF00" builds 0x0000FF00, pure
            // green in 0x00BBGGRR.
            value = value << 4 | static_cast<uint32_t>(digit);
        }
        Colors[i] = static_cast<int32_t>(value);
    }
}

// Compares the fourteen colour values only; the names may differ.
bool SameSchemeColors(const TColorScheme& a, const TColorScheme& b)
{
    return a.Colors == b.Colors;
}

const std::vector<TColorScheme>& BuiltInColorSchemes()
{
    // Built once on the first call; C++ initialises a function-local static exactly once even with
    // concurrent callers, and the returned reference stays valid for the whole run.
    static const std::vector<TColorScheme> schemes = [] {
        std::vector<TColorScheme> list;
        for (const TNamedScheme& named : NamedSchemes) {
            TColorScheme& scheme = list.emplace_back();
            scheme.Name = named.Name;
            scheme.Colors = named.Colors;
        }
        return list;
    }();
    return schemes;
}

// --- TColorPalette ----------------------------------------------------------------

void TColorPalette::LoadScheme(const TColorScheme& scheme)
{
    // Resolves every slot now, so the palette holds concrete colours; system colours are captured
    // at load time and need a reload to follow later changes.
    for (int32_t slot = 0; slot < PaletteSlotCount; ++slot)
        Colors[static_cast<size_t>(slot)].Color = scheme.GetColor(slot);
}

int32_t TColorPalette::Color(int32_t slot) const
{
    // Outside 0..PaletteSlotCount - 1 the answer is 0 (black) rather than a read past the array.
    return IsSlot(slot) ? Colors[static_cast<size_t>(slot)].Color : 0;
}

// --- TColorManager ----------------------------------------------------------------

namespace {

// The fixed palette for previews comes from DefaultSchemeColors, not from the options, so it
// ignores the user's chosen scheme.
TColorScheme DefaultScheme()
{
    TColorScheme scheme;
    scheme.Colors = DefaultSchemeColors;
    return scheme;
}

// Reads the options text on each call; unreadable text leaves its slots at their defaults.
TColorScheme UserScheme()
{
    TColorScheme scheme;
    scheme.SetColorsFromHex(GetOptions().ColorScheme.Colors);
    return scheme;
}

} // namespace

TColorManager::TColorManager()
{
    // A fresh scheme is all -1, so until ApplyUserScheme runs, every slot shows its default
    // colour; m_activePalette already points at this palette.
    m_schemePalette.LoadScheme(TColorScheme());
}

TColorPalette& TColorManager::GetDefaultPalette()
{
    // Created on first request and kept for the manager's lifetime; ApplyUserScheme reloads it in
    // place rather than replacing it, so references handed out here stay valid.
    if (!m_defaultPalette) {
        m_defaultPalette = std::make_unique<TColorPalette>();
        m_defaultPalette->LoadScheme(DefaultScheme());
    }
    return *m_defaultPalette;
}

void TColorManager::ApplyUserScheme()
{
    // The scheme palette is also filled in place, so m_activePalette never needs reassigning.
    m_schemePalette.LoadScheme(UserScheme());
    // Reloaded in place: the active palette may be this one.
    if (m_defaultPalette)
        m_defaultPalette->LoadScheme(DefaultScheme());
}

// --- Names ------------------------------------------------------------------------

std::span<const TPredefinedColor> PredefinedColors()
{
    // The span covers the whole static table in its ascending order.
    return Predefined;
}

std::string GetColorName(int32_t color)
{
    // The automatic colour is tested before the table, so it never shows as a named or RGB value.
    if (color == ColorAuto)
        return "Auto";
    // Binary search on the sorted table: lower_bound gives the first entry not below the value,
    // which is a match only when its value is equal.
    const auto* found = std::lower_bound(
        std::begin(Predefined), std::end(Predefined), color,
        [](const TPredefinedColor& entry, int32_t value) { return entry.Color < value; });
    if (found != std::end(Predefined) && found->Color == color)
        return found->Name;
    char text[32];
    // Unnamed values are split by byte, red lowest: 0x0080FF gives "RGB(255,128,0)". The 32-byte
    // buffer holds the longest form.
    std::snprintf(text, sizeof text, "RGB(%d,%d,%d)", color & 0xFF, color >> 8 & 0xFF,
                  color >> 16 & 0xFF);
    return text;
}

std::span<const TUnderlineKind> UnderlineKinds()
{
    return Underlines;
}

int32_t IndexOfUnderlineType(int32_t code)
{
    // A linear scan over the table; code 11 (wave) is found at index 9.
    for (size_t i = 0; i < std::size(Underlines); ++i) {
        if (Underlines[i].Code == code)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void ApplyDocColorMode(const TDoc* doc)
{
    // When the document is in print preview, the default palette is created here if it does not
    // exist yet.
    if (doc && doc->PrintPreview != 0)
        GetColorManager().UseDefaultPalette();
    else
        GetColorManager().UseSchemePalette();
}
