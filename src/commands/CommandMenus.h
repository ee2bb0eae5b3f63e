#pragma once

struct TMenuNode;

// Deletes the separators among the item's children that have become leading, trailing
// or doubled, looking through the hidden placeholders of generated lists.
void HideRedundantMenuSeparators(TMenuNode& item);
