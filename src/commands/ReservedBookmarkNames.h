#pragma once

#include <string>

// Whether the 8-bit bookmark name is one the program keeps for itself (compared ignoring
// case); when it is, the user has been told so.
bool IsReservedBookmarkName(const std::string& name);
