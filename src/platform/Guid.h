#pragma once

#include <string>

// A new random GUID as 36 upper-case characters without braces
// ("6F9619FF-8B86-D011-B42D-00C04FC964FF"); empty when none can be made.
std::string NewGuid();
