#pragma once

#include "model/Formats.h"
#include "model/TextPosition.h"
#include "platform/Region.h"

#include <cstdint>

class TDoc;

// Virtual keys of caret movement.
enum TMovementKey : int32_t
{
    vkPageUp = 33,
    vkPageDown = 34,
    vkEnd = 35,
    vkHome = 36,
    vkLeft = 37,
    vkUp = 38,
    vkRight = 39,
    vkDown = 40,
};

// Bits of a shift state, as hot-key values hold them.
enum TShiftKey : uint8_t
{
    skShift = 1,
    skAlt = 2,
    skCtrl = 4,
};

// The caret movement of the navigation keys in a document's window: each key gives a
// target position that TDoc::MoveCursorByKey applies, moving the caret or, with Shift,
// extending the selection. Up and down hold on to the column where vertical movement
// began, across short lines, until another key is pressed.
class TKeyMovement
{
public:
    explicit TKeyMovement(TDoc& doc) : m_doc(doc) {}

    // Returns whether the key was taken: false for keys that move nothing here (the
    // browse commands of Ctrl+PgUp and Ctrl+PgDn, Alt with an arrow key).
    bool KeyDown(int32_t key, uint8_t shift);
    // Any other key ends vertical movement: its column is forgotten.
    void ForgetGoalColumn();

private:
    void CollapseOrAnchor(int32_t key, bool extending);
    TTextPosition Target(int32_t key, uint8_t shift, bool extending);
    TTextPosition LineStartOrEnd(bool end) const;
    TTextPosition StoryStartOrEnd(bool end, bool extending) const;
    TTextPosition CharacterLeft(bool extending) const;
    TTextPosition CharacterRight(bool extending) const;
    TTextPosition ParagraphUp(bool extending) const;
    TTextPosition ParagraphDown() const;
    TTextPosition LineUpOrDown(bool down, bool extending);
    void ScreenUpOrDown(bool down, bool extending);
    // PgUp and PgDn while a header or footer is edited: the header or footer of the page
    // a screen away, whichever of the two the view will show.
    void ScreenToHeaderFooter(TPixelPoint point, int32_t newScrollY);
    void RememberGoalColumn();
    void SnapCaretToSelectionEnd();
    // Shift with an arrow key in a selection of whole cells of one table: the block of
    // cells between the anchor's cell and the caret's grows or shrinks by a row or a
    // column. False when the key leaves the block mode (at the table's edge, or no block).
    bool CellBlockKey(int32_t key);
    // Ctrl+Home and Ctrl+End in the main text: a view far from the target jumps to the
    // document's top or bottom first, so that the caret arrives without a long scroll.
    // Returns whether the view jumped.
    bool JumpToStoryEnd(bool end, const TTextPosition& target);
    // From a header or footer being edited, the one of the page before or after; false
    // when there is none.
    bool CrossHeaderFooter(bool down);

    TDoc& m_doc;
    int32_t m_goalX { NotSet }; // document view pixels
    // Where repeated screen movement keeps the caret, in window pixels; empty when none.
    TPixelRect m_pageRect;
};
