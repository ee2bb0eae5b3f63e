/*
 * Gives TDoc's InsertNote, ConvertNotes and SetNoteSeparator bodies that leave the document
 * unchanged.
 */
#include "model/Doc.h"

void TDoc::InsertNote(const TInsertNote_Options&) {}
void TDoc::ConvertNotes(std::vector<TField*>&) {}
void TDoc::SetNoteSeparator(uint8_t) {}
