// Stand-in: pictures and horizontal rules are being written.

#include "io/DocxWriter.h"

std::string WriteDocxMediaFile(TDocxWriter&, TDocObject&)
{
    return {};
}

void WriteDocxVmlPicture(TDocxWriter&, TDocObject&, TXML&) {}

void WriteDocxDrawing(TDocxWriter&, TDocObject&, TXML&) {}
