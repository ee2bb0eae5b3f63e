#include "model/Doc.h"

// Operations that are not built yet: each records nothing, so that its step stays
// empty and is dropped.

// Pastes one symbol character of a font.
void TDoc::InsertSymbol(int32_t, const std::u16string&, uint8_t) {}
