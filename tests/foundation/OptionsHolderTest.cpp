#include "foundation/OptionsHolder.h"

#include "foundation/CommandLine.h"
#include "foundation/IniFile.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "foundation/RegistryEx.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> g_messages;

int32_t RecordMessage(TMsgDlgType, const std::string& text, TMsgDlgButtons)
{
    g_messages.push_back(text);
    return mrOk;
}

// Every folder the settings code may touch lies in a fresh temporary folder.
class OptionsHolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* variable : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME" })
            setenv(variable, m_home.Path().c_str(), 1);
        ClearProgramFolderCache();
        SetMessagePresenter(RecordMessage);
        g_messages.clear();
        GetOptions() = TOptions {};
    }
    void TearDown() override
    {
        SetMessagePresenter(nullptr);
        SetCommandLineArguments({});
        ClearProgramFolderCache();
    }

    std::string UserDataFile(const std::string& name) const { return GetProgramFolder(4) + name; }

    void WriteFile(const std::string& fileName, const std::string& text) const
    {
        std::filesystem::create_directories(std::filesystem::path(fileName).parent_path());
        std::ofstream(fileName) << text;
    }

    TempDir m_home;
};

} // namespace

TEST_F(OptionsHolderTest, LoadStoreFollowsTheCommandLine)
{
    WriteFile(UserDataFile("Pelorind.ini"), "[x]\r\n");
    struct Case
    {
        std::vector<std::string> arguments;
        const char* store; // "null", "ini" or "registry"
    };
    const Case cases[] = {
        { {}, "registry" },
        { { "-dls", "-lsi" }, "null" },
        { { "-lsi" }, "ini" },
        { { "/LoadSettingsFromReg" }, "registry" },
        { { "-lsi", "-lsr" }, "ini" },
    };
    for (const Case& c : cases) {
        SetCommandLineArguments(c.arguments);
        TOptionsHolder holder;
        TSettingsStorage& store = holder.Storage();
        const char* kind = dynamic_cast<TIniFile*>(&store)      ? "ini"
                           : dynamic_cast<TRegistryEx*>(&store) ? "registry"
                                                                : "null";
        EXPECT_STREQ(kind, c.store) << testing::PrintToString(c.arguments);
        EXPECT_EQ(store.KeyPrefix, SettingsKeyPrefix);
    }
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(OptionsHolderTest, MissingIniFileIsReportedAndDefaultsApply)
{
    SetCommandLineArguments({ "-lsi", "-sfn", "missing.ini" });
    TOptionsHolder holder;
    holder.Load();
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Cannot open file \"" + UserDataFile("missing.ini") + "\".");
    EXPECT_EQ(GetOptions().General.DocsToKeep, 10);
}

TEST_F(OptionsHolderTest, IniRoundTrip)
{
    TOptions& options = GetOptions();
    options.General.Flags = TGeneralOptions::gfNewDocsNumberedOn | TGeneralOptions::gfFullPaths;
    options.General.NewDocIndex = 42;
    options.General.DocsToKeep = 7;
    options.General.UserName = "Jo";
    options.General.FontSizes = { 20, 24 };
    options.LoadSave.Flags = TLoadSaveOptions::lsCreateBackups;
    options.LoadSave.AutoSaveMinutes = 15;
    options.LoadSave.EbookMargins[3] = "1.25";

    const std::string fileName = m_home.File("copy.ini");
    TOptionsHolder writer;
    writer.SaveToIni(fileName);
    EXPECT_EQ(writer.StateFlags, 0);

    GetOptions() = TOptions {};
    SetCommandLineArguments({ "-lsi", "-sfn", fileName });
    TOptionsHolder reader;
    reader.Load();
    EXPECT_EQ(options.General.Flags,
              TGeneralOptions::gfNewDocsNumberedOn | TGeneralOptions::gfFullPaths);
    EXPECT_EQ(options.General.NewDocIndex, 42);
    EXPECT_EQ(options.General.DocsToKeep, 7);
    EXPECT_EQ(options.General.UserName, "Jo");
    EXPECT_EQ(options.General.FontSizes, (std::vector<int32_t> { 20, 24 }));
    EXPECT_EQ(options.LoadSave.Flags, TLoadSaveOptions::lsCreateBackups);
    EXPECT_EQ(options.LoadSave.AutoSaveMinutes, 15);
    EXPECT_EQ(options.LoadSave.EbookMargins[3], "1.25");
    EXPECT_EQ(options.LoadSave.DocFolder, UserDataFile("Documents/"));
    EXPECT_EQ(reader.BackupFolder, UserDataFile("Backup/"));
    EXPECT_TRUE(std::filesystem::is_directory(reader.BackupFolder));

    std::ifstream in(fileName);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(
        text.find(
            "[\\Software\\Pelorind Word Processor\\Internal]\r\nRunCount=1\r\nLastRunVer=10402001"),
        std::string::npos);
    EXPECT_NE(text.find("DocFolder=\r\n"), std::string::npos); // the default is saved empty
}

TEST_F(OptionsHolderTest, LegacyFlagKeysAndRanges)
{
    const std::string fileName = m_home.File("old.ini");
    WriteFile(fileName, "[\\Software\\Pelorind Word Processor\\General]\r\n"
                        "NewDocsContNum=0\r\nFullPaths=1\r\nNewDoc_Index=50\r\n"
                        "DocsToKeep=500\r\nFontSizes=ffffffff30000000180000001800000001000000\r\n"
                        "[\\Software\\Pelorind Word Processor\\LoadSave]\r\n"
                        "Flags=16\r\nkindlegen_cmdline=\r\nAutoSave=abc\r\n");
    SetCommandLineArguments({ "-lsi", "-sfn", fileName });
    TOptionsHolder holder;
    holder.Load();
    const TOptions& options = GetOptions();
    // Without "Flags", the start value with each legacy key applied.
    EXPECT_EQ(options.General.Flags,
              37 - TGeneralOptions::gfNewDocsNumberedOn + TGeneralOptions::gfFullPaths);
    EXPECT_EQ(options.General.NewDocIndex, 1); // not numbered on: not read
    EXPECT_EQ(options.General.DocsToKeep, 30);
    // Sorted, out-of-range sizes dropped, repeats merged.
    EXPECT_EQ(options.General.FontSizes, (std::vector<int32_t> { 24, 48 }));
    EXPECT_EQ(options.LoadSave.Flags, 16);
    EXPECT_EQ(options.LoadSave.EbookConverterCommandLine, "\"%1\"");
    EXPECT_EQ(options.LoadSave.AutoSaveMinutes, 3);
}

TEST_F(OptionsHolderTest, SaveTargets)
{
    GetOptions().General.DocsToKeep = 4;
    const std::string iniFile = UserDataFile("Pelorind.ini");

    SetCommandLineArguments({ "-dss", "-ssi" });
    TOptionsHolder().Save();
    EXPECT_FALSE(std::filesystem::exists(iniFile));

    SetCommandLineArguments({ "-ssi" });
    TOptionsHolder().Save();
    EXPECT_TRUE(std::filesystem::exists(iniFile));

    SetCommandLineArguments({});
    TOptionsHolder().Save();
    TRegistryEx registry;
    registry.KeyPrefix = SettingsKeyPrefix;
    registry.OpenSection("General");
    EXPECT_EQ(registry.ReadInteger("DocsToKeep", 0, 30, 10), 4);
}

TEST_F(OptionsHolderTest, BareSettingsFileNamesLieInTheUserDataFolder)
{
    EXPECT_EQ(ResolveSettingsPath("/etc/x.ini"), "/etc/x.ini");
    EXPECT_EQ(ResolveSettingsPath("sub/x.ini"), "sub/x.ini");
    EXPECT_EQ(ResolveSettingsPath("x.ini"), GetProgramFolder(4) + "x.ini");
}
