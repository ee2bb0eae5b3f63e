#pragma once

#include <string_view>

// Where the build put the help.

// The web address of the help's pages, ending in "/"; empty when the pages are the folder
// installed with the program.
std::string_view ConfiguredHelpBase();

// The installed help folder, relative to the program's folder ("../share/pelorind/help").
std::string_view InstalledHelpFolder();
