#include "model/Doc.h"

// Operations that are not built yet: each records nothing, so that its step stays
// empty and is dropped.

// Builds the table of contents at the caret.
int32_t TDoc::GenerateTOC(TGenerateTOC_Options&)
{
    return 0;
}
