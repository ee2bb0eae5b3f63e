#include "model/Doc.h"

// Fields and bookmarks whose markers an edit would split are lifted before the edit
// and put back after it. Marker lifting comes with the field editing operations; until
// then nothing is lifted, and the counter only tells that a lifting bracket is open.

void TDoc::SaveFieldMarkersInRange(const TTextPosition& /*start*/, const TTextPosition& /*end*/,
                                   bool /*atPoint*/)
{
    ++LiftedFieldMarkers;
}

void TDoc::RestoreFieldMarkers(const TTextPosition& /*start*/, const TTextPosition& /*end*/)
{
    if (LiftedFieldMarkers > 0)
        --LiftedFieldMarkers;
}
