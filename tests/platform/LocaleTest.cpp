#include "platform/Locale.h"

#include <cstdlib>

#include <gtest/gtest.h>

TEST(Locale, AnsiCodePageOfLanguage)
{
    struct Case
    {
        int32_t langId;
        int32_t codePage;
    };
    // clang-format off
    const Case cases[] = {
        { 0x0409, 1252 }, { 0x0407, 1252 }, { 0x0009, 1252 }, // a neutral language
        { 0x0405, 1250 }, { 0x0415, 1250 }, { 0x041A, 1250 }, { 0x081A, 1250 },
        { 0x0419, 1251 }, { 0x0C1A, 1251 }, { 0x082C, 1251 }, { 0x0843, 1251 },
        { 0x0408, 1253 }, { 0x041F, 1254 }, { 0x042C, 1254 }, { 0x0443, 1254 },
        { 0x040D, 1255 }, { 0x0401, 1256 }, { 0x0429, 1256 }, { 0x0420, 1256 },
        { 0x0427, 1257 }, { 0x0425, 1257 }, { 0x042A, 1258 }, { 0x041E, 874 },
        { 0x0411, 932 }, { 0x0804, 936 }, { 0x1004, 936 }, { 0x0404, 950 },
        { 0x0C04, 950 }, { 0x0412, 949 },
        { 0x0439, 0 }, { 0x042B, 0 }, { 0x0437, 0 }, // scripts without an ANSI code page
        { 0, 0 }, { -1, 0 }, { 0xFFFF, 0 },
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(GetLocaleAnsiCodePage(c.langId), c.codePage) << std::hex << c.langId;
}

TEST(Locale, LanguageNameInEnglish)
{
    EXPECT_EQ(GetLocaleLanguageName(0x0409), u"English (United States)");
    EXPECT_EQ(GetLocaleLanguageName(0x0C04), u"Chinese (Traditional, Hong Kong SAR China)");
    EXPECT_EQ(GetLocaleLanguageName(0), u"");
    EXPECT_EQ(GetLocaleLanguageName(0xFFFF), u"");
}

TEST(Locale, LangIdOfPosixLocaleName)
{
    struct Case
    {
        const char* name;
        int32_t langId;
    };
    const Case cases[] = {
        { "de_DE.UTF-8", 0x0407 },
        { "fr_CA", 0x0C0C },
        { "ru_RU.KOI8-R", 0x0419 },
        { "zh_TW.UTF-8", 0x0404 },
        { "de", 0x0407 }, // a bare language: its main country
        { "C", 0x0409 },
        { "C.UTF-8", 0x0409 },
        { "POSIX", 0x0409 },
        { "", 0x0409 },
        { "xx_YY", 0x0409 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocaleNameToLangId(c.name), c.langId) << '"' << c.name << '"';
    EXPECT_EQ(LocaleNameToLangId(std::string(5000, 'a')), 0x0409);
}

TEST(Locale, UpperCaseFollowsTheLanguage)
{
    const struct
    {
        std::u16string Text;
        int32_t LangId;
        std::u16string Upper;
    } cases[] = {
        { u"abc \u00e9", 0x0409, u"ABC \u00c9" },
        { u"i", 0x0409, u"I" },
        { u"i", 0x041F, u"\u0130" }, // Turkish dotted capital
        { u"stra\u00dfe", 0x0407, u"STRASSE" },
        { u"\u044f", 0x0419, u"\u042f" },
        { u"x", 0, u"X" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToUpperLocale(c.Text, c.LangId), c.Upper) << c.LangId;
    const char16_t separator = GetUserDecimalSeparator();
    EXPECT_TRUE(separator == u'.' || separator == u',');
}

// Composed letters split into the base letter and their marks; compatibility forms
// (a ligature, a full-width letter) are no canonical decomposition and stay.
TEST(Locale, CanonicalDecompositionSplitsOffTheMarks)
{
    const struct
    {
        std::u16string Text;
        std::u16string Decomposed;
    } cases[] = {
        { u"\u00c9cole", u"E\u0301cole" },
        { u"\u00c5", u"A\u030a" },
        { u"\u1e69", u"s\u0323\u0307" }, // two marks, in canonical order
        { u"\uac00", u"\u1100\u1161" },  // a Hangul syllable
        { u"\ufb01", u"\ufb01" },
        { u"\uff21", u"\uff21" },
        { u"plain", u"plain" },
        { u"", u"" },
        // Each of these takes four units: more than a first guess leaves room for.
        { std::u16string(100, u'\u1f82'),
          [] {
              std::u16string parts;
              for (int i = 0; i < 100; ++i)
                  parts += u"\u03b1\u0313\u0300\u0345";
              return parts;
          }() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecomposeCanonical(c.Text), c.Decomposed);
}

// The decimal separator is read once, so the check runs in a fresh process.
TEST(LocaleDeathTest, DecimalSeparatorFollowsProcessLocale)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::setenv("LC_ALL", "de_DE.UTF-8", 1);
            std::exit(GetUserDecimalSeparator() == u',' ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The process locale is read once, so the check runs in a fresh process.
TEST(LocaleDeathTest, UserLanguageAndSystemCodePageFollowProcessLocale)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
            const bool right = GetUserDefaultLangId() == 0x0419 && GetSystemAnsiCodePage() == 1251;
            std::exit(right ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            ::setenv("LC_ALL", "hi_IN.UTF-8", 1);
            const bool right = GetUserDefaultLangId() == 0x0439 && GetSystemAnsiCodePage() == 1252;
            std::exit(right ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The list separator and the OEM code page are read once, so each check runs in a fresh
// process.
TEST(LocaleDeathTest, ListSeparatorAndOemCodePageFollowProcessLocale)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        const char* Locale;
        char16_t ListSeparator;
        int32_t OemCodePage;
    };
    const Case cases[] = {
        { "en_US.UTF-8", u',', 437 },
        { "de_DE.UTF-8", u';', 850 }, // the comma is the decimal separator there
        { "fr_FR.UTF-8", u';', 850 },
        { "ja_JP.UTF-8", u'\u3001', 437 },
        { "fa_IR.UTF-8", u'\u060c', 437 },
        { "ru_RU.UTF-8", u';', 437 },
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                ::setenv("LC_ALL", c.Locale, 1);
                const bool right =
                    GetUserListSeparator() == c.ListSeparator && GetOemCodePage() == c.OemCodePage;
                std::exit(right ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << c.Locale;
    }
}
