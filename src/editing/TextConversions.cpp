#include "model/Doc.h"

// Operations that are not built yet: each records nothing, so that its step stays
// empty and is dropped.

// Changes case, keyboard layout or character set of the selection.
void TDoc::ConvertSelectionText(void*, void*, uint8_t, uint16_t, void*) {}

// Sets the document's default language.
void TDoc::ChangeDefaultLanguage(int32_t) {}
