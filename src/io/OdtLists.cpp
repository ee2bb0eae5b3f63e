// Lists and outline numbering of an ODT package.
// Stand-in until lists are read: list items are read as plain paragraphs.

#include "io/OdtReader.h"

void TOdtReader::ReadOdtList(const TXML& element)
{
    WalkOdtElements(element);
}

void TOdtReader::ReadOdtListItem(const TXML& element)
{
    WalkOdtElements(element);
}

void TOdtReader::ReadOdtListHeader(const TXML& element)
{
    WalkOdtElements(element);
}

void TOdtReader::ApplyOdtListState(TParFormat&, int32_t) {}

void TOdtReader::ReadOdtOutlineStyle() {}
