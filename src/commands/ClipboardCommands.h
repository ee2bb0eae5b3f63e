#pragma once

#include <cstdint>

class TCommandManager;
class TDoc;

// The commands that move content between documents, the system clipboard, the Duvave
// Zidu and the clip library: Copy, Cut, the pastes, the Duvave Zidu's commands and the
// clip commands. They run inside the Edit and Insert commands' frame.

bool IsClipboardCommand(int32_t commandId);
// The few of them that work without a document (the Duvave Zidu's switches, emptying it,
// the clip library's options).
bool RunsWithoutDocument(int32_t commandId);
// Runs the command on the document (nullptr for those that need none); returns whether a
// deletion it made leaves two different tables meeting.
bool RunClipboardCommand(TCommandManager& manager, TDoc* doc, int32_t commandId);
