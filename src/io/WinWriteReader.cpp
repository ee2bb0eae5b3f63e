#include "io/WinWriteReader.h"

// Stand-in until the Write reader is built: an open of a Write file fails, and the open
// routine discards the document.
bool ReadWinWrite(TOpenState&)
{
    return false;
}
