#include "io/OdtReader.h"

// Stand-in until the ODT reader is built: an open of an ODT file fails, and the open
// routine discards the document.
bool ReadOdt(TOpenState&)
{
    return false;
}
