// The main() of the engine's test suites.

#include "commands/ProgramHooks.h"
#include "support/TestProcessFolders.h"

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    const TestProcessFolders folders;
    // The engine behaves as in the program: messages, applied options and the settings
    // reach the parts above them.
    InstallProgramHooks();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
