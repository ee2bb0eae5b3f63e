#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

void* LoadDynamicLibrary(const std::string& name)
{
    if (name.empty())
        return nullptr;
    // Symbols stay private to the library: two libraries loaded side by side never
    // resolve each other's names.
    return ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* FindLibrarySymbol(void* library, const char* symbol)
{
    return library ? ::dlsym(library, symbol) : nullptr;
}

void UnloadDynamicLibrary(void* library)
{
    if (library)
        ::dlclose(library);
}
