// Notes and fields of an ODT package.
// Stand-in until notes and fields are read: notes are left out, fields give their shown text.

#include "io/OdtReader.h"

void TOdtReader::ReadOdtNotesConfiguration() {}

void TOdtReader::ReadOdtNote(const TXML&, int) {}

void TOdtReader::ReadOdtField(const TXML& element, TOdfKeyword)
{
    WalkOdtElements(element);
}

void TOdtReader::BindOdtOutlineLinks() {}

void TOdtReader::FixOdtChapterFields() {}
