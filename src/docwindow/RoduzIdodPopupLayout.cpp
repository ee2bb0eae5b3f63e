/*
 * Pure size and place arithmetic for the candidate pop-up, in pixels, plus access to the popup
 * services through the service table. The Show and Hide helpers forward to whichever services are
 * installed.
 */
#include "docwindow/RoduzIdodPopupLayout.h"

#include "foundation/ServiceTable.h"

#include <algorithm>

namespace {

constexpr int32_t PointsPerInch = 72;
// Room around the text of an item, the list's frame, and the form's bevel around it.
constexpr int32_t TextMargin = 8;
constexpr int32_t ListFrame = 4;
constexpr int32_t FormBevel = 4;
// The candidates' text starts this far right of the form's left edge.
constexpr int32_t TextOffset = 5;

} // namespace

int32_t RoduzIdodFontPixels(int32_t zoomedPixels, int32_t pixelsPerInch)
{
    // Rounded to the nearest pixel. Example: at 96 pixels per inch, (8*96+36)/72 gives 11 pixels.
    const int32_t smallest =
        (RoduzIdodSmallestFontPoints * pixelsPerInch + PointsPerInch / 2) / PointsPerInch;
    return std::max(std::abs(zoomedPixels), smallest);
}

int32_t RoduzIdodItemHeight(int32_t textHeight)
{
    return std::max(1, textHeight);
}

TRoduzIdodPopupLayout LayoutRoduzIdodPopup(int32_t itemHeight, int32_t widestText, int32_t count,
                                           int32_t screenHeight, int32_t scrollBarWidth)
{
    TRoduzIdodPopupLayout layout;
    itemHeight = RoduzIdodItemHeight(itemHeight);
    count = std::max(count, 0);
    // Example: a 1080-pixel screen and 20-pixel items give 1080/4/20 = 13, so the scroll bar is on
    // from 14 candidates.
    layout.ScrollBar = screenHeight / 4 / itemHeight < count;
    layout.ListWidth = widestText + TextMargin + (layout.ScrollBar ? scrollBarWidth : 0);
    // The rows are capped at two fifths of the screen: 432/20 = 21 rows in the example, and at
    // least 1 row even with no candidates.
    layout.Rows = std::max(1, std::min(count, screenHeight * 2 / 5 / itemHeight));
    layout.ListHeight = layout.Rows * itemHeight + ListFrame;
    layout.Width = layout.ListWidth + FormBevel;
    layout.Height = layout.ListHeight + FormBevel;
    return layout;
}

TRoduzIdodPlace PlaceRoduzIdodPopup(const TPixelRect& caretLine, int32_t prefixWidth, int32_t width,
                                    int32_t height, const TPixelRect& workArea,
                                    std::optional<TPixelPoint> shown)
{
    TRoduzIdodPlace place;
    place.Y = caretLine.Bottom;
    // The list goes below the caret's line unless its bottom would pass the work area, and then it
    // goes above.
    if (place.Y + height > workArea.Bottom) {
        place.Y = caretLine.Top - height;
        place.Above = true;
    }
    // The text is aligned under the prefix, and the list is pulled left so that its right edge
    // stays within the work area.
    place.X = std::min(caretLine.Left - prefixWidth - TextOffset, workArea.Right - width);
    if (shown && shown->Y == place.Y)
        place.X = std::min(place.X, shown->X);
    return place;
}

TRoduzIdodPopupServices& RoduzIdodPopup()
{
    return ServiceTable<TRoduzIdodPopupServices>();
}

void SetRoduzIdodPopup(TRoduzIdodPopupServices* popup)
{
    SetServiceTable(popup);
}

void ShowRoduzIdodPopup(TDoc& doc)
{
    RoduzIdodPopup().Show(doc);
}

void HideRoduzIdodPopup()
{
    RoduzIdodPopup().Hide();
}
