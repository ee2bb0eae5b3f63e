#pragma once

#include <cstdlib>

// A property every input must keep; a violation is a finding, so the fuzzer stops.
inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}
