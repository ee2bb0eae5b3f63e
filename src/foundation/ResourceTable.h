#pragma once

#include <cstddef>
#include <cstdint>

// One resource the program carries: its bytes under a type and a name, both upper case.
// The table of them is generated at build time by tools/rescomp from src/resources/.
struct TResourceEntry
{
    const char* Type { nullptr };
    const char* Name { nullptr };
    const uint8_t* Data { nullptr };
    size_t Size { 0 };
};

// The generated table, ResourceTableCount entries followed by an empty one.
extern const TResourceEntry ResourceTable[];
extern const size_t ResourceTableCount;
