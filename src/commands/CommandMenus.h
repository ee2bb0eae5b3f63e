#pragma once

#include <cstdint>
#include <string>

class TDoc;
struct TMenuNode;

// Deletes the separators among the item's children that have become leading, trailing
// or doubled, looking through the hidden placeholders of generated lists.
void HideRedundantMenuSeparators(TMenuNode& item);

// The first visible, enabled item among the menu's children whose accelerator is the
// letter (compared in upper case); -1 for none.
int32_t FindMenuItemByAccelerator(const TMenuNode& menu, char letter);

// Gives each top-level item after the first whose accelerator letter another top-level
// item also uses the first free letter of its caption (none when every letter is taken),
// working from the last item down, so that of two items with one letter the earlier
// keeps it.
void RepairMenuAccelerators(TMenuNode& menu);

// The vertical cell alignment and the paragraph alignment that all cells of the selection
// (or the cell of the caret) share; the cell-alignment items check the pair.
struct TCellAlignment
{
    static constexpr int32_t None = -1;  // the caret is outside tables
    static constexpr int32_t Mixed = -2; // the cells or paragraphs differ

    int32_t Vertical { None };
    int32_t Paragraph { None };
};
TCellAlignment GetSelectionCellAlignment(TDoc& doc);

class TCommandManager;

// What a greyed menu item or button tells when the pointer rests on it: that the command is
// not available yet, or "This command is currently unavailable because ..." with the reason
// of its enabling test; empty when the command is enabled or its test gives no reason.
std::string DisabledCommandHint(TCommandManager& manager, int32_t commandId);
