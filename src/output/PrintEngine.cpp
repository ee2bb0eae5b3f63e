// Stand-in: the print engine is being written.

#include "output/PrintEngine.h"

void PrintDocument(TDoc&) {}

bool PrintDocumentTo(TDoc&, TPrinterDevice&, const TPrintChoices&)
{
    return false;
}
