// Fields, bookmarks, hyperlinks, notes, headers and footers of a DOCX package.

#include "io/DocxReader.h"

// Stand-in until fields, notes and headers are read: none are made.
void TDocxReader::ReadDocxNoteReference(const TXML&, int) { }
void TDocxReader::ReadDocxHeaderFooter(int, std::string_view) { }
bool TDocxReader::InFieldInstruction() const
{
    return false;
}
bool TDocxReader::InsideTocField() const
{
    return false;
}
