// The main() of the engine's test suites.

#include "support/TestProcessFolders.h"

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    const TestProcessFolders folders;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
