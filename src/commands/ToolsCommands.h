#pragma once

#include <cstdint>

class TCommandManager;
class TDoc;

// The Tools commands: the settings and tool dialogs, the mouse tools, the spelling pop-up
// commands, AutoCorrect, Roduz Idod, hyphenation and the thesaurus. They run inside the
// file commands' frame, on the command-target document (nullptr when there is none).
// A command whose dialog or provider is absent is not handled, so that it stays disabled.
bool IsToolsCommand(int32_t commandId);
// False when the command was refused and wants no refresh of the user interface.
bool RunToolsCommand(TCommandManager& manager, TDoc* doc, int32_t commandId);
