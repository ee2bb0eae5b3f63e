#include "formats/OfficeReaders.h"

// DOC, ODT and Write files are not read yet: an open of one of them fails, and the open
// routine discards the document.

bool ReadWordDoc(TOpenState&)
{
    return false;
}

bool ReadOdt(TOpenState&)
{
    return false;
}

bool ReadWinWrite(TOpenState&)
{
    return false;
}
