// Stand-in: the stories' paragraphs, fields, notes, sections and tables are being written.

#include "io/DocxWriter.h"

void WriteDocxStory(TDocxWriter&, const TTextRange&, TXML&, TXML&) {}
