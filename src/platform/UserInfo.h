#pragma once

#include <string>

// The login name of the user running the program; empty when the system knows none.
std::string CurrentUserLoginName();

// Whether the program runs with the rights of the system's administrator (root).
bool IsRunningAsAdministrator();
