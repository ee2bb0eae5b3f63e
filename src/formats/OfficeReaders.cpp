#include "formats/OfficeReaders.h"

// ODT and Write files are not read yet: an open of one of them fails, and the open
// routine discards the document.

bool ReadOdt(TOpenState&)
{
    return false;
}

bool ReadWinWrite(TOpenState&)
{
    return false;
}
