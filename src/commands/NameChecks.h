#pragma once

#include <string>

// The checks of names the user types into prompts. Each rejection has been reported to the
// user; the prompt stays open for another try.

// A new bookmark name, 8-bit in the default code page as the document keeps bookmark names.
// An existing bookmark of that name becomes the command-target document's highlighted one.
bool CheckBookmarkName(const std::string& name);

// A new name (UTF-8, without extension) for the clip selected on the Clip Library page.
bool CheckClipName(const std::string& name);
