#pragma once

#include "model/CompoundFragment.h"
#include "model/TextPosition.h"

#include <cstdint>

// An AnchorX value: no view point to keep in place.
inline constexpr int32_t NoAnchor = INT32_MIN;

// What an editing operation leaves for the step that runs after it: what to lay out
// and repaint again, where the caret and the selection go, and which point of the
// view to keep in place.
class TPostActions
{
public:
    // A PageMark value: no page needs pagination again.
    static constexpr int32_t NoPage = INT32_MIN;

    // Takes the selection set from the fragment pool.
    TPostActions();
    TPostActions(const TPostActions&) = delete;
    TPostActions& operator=(const TPostActions&) = delete;

    // Nothing to re-lay out or repaint (the repaint range is the unset range, which
    // repaints the whole view when something else asks for a repaint), a caret-only
    // selection at (0, 0), no anchor. The caret and the anchor's other values are left
    // as they are.
    void Reset();
    bool HasPageMark() const { return PageMark != NoPage; }

    // The first page to paginate again after the operation; NoPage: none.
    int32_t PageMark { NoPage };
    // The first paragraph whose layout an edit dropped or changed; NoParagraph: none.
    // While it is set the pages no longer match the text and a later edit cannot be
    // laid out in place.
    int32_t RelayoutFrom { NoParagraph };
    // EmptyRange when there is nothing particular to repaint.
    TTextRange RepaintRange {};
    // Where the caret and the selection go after the operation.
    TTextPosition Caret {};
    // Owned; goes back to the fragment pool with the record.
    TPooledFragment Selection;
    // The scroll point: a point, in twips, relative to the layout box of the line that
    // shows the text at AnchorParagraph/AnchorOffset. After the operation a square
    // ending there is scrolled into view instead of the caret.
    int32_t AnchorX { NoAnchor };
    int32_t AnchorY { 0 };
    int32_t AnchorParagraph { 0 };
    int32_t AnchorOffset { 0 };
};
