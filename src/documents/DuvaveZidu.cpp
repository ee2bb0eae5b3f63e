#include "documents/DuvaveZidu.h"

void TDuvaveZidu::PasteInto(TDoc& /*doc*/)
{
    // Nothing to paste while the collection is always empty.
}

TDuvaveZidu& GetDuvaveZidu()
{
    static TDuvaveZidu zidu;
    return zidu;
}
