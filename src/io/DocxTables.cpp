// Tables of a DOCX package.

#include "io/DocxReader.h"

// Stand-in until tables are read: their cells' text is not read.
void TDocxReader::ReadDocxTable(const TXML&) { }
