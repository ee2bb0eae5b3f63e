/*
 * Builds the record around a pooled selection, then resets it to nothing pending.
 */
#include "model/PostActions.h"

TPostActions::TPostActions() : Selection(NewFragment())
{
    Reset();
}

void TPostActions::Reset()
{
    PageMark = NoPage;
    RelayoutFrom = NoParagraph;
    RepaintRange = EmptyRange;
    Selection->Clear();
    AnchorX = NoAnchor;
}
