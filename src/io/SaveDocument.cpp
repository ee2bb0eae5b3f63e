#include "io/SaveDocument.h"

#include "editing/TableRow.h"
#include "model/Doc.h"

bool TDoc::SaveToFile(TMemory&, const TCompoundFragment*, uint16_t)
{
    // No RTF writer yet: nothing is written, so moves and copies leave the text alone.
    return false;
}

bool TDoc::SaveToFile(const TDocSavingOptions&)
{
    return false;
}
