/*
 * Queries over the heading list: clearing and counting the selection, finding the heading that
 * governs a paragraph under a shown-level limit, and finding an item by its paragraph object. The
 * governing search stops at the first item past the paragraph, so it relies on items ascending by
 * paragraph.
 */
#include "model/HeadingList.h"

void TDocMapItems::UnselectAll()
{
    for (TDocMapItem& item : Items)
        item.Selected = false;
}

int32_t TDocMapItems::SelectedCount() const
{
    int32_t count = 0;
    for (const TDocMapItem& item : Items)
        count += item.Selected ? 1 : 0;
    return count;
}

int32_t TDocMapItems::IndexOfGoverningHeading(int32_t paragraph, int32_t shownLevels) const
{
    if (Items.empty())
        return NoItem;
    // The first heading governs what comes before it too, when it is shown.
    int32_t governing = Items.front().Level <= shownLevels ? 0 : NoItem;
    // Item 0 was settled above and counts even when its paragraph lies after the one asked for;
    // from item 1 on, the last shown item not past the paragraph wins.
    for (int32_t i = 1; i < Count(); ++i) {
        const TDocMapItem& item = Items[static_cast<size_t>(i)];
        if (item.Paragraph > paragraph)
            break;
        if (item.Level <= shownLevels)
            governing = i;
    }
    return governing;
}

int32_t TDocMapItems::IndexOfParagraph(const TPar* paragraph) const
{
    for (int32_t i = Count() - 1; i >= 0; --i) {
        if (Items[static_cast<size_t>(i)].ParagraphObject == paragraph)
            return i;
    }
    return NoItem;
}
