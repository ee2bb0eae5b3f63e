#pragma once

// Drawing text or opening a document starts fontconfig, which keeps a few allocations of
// its configuration until the process ends: not the code under test (the tests suppress
// the same in tests/lsan.supp). Defined once per fuzz program, each a single source file.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
