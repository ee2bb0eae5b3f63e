// Formatting properties and styles of an ODT package.
// Stand-in until styles are read: no file style is found, paragraphs take the first style.

#include "io/OdtReader.h"

void TOdtReader::ReadOdtStyles()
{
    ReadOdtNotesConfiguration();
}

int32_t TOdtReader::FindOdtStyle(const TStyleList&, bool, std::u16string_view) const
{
    return -1;
}
