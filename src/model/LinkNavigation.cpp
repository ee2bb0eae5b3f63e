/*
 * Reports that the navigation history holds no field: the answer is always false.
 */
#include "model/Doc.h"

bool TDoc::NavigationHistoryHolds(const TField*) const
{
    return false;
}
