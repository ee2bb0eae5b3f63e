// Styles and numbering of a DOCX package.

#include "io/DocxReader.h"

// Stand-in until styles and numbering are read: the document keeps its Normal style.
void TDocxReader::ReadDocxNumbering() { }
void TDocxReader::ReadDocxListLevel(TAutoList&, const TXML&) { }
void TDocxReader::ReadDocxStyles() { }
int32_t TDocxReader::FindDocxStyleIndex(const TStyleList&, std::string_view) const
{
    return -1;
}
