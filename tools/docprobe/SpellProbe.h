#pragma once

#include <string>

// docprobe spell [--folder DIR] LANG WORD...: prints each word with "right" or "wrong" as
// the spellchecker of the language described in DIR judges it. args start after "spell".
int RunSpellProbe(int argc, char** argv);

// The spellcheck folder the program ships, found as the program finds it; empty when
// there is none.
std::string ProgramSpellcheckFolder();
