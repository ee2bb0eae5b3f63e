#pragma once

#include "foundation/CommandNumbers.h"

#include <cstdint>

// Window states as the window commands number them.
enum TWindowState : int32_t
{
    wsNormal = 0,
    wsMinimized = 1,
    wsMaximized = 2,
};
