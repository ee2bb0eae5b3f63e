/*
 * Tests the keyboard layout manager built on XKB layout names. Refresh takes the installed layouts
 * and the active index, and builds entries carrying a language, a charset and a handle. KeyToChar
 * finds the key that types a character on one layout and returns what that key types on another.
 * The free functions map layout names to language identifiers and back, read the installed layouts
 * from the environment, and split XKB's comma-separated lists.
 */
#include "model/LayoutManager.h"

#include "foundation/ScopeGuard.h"
#include "model/KeyboardLayoutLanguages.h"
#include "platform/Locale.h"
#include "platform/XkbKeymap.h"
#include "support/ScopedEnvironment.h"

#include <string>

#include <gtest/gtest.h>

namespace {

constexpr int32_t EnglishUS = 0x0409;
constexpr int32_t Russian = 0x0419;
constexpr int32_t German = 0x0407;

// Packs a layout list and an active index into the form that Refresh takes and
// ReadInstalledXkbLayouts returns.
TInstalledXkbLayouts Installed(std::initializer_list<TXkbLayoutName> layouts, int32_t active)
{
    return { std::vector<TXkbLayoutName>(layouts), active };
}

TEST(LayoutManager, KeyToCharRetypesWithTheSameKeyOnTheOtherLayout)
{
    TLayoutManager manager;
    manager.Refresh(Installed({ { "us", "" }, { "ru", "" }, { "de", "" } }, 0));
    ASSERT_EQ(manager.Layouts().size(), 3u);
    const TLayoutHandle us = manager.Layouts()[0].Handle;
    const TLayoutHandle ru = manager.Layouts()[1].Handle;
    const TLayoutHandle de = manager.Layouts()[2].Handle;
    struct TCase
    {
        const char* Name;
        uint8_t Char;
        TLayoutHandle From;
        TLayoutHandle To;
        uint8_t Result;
    };
    // Characters are single bytes in each layout's code page. A result that would be a control
    // character comes back as a space. A character no key types, a dead key, or an unknown handle
    // leaves the input unchanged.
    const TCase cases[] = {
        { "a letter", 'q', us, ru, 0xE9 },                // CP1251 "й"
        { "a shifted letter", 'Q', us, ru, 0xC9 },        // "Й"
        { "punctuation to a letter", ';', us, ru, 0xE6 }, // "ж"
        { "back again", 0xE9, ru, us, 'q' },
        { "a letter that swaps places", 'z', us, de, 'y' },
        { "a key whose result is a control character", '\t', us, ru, ' ' },
        { "Return", '\r', us, de, ' ' },
        { "a character no key types", 0xE9, us, ru, 0xE9 }, // CP1252 "é"
        { "a dead key on the other layout", '=', us, de, '=' },
        { "an unknown layout", 'q', us, 0x12340409, 'q' },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(manager.KeyToChar(c.Char, c.From, c.To), c.Result);
    }
}

TEST(LayoutManager, ListsTheInstalledLayoutsWithTheirLanguages)
{
    TLayoutManager manager;
    manager.Refresh(Installed({ { "de", "" }, { "us", "" }, { "ru", "" }, { "us", "dvorak" } }, 2));
    const std::vector<TLayout>& layouts = manager.Layouts();
    ASSERT_EQ(layouts.size(), 4u);
    EXPECT_EQ(layouts[0].LanguageId(), German);
    EXPECT_EQ(layouts[2].LanguageName, "Russian (Russia)");
    EXPECT_EQ(layouts[2].Charset, 204); // RUSSIAN_CHARSET
    // Two layouts of one language keep apart.
    EXPECT_NE(layouts[1].Handle, layouts[3].Handle);
    EXPECT_EQ(layouts[3].LanguageId(), EnglishUS);
    EXPECT_EQ(manager.ActiveIndex(), 2);
    EXPECT_EQ(manager.GetActiveLayout(), layouts[2].Handle);
    // The last layout of a language; the active one when there is none.
    EXPECT_EQ(manager.IndexOfLanguage(EnglishUS), 3);
    EXPECT_EQ(manager.IndexOfLanguage(0x040C), 2);
    // A list that does not reach the active index keeps the one before.
    manager.Refresh(Installed({ { "us", "" }, { "ru", "" }, { "de", "" } }, 7));
    EXPECT_EQ(manager.ActiveIndex(), 2);
}

TEST(KeyboardLayoutLanguages, MapLayoutsToLanguagesAndBack)
{
    struct TCase
    {
        TXkbLayoutName Layout;
        int32_t Language;
    };
    // An unknown layout name maps to language 0. A variant may change the language (ch versus
    // ch(fr)) or leave it unchanged (us(intl)).
    const TCase cases[] = {
        { { "us", "" }, EnglishUS }, { { "us", "intl" }, EnglishUS },   { { "ch", "fr" }, 0x100C },
        { { "ch", "" }, 0x0807 },    { { "ru", "phonetic" }, Russian }, { { "xx", "" }, 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Layout.Layout + "(" + c.Layout.Variant + ")");
        EXPECT_EQ(XkbLayoutLanguage(c.Layout), c.Language);
    }
    EXPECT_EQ(XkbLayoutOfLanguage(Russian), (TXkbLayoutName { "ru", "" }));
    // Another country of a language takes the language's first layout.
    EXPECT_EQ(XkbLayoutOfLanguage(0x0819), (TXkbLayoutName { "ru", "" }));
    EXPECT_EQ(XkbLayoutOfLanguage(0x7FFF), (TXkbLayoutName { "us", "" }));
}

TEST(LayoutManager, WithoutAnXServerTakesTheEnvironmentsLayoutsElseTheLocales)
{
    // With DISPLAY cleared, the layouts come from XKB_DEFAULT_LAYOUT and XKB_DEFAULT_VARIANT,
    // paired by position: ru takes the first variant, phonetic, and us takes none.
    const TScopedEnvironment noDisplay("DISPLAY", nullptr);
    TLayoutManager manager;
    {
        const TScopedEnvironment layouts("XKB_DEFAULT_LAYOUT", "ru,us");
        const TScopedEnvironment variants("XKB_DEFAULT_VARIANT", "phonetic");
        const TInstalledXkbLayouts installed = ReadInstalledXkbLayouts();
        EXPECT_EQ(installed.Layouts,
                  (std::vector<TXkbLayoutName> { { "ru", "phonetic" }, { "us", "" } }));
        EXPECT_EQ(installed.Active, 0);
        manager.Refresh();
        EXPECT_EQ(manager.Layouts().size(), 2u);
        EXPECT_EQ(manager.Layouts()[0].LanguageId(), Russian);
    }
    // With neither source set, Refresh falls back to one layout for the user's default language
    // and makes it the active one.
    const TScopedEnvironment noLayouts("XKB_DEFAULT_LAYOUT", nullptr);
    EXPECT_TRUE(ReadInstalledXkbLayouts().Layouts.empty());
    manager.Refresh();
    ASSERT_EQ(manager.Layouts().size(), 1u);
    EXPECT_EQ(manager.Layouts()[0].XkbName, XkbLayoutOfLanguage(GetUserDefaultLangId()));
    EXPECT_EQ(manager.GetActiveLayout(), manager.Layouts()[0].Handle);
}

TEST(XkbLayouts, SplitTheCommaSeparatedLists)
{
    const std::vector<TXkbLayoutName> expected { { "us", "" }, { "ru", "phonetic" }, { "de", "" } };
    EXPECT_EQ(SplitXkbLayoutNames("us,ru,de", ",phonetic"), expected);
    // An empty layout field is dropped together with its variant slot. In "us,,ru,de", ru sits
    // third in the raw list and so takes "phonetic" from the third variant field.
    EXPECT_EQ(SplitXkbLayoutNames("us,,ru,de", ",,phonetic,"),
              (std::vector<TXkbLayoutName> { { "us", "" }, { "ru", "phonetic" }, { "de", "" } }));
    // An empty layout list gives no layouts, whatever the variant list holds.
    EXPECT_TRUE(SplitXkbLayoutNames("", "x").empty());
    // A layout XKB does not know types nothing.
    EXPECT_FALSE(TXkbKeymap({ "no-such-layout", "" }).IsValid());
    EXPECT_FALSE(TXkbKeymap({ "no-such-layout", "" }).FindKey(U'a'));
}

} // namespace
