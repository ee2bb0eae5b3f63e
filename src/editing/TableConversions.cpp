#include "model/Doc.h"

// Operations that are not built yet: each records nothing, so that its step stays
// empty and is dropped.

// Turns the table into text.
void TDoc::TableToText() {}

// Turns the selected text into a table.
void TDoc::TextToTable(int32_t, int32_t, int32_t) {}
