// Paragraphs, runs and text of a DOCX package.

#include "io/DocxReader.h"

// Stand-in until the body is read: the document stays empty.
void TDocxReader::ReadDocxBlock(const TXML&, bool) { }
void TDocxReader::ReadDocxElement(const TXML&) { }
void TDocxReader::ReadDocxTextBox(const TXML&) { }
