/*
 * Reports the machine's physical memory, clamped to fit a 32-bit integer.
 */
#include "foundation/PhysicalMemory.h"

#include "foundation/MulDiv.h"
#include "platform/SystemMemory.h"

int32_t GetTotalPhysicalMemory()
{
    return ClampToInt32(PhysicalMemoryBytes());
}
