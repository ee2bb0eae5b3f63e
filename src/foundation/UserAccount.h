#pragma once

#include <string>

// The user's login name: the default author of documents; empty when the system
// names none.
std::string GetUserNameText();
