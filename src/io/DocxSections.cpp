// Sections and page setup of a DOCX package.

#include "io/DocxReader.h"

// Stand-in until sections are read: the document keeps one section of default pages.
void TDocxReader::ReadDocxSectionProps(const TXML&) { }
