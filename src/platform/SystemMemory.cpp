/*
 * Multiplies the system's page count by its page size to give physical memory in bytes.
 */
#include "platform/SystemMemory.h"

#include <unistd.h>

int64_t PhysicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<int64_t>(pages) * pageSize;
}
