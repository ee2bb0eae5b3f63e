#pragma once

#include <string>

// Libraries loaded at run time, in place of LoadLibrary and GetProcAddress.

// Loads a shared library by file name (searched on the system's library path) or by
// path; nullptr when it cannot be loaded. A library loaded twice is counted twice.
void* LoadDynamicLibrary(const std::string& name);

// The address of an exported symbol; nullptr when the library has none of that name.
void* FindLibrarySymbol(void* library, const char* symbol);

void UnloadDynamicLibrary(void* library);
