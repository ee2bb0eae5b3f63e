#include "model/SharedManagers.h"

#include "model/FontEquivalents.h"
#include "model/LangManager.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Start-up and shut-down change objects the whole test program shares, so they run in
// a child process; it reports what differs on stderr and exits with 1.
void Check(bool ok, const std::string& what, const std::vector<std::string>& made)
{
    if (ok)
        return;
    std::string list;
    for (const std::string& name : made)
        list += name + " ";
    std::fprintf(stderr, "%s; made: %s\n", what.c_str(), list.c_str());
    std::exit(1);
}

void StartUpInOrder()
{
    std::vector<std::string> made;
    SetSharedObjectHook([&made](std::string_view name) { made.emplace_back(name); });
    ReleaseSharedManagers();
    CreateSharedManagers();
    // The keyboard layouts are named by the language manager, which is made on that
    // first use.
    const std::vector<std::string> expected { "FontEquivalents", "ServiceBitmap", "DefaultCodePage",
                                              "CaretBitmap",     "FontManager",   "ColorManager",
                                              "KerningManager",  "StyleManager",  "TabManager",
                                              "LangManager",     "LayoutManager", "SharedGlyphs" };
    Check(made == expected, "start-up order", made);
    Check(FindFontEquivalentRow("Helv") == 26 && FontEquivalentOf(26) == "Helvetica", "Helv", made);

    // Shut-down frees the language manager too; the next use makes and fills it once.
    ReleaseSharedManagers();
    made.clear();
    TLangManager* first = &GetLangManager();
    TLangManager* second = &GetLangManager();
    Check(first == second && made == std::vector<std::string> { "LangManager" },
          "language manager made once", made);
    Check(first->GetLanguageName(1033) == "English (United States)", "languages filled", made);
    std::exit(0);
}

TEST(SharedManagersDeathTest, StartUpMakesTheSharedObjectsInTheirOrder)
{
    EXPECT_EXIT(StartUpInOrder(), testing::ExitedWithCode(0), "");
}

} // namespace
