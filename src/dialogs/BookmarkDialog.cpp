#include "dialogs/BookmarkDialog.h"

// Stand-in until the Bookmarks dialog is built: cancelled.
bool ShowBookmarkDialog(TDoc&, std::string&)
{
    return false;
}
