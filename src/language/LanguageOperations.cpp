#include "model/Doc.h"

// Operations that are not built yet: each records nothing, so that its step stays
// empty and is dropped.

// Corrects the word typed before the character.
void TDoc::AutocorrectTypedWord(uint8_t, const TTextPosition&) {}

// Applies one AutoCorrect rule at the position.
void TDoc::AutocorrectRangeRule(const TTextPosition&, uint8_t) {}
