#pragma once

#include <string>

// The login name of the user running the program; empty when the system knows none.
std::string CurrentUserLoginName();
