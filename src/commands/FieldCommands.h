#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TCommandManager;
class TDoc;

// The commands over the document's fields and marks: bookmarks, hyperlinks, the table of
// contents, the fields of one kind, footnotes and endnotes, the index and its entries, and
// the locked selection. They run inside the Edit and Insert commands' frame.
// A command whose dialog or Control Board page is absent is not handled.
bool IsFieldCommand(int32_t commandId);
void RunFieldCommand(TCommandManager& manager, TDoc& doc, int32_t commandId);

// The names of the document's bookmarks as the bookmark lists show them, in the order of
// its bookmark list (the field list brought up to date first).
std::vector<std::string> BookmarkListNames(TDoc& doc);
