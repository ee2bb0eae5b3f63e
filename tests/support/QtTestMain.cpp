// The main() of the test suites of windows and controls: they need a QApplication.

#include "commands/ProgramHooks.h"
#include "support/TestProcessFolders.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    const TestProcessFolders folders;
    InstallProgramHooks();
    // Also when the suite is run by hand or listed at build time without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
