/*
 * Computes the Document Bar's geometry and rules as plain functions of their inputs, with no
 * widgets involved: scaled metrics, button places for a bar along an edge, along a side or
 * embedded in a band, scroll steps, the split between the embedded bar and its overflow bar,
 * caption shortening, drop targets for a dragged button and whether the bar shows at all.
 * LayoutDocBar first clamps negative counts and sizes, then gives one of three placers a result
 * whose Buttons vector holds one rectangle per document. Buttons outside the current page keep an
 * empty rectangle. The drag helpers return a target whose insertion index feeds IsDocBarMove and
 * DocBarMoveDestination, and whose mark rectangle feeds DocBarInsertionMark.
 */
#include "commandbars/DocBarLayout.h"

#include "foundation/Options.h"

#include <algorithm>

namespace {

constexpr std::string_view Ellipsis = "...";

// A width or height below zero gives an empty rectangle at (left, top) rather than one whose right
// or bottom lies before its left or top.
TPixelRect RectAt(int32_t left, int32_t top, int32_t width, int32_t height)
{
    return { left, top, left + std::max(0, width), top + std::max(0, height) };
}

// The first visible button kept within the list, moved (when asked) so that the active
// button is in view.
int32_t FirstInView(const TDocBarLayoutInput& input, int32_t visible)
{
    int32_t first = input.FirstVisible;
    // The page moves only as far as needed: first 0, 4 visible and active 6 give first 3, so the
    // active button ends the page.
    if (input.ScrollToActive && input.ActiveIndex >= 0) {
        if (input.ActiveIndex < first)
            first = input.ActiveIndex;
        else if (input.ActiveIndex >= first + visible)
            first = input.ActiveIndex - visible + 1;
    }
    // The page never runs past the end: with 10 documents and 4 visible, first is at most 6, and
    // with fewer documents than visible it is 0.
    return std::clamp(first, 0, std::max(0, input.Count - visible));
}

void PlaceHorizontal(const TDocBarLayoutInput& input, const TDocBarMetrics& m,
                     TDocBarLayoutResult& out)
{
    const int32_t rows = std::clamp(input.Rows, 1, MaxDocBarRows);
    const int32_t count = input.Count;
    const int32_t room = std::max(0, input.Width - 2 * m.Margin);
    out.BarHeight = DocBarHeightForRows(rows, m);
    // The document count is rounded up to a whole number of rows, at least one slot per row: 7
    // documents on 2 rows give 8 slots, 4 per row.
    const int32_t slots = std::max(rows, (count + rows - 1) / rows * rows);
    const int32_t perRow = slots / rows;
    int32_t first = 0;
    int32_t visible = count;
    // The bar scrolls when all slots at the minimum width exceed the rows' combined room: 8 slots
    // of 100 against 2 rows of 350 gives 800 > 700.
    const bool scrolls = slots * m.MinButtonWidth > room * rows;
    if (!scrolls) {
        // Each button gets its share of a row, capped at MaxButtonWidth. When fewer columns than
        // documents fit, buttons wrap onto further rows and the width is spread so the columns
        // fill the row.
        out.ButtonWidth = std::max(1, std::min(m.MaxButtonWidth, room / perRow));
        out.Columns = std::max(1, std::min(count, room / out.ButtonWidth));
        if (out.Columns < count)
            out.ButtonWidth = room / out.Columns;
    } else {
        // While scrolling, the two scroll buttons take their width out of the room first.
        const int32_t scrollRoom = std::max(0, room - 2 * m.ScrollButtonSize);
        // Very many documents on a narrow bar: narrower buttons rather than very few.
        const int32_t divisor = perRow * m.MinButtonWidth + 2 * m.Margin >= 3 * input.Width
                                    ? m.NarrowButtonWidth
                                    : m.MinButtonWidth;
        // Columns come from the divisor; visible is then capped at a page, and Columns is
        // recomputed from visible so the page has no column it cannot fill.
        out.Columns = std::max(1, scrollRoom / divisor);
        visible = std::min(count, rows * out.Columns);
        out.Columns = std::max(1, visible / rows);
        out.ButtonWidth = scrollRoom / out.Columns;
        first = FirstInView(input, visible);
        const int32_t height = rows * m.RowHeight;
        // Both scroll buttons are shown while the bar scrolls. The second flag is set for the back
        // button only when buttons lie before the page, and for the forward button only when
        // buttons lie after it.
        out.Scroll[0] = { true, first > 0,
                          RectAt(m.Margin, m.RowsTop, m.ScrollButtonSize, height) };
        out.Scroll[1] = { true, first + visible < count,
                          RectAt(std::max(0, input.Width - m.Margin - m.ScrollButtonSize),
                                 m.RowsTop, m.ScrollButtonSize, height) };
    }
    out.FirstVisible = first;
    out.Page = rows * out.Columns;
    // Unfilled rows go above the buttons, so a partly filled page sits on the bottom rows: 2 rows
    // of 5 columns with 3 documents give 1 empty row, and the three buttons take the lower row.
    out.EmptyRows = std::max(0, rows * out.Columns - count) / out.Columns;
    // Buttons start after the back scroll button when it is shown.
    const int32_t left = (out.Scroll[0].Shown ? m.ScrollButtonSize : 0) + m.Margin;
    // Only the page's buttons get rectangles: slot % Columns gives the column and slot / Columns
    // the row, shifted down by the empty rows.
    for (int32_t i = first; i < std::min(count, first + out.Page); ++i) {
        const int32_t slot = i - first;
        out.Buttons[static_cast<size_t>(i)] =
            RectAt(left + slot % out.Columns * out.ButtonWidth,
                   (slot / out.Columns + out.EmptyRows) * m.RowHeight + m.RowsTop, out.ButtonWidth,
                   m.RowHeight);
    }
}

void PlaceVertical(const TDocBarLayoutInput& input, const TDocBarMetrics& m,
                   TDocBarLayoutResult& out)
{
    const int32_t count = input.Count;
    const int32_t height = input.Height;
    // Above and below the buttons, and the two scroll buttons.
    const int32_t frame = m.RowsFrame;
    const int32_t scrollFrame = m.RowsTop + 2 * m.ScrollButtonSize + m.Margin;
    int32_t visible = 0;
    int32_t first = 0;
    int32_t top = m.Margin;
    // The test is >=, so buttons that exactly fill the height still make the bar scroll.
    const bool scrolls = count * m.RowHeight + frame >= height;
    if (!scrolls) {
        // Without scrolling, visible may exceed the count; the placing loop stops at the count
        // anyway.
        visible = std::max(1, (height - frame) / m.RowHeight);
    } else {
        // Below the smallest height that holds both scroll buttons the leftover is none,
        // never negative.
        const int32_t room = std::max(0, height - scrollFrame);
        visible = std::max(1, room / m.RowHeight);
        first = FirstInView(input, visible);
        // Pixels below the last whole row are split. Half widen the back button; the forward
        // button takes the rest down to RowsTop above the bottom. For example, room 130 with
        // RowHeight 24 gives 5 rows and 10 left over, so the back button grows by 5.
        const int32_t leftover = room % m.RowHeight;
        const int32_t backHeight = m.ScrollButtonSize + leftover / 2;
        const int32_t scrollLeft = m.Margin;
        const int32_t scrollWidth = input.Width - 2 * m.Margin - (input.Align == daLeft ? 1 : 0);
        out.Scroll[0] = { true, first > 0, RectAt(scrollLeft, 0, scrollWidth, backHeight) };
        top = backHeight + m.Margin;
        // The forward button starts right below the last visible row.
        const int32_t forwardTop = top + visible * m.RowHeight;
        out.Scroll[1] = { true, first + visible < count,
                          RectAt(scrollLeft, forwardTop, scrollWidth,
                                 height - m.RowsTop - forwardTop) };
    }
    out.FirstVisible = first;
    out.Page = visible;
    out.Columns = 1;
    // A bar on the left loses one more pixel of button width, matching the scroll buttons above.
    out.ButtonWidth = std::max(0, input.Width - 2 * m.Margin - (input.Align == daLeft ? 1 : 0));
    for (int32_t i = first; i < std::min(count, first + visible); ++i)
        out.Buttons[static_cast<size_t>(i)] =
            RectAt(m.Margin, top + (i - first) * m.RowHeight, out.ButtonWidth, m.RowHeight);
}

void PlaceEmbedded(const TDocBarLayoutInput& input, TDocBarLayoutResult& out)
{
    const int32_t gap = input.ButtonGap;
    const int32_t step = input.ButtonSize + gap;
    // Buttons share the width between two insets of gap - 2, the same inset the first column
    // starts at.
    out.Columns = std::max(1, input.Columns);
    out.ButtonWidth = std::max(0, (input.Width - 2 * gap + 4) / out.Columns);
    // Every document is placed here, as embedded bars do not scroll.
    out.Page = input.Count;
    // Only the overflow bar in a horizontal band starts at the very top.
    const int32_t top = input.BandVertical || !input.IsOverflow ? gap - 2 : 0;
    for (int32_t i = 0; i < input.Count; ++i)
        out.Buttons[static_cast<size_t>(i)] =
            RectAt(i % out.Columns * out.ButtonWidth + gap - 2, top + i / out.Columns * step,
                   out.ButtonWidth, input.ButtonSize);
    // The main embedded bar stops here, with no More rectangle and no bar height computed.
    if (!input.IsOverflow)
        return;
    const int32_t rows = (input.Count + out.Columns - 1) / out.Columns;
    if (input.MoreButton)
        out.More =
            RectAt(gap - 2, top + rows * step, input.Width - 2 * (gap - 2), input.ButtonSize);
    // The height is the button rows plus a row for More, at one step each, less 2, with a bottom
    // inset in a vertical band. For example, 5 buttons in 2 columns, step 26, with More: (3 + 1) *
    // 26 - 2 = 102.
    out.BarHeight = std::max(0, (rows + (input.MoreButton ? 1 : 0)) * step - 2 +
                                    (input.BandVertical ? gap - 2 : 0));
}

} // namespace

TDocBarMetrics ScaledDocBarMetrics(const std::function<int32_t(int32_t)>& scale)
{
    TDocBarMetrics m;
    // Each default size is scaled and kept at 1 pixel or more, so later divisions by RowHeight or
    // BandColumnWidth never divide by zero.
    for (int32_t* size :
         { &m.RowHeight,       &m.Margin,           &m.MinButtonWidth,  &m.NarrowButtonWidth,
           &m.MaxButtonWidth,  &m.ScrollButtonSize, &m.CaptionRoom,     &m.CaptionCut,
           &m.BandColumnWidth, &m.IconSize,         &m.CloseButtonSize, &m.CloseButtonInset,
           &m.MinimumBarWidth, &m.MinimumSideWidth, &m.SizingEdge,      &m.DragThreshold,
           &m.RemoveDistance,  &m.MarkThickness,    &m.MarkCapLength,   &m.RowsFrame,
           &m.RowsTop })
        *size = std::max(1, scale(*size));
    return m;
}

TDocBarLayoutResult LayoutDocBar(const TDocBarLayoutInput& input, const TDocBarMetrics& metrics)
{
    TDocBarLayoutResult out;
    // The placers work on a copy whose count and sizes are never negative, so the Buttons vector
    // and the loops never get a negative length.
    TDocBarLayoutInput safe = input;
    safe.Count = std::max(0, input.Count);
    safe.Width = std::max(0, input.Width);
    safe.Height = std::max(0, input.Height);
    out.Buttons.assign(static_cast<size_t>(safe.Count), TPixelRect {});
    if (safe.Align == daEmbedded)
        PlaceEmbedded(safe, out);
    else if (IsHorizontalDocBar(safe.Align))
        PlaceHorizontal(safe, metrics, out);
    else
        PlaceVertical(safe, metrics, out);
    return out;
}

int32_t ScrollDocBar(int32_t first, int32_t direction, int32_t page, int32_t count)
{
    // Scrolling moves a page less one, so one button of the old page stays in view. First 0, page
    // 5 and count 12 give 4, then 8, which is clamped to 7.
    const int32_t moved = first + direction * std::max(1, page - 1);
    return std::clamp(moved, 0, std::max(0, count - page));
}

TEmbeddedDocBarSplit SplitEmbeddedDocBar(const TEmbeddedDocBarInput& input,
                                         const TDocBarMetrics& metrics)
{
    TEmbeddedDocBarSplit out;
    const int32_t count = std::max(0, input.Count);
    // Each column needs BandColumnWidth; the main bar holds rows times columns, and the rest go to
    // the overflow bar.
    out.Columns = std::max(1, input.BarWidth / metrics.BandColumnWidth);
    const int32_t fit = std::max(1, input.Rows) * out.Columns;
    out.MainCount = std::min(fit, count);
    const int32_t remaining = count - out.MainCount;
    // When everything fits, the overflow fields keep their defaults.
    if (remaining == 0)
        return out;
    out.OverflowColumns = out.Columns;
    out.OverflowWidth = std::max(0, input.BarWidth);
    // Beside the documents there is room for a wider window when many remain.
    if (input.BandVertical && remaining >= 2 * fit && out.OverflowWidth < input.ScreenWidth / 3) {
        out.OverflowWidth *= 2;
        out.OverflowColumns *= 2;
    }
    const int32_t step = std::max(1, input.ButtonSize + input.ButtonGap);
    // The overflow window is at most half the screen high: 1080 pixels at step 26 give 20 rows,
    // capped at MaxOverflowRows.
    const int32_t rows = std::clamp(input.ScreenHeight / 2 / step, 0, MaxOverflowRows);
    out.OverflowCount = std::min(remaining, rows * out.OverflowColumns);
    // More is needed only when even the overflow bar cannot hold the rest.
    out.MoreButton = out.MainCount + out.OverflowCount < count;
    return out;
}

std::string DocBarCaption(std::string_view fileName, bool showExtension)
{
    // Only '/' separates folders. Without extension, only the last dot is cut:
    // "docs/report.tar.gz" gives "report.tar".
    const size_t slash = fileName.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    if (!showExtension) {
        const size_t dot = name.find_last_of('.');
        // A name that is all extension (".profile") keeps it.
        if (dot != std::string_view::npos && dot > 0)
            name = name.substr(0, dot);
    }
    return std::string(name);
}

std::string FitDocBarCaption(const std::string& caption, int32_t buttonWidth,
                             const std::function<int32_t(std::string_view)>& textWidth,
                             const TDocBarMetrics& metrics)
{
    // A caption that leaves CaptionRoom free is kept whole. Otherwise the cut measures against the
    // width less CaptionCut.
    if (textWidth(caption) <= buttonWidth - metrics.CaptionRoom)
        return caption;
    const int32_t room = buttonWidth - metrics.CaptionCut;
    size_t fits = 0;
    // Prefixes are measured from shortest to longest and the first one too wide ends the search.
    // When not even one character fits, only the ellipsis is left.
    for (size_t end = 1; end <= caption.size(); ++end) {
        // Only whole UTF-8 characters: the cut never falls inside one.
        if (end < caption.size() && (static_cast<unsigned char>(caption[end]) & 0xC0) == 0x80)
            continue;
        if (textWidth(std::string_view(caption).substr(0, end)) > room)
            break;
        fits = end;
    }
    return caption.substr(0, fits) + std::string(Ellipsis);
}

namespace {

bool DocBarContains(const TPixelRect& rect, int32_t x, int32_t y)
{
    // Right and bottom edges are outside, so neighbouring rectangles never both contain a point.
    return x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
}

TPixelRect Grown(const TPixelRect& rect, int32_t by)
{
    return { rect.Left - by, rect.Top - by, rect.Right + by, rect.Bottom + by };
}

// The distance from y to the button's rows, 0 inside.
int32_t RowDistance(const TPixelRect& rect, int32_t y)
{
    // For a row from 10 to 34: y 5 gives 5, y 34 gives 1, and y 20 gives 0.
    if (y < rect.Top)
        return rect.Top - y;
    if (y >= rect.Bottom)
        return y - rect.Bottom + 1;
    return 0;
}

TDocBarDropTarget InsertBefore(const TDocBarButtonPlace& button, int32_t area, bool horizontal)
{
    const TPixelRect& r = button.Rect;
    TDocBarDropTarget target { TDocBarDropKind::Insert, button.Index, area, {} };
    // The mark is a zero-width line on the button's left edge in a horizontal bar, or a
    // zero-height line on its top edge in a vertical one.
    target.MarkAt = horizontal ? TPixelRect { r.Left, r.Top, r.Left, r.Bottom }
                               : TPixelRect { r.Left, r.Top, r.Right, r.Top };
    return target;
}

TDocBarDropTarget InsertAfter(const TDocBarButtonPlace& button, int32_t area, bool horizontal)
{
    const TPixelRect& r = button.Rect;
    TDocBarDropTarget target { TDocBarDropKind::Insert, button.Index + 1, area, {} };
    target.MarkAt = horizontal ? TPixelRect { r.Right, r.Top, r.Right, r.Bottom }
                               : TPixelRect { r.Left, r.Bottom, r.Right, r.Bottom };
    return target;
}

TDocBarDropTarget TargetInArea(const TDocBarDragArea& area, int32_t areaIndex, int32_t x, int32_t y,
                               bool horizontal)
{
    // An area without buttons gives a default target.
    if (area.Buttons.empty())
        return {};
    // In a vertical bar the drop goes before the first button whose middle is below the point, or
    // after the last button.
    if (!horizontal) {
        for (const TDocBarButtonPlace& button : area.Buttons)
            if ((button.Rect.Top + button.Rect.Bottom) / 2 > y)
                return InsertBefore(button, areaIndex, horizontal);
        return InsertAfter(area.Buttons.back(), areaIndex, horizontal);
    }
    // The row under the point, or the nearest one above an empty row or the margins.
    int32_t rowTop = area.Buttons.front().Rect.Top;
    // The nearest row wins, and ties keep the earlier row. A point inside a row has distance 0
    // there.
    int32_t best = RowDistance(area.Buttons.front().Rect, y);
    for (const TDocBarButtonPlace& button : area.Buttons) {
        const int32_t distance = RowDistance(button.Rect, y);
        if (distance < best) {
            best = distance;
            rowTop = button.Rect.Top;
        }
    }
    const TDocBarButtonPlace* last = nullptr;
    // Within that row, the drop goes before the first button whose middle is right of the point,
    // else after the row's last button. That button always exists, because rowTop was taken from
    // one.
    for (const TDocBarButtonPlace& button : area.Buttons) {
        if (button.Rect.Top != rowTop)
            continue;
        if ((button.Rect.Left + button.Rect.Right) / 2 > x)
            return InsertBefore(button, areaIndex, horizontal);
        last = &button;
    }
    return InsertAfter(*last, areaIndex, horizontal);
}

} // namespace

TDocBarDropTarget FindDocBarDropTarget(int32_t x, int32_t y, std::span<const TDocBarDragArea> areas,
                                       bool horizontal, const TDocBarMetrics& metrics)
{
    // Areas are checked in order and the first that contains the point decides; empty areas are
    // skipped. A point within RemoveDistance of any area but inside none gives a default target,
    // and only a point well away from every area means Remove.
    bool near = false;
    for (size_t i = 0; i < areas.size(); ++i) {
        if (areas[i].Rect.IsEmpty())
            continue;
        if (DocBarContains(areas[i].Rect, x, y))
            return TargetInArea(areas[i], static_cast<int32_t>(i), x, y, horizontal);
        near = near || DocBarContains(Grown(areas[i].Rect, metrics.RemoveDistance), x, y);
    }
    if (near)
        return {};
    return { TDocBarDropKind::Remove, -1, -1, {} };
}

bool IsDocBarMove(const TDocBarDropTarget& target, int32_t source, bool sorted)
{
    // Dropping just before or just after its own place leaves the order unchanged. With source 3,
    // insert indexes 3 and 4 are no move, and a sorted bar never moves.
    return !sorted && target.Kind == TDocBarDropKind::Insert && target.InsertIndex != source &&
           target.InsertIndex != source + 1;
}

int32_t DocBarMoveDestination(int32_t source, int32_t insertIndex)
{
    // Taking the button out shifts later places down by one: source 2 dropped at insert index 5
    // ends at 4.
    return insertIndex > source ? insertIndex - 1 : insertIndex;
}

std::array<TPixelRect, 3> DocBarInsertionMark(const TPixelRect& at, bool horizontal, bool embedded,
                                              const TDocBarMetrics& m)
{
    // The mark is a line with a cap at each end. In a horizontal bar it is a vertical line centred
    // on at.Left, inset by its thickness when embedded. In a vertical bar it is a horizontal line
    // across at's width.
    const int32_t half = m.MarkThickness / 2;
    const int32_t capHalf = m.MarkCapLength / 2;
    if (horizontal) {
        const int32_t inset = embedded ? m.MarkThickness : 0;
        const int32_t top = at.Top + inset;
        // Keeps the line's bottom from rising above its top when the inset exceeds half the
        // height.
        const int32_t bottom = std::max(top, at.Bottom - inset);
        const int32_t x = at.Left - half;
        return { RectAt(x, top, m.MarkThickness, bottom - top),
                 RectAt(at.Left - capHalf, top, m.MarkCapLength, m.MarkThickness),
                 RectAt(at.Left - capHalf, bottom - m.MarkThickness, m.MarkCapLength,
                        m.MarkThickness) };
    }
    const int32_t y = at.Top - half;
    return { RectAt(at.Left, y, at.Right - at.Left, m.MarkThickness),
             RectAt(at.Left, at.Top - capHalf, m.MarkThickness, m.MarkCapLength),
             RectAt(std::max(at.Left, at.Right - m.MarkThickness), at.Top - capHalf,
                    m.MarkThickness, m.MarkCapLength) };
}

int32_t DocBarRowsForDistance(int32_t distance, const TDocBarMetrics& m)
{
    const int32_t inner = distance - 2 * m.Margin;
    // Rounded to the nearest row, also below zero.
    const int32_t rows = inner >= 0 ? (inner + m.RowHeight / 2) / m.RowHeight : 0;
    return std::clamp(rows, 1, MaxDocBarRows);
}

bool IsOnDocBarSizingEdge(uint8_t align, int32_t x, int32_t y, int32_t width, int32_t height,
                          const TDocBarMetrics& m)
{
    // A top bar is resized at its bottom edge and a bottom bar at its top edge; no other alignment
    // has an edge here.
    if (x < 0 || x >= width)
        return false;
    if (align == daTop)
        return y >= height - m.SizingEdge && y < height;
    if (align == daBottom)
        return y >= 0 && y < m.SizingEdge;
    return false;
}

int32_t DocBarHeightForRows(int32_t rows, const TDocBarMetrics& m)
{
    return std::clamp(rows, 1, MaxDocBarRows) * m.RowHeight + m.RowsFrame;
}

int32_t ClampDocBarWidth(int32_t width, int32_t screenWidth, const TDocBarMetrics& m)
{
    // At most a third of the screen, but never below MinimumSideWidth, even on a very narrow
    // screen.
    return std::clamp(width, m.MinimumSideWidth, std::max(m.MinimumSideWidth, screenWidth / 3));
}

bool IsDocBarShown(const TViewOptions& view, const TDocBarShowInput& input)
{
    // The bar needs its option switched on and an active document.
    if (view.DocBar == 0 || !input.HasActiveDocument)
        return false;
    // Hiding for a single document does not apply while customizing.
    if (view.Has(TViewOptions::vfDocBarHideForOneDoc) && input.OpenDocuments < 2 &&
        !input.Customizing)
        return false;
    const bool embedded = view.DocBarAlign == daEmbedded;
    // While customizing, only the embedded bar can show, and only when toolbars are on.
    if (input.Customizing && !embedded)
        return false;
    if (embedded)
        return view.Toolbars != 0;
    // In full screen the bar shows only when the full-screen interface includes it.
    return !input.FullScreen || (view.FullScreenInterface & TViewOptions::fgDocBar) != 0;
}
