/*
 * Checks that a character typed after existing text takes its language from the active keyboard
 * layout. The test sets that layout through the layout manager. Each case installs three layouts
 * with a chosen active index, rebuilds paragraph 0 as "ab" in the case's language, types "x" at
 * the end and compares the languages of the new and old characters.
 */
#include "EditingTestSupport.h"
#include "foundation/ScopeGuard.h"
#include "model/LayoutManager.h"

#include <gtest/gtest.h>

namespace {

using TypingLanguageTest = EditingTest;

TEST_F(TypingLanguageTest, TypedTextFollowsTheActiveKeyboardLayout)
{
    constexpr int32_t English = 1033;
    constexpr int32_t Russian = 1049;
    TLayoutManager& layouts = GetLayoutManager();
    const std::vector<TXkbLayoutName> installed { { "us", "" }, { "ru", "" }, { "de", "" } };
    // When the test ends, Refresh() is called with no arguments, replacing the layout list set
    // here so later tests do not see it.
    TScopeGuard restore([&layouts] { layouts.Refresh(); });
    struct TCase
    {
        const char* Name;
        int32_t TextLanguage;
        int32_t ActiveLayout;
        int32_t Typed;
    };
    // ActiveLayout indexes installed: 0 is "us", 1 is "ru" and 2 is "de".
    const TCase cases[] = {
        { "a Cyrillic layout in English text", English, 1, Russian },
        // Western text keeps its language whatever Western layout types it.
        { "a Western layout in English text", English, 2, English },
        { "a Western layout in Russian text", Russian, 0, English },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        layouts.Refresh({ installed, c.ActiveLayout });
        doc.FreeHistory();
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*doc.Par(0)).Attr(TCharAttr::Language, c.TextLanguage).Text("ab").End();
        Settle();
        PlaceCaret(0, 2);
        Type("x");
        // CharAttr counts characters from 1, so position 3 is the typed "x" and position 2 is the
        // "b" before it.
        EXPECT_EQ(CharAttr(0, 3, TCharAttr::Language), c.Typed);
        EXPECT_EQ(CharAttr(0, 2, TCharAttr::Language), c.TextLanguage);
    }
}

} // namespace
