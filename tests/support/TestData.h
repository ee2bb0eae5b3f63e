#pragma once

#include <string>

// The folder of the tests' data files (tests/data in the source tree), without a final "/".
std::string TestDataFolder();

// A fresh copy of the data file at the path relative to that folder ("io/text.rtf"), in this
// test process's temporary folder; its path. Documents are opened from copies: an open claims
// its file, and the suites' parallel processes would otherwise claim the same file of the
// source tree, making one another open it from a copy.
std::string TestDataCopy(const std::string& relative);

// The help pages the build wrote for the program (the "help" folder beside it), without a
// final "/".
std::string HelpPagesFolder();
