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
void TDocxReader::ReadDocxFieldChar(const TXML&) { }
void TDocxReader::ReadDocxInstrText(const TXML&) { }
void TDocxReader::ReadDocxPageNumber(const TXML&) { }
void TDocxReader::ReadDocxSimpleField(const TXML&) { }
void TDocxReader::ReadDocxHyperlink(const TXML&) { }
void TDocxReader::ReadDocxBookmarkStart(const TXML&) { }
void TDocxReader::ReadDocxBookmarkEnd(const TXML&) { }
void TDocxReader::ClosePendingNoteReference() { }
