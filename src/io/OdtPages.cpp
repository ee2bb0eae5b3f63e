// Page layouts, master pages, sections and tables of an ODT package.
// Stand-in until pages are read: one section; sections and tables give their paragraphs.

#include "io/OdtReader.h"

void TOdtReader::ApplyOdtMasterPageAtParagraph(const TStyle*, const TParFormat&) {}

void TOdtReader::ReadOdtSection(const TXML& element)
{
    WalkOdtElements(element);
}

void TOdtReader::ReadOdtTableElement(const TXML& element)
{
    WalkOdtElements(element);
}
