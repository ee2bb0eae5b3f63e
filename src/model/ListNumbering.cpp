/*
 * Renumbering here only clears the document's renumber-lists flag.
 */
#include "model/Doc.h"

void TDoc::RenumberLists()
{
    SetFlag(dfRenumberLists, false);
}
