/*
 * Tests RunProgram through a recording TStartupSteps: the order of the start-up, loop and
 * shut-down steps, what happens when the run is handed to another instance or a step throws, and
 * that hot key overrides survive a trip through a settings file. RecordingSteps logs each step's
 * name and throws at the step named in FailAt, either EAbort or a runtime error. Each test then
 * compares the logged sequence and the shown messages with what RunProgram must produce.
 */
#include "commands/Startup.h"

#include "commands/HotKeys.h"
#include "foundation/Abort.h"
#include "foundation/CommandLine.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ScopeGuard.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Records the steps as they run; a step named in FailAt throws there.
class RecordingSteps : public TStartupSteps
{
public:
    // Logged like the other steps. When it returns true, the run ends after this step and
    // AfterRun, as the second test checks.
    bool HandOverToRunningInstance() override
    {
        Step("hand over");
        return HandsOver;
    }
    void LoadHotKeys() override { Step("hot keys"); }
    void CreateManagers() override { Step("managers"); }
    void CreateMainForm() override { Step("main form"); }
    void LoadOptions() override { Step("load options"); }
    void ShowMainForm() override { Step("show"); }
    void OpenStartupDocuments() override { Step("documents"); }
    int RunMessageLoop() override
    {
        Step("loop");
        // A distinct value, so the first test can see that RunProgram returns the loop's result.
        return 3;
    }
    void StopHotKeys() override { Step("stop hot keys"); }
    void SaveOptions() override { Step("save options"); }
    void FreeAll() override { Step("free"); }
    void AfterRun() override { Step("after run"); }
    void ShowException(const std::string& text) override { Shown.push_back(text); }

    void Step(const std::string& name)
    {
        Steps.push_back(name);
        // The name is logged before either throw, so the failing step shows in Steps. Abort
        // selects EAbort; otherwise a runtime error carrying "boom" is thrown.
        if (name == FailAt && Abort)
            throw EAbort();
        if (name == FailAt)
            throw std::runtime_error("boom");
    }

    bool HandsOver { false };
    std::string FailAt;
    bool Abort { false };
    std::vector<std::string> Steps;
    std::vector<std::string> Shown;
};

} // namespace

TEST(StartupTest, RunsStartUpLoopAndShutDownInTheirOrder)
{
    RecordingSteps steps;
    // The loop's 3 comes back as the program's result, and every step runs once in the listed
    // order.
    EXPECT_EQ(RunProgram(steps), 3);
    const std::vector<std::string> expected = { "hand over",    "hot keys",     "managers",
                                                "main form",    "load options", "show",
                                                "documents",    "loop",         "stop hot keys",
                                                "save options", "free",         "after run" };
    EXPECT_EQ(steps.Steps, expected);
    EXPECT_TRUE(steps.Shown.empty());
}

TEST(StartupTest, HandOverEndsSilentlyWithoutWindowOrSavedOptions)
{
    RecordingSteps steps;
    steps.HandsOver = true;
    // Handing over returns 0, runs only the first and last steps, and shows nothing.
    EXPECT_EQ(RunProgram(steps), 0);
    const std::vector<std::string> expected = { "hand over", "after run" };
    EXPECT_EQ(steps.Steps, expected);
    EXPECT_TRUE(steps.Shown.empty());
}

// A failure ends the run where it happened: the options of a half-started program are
// not written over the good ones. The clean-up after the run still happens.
TEST(StartupTest, FailureIsShownAndSkipsTheRestButNotTheCleanUp)
{
    struct Case
    {
        std::string FailAt;
        bool Abort;
        std::vector<std::string> Shown;
    };
    // A runtime error is shown with an "Exception:" line and a carriage return before its message,
    // while an EAbort shows nothing. In each case "after run" is last and "save options" never
    // runs.
    const std::vector<Case> cases = {
        { "main form", false, { "Exception:\rboom" } },
        { "documents", true, {} },
        { "loop", false, { "Exception:\rboom" } },
    };
    for (const Case& c : cases) {
        RecordingSteps steps;
        steps.FailAt = c.FailAt;
        steps.Abort = c.Abort;
        RunProgram(steps);
        EXPECT_EQ(steps.Shown, c.Shown) << c.FailAt;
        EXPECT_EQ(steps.Steps.back(), "after run") << c.FailAt;
        EXPECT_EQ(std::count(steps.Steps.begin(), steps.Steps.end(), "save options"), 0)
            << c.FailAt;
    }
}

namespace {

// Appends value as four bytes, lowest first, for building the override buffer.
void AppendInt(std::vector<uint8_t>& bytes, int32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
}

} // namespace

// The user's own keys survive a run: loaded at start-up, written back by the options save.
TEST(StartupTest, HotKeyOverridesGoBackToTheSettingsWithTheOptions)
{
    TempDir home;
    // Points the per-user folders at the temporary home and drops cached folder paths, so the
    // settings are written and read there.
    for (const char* variable : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME" })
        setenv(variable, home.Path().c_str(), 1);
    ClearProgramFolderCache();
    THotKeyManager& keys = GetHotKeyManager();
    const std::vector<uint8_t> saved = keys.OverrideBuffer();
    // Restores the previous overrides, the command line and the folder cache however the test
    // ends.
    TScopeGuard restore([&] {
        keys.SetOverrideBuffer(saved);
        SetCommandLineArguments({});
        ClearProgramFolderCache();
    });

    std::vector<uint8_t> overrides;
    AppendInt(overrides, 3840); // Undo
    AppendInt(overrides, 1);
    AppendInt(overrides, 0x5A08);
    const std::string fileName = home.File("settings.ini");
    {
        TOptionsHolder writer;
        LoadHotKeySettings(writer); // nothing stored yet
        keys.SetOverrideBuffer(overrides);
        // Saving the holder writes the override buffer set just above into the file, along with
        // the options.
        writer.SaveToIni(fileName);
    }
    keys.SetOverrideBuffer({});
    // With the buffer emptied, a fresh holder loads from the file named on the command line, and
    // the overrides must come back byte for byte.
    SetCommandLineArguments({ "-lsi", "-sfn", fileName });
    TOptionsHolder reader;
    LoadHotKeySettings(reader);
    EXPECT_EQ(keys.OverrideBuffer(), overrides);
}
