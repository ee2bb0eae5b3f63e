#pragma once

#include <cstdint>

class TCommandManager;
class TDoc;

// The commands over the document's fields and marks: bookmarks, hyperlinks, the table of
// contents, the fields of one kind, footnotes and endnotes, the index and its entries, and
// the locked selection. They run inside the Edit and Insert commands' frame.
// A command whose dialog or Control Board page is absent is not handled.
bool IsFieldCommand(int32_t commandId);
void RunFieldCommand(TCommandManager& manager, TDoc& doc, int32_t commandId);
