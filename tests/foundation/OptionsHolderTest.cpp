#include "foundation/OptionsHolder.h"

#include "foundation/CommandLine.h"
#include "foundation/FileList.h"
#include "foundation/IniFile.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProcessFlags.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramPaths.h"
#include "foundation/RegistryEx.h"
#include "foundation/UserInput.h"
#include "platform/Registry.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <csignal>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
            m_environment.emplace_back(variable, m_home.Path().c_str());
        ClearProgramFolderCache();
        SetMessagePresenter(RecordMessage);
        g_messages.clear();
        GetOptions() = TOptions {};
    }
    void TearDown() override
    {
        SetMessagePresenter(nullptr);
        SetCommandLineArguments({});
        // Loading the options may make the documents folder the current one: it goes with
        // the temporary home, so the next test must not start in it.
        std::filesystem::current_path(m_savedFolder);
        m_environment.clear();
        ClearProgramFolderCache();
    }

    std::string UserDataFile(const std::string& name) const { return GetProgramFolder(4) + name; }

    void WriteFile(const std::string& fileName, const std::string& text) const
    {
        std::filesystem::create_directories(std::filesystem::path(fileName).parent_path());
        std::ofstream(fileName) << text;
    }

    static std::string ReadFile(const std::string& fileName)
    {
        std::ifstream in(fileName);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    TempDir m_home;
    std::filesystem::path m_savedFolder { std::filesystem::current_path() };
    std::list<TScopedEnvironment> m_environment;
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

// While the program runs, the first change schedules one save after the delay and later
// changes join it; the save writes only when the settings differ from those last read or
// written, and never before they were read (that would put defaults over the user's).
TEST_F(OptionsHolderTest, ChangesAreWrittenOnceAfterTheDelay)
{
    const TProgramPaths installed = GetProgramPaths();
    for (const bool portable : { false, true }) {
        SCOPED_TRACE(portable ? "portable" : "registry");
        // A portable copy keeps "Pelorind.ini" beside itself.
        TProgramPaths paths = installed;
        if (portable) {
            paths.Portable = true;
            paths.Folder = m_home.File("stick") + "/";
            std::filesystem::create_directories(paths.Folder);
        }
        SetProgramPaths(paths);
        ClearProgramFolderCache();
        const std::string file =
            portable ? paths.Folder + "Pelorind.ini" : CurrentUserRegistryFile();
        GetOptions() = TOptions {};
        TOptionsHolder holder;
        std::vector<int32_t> scheduled;
        holder.SetSaveScheduler([&](int32_t milliseconds) { scheduled.push_back(milliseconds); });

        holder.NoteChange();
        EXPECT_FALSE(holder.SaveIfChanged());
        EXPECT_FALSE(std::filesystem::exists(file));
        holder.Load();
        // The program's timer comes once start-up has loaded the settings.
        holder.SetSaveScheduler([&](int32_t milliseconds) { scheduled.push_back(milliseconds); });
        scheduled.clear();

        // A burst of commands that changed nothing: one save scheduled, nothing written.
        for (int i = 0; i < 3; ++i)
            holder.NoteChange();
        EXPECT_EQ(scheduled, std::vector<int32_t> { TOptionsHolder::SaveDelay });
        EXPECT_TRUE(holder.IsSavePending());
        EXPECT_FALSE(holder.SaveIfChanged());
        EXPECT_FALSE(holder.IsSavePending());
        EXPECT_FALSE(std::filesystem::exists(file));

        // Two changes in one burst: one write holds both.
        holder.NoteChange();
        GetOptions().General.DocsToKeep = 4;
        holder.NormalView.StatusBar = 0;
        holder.NoteChange();
        EXPECT_EQ(scheduled.size(), 2u);
        EXPECT_TRUE(holder.SaveIfChanged());
        const std::string text = ReadFile(file);
        EXPECT_NE(text.find(portable ? "DocsToKeep=4" : "\"DocsToKeep\"=dword:00000004"),
                  std::string::npos)
            << text.substr(0, 300);
        EXPECT_NE(text.find(portable ? "StatusBar=0" : "\"StatusBar\"=dword:00000000"),
                  std::string::npos);

        // What is written is not written again.
        std::filesystem::remove(file);
        holder.NoteChange();
        EXPECT_FALSE(holder.SaveIfChanged());
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    SetProgramPaths(installed);
    ClearProgramFolderCache();
}

// The modes that never save settings do not save them while running either: "dss", and a
// program whose filesystem has gone.
TEST_F(OptionsHolderTest, ModesThatNeverSaveWriteNothingWhileRunning)
{
    const std::string iniFile = m_home.File("never.ini");
    struct Case
    {
        std::vector<std::string> arguments;
        bool driveRemoved;
    };
    const Case cases[] = {
        { { "-dss", "-ssi", "-sfn", iniFile }, false },
        { { "-ssi", "-sfn", iniFile }, true },
    };
    for (const Case& c : cases) {
        SetCommandLineArguments(c.arguments);
        GetProcessFlags().ProgramDriveRemoved = c.driveRemoved;
        TOptionsHolder holder;
        holder.Load();
        GetOptions().General.DocsToKeep = 3;
        EXPECT_FALSE(holder.SaveIfChanged());
        EXPECT_FALSE(std::filesystem::exists(iniFile));
        GetProcessFlags().ProgramDriveRemoved = false;
    }
}

// A save that fails on the way leaves the settings file as it was, never half written,
// and the changes are written by the next save.
TEST_F(OptionsHolderTest, AFailedSaveLeavesTheOldFile)
{
    enum class TFailure
    {
        SectionOwnerThrows,
        FileTooLarge,
    };
    struct Case
    {
        bool ini;
        TFailure failure;
    };
    const Case cases[] = {
        { true, TFailure::SectionOwnerThrows },
        { false, TFailure::SectionOwnerThrows },
        { true, TFailure::FileTooLarge },
        { false, TFailure::FileTooLarge },
    };
    const std::string iniFile = m_home.File("kept.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ini ? "ini" : "registry") +
                     (c.failure == TFailure::FileTooLarge ? ", file too large" : ", owner throws"));
        const std::string file = c.ini ? iniFile : CurrentUserRegistryFile();
        SetCommandLineArguments(c.ini ? std::vector<std::string> { "-ssi", "-sfn", iniFile }
                                      : std::vector<std::string> {});
        GetOptions() = TOptions {};
        TOptionsHolder holder;
        holder.Load();
        const std::string old = c.ini ? "[old]\r\nKept=1\r\n"
                                      : "[Software\\Pelorind Word Processor\\Old]\n\"Kept\"=dword:00000001\n";
        WriteFile(file, old);
        GetOptions().General.DocsToKeep = 5;

        bool fail = true;
        holder.SetHook(TSettingsHook::Sounds,
                       { {}, [&](TSettingsStorage& store) {
                            store.OpenSection("Sounds");
                            store.WriteInteger("Volume", 3);
                            if (fail && c.failure == TFailure::SectionOwnerThrows)
                                throw std::runtime_error("sound settings unavailable");
                        } });
        {
            // Writes beyond a few hundred bytes are refused, as on a full disk.
            rlimit saved {};
            getrlimit(RLIMIT_FSIZE, &saved);
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            if (c.failure == TFailure::FileTooLarge) {
                rlimit small = saved;
                small.rlim_cur = 400;
                setrlimit(RLIMIT_FSIZE, &small);
            }
            EXPECT_FALSE(holder.SaveIfChanged());
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, oldHandler);
        }
        EXPECT_EQ(ReadFile(file), old);

        fail = false;
        EXPECT_TRUE(holder.SaveIfChanged());
        const std::string text = ReadFile(file);
        EXPECT_NE(text.find(c.ini ? "DocsToKeep=5" : "\"DocsToKeep\"=dword:00000005"),
                  std::string::npos);
        holder.SetHook(TSettingsHook::Sounds, {});
        std::filesystem::remove(file);
    }
}

// Runs the work in a child process, which ends itself when the work has not finished
// after a minute: a settings file that makes the start wait must fail the test, not hang
// the suite. Its memory is bounded too, far above what settings take. True when the work
// finished and returned true.
template <typename Work>
bool FinishesInAChild(Work work)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::alarm(60);
#ifndef __SANITIZE_ADDRESS__
        // AddressSanitizer's own mappings alone pass any such bound: there the alarm guards.
        rlimit memory {};
        ::getrlimit(RLIMIT_DATA, &memory);
        memory.rlim_cur = rlim_t { 1 } << 30;
        ::setrlimit(RLIMIT_DATA, &memory);
#endif
        bool done = false;
        try {
            done = work();
        } catch (...) {
        }
        std::_Exit(done ? 0 : 1);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A settings file that is a FIFO or a device (or a link to one) is neither waited on
// nor read to its end: the defaults apply, and the save at exit leaves the file as it is.
TEST_F(OptionsHolderTest, ASettingsFileThatIsNoRegularFileIsNeitherWaitedOnNorReplaced)
{
    const std::string file = CurrentUserRegistryFile();
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    struct Case
    {
        const char* name;
        bool fifo; // else a link to /dev/zero
    };
    for (const Case c : { Case { "FIFO", true }, Case { "link to /dev/zero", false } }) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        if (c.fifo)
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        else
            std::filesystem::create_symlink("/dev/zero", file);
        EXPECT_TRUE(FinishesInAChild([] {
            GetOptions().General.DocsToKeep = 3;
            TOptionsHolder holder;
            holder.Load();
            if (GetOptions().General.DocsToKeep != 10)
                return false;
            try {
                holder.Save();
                return false;
            } catch (const std::system_error&) {
                return true;
            }
        }));
        struct stat info
        {};
        ASSERT_EQ(::lstat(file.c_str(), &info), 0);
        EXPECT_TRUE(c.fifo ? S_ISFIFO(info.st_mode) : S_ISLNK(info.st_mode));
        EXPECT_EQ(QueuedMessageCount(), 0u);
    }
    std::filesystem::remove(file);
}

// A damaged settings file is renamed aside with the date, the defaults apply, the user is
// told once, and the save at exit writes a new file instead of over the kept one.
TEST_F(OptionsHolderTest, ADamagedSettingsFileIsKeptAsideAndTheUserToldOnce)
{
    char date[32];
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);

    const std::string iniFile = m_home.File("damaged.ini");
    for (const bool ini : { false, true }) {
        SCOPED_TRACE(ini ? "ini" : "registry");
        ClearQueuedMessages();
        const std::string file = ini ? iniFile : CurrentUserRegistryFile();
        const std::vector<std::string> arguments =
            ini ? std::vector<std::string> { "-lsi", "-ssi", "-sfn", iniFile }
                : std::vector<std::string> {};
        SetCommandLineArguments(arguments);
        {
            GetOptions().General.DocsToKeep = 7;
            TOptionsHolder writer;
            writer.Save();
        }
        // A stretch of zeros, as a crash of the disk's cache leaves.
        std::string damaged = ReadFile(file);
        ASSERT_NE(damaged.find("DocsToKeep"), std::string::npos);
        damaged.replace(damaged.size() / 2, 0, std::string(64, '\0'));
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;

        GetOptions() = TOptions {};
        GetOptions().General.DocsToKeep = 3;
        TOptionsHolder holder;
        holder.Load();
        EXPECT_EQ(GetOptions().General.DocsToKeep, 10);
        const std::string kept = file + ".corrupt-" + date;
        EXPECT_EQ(ReadFile(kept), damaged);
        EXPECT_EQ(QueuedMessageCount(), 1u);

        GetOptions().General.DocsToKeep = 4;
        holder.Save();
        EXPECT_EQ(ReadFile(kept), damaged);
        EXPECT_NE(ReadFile(file).find(ini ? "DocsToKeep=4" : "\"DocsToKeep\"=dword:00000004"),
                  std::string::npos);

        // The new file reads well: nothing more to tell.
        TOptionsHolder next;
        next.Load();
        EXPECT_EQ(GetOptions().General.DocsToKeep, 4);
        EXPECT_EQ(QueuedMessageCount(), 1u);
        ClearQueuedMessages();
    }
}

// The places that may change the settings outside a save schedule it: every command
// (noted as user input) and a document entering a recent list, which also happens
// without a command (dropped files, files handed over by another start).
TEST_F(OptionsHolderTest, CommandsAndRecentDocumentsScheduleTheSave)
{
    TOptionsHolder& holder = GetOptionsHolder();
    int scheduled = 0;
    holder.SetSaveScheduler([&](int32_t) { ++scheduled; });
    NoteUserInput();
    EXPECT_EQ(scheduled, 1);
    holder.SaveIfChanged();
    TFileList recent(TFileListKind::Files);
    recent.Add("/tmp/letter.rtf");
    EXPECT_EQ(scheduled, 2);
    holder.SetSaveScheduler({});
    NoteUserInput();
    EXPECT_EQ(scheduled, 2);
}
