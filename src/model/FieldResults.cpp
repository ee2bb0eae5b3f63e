#include "model/Doc.h"

void TDoc::UpdateFieldResultsForPage(TField* /*container*/, int32_t /*pageIndex*/,
                                     TTextRange& /*range*/)
{
    // No field computes a result yet: the text stays as it is on every page.
}
