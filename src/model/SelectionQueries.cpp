#include "model/Doc.h"

#include <utility>

bool TDoc::HasSelection() const
{
    return Selection && !IsCaretOnly(*Selection);
}

bool TDoc::HasLockedFragments() const
{
    return LockedFragments && !IsCaretOnly(*LockedFragments) && !Flag(dfDirectOutput) &&
           PrintPreview == 0;
}

void TDoc::SwapSelectionSlots()
{
    std::swap(Selection, LockedFragments);
    std::swap(SelectionRegion, LockedFragmentRegion);
    SetFlag(dfLockedSlotActive, !Flag(dfLockedSlotActive));
}
