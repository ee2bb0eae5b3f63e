#pragma once

#include <string>

class TDoc;

// "Bookmarks": the user picks one of the document's bookmarks, starting at the name
// given; true on OK with the chosen name in it.
bool ShowBookmarkDialog(TDoc& doc, std::string& name);
