#pragma once

#include <string>

// The folder of the tests' data files (tests/data in the source tree), without a final "/".
std::string TestDataFolder();
