#include "support/TestData.h"

// The folder's path is compiled into this file alone: the tests' other files do not depend
// on where the source tree lies, so that a compiler cache serves them to every clone.
std::string TestDataFolder()
{
    return PELORIND_TEST_DATA;
}
