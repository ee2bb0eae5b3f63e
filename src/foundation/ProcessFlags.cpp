/*
 * Keeps one process-wide flag set, built on the first GetProcessFlags call.
 */
#include "foundation/ProcessFlags.h"

TProcessFlags& GetProcessFlags()
{
    static TProcessFlags flags;
    return flags;
}
