#include "io/OpenState.h"

// Plain text is not read yet: such an open fails and the document is discarded.
bool ReadPlainText(TOpenState&)
{
    return false;
}
