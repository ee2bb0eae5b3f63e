// Tables of a DOCX package.

#include "io/DocxReader.h"

// Stand-in until tables are read: their cells' text is not read.
void TDocxReader::ReadDocxTable(const TXML&) { }
bool TDocxReader::InsideTable() const
{
    return false;
}
bool TDocxReader::InFirstLevelTable() const
{
    return false;
}
void TDocxReader::MergeCnfStyle(const TXML&) { }
std::vector<const TXML*> TDocxReader::TableStyleSources() const
{
    return {};
}
