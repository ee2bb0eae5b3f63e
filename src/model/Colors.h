#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TDoc;

// The screen colours of the document window (a palette of named slots that the
// painters read by index), the names of colour values, and the underline kinds.
// Colour values are 0x00BBGGRR.

// The slots of a colour scheme and of a palette.
enum TPaletteSlot : int32_t
{
    psAutoText = 0,
    psSelection = 1,
    psSpecialSymbol = 2,
    psPageBackground = 3,
    psPageMarginBorder = 4,
    psInterpageSpace = 5,
    psPageBorder = 6,
    psRulerBackground = 7,
    psRulerMargin = 8,
    psRulerCore = 9,
    psRulerText = 10,
    psRulerTabPosition = 11,
    psRulerGrayedTabPosition = 12,
    psRulerNewTabPosition = 13,
};
inline constexpr int PaletteSlotCount = 14;

// The slot's name as the colour options show it ("Auto Text"); empty outside the palette.
std::string_view PaletteSlotName(int32_t slot);

// The default colour of a slot, resolved now: system colours follow the user's
// current system colours. An index outside the palette gives black.
int32_t DefaultSlotColor(int32_t slot);

// A named set of screen colours; a colour of -1 leaves its slot at the default.
class TColorScheme
{
public:
    static constexpr int32_t UseDefault = -1;

    TColorScheme() { Colors.fill(UseDefault); }

    // Copies the colours, not the name.
    void Assign(const TColorScheme& other) { Colors = other.Colors; }
    // The colour of a slot, with -1 resolved to the slot's default.
    int32_t GetColor(int32_t slot) const;

    // The text form kept in the settings: the colours up to the last one set, eight
    // upper-case hexadecimal digits each (-1 is "FFFFFFFF"); empty when none is set.
    std::string GetColorsHex() const;
    // Reads the text form (either case). Colours the text does not hold stay -1; a
    // group with a character that is not a hexadecimal digit ends the reading.
    void SetColorsFromHex(std::string_view text);

    std::string Name;
    std::array<int32_t, PaletteSlotCount> Colors {};
};

bool SameSchemeColors(const TColorScheme& a, const TColorScheme& b);

// The named schemes the colour options offer; the first sets no colour.
const std::vector<TColorScheme>& BuiltInColorSchemes();

// One palette slot. Painting makes its brushes from the colour.
struct TPaletteColor
{
    int32_t Color { 0 };
};

class TColorPalette
{
public:
    void LoadScheme(const TColorScheme& scheme);
    int32_t Color(int32_t slot) const;

    std::array<TPaletteColor, PaletteSlotCount> Colors {};
};

// The one keeper of the screen colours. The painters read the active palette: the
// user's scheme on screen, the fixed default palette for printing and previews,
// which must not follow the user's screen colours.
class TColorManager
{
public:
    TColorManager();

    const TColorPalette& ActivePalette() const { return *m_activePalette; }
    TColorPalette& SchemePalette() { return m_schemePalette; }
    // Made from the built-in default scheme on first use.
    TColorPalette& GetDefaultPalette();

    void UseSchemePalette() { m_activePalette = &m_schemePalette; }
    void UseDefaultPalette() { m_activePalette = &GetDefaultPalette(); }

    // Reloads the scheme palette from the user's current scheme in the options and
    // the default palette, when it exists, from its scheme: both may hold system
    // colours, which may have changed.
    void ApplyUserScheme();

private:
    TColorPalette m_schemePalette;
    std::unique_ptr<TColorPalette> m_defaultPalette;
    TColorPalette* m_activePalette { &m_schemePalette };
};

// The one colour manager of the process.
TColorManager& GetColorManager();

// Makes the painters use the fixed standard colours while the document is in print
// preview, the user's screen colours otherwise (also with no document).
void ApplyDocColorMode(const TDoc* doc);

// --- Colour names ---------------------------------------------------------------

struct TPredefinedColor
{
    int32_t Color { 0 };
    const char* Name { nullptr };
};

// The named colours of the web colour keywords, one name per value, ascending by value.
std::span<const TPredefinedColor> PredefinedColors();

// "Auto" for the automatic colour, the predefined name of the value, or else
// "RGB(r,g,b)".
std::string GetColorName(int32_t color);

// --- Underline kinds ------------------------------------------------------------
// The values of the character format's underline attribute.

struct TUnderlineKind
{
    int32_t Code { 0 };
    const char* Name { nullptr }; // as a format description words it
};

// The underline kinds in the order of their codes, "not underline" (0) first.
std::span<const TUnderlineKind> UnderlineKinds();

// The position of a code among the underline kinds; -1 for a code that is none.
int32_t IndexOfUnderlineType(int32_t code);
