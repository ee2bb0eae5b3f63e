/*
 * Tests the tables that InitStartupTables builds and the lookups over them: status bar panels and
 * path width taken from the screen width, codes for special and control characters, folding of
 * accented capitals, localized field switch names, French built-in style names, picture extensions
 * and date format language groups. The screen test changes the current screen and rebuilds the
 * tables for each width, then restores the saved screen and rebuilds them again, so that later
 * tests see the usual values.
 */
#include "foundation/StartupTables.h"

#include "model/StyleManager.h"
#include "platform/CurrentScreen.h"
#include "platform/Screen.h"

#include <string>

#include <gtest/gtest.h>

TEST(StartupTables, ScreenDefaultsFollowTheScreenWidth)
{
    // Without a GUI the screen has 96 pixels per inch: widths count as they are.
    if (ScreenPixelsPerInch() != 96)
        GTEST_SKIP() << "a screen of another resolution";
    // Saved so that the screen, and the tables built from it, can be restored after the cases.
    const TScreenRect saved = CurrentScreen();
    struct Case
    {
        int32_t Width;
        int32_t Panels;
        int32_t PathWidth;
    };
    // The path width is half the screen width but never below 300 or above 800 (1199 gives 599,
    // 2560 gives 800); the panel bits gain 0x20A at 1200 and 0x1A0A by 1400.
    const Case cases[] = {
        { 500, 0x7C075, 300 },
        { 1024, 0x7C075, 512 },
        { 1199, 0x7C075, 599 },
        { 1200, 0x7C075 | 0x20A, 600 },
        { 1400, 0x7C075 | 0x20A | 0x1A0A, 700 },
        { 2560, 0x7C075 | 0x20A | 0x1A0A, 800 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Width);
        SetCurrentScreen({ 0, 0, c.Width, 800 });
        // Rebuilt for each width, because these defaults are computed when the tables are built.
        InitStartupTables();
        EXPECT_EQ(DefaultStatusBarPanels(), c.Panels);
        EXPECT_EQ(PathDisplayWidth(), c.PathWidth);
    }
    SetCurrentScreen(saved);
    InitStartupTables();
}

TEST(StartupTables, SpecialCharactersMapToTheirCodes)
{
    // Characters with no special code, such as 'A', 8196, a newline and 0, map to 255.
    const std::pair<char16_t, uint8_t> cases[] = {
        { 9, 9 },     { 150, 15 }, { 8211, 15 },  { 151, 14 },  { 8212, 14 },
        { 160, 12 },  { 173, 13 }, { 8209, 13 },  { 8194, 19 }, { 8195, 20 },
        { 8197, 21 }, { 65, 255 }, { 8196, 255 }, { 10, 255 },  { 0, 255 },
    };
    for (const auto& [character, code] : cases)
        EXPECT_EQ(MapSpecialChar(character), code) << int(character);

    // Characters not in the input table, including newline, carriage return and letters, give 0.
    const std::pair<uint8_t, uint8_t> input[] = {
        { 9, 9 },    { 11, 7 },   { 12, 8 },   { 15, 6 }, { 16, 13 }, { 31, 16 },
        { 150, 15 }, { 151, 14 }, { 160, 12 }, { 10, 0 }, { 13, 0 },  { 'a', 0 },
    };
    for (const auto& [character, code] : input)
        EXPECT_EQ(ControlCharInputCode(character), code) << int(character);
}

TEST(StartupTables, AccentedCapitalsFoldToPlainOnes)
{
    EXPECT_EQ(FoldAccentedCapital(u'À'), u'A');
    EXPECT_EQ(FoldAccentedCapital(u'Ê'), u'E');
    EXPECT_EQ(FoldAccentedCapital(u'Î'), u'I');
    EXPECT_EQ(FoldAccentedCapital(u'Ó'), u'O');
    EXPECT_EQ(FoldAccentedCapital(u'Û'), u'U');
    // Only some capitals fold: Ç and Ë keep their accents, and lower-case é and a plain A come
    // back unchanged.
    for (char16_t c : { u'Ç', u'Ë', u'é', u'A' })
        EXPECT_EQ(FoldAccentedCapital(c), c);
}

TEST(StartupTables, LocalizedFieldSwitchesReadAsTheProgramsOwn)
{
    // Matching ignores case and accepts names from several languages; names the program does not
    // map, such as MERGEFORMAT or ROMAN, and an empty name give an empty result.
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        { u"ALPHABETIQUE", u"ALPHABETIC" },
        { u"alfabético", u"ALPHABETIC" },
        { u"Arabisch", u"ARABIC" },
        { u"INITIAL", u"CAPS" },
        { u"währungstext", u"DOLLARTEXT" },
        { u"RÖMISCHGROSSBUCHSTABEN", u"ROMANUPPER" },
        { u"ordinal", u"ORDINAL" },
        { u"ORDTEXT", u"ORDTEXT" },
        { u"HEXMINÚS", u"HEXLOWER" },
        { u"MERGEFORMAT", u"" },
        { u"ROMAN", u"" },
        { u"", u"" },
    };
    for (const auto& [localized, name] : cases)
        EXPECT_EQ(FieldSwitchFromLocalized(localized), name)
            << std::string(localized.begin(), localized.end());
}

TEST(StartupTables, FrenchStyleNamesStandForTheEnglishOfTheSameType)
{
    const std::pair<std::u16string_view, std::string_view> cases[] = {
        { u"Normal", "Normal" },
        { u"Titre 9", "Heading 9" },
        { u"TM 1", "TOC 1" },
        { u"Retrait normal", "Normal Indent" },
        { u"En-tête", "Header" },
        { u"Liste à puces 5", "List Bullet 5" },
        { u"Police par défaut", "Default Paragraph Font" },
        { u"Retrait corps et 1re ligne 2", "Body Text First Indent 2" },
        { u"Normal centré", "Block Text" },
        { u"Titre TM", "TOC Title" },
    };
    for (const auto& [french, english] : cases) {
        const int32_t type = FindFrenchBuiltInStyleType(french);
        EXPECT_EQ(BuiltInStyleName(type), english);
        EXPECT_EQ(FrenchBuiltInStyleName(type), french);
    }
    // The lookup ignores case, accented capitals included.
    EXPECT_EQ(FindFrenchBuiltInStyleType(u"en-TÊTE"), FindFrenchBuiltInStyleType(u"En-tête"));
    // An unknown name gives -1, and a type outside the table (92 or -1) gives an empty name.
    EXPECT_EQ(FindFrenchBuiltInStyleType(u"Titre 10"), -1);
    EXPECT_TRUE(FrenchBuiltInStyleName(92).empty());
    EXPECT_TRUE(FrenchBuiltInStyleName(-1).empty());
}

TEST(StartupTables, PictureExtensionsAndDateFormatGroups)
{
    EXPECT_EQ(PictureExtension(0), "bmp");
    EXPECT_EQ(PictureExtension(3), "jpg");
    EXPECT_EQ(PictureExtension(6), "tif");
    EXPECT_EQ(PictureExtension(9), "tga");
    // Indices past the table's end, or negative ones, give an empty extension.
    EXPECT_TRUE(PictureExtension(10).empty());
    EXPECT_TRUE(PictureExtension(-1).empty());

    // 1036, 3084, and 0x040C (which is 1036) with 0x1000 added all fall in group 2, 1033 falls in
    // group 1, and the rest, 0 included, fall in group 0.
    const std::pair<int32_t, int32_t> groups[] = {
        { 1036, 2 }, { 3084, 2 }, { 0x040C | 0x1000, 2 }, { 1033, 1 }, { 2057, 0 },
        { 1031, 0 }, { 0, 0 },
    };
    for (const auto& [language, group] : groups)
        EXPECT_EQ(DateFormatLangGroup(language), group) << language;
}
