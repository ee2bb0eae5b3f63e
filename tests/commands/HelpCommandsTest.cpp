/*
 * Tests the help command range. The fixture builds a help manager from the packaged help index
 * with a fixed base location and drives time through a fake tick source. It registers the manager
 * globally and routes the Help range of the command manager to THelpCommands. The link doubles
 * record every address opened instead of opening it. The tests check that each command opens the
 * base plus its page and that web-link pages exist in the help folder. They also check that About
 * depends on installed dialog services and that an unbuilt command and unused numbers run nothing.
 */
#include "commands/CommandManager.h"
#include "commands/HelpCommands.h"
#include "foundation/Resources.h"
#include "platform/TickCount.h"
#include "services/HelpManager.h"
#include "support/LinkTestDoubles.h"
#include "support/TestData.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

// The location every opened address starts with; each command's page is appended to it.
const std::u16string Base = u"https://help.example.org/en/help/";

// The time the fake tick source reports, advanced by tests to step past time-based guards.
int64_t g_now = 0;

class FakeAboutBox : public THelpDialogServices
{
public:
    bool HasAboutBox() const override { return true; }
    void ShowAboutBox() override { ++Shown; }
    int Shown { 0 };
};

class HelpCommandsTest : public testing::Test
{
protected:
    HelpCommandsTest()
        : help(*LoadResourceData("HELPINDEX", "HELPINDEX"), Base, false)
    {
        // Set before the source is installed, so the first reading already has a nonzero time.
        g_now = 100000;
        SetTickCountSource([] { return g_now; });
        help.SetEventSound(nullptr);
        SetHelpManager(&help);
        manager.SetExecutor(TCommandRange::Help, &commands);
    }
    // Undoes every global registration, including dialog services a test may have set to a local
    // object, so no global keeps pointing at a destroyed member.
    ~HelpCommandsTest() override
    {
        manager.SetExecutor(TCommandRange::Help, nullptr);
        SetHelpManager(nullptr);
        SetHelpDialogServices(nullptr);
        SetTickCountSource(nullptr);
    }

    TLinkTestDoubles doubles;
    THelpManager help;
    THelpCommands commands;
    TCommandManager manager;
};

TEST_F(HelpCommandsTest, EachCommandOpensItsPageOfTheHelpLocation)
{
    const struct
    {
        int32_t Command;
        std::u16string Page;
    } cases[] = {
        { 100000, u"" }, // Contents: the site itself
        { 100070, u"hotkeys.htm" },
        { 100090, u"support.htm" },
        { 101120, u"home.htm" },
        { 101121, u"news.htm" },
        { 101122, u"community.htm#facebook" },
        { 101123, u"community.htm#twitter" },
        { 101124, u"community.htm#youtube" },
        { 101125, u"tips.htm" },
    };
    for (const auto& c : cases) {
        doubles.Opener.Opened.clear();
        g_now += 5000; // past the help's guard against a repeated F1
        EXPECT_TRUE(manager.IsCommandEnabled(c.Command)) << c.Command;
        manager.ExecuteCommand(c.Command);
        EXPECT_EQ(doubles.Opener.Opened, std::vector<std::u16string> { Base + c.Page })
            << c.Command;
    }
    // The web links open at once, one after another, as the menu asks.
    doubles.Opener.Opened.clear();
    // The clock is not advanced between these two, so the repeated-F1 guard does not hold back web
    // links.
    manager.ExecuteCommand(101120);
    manager.ExecuteCommand(101121);
    EXPECT_EQ(doubles.Opener.Opened.size(), 2u);
}

// The pages the web links open are pages of the help folder installed with the program.
TEST_F(HelpCommandsTest, TheWebLinksPagesAreWrittenWithTheHelp)
{
    const std::filesystem::path folder = HelpPagesFolder();
    // Every number in the range is tried, and those with no web-link page are skipped.
    for (int32_t command = 100000; command <= 102999; ++command) {
        const std::string_view page = THelpCommands::WebLinkPage(command);
        if (page.empty())
            continue;
        // The fragment is cut off before the file check: "community.htm#facebook" checks the file
        // community.htm.
        const std::string file(page.substr(0, page.find('#')));
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / file)) << command << " " << page;
    }
}

TEST_F(HelpCommandsTest, AboutShowsTheBoxOnceItIsInstalled)
{
    // Until dialog services are installed, About is disabled.
    EXPECT_FALSE(manager.IsCommandEnabled(101220));
    FakeAboutBox about;
    SetHelpDialogServices(&about);
    EXPECT_TRUE(manager.IsCommandEnabled(101220));
    manager.ExecuteCommand(101220);
    EXPECT_EQ(about.Shown, 1);
    // Showing the box opens no address.
    EXPECT_TRUE(doubles.Opener.Opened.empty());
}

TEST_F(HelpCommandsTest, TheUpdateCheckIsNotAvailableYet)
{
    EXPECT_FALSE(manager.IsCommandEnabled(101210));
    // The sentence describes the reason left by the enabling check just before it.
    EXPECT_EQ(manager.GetDisabledSentence(), "This command is not available yet.");
    manager.ExecuteCommand(101210);
    EXPECT_TRUE(doubles.Opener.Opened.empty());
    // Numbers of the range that are no command run nothing either.
    EXPECT_FALSE(manager.IsCommandEnabled(101126));
}

} // namespace
