#pragma once

// Whether the library the program reaches the internet with was loaded; the commands that
// go online are enabled only then.
// Stand-in until the update check and downloader are built: the library is never loaded.
bool IsInternetLibraryLoaded();
void SetInternetLibraryLoaded(bool loaded);
