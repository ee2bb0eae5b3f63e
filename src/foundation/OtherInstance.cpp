#include "foundation/OtherInstance.h"

// Instances find each other through the main window's local server, which arrives with the
// main window; until then no other instance can be seen.
bool FindOtherInstance(uint8_t mode)
{
    return false;
}
