#pragma once

#include <cstdint>

class TCommandManager;
class TDoc;

// The Tools commands: the settings and tool dialogs, the mouse tools, the spelling pop-up
// commands, AutoCorrect, Roduz Idod, hyphenation and the thesaurus. They run inside the
// file commands' frame, on the command-target document (nullptr when there is none).
// Stand-in until they are built: none is handled.
bool IsToolsCommand(int32_t commandId);
void RunToolsCommand(TCommandManager& manager, TDoc* doc, int32_t commandId);
