/*
 * Exercises the colour model: colour names, the predefined colour table, the hex text form of a
 * colour scheme, slot defaults, the built-in schemes, the colour manager's two palettes and the
 * underline kind lookup. Colours are int32 values with red in the low byte, and -1 in a scheme
 * slot means "not set". A scheme is written to text and read back from it, and that text also
 * reaches the manager through the global options. The manager keeps a scheme palette and a default
 * palette, and the active palette is switched between the two.
 */
#include "model/Colors.h"

#include "foundation/Options.h"
#include "model/Formats.h"

#include <set>

#include <gtest/gtest.h>

namespace {

// The tests run without a GUI: system colours are black text on white.
constexpr int32_t Black = 0x000000;
constexpr int32_t White = 0xFFFFFF;

// A colour found in the predefined table gets its table name. Any other colour is spelled out with
// red taken from the low byte, so 0x563412 reads as RGB(18,52,86).
TEST(ColorName, AutoPredefinedOrRgb)
{
    const struct
    {
        int32_t Color;
        const char* Name;
    } cases[] = {
        { ColorAuto, "Auto" },         { 0x000000, "Black" },          { 0xFFFFFF, "White" },
        { 0x00FFFF, "Yellow" },        { 0xFFFF00, "Aqua" },           { 0xFF00FF, "Magenta" },
        { 0x0045FF, "Orange Red" },    { 0x993366, "Rebecca Purple" }, { 0x808080, "Gray" },
        { 0x563412, "RGB(18,52,86)" }, { 0x000001, "RGB(1,0,0)" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetColorName(c.Color), c.Name) << std::hex << c.Color;
}

// GetColorName looks colours up by binary search, so the 139 values must rise strictly. Because
// they rise strictly, no two entries share a value, and each entry must then be found under its
// own name.
TEST(ColorName, TableIsStrictlyAscendingForBinarySearch)
{
    const auto colors = PredefinedColors();
    ASSERT_EQ(colors.size(), 139u);
    for (size_t i = 1; i < colors.size(); ++i)
        EXPECT_LT(colors[i - 1].Color, colors[i].Color) << colors[i].Name;
    // Every entry is found by its own value.
    for (const TPredefinedColor& color : colors)
        EXPECT_EQ(GetColorName(color.Color), color.Name);
}

// Each slot is written as eight hex digits, and writing stops at the last slot that holds a
// colour. Earlier unset slots are written as FFFFFFFF. Setting only psSpecialSymbol gives three
// groups, so that slot is index 2. Setting psRulerNewTabPosition gives fourteen groups, the whole
// array.
TEST(ColorScheme, TextFormWritesUpToTheLastColourSet)
{
    TColorScheme scheme;
    EXPECT_EQ(scheme.GetColorsHex(), "");

    scheme.Colors[psSpecialSymbol] = 0x00F7DFC8;
    EXPECT_EQ(scheme.GetColorsHex(), "FFFFFFFFFFFFFFFF00F7DFC8");

    scheme.Colors[psRulerNewTabPosition] = static_cast<int32_t>(0xFFF1CDA8);
    const std::string text = scheme.GetColorsHex();
    EXPECT_EQ(text.size(), 14u * 8);
    TColorScheme read;
    read.SetColorsFromHex(text);
    EXPECT_TRUE(SameSchemeColors(read, scheme));
}

// Each complete group of eight hex digits fills the next slot, and lower-case digits are accepted.
// Slots that are not read end up as -1, even though the test fills them with 0x123456 first. In
// the last case "00000001" fills slot 0, then "00X00002" stops the reading, so slots 1 and 2 stay
// -1.
TEST(ColorScheme, ReadingTakesWholeGroupsOfEightDigits)
{
    const struct
    {
        std::string Text;
        std::array<int32_t, 3> FirstThree;
    } cases[] = {
        { "", { -1, -1, -1 } },
        { "00abcdef0", { 0xABCDEF, -1, -1 } },       // 9 characters: colour 0 only
        { "00ABCDEF0012", { 0xABCDEF, -1, -1 } },    // a group cut short is ignored
        { "FFFFFFFF00000001", { -1, 1, -1 } },       // -1 written out stays the default
        { "0000000100X00002000003", { 1, -1, -1 } }, // damaged group ends the reading
    };
    for (const auto& c : cases) {
        TColorScheme scheme;
        scheme.Colors.fill(0x123456);
        scheme.SetColorsFromHex(c.Text);
        EXPECT_EQ(scheme.Colors[0], c.FirstThree[0]) << c.Text;
        EXPECT_EQ(scheme.Colors[1], c.FirstThree[1]) << c.Text;
        EXPECT_EQ(scheme.Colors[2], c.FirstThree[2]) << c.Text;
        EXPECT_EQ(scheme.Colors[13], -1) << c.Text;
    }

    // Fifteen groups: the fifteenth has no slot.
    std::string fifteen;
    // Group i is "000000", then hex digit i, then "0", which is i * 16. Group 1 gives 0x10, group
    // 14 gives 0xE0, and group 15 (0xF0) is dropped.
    for (int i = 1; i <= 15; ++i)
        fifteen += "000000" + std::string(1, "0123456789ABCDEF"[i]) + "0";
    TColorScheme scheme;
    scheme.SetColorsFromHex(fifteen);
    EXPECT_EQ(scheme.Colors[0], 0x10);
    EXPECT_EQ(scheme.Colors[13], 0xE0);
}

// GetColor replaces -1 with the slot's own default and returns 0 for a slot index outside the
// array. Assign copies only the colours and keeps the target's Name.
TEST(ColorScheme, UnsetColoursResolveToTheSlotDefaults)
{
    TColorScheme scheme;
    scheme.Colors[psPageBackground] = 0x00FFEE;
    EXPECT_EQ(scheme.GetColor(psAutoText), Black);
    EXPECT_EQ(scheme.GetColor(psSelection), 0xF7DFC8);
    EXPECT_EQ(scheme.GetColor(psPageBackground), 0x00FFEE);
    EXPECT_EQ(scheme.GetColor(psRulerCore), White);
    EXPECT_EQ(scheme.GetColor(psRulerNewTabPosition), 0x0000FF);
    EXPECT_EQ(scheme.GetColor(PaletteSlotCount), 0);
    EXPECT_EQ(scheme.GetColor(-1), 0);

    TColorScheme copy;
    copy.Name = "Mine";
    copy.Assign(scheme);
    EXPECT_TRUE(SameSchemeColors(copy, scheme));
    EXPECT_EQ(copy.Name, "Mine");
}

// There are sixteen built-in schemes with unique names, and the first sets no colours at all. Each
// of them must survive a write and read back unchanged.
TEST(ColorScheme, BuiltInSchemesAreSixteenFirstOneEmpty)
{
    const auto& schemes = BuiltInColorSchemes();
    ASSERT_EQ(schemes.size(), 16u);
    EXPECT_EQ(schemes[0].GetColorsHex(), "");
    std::set<std::string> names;
    for (const TColorScheme& scheme : schemes) {
        EXPECT_TRUE(names.insert(scheme.Name).second) << scheme.Name;
        TColorScheme read;
        read.SetColorsFromHex(scheme.GetColorsHex());
        EXPECT_TRUE(SameSchemeColors(read, scheme)) << scheme.Name;
    }
}

// GetOptions is shared by all tests, so TearDown clears the scheme written there and switches the
// manager back to its scheme palette.
class ColorManagerTest : public testing::Test
{
protected:
    void TearDown() override
    {
        GetOptions().ColorScheme = {};
        m_manager.UseSchemePalette();
    }

    TColorManager m_manager;
};

// GetDefaultPalette hands out the same object on every call, built from the built-in default
// scheme. UseDefaultPalette and UseSchemePalette only change which palette ActivePalette returns.
TEST_F(ColorManagerTest, DefaultPaletteTakesTheBuiltInDefaultScheme)
{
    EXPECT_EQ(&m_manager.ActivePalette(), &m_manager.SchemePalette());
    const TColorPalette& palette = m_manager.GetDefaultPalette();
    EXPECT_EQ(&m_manager.GetDefaultPalette(), &palette);
    EXPECT_EQ(palette.Color(psSelection), static_cast<int32_t>(0xFFF1CDA8));
    EXPECT_EQ(palette.Color(psInterpageSpace), 0x808080);
    EXPECT_EQ(palette.Color(psRulerBackground), 0xF0F0F0); // left to the slot default
    EXPECT_EQ(palette.Color(psRulerCore), White);

    m_manager.UseDefaultPalette();
    EXPECT_EQ(&m_manager.ActivePalette(), &palette);
    m_manager.UseSchemePalette();
    EXPECT_EQ(&m_manager.ActivePalette(), &m_manager.SchemePalette());
}

// The options text has four groups and only the fourth is set, so psPageBackground is slot 3.
// Unset slots still resolve to their defaults.
TEST_F(ColorManagerTest, ApplyUserSchemeLoadsTheOptionsScheme)
{
    EXPECT_EQ(m_manager.SchemePalette().Color(psPageBackground), White);
    m_manager.UseDefaultPalette();
    const TColorPalette* active = &m_manager.ActivePalette();

    GetOptions().ColorScheme.Colors = "FFFFFFFFFFFFFFFFFFFFFFFF00102030";
    m_manager.ApplyUserScheme();
    EXPECT_EQ(m_manager.SchemePalette().Color(psPageBackground), 0x102030);
    EXPECT_EQ(m_manager.SchemePalette().Color(psAutoText), Black);
    // Printing may be using the default palette meanwhile: it stays in place.
    EXPECT_EQ(&m_manager.ActivePalette(), active);
    EXPECT_EQ(active->Color(psInterpageSpace), 0x808080);
}

// An index past the last slot gets an empty name.
TEST(PaletteSlots, NamesInSlotOrder)
{
    EXPECT_EQ(PaletteSlotName(psAutoText), "Auto Text");
    EXPECT_EQ(PaletteSlotName(psRulerMargin), "Ruler Left/Right Margin");
    EXPECT_EQ(PaletteSlotName(psRulerNewTabPosition), "Ruler New Tab Position");
    EXPECT_EQ(PaletteSlotName(PaletteSlotCount), "");
}

// The underline codes have gaps: 5 is not a kind, and 6 sits at index 5. Codes outside the table,
// negative codes and NotSet all give -1.
TEST(UnderlineKinds, IndexOfCodeOrMinusOne)
{
    const struct
    {
        int32_t Code;
        int32_t Index;
    } cases[] = {
        { 0, 0 },   { 1, 1 },   { 4, 4 },   { 5, -1 },  { 6, 5 },   { 11, 9 },
        { 20, 10 }, { 27, 14 }, { 55, 17 }, { 56, -1 }, { -1, -1 }, { NotSet, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IndexOfUnderlineType(c.Code), c.Index) << c.Code;
    ASSERT_EQ(UnderlineKinds().size(), 18u);
    EXPECT_STREQ(UnderlineKinds()[IndexOfUnderlineType(43)].Name, "double wave underline");
}

} // namespace
