// Paragraph and run properties of a DOCX package.

#include "io/DocxReader.h"

// Stand-in until paragraph and run properties are read: text keeps the default format.
void TDocxReader::ReadDocxParProps(TParFormat&, const TXML&, bool) { }
void TDocxReader::ReadDocxTabs(const TXML&, TParFormat&) { }
void TDocxReader::ReadDocxRunProps(TCharFormat&, const TXML&) { }
void TDocxReader::EmitRunFormat() { }
