#include "commands/EmergencyShutDown.h"

#include "foundation/CommandLine.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "support/TempDir.h"

#include <csignal>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Errors count as coming back when each arrives soon after the previous report closed;
// the Limit-th in a row is the one that ends the program. A pause resets the count.
TEST(EmergencyShutDownTest, OnlyErrorsInQuickSuccessionCountAsRepeats)
{
    struct Case
    {
        std::vector<int64_t> gaps; // from the previous report's close to the next error
        std::vector<bool> ends;
    };
    constexpr int64_t soon = TErrorRepeats::RepeatWindow;
    constexpr int64_t late = TErrorRepeats::RepeatWindow + 1;
    const Case cases[] = {
        { { 0, 10, soon }, { false, false, true } },
        { { 0, 10, late, 10 }, { false, false, false, false } },
        { { 0, 10, late, 10, 10 }, { false, false, false, false, true } },
    };
    for (const Case& c : cases) {
        TErrorRepeats repeats;
        int64_t now = 1000;
        for (size_t i = 0; i < c.gaps.size(); ++i) {
            now += c.gaps[i];
            EXPECT_EQ(repeats.Note(now), c.ends[i]) << "error " << i;
            now += 200; // the user reads the message
            repeats.ReportClosed(now);
        }
    }
}

// An error that ends the program through std::terminate (one thrown where nothing can
// catch it) first writes the settings, once the program has armed the emergency save.
TEST(EmergencyShutDownTest, TerminationSavesTheSettingsOnTheWayOut)
{
    TempDir folder;
    for (const bool armed : { false, true }) {
        const std::string ini = folder.File(armed ? "armed.ini" : "unarmed.ini");
        const auto terminateAfterAChange = [&] {
            SetCommandLineArguments({ "-ssi", "-sfn", ini });
            TOptionsHolder& holder = GetOptionsHolder();
            holder.Load();
            GetOptions().General.DocsToKeep = 2;
            InstallEmergencyTerminateHandler();
            ArmEmergencySave(armed);
            std::terminate();
        };
        EXPECT_EXIT(terminateAfterAChange(), testing::KilledBySignal(SIGABRT), "");
        std::ifstream in(ini);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text.find("DocsToKeep=2") != std::string::npos, armed) << text.substr(0, 200);
    }
}
