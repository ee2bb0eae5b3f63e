#include "model/PostActions.h"

TPostActions::TPostActions() : Selection(NewFragment())
{
    Reset();
}

void TPostActions::Reset()
{
    RelayoutFrom = NoParagraph;
    RepaintRange = EmptyRange;
    Selection->Clear();
    AnchorX = NoAnchor;
}
