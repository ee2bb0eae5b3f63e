/*
 * One process-wide flag: false at start-up until SetInternetLibraryLoaded changes it.
 */
#include "services/InternetLibrary.h"

namespace {

bool g_internetLibraryLoaded = false;

} // namespace

bool IsInternetLibraryLoaded()
{
    return g_internetLibraryLoaded;
}

void SetInternetLibraryLoaded(bool loaded)
{
    g_internetLibraryLoaded = loaded;
}
