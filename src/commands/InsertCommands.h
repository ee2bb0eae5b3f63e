#pragma once

#include <cstdint>

class TCommandManager;
class TDoc;

// The commands that insert dates, times, fields, symbols, horizontal lines, pictures,
// files and addresses, open the find, replace and go-to tools, and move through the
// document by browse objects. They run inside the Edit and Insert commands' frame.
bool IsInsertCommand(int32_t commandId);
void RunInsertCommand(TCommandManager& manager, TDoc& doc, int32_t commandId);
// The one of them that works without a document: the address book manager.
bool IsDocumentlessInsertCommand(int32_t commandId);
void RunDocumentlessInsertCommand(int32_t commandId);
