#include "model/Doc.h"

// Operations that are not built yet: each records nothing, so that its step stays
// empty and is dropped.

// Corrects the word typed before the character.
void TDoc::AutocorrectTypedWord(uint8_t, void*) {}

// Applies one AutoCorrect rule to the range.
void TDoc::AutocorrectRangeRule(const TTextRange&, uint8_t) {}
