// Stand-in: run and paragraph properties are being written.

#include "io/DocxWriter.h"

TXML* WriteDocxParProps(TDocxWriter&, const TParFormat&, TXML&)
{
    return nullptr;
}

void WriteDocxRunProps(TDocxWriter&, const TCharFormat&, TXML&) {}

void WriteDocxTabs(TDocxWriter&, const TParFormat&, TXML&) {}
