#pragma once

#include <cstdint>

class TCommandManager;
class TDoc;

// The families of the View commands, one file each. Each answers whether it handles the
// command and runs it; the executor asks them in turn.

// Control Board pages and switches, and the document map's options
// (ViewCommandPanels.cpp).
bool HandlesPanelCommand(int32_t commandId);
void RunPanelCommand(TCommandManager& manager, int32_t commandId);

// Header and footer editing, view modes, white space and the Spotlight
// (ViewCommandDocument.cpp).
bool HandlesDocumentViewCommand(int32_t commandId);
void RunDocumentViewCommand(TCommandManager& manager, TDoc* doc, int32_t commandId);

// Walks from the page whose header or footer is edited to the previous (forwards
// false) or next page that shows another one, and edits that; false when no page
// qualifies.
bool ShowNeighbourHeaderFooter(TDoc& doc, bool forwards);
// Hides or shows the white space between pages in every open document, each keeping
// its last visible page where it stood on the screen.
void ToggleWhiteSpace();
