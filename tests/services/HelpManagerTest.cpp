#include "foundation/IndexedTexts.h"
#include "foundation/ProgramPaths.h"
#include "foundation/Resources.h"
#include "platform/TickCount.h"
#include "services/HelpLocation.h"
#include "services/HelpManager.h"
#include "support/LinkTestDoubles.h"
#include "support/TestData.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const std::u16string WebBase = u"https://help.example.org/en/help/";

std::span<const uint8_t> ProgramIndex()
{
    const auto table = LoadResourceData("HELPINDEX", "HELPINDEX");
    return table ? *table : std::span<const uint8_t>();
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A clock the test sets, and the event sounds that played.
int64_t g_now = 0;
std::vector<int32_t> g_sounds;

class HelpManagerTest : public testing::Test
{
protected:
    HelpManagerTest() : help(ProgramIndex(), WebBase, false)
    {
        g_now = 0;
        g_sounds.clear();
        SetTickCountSource([] { return g_now; });
        help.SetEventSound([](int32_t id) { g_sounds.push_back(id); });
    }
    ~HelpManagerTest() override { SetTickCountSource(nullptr); }

    const std::vector<std::u16string>& Opened() const { return doubles.Opener.Opened; }

    TLinkTestDoubles doubles;
    THelpManager help;
};

TEST(HelpIndex, HoldsEveryTopicInRisingOrder)
{
    std::vector<TIndexedText> topics;
    LoadIndexedTexts(ProgramIndex(), topics);
    ASSERT_EQ(topics.size(), 152u);
    for (size_t i = 1; i < topics.size(); ++i)
        EXPECT_LT(topics[i - 1].Id, topics[i].Id) << topics[i].Id;

    const THelpManager help(ProgramIndex(), WebBase, false);
    const struct
    {
        int32_t Id;
        const char* Page;
    } cases[] = {
        { 2500, "_doc_formats.htm" },         // the first
        { 4000, "_page_settings.htm" },       // the three pages of one dialog
        { 4002, "_page_settings.htm" },
        { 15010, "lists_2.htm#_2_3" },        // a place on a page
        { 37630, "table_formatting.htm" },    // both ends of a run of ids
        { 37635, "table_formatting.htm" },
        { 218505, "_xe_new.htm" },            // one page under two ids
        { 37650, "_xe_new.htm" },
        { 300000, "hotkeys_cursor.htm" },     // the last
        { 1, "" },                            // unknown ids
        { 4003, "" },
        { 37636, "" },
        { 300001, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(help.PageOf(c.Id), c.Page) << c.Id;
}

// Every topic opens a page the build wrote, and a topic's place is on its page.
TEST(HelpPages, EveryTopicHasItsPageInTheHelpFolder)
{
    const fs::path folder = HelpPagesFolder();
    ASSERT_TRUE(fs::is_regular_file(folder / "index.html"));
    ASSERT_TRUE(fs::is_regular_file(folder / "help.css"));
    std::vector<TIndexedText> topics;
    LoadIndexedTexts(ProgramIndex(), topics);
    std::set<std::string> pages;
    const std::string contents = ReadFile(folder / "index.html");
    for (const TIndexedText& topic : topics) {
        const size_t hash = topic.Text.find('#');
        const std::string page = topic.Text.substr(0, hash);
        ASSERT_TRUE(fs::is_regular_file(folder / page)) << topic.Id << " " << page;
        if (hash != std::string::npos) {
            const std::string anchor = "id=\"" + topic.Text.substr(hash + 1) + "\"";
            EXPECT_NE(ReadFile(folder / page).find(anchor), std::string::npos) << topic.Text;
        }
        // The contents lead to every page.
        EXPECT_NE(contents.find("href=\"" + page + "\""), std::string::npos) << page;
        pages.insert(page);
    }
    EXPECT_EQ(pages.size(), 127u);
}

// A page holds its title and the hints and hot keys of the commands it covers, and nothing
// that reaches outside the folder.
TEST(HelpPages, APageShowsItsTitleAndTheHintsOfItsCommands)
{
    const fs::path folder = HelpPagesFolder();
    const struct
    {
        const char* Page;
        std::vector<std::string> Texts;
    } cases[] = {
        { "_edit_settings.htm",
          { "<title>Options: Edit - Pelorind Help</title>", "<h1>Options: Edit</h1>",
            "Change the program options..." } },
        // The hot keys page lists every default hot key; a punctuation key shows as its
        // character.
        { "hotkeys.htm",
          { "<h1>Hot Keys</h1>", "Help - Hot Keys <kbd>Shift+F1</kbd>", "Customize hot keys...",
            "<td><kbd>Ctrl+S</kbd></td><td>Save document</td>",
            "<td><kbd>Ctrl+[</kbd></td><td>Shrink font size</td>" } },
        // A hint with "&" is escaped; a long description comes with it, its bold kept.
        { "formatting_paragraphs.htm", { "Formatting Paragraphs", "Double line spacing" } },
        { "creating_documents.htm",
          { "<dt>Create a new document <kbd>Ctrl+N</kbd></dt>",
            "<b>File | New | Create From Template...</b>" } },
        { "_general_settings.htm", { "<h2 id=\"Measurements\">Measurements</h2>" } },
    };
    for (const auto& c : cases) {
        const std::string html = ReadFile(folder / c.Page);
        for (const std::string& text : c.Texts)
            EXPECT_NE(html.find(text), std::string::npos) << c.Page << ": " << text;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string html = ReadFile(entry.path());
        for (const char* outside : { "<script", "http://", "https://", "src=\"" })
            EXPECT_EQ(html.find(outside), std::string::npos)
                << entry.path().filename() << ": " << outside;
    }
}

TEST_F(HelpManagerTest, TheThirdPageOfTheOptionsOpensTheEditSettings)
{
    // A form's topic plus the index of its shown page.
    help.ShowTopic(24000 + 2);
    EXPECT_EQ(Opened(), std::vector<std::u16string> { WebBase + u"_edit_settings.htm" });
    EXPECT_EQ(g_sounds, std::vector<int32_t> { 8300 });
}

TEST_F(HelpManagerTest, APlaceOnAPageStaysOnTheAddress)
{
    help.ShowTopic(24550);
    EXPECT_EQ(Opened(),
              std::vector<std::u16string> { WebBase + u"_general_settings.htm#Measurements" });
}

TEST_F(HelpManagerTest, AnUnknownTopicOpensNothingAndIsSilent)
{
    g_now = 50000;
    help.ShowTopic(1);
    help.ShowTopic(0);
    help.ShowTopic(-24000);
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(g_sounds.empty());
    // Nor does it hold back a real topic asked for at once.
    help.ShowTopic(100070);
    EXPECT_EQ(Opened(), std::vector<std::u16string> { WebBase + u"hotkeys.htm" });
}

// F1 pressed twice, or held down, opens the browser once; three seconds later it opens it
// again. The first request is never held back, however soon after the start it comes.
TEST_F(HelpManagerTest, ARequestWithinThreeSecondsOfAnOpeningIsIgnored)
{
    const struct
    {
        int64_t Now;
        int32_t Topic;
        bool Opens;
    } steps[] = {
        { 0, 24002, true },     // at the clock's start
        { 10, 24002, false },   // F1 again
        { 2999, 9000, false },  // another topic, still too soon
        { 3000, 9000, true },   // three seconds on
        { 5000, 1, false },     // unknown: nothing, and the clock is not reset
        { 6000, 24003, true },
    };
    size_t openings = 0;
    for (const auto& step : steps) {
        g_now = step.Now;
        help.ShowTopic(step.Topic);
        openings += step.Opens ? 1 : 0;
        EXPECT_EQ(Opened().size(), openings) << step.Now;
        EXPECT_EQ(g_sounds.size(), openings) << step.Now;
    }
    g_now = 6500;
    help.ShowContents(); // contents share the guard
    EXPECT_EQ(Opened().size(), openings);
}

TEST_F(HelpManagerTest, ContentsAreTheSiteOrTheFoldersIndexPage)
{
    help.ShowContents();
    const std::u16string folder = u"file:///opt/pelorind/help/";
    THelpManager local(ProgramIndex(), folder, true);
    local.SetEventSound(nullptr);
    local.ShowContents();
    local.OpenPage("news.htm"); // a web link: no guard
    EXPECT_EQ(Opened(), (std::vector<std::u16string> { WebBase, folder + u"index.html",
                                                       folder + u"news.htm" }));
}

TEST_F(HelpManagerTest, ABrowserThatFailsLeavesTheAddressOnTheClipboard)
{
    doubles.Opener.Result = TLinkOpenResult::Failed;
    help.ShowTopic(4100);
    EXPECT_EQ(doubles.Opener.Clipboard, WebBase + u"_print.htm");
    ASSERT_EQ(TLinkTestDoubles::Messages().size(), 1u);
    EXPECT_NE(TLinkTestDoubles::Messages()[0].find("https://help.example.org/en/help/_print.htm"),
              std::string::npos);
}

TEST(HelpFolder, AddressesEncodeWhatWouldEndThePath)
{
    EXPECT_EQ(FolderAddress("/usr/share/pelorind/help/"), u"file:///usr/share/pelorind/help/");
    EXPECT_EQ(FolderAddress("/home/a b/#1%/Ü/"), u"file:///home/a%20b/%231%25/%C3%9C/");
}

// The program finds the pages beside itself (run from the build, or a portable copy), else
// where the installation put them; the folder must hold the contents page.
TEST(HelpFolder, IsFoundBesideTheProgramOrInItsInstallation)
{
    const fs::path root = fs::temp_directory_path() / "help-folder-test";
    fs::remove_all(root);
    const fs::path program = root / "bin";
    fs::create_directories(program / "help");
    const std::string programFolder = program.string() + "/";
    EXPECT_EQ(FindHelpFolder(programFolder), "");

    const fs::path installed = (program / std::string(InstalledHelpFolder())).lexically_normal();
    fs::create_directories(installed);
    std::ofstream(installed / "index.html") << "contents";
    EXPECT_EQ(FindHelpFolder(programFolder), installed.string() + "/");

    std::ofstream(program / "help" / "index.html") << "contents";
    EXPECT_EQ(FindHelpFolder(programFolder), programFolder + "help/");

    // The program's own manager opens the pages it found, as file addresses.
    const TProgramPaths saved = GetProgramPaths();
    TProgramPaths paths = saved;
    paths.Folder = programFolder;
    SetProgramPaths(paths);
    TLinkTestDoubles doubles;
    THelpManager manager;
    manager.SetEventSound(nullptr);
    manager.ShowTopic(2500);
    SetProgramPaths(saved);
    const std::u16string expected = ConfiguredHelpBase().empty()
                                        ? FolderAddress(programFolder + "help/")
                                        : std::u16string(ConfiguredHelpBase().begin(),
                                                         ConfiguredHelpBase().end());
    EXPECT_EQ(doubles.Opener.Opened, std::vector<std::u16string> { expected + u"_doc_formats.htm" });
    fs::remove_all(root);
}

} // namespace
