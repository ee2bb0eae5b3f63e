#pragma once

#include <cstdint>

// The machine's physical memory in bytes as a positive 32-bit number: 2,147,483,647 for
// 2 GB or more; 0 when the system does not tell.
int32_t GetTotalPhysicalMemory();
