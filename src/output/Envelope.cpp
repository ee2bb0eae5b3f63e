#include "model/Doc.h"

// Operations that are not built yet: each records nothing, so that its step stays
// empty and is dropped.

// Appends an envelope section.
void TDoc::AppendEnvelope(const std::u16string&, const std::u16string&, uint8_t) {}
