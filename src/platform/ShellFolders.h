#pragma once

#include <cstdint>
#include <string>

// The user's special folders and the desktop's trash.

// Special folders, numbered as the program has always named them in its settings.
enum class TShellFolder : int32_t
{
    Personal = 5,       // the user's documents
    AppData = 26,       // the user's application data: the XDG config home
    CommonAppData = 35, // application data shared by the user's programs: the XDG data home
    MyPictures = 39,
};

// The special folder's path without a trailing "/", created when missing; empty when the
// system names none or it cannot be created. The environment (HOME, XDG_*_HOME and the
// user-dirs file) is read on every call.
std::string GetShellFolderPath(TShellFolder folder);

// Moves a file or folder to the desktop's trash without asking; false when it could not be
// moved (it is then left where it was).
bool MoveToRecycleBin(const std::string& path);
