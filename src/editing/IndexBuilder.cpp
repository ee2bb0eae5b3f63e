#include "model/Doc.h"

// Operations that are not built yet: each records nothing, so that its step stays
// empty and is dropped.

// Builds the index at the caret.
void TDoc::GenerateIndex(const std::u16string&) {}
