#include "io/OpenDocument.h"

#include "model/Doc.h"

// No reader is built yet: nothing can be read.
bool TDoc::OpenDocument(const TDocOpeningOptions&)
{
    return false;
}
