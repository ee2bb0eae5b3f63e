#pragma once

#include <cstdint>

class TCommandManager;
class TDoc;

// The members of the Tools commands, one family a file.

// 700-706: switches the main window's mouse tool; doc may be nullptr.
void SetMouseTool(TCommandManager& manager, TDoc* doc, int32_t commandId);

// The spelling commands 800-845.
bool IsSpellingCommand(int32_t commandId);
void RunSpellingCommand(TCommandManager& manager, TDoc* doc, int32_t commandId);
// 825, which switches Roduz Idod along with it; false when the user kept checking on.
bool ToggleSpellcheckAsYouType();

// 863 Roduz Idod... and 864 Add to Roduz Idod.
void ShowRoduzIdodDialog(TCommandManager& manager, TDoc& doc);
void AddSelectionToRoduzIdod(TDoc& doc);

// 880 Thesaurus...
void RunThesaurus(TCommandManager& manager, TDoc& doc);
