#include "model/Doc.h"

void TDoc::UpdateFields(const TCompoundFragment* /*set*/, const TTextRange* /*range*/)
{
    // No field computes its result yet: every result stays as the document stored it.
}

void TDoc::UpdateStatisticsFields()
{
    // Statistics fields are not counted yet; they show the counts the document stored.
}
