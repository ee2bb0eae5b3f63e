/*
 * Holds the Headings map's logic apart from any widget. Free functions do the row, geometry, drag
 * and scroll-bar arithmetic. TDocMapCore keeps the press, drag and hover-preview state and asks
 * its host for text metrics, scroll bars, repaints, the cursor and pointer confinement. The core
 * never owns the heading list: it borrows the document's Panels.Headings with the document's
 * serial number, and goes through Items(), which gives nullptr once that list is no longer the
 * active document's. RefreshPage rebuilds the list and calls Refresh, which sets the font, rows,
 * widths, scroll layout and selection in that order before repainting.
 */
#include "panels/DocMapCore.h"

#include "commands/CommandManager.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "model/EditingHelpers.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "panels/PanelRules.h"

#include <algorithm>
#include <array>
#include <utility>

namespace G = DocMapGeometry;

namespace {

// The pointer must travel further than this before a press becomes a drag.
constexpr int32_t DragThreshold = 1;
// A level drag moves less than this vertically and more than the other sideways.
constexpr int32_t LevelDragMaxRise = 5;
constexpr int32_t LevelDragMinTravel = 4;
// The level hint stands this far below the row the drag began on.
constexpr int32_t LevelHintGap = 3;
// A text cut at the bottom still fits while no more than this share of its height is lost.
constexpr int32_t HintCutAllowanceDivisor = 3;
// Point sizes indexed by the map's font-size option, largest first; DocMapFontPointSize clamps the
// option into this table.
constexpr std::array<int32_t, G::FontSizeCount> FontPointSizes { 16, 14, 11, 9, 8 };

// Items deeper than this level get no row, and a level drag cannot push a shown heading deeper
// than it.
int32_t ShownLevels()
{
    return GetOptions().View.DocMapLevels;
}

// Floor division, for pointers above the rows.
int32_t FloorDivide(int32_t value, int32_t divisor)
{
    // Example: FloorDivide(-1, 18) has quotient 0 and remainder -1 with signs differing, so it
    // gives -1; plain division would give 0 and put a point above the top margin on the first row.
    const int32_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

} // namespace

// --- Geometry ----------------------------------------------------------------------------

int32_t DocMapFontPointSize(int32_t sizeSetting)
{
    // An out-of-range setting takes the nearest end of the table: a negative one gives 16, one
    // past the end gives 8.
    return FontPointSizes[static_cast<size_t>(std::clamp(sizeSetting, 0, G::FontSizeCount - 1))];
}

int32_t DocMapRowHeight(int32_t textHeight)
{
    // A row is at least the expand box plus two pixels tall, so a small font never clips the box.
    return std::max(G::ExpandBoxSize + 2, textHeight);
}

int32_t DocMapTextLeft(int32_t level)
{
    // Works out to level * LevelIndent + LevelIndent / 2 + LeftMargin when the indent is even, so
    // each level moves the text one indent right.
    return (level + 1) * G::LevelIndent + G::LeftMargin - G::LevelIndent / 2;
}

// --- Rows and the working set ------------------------------------------------------------

std::vector<int32_t> BuildDocMapRows(const TDocMapItems& items, int32_t shownLevels)
{
    // Rows hold item indexes in ascending order; RowOfItem's binary search depends on that order.
    std::vector<int32_t> rows;
    rows.reserve(items.Items.size());
    for (int32_t i = 0; i < items.Count(); ++i) {
        const TDocMapItem& item = items.At(i);
        if (item.Level > shownLevels)
            continue;
        rows.push_back(i);
        // A collapsed item keeps its row, but the loop jumps past every following deeper item, its
        // descendants. Example: levels 0, 1, 2, 0 with item 0 collapsed give rows {0, 3}.
        if (!item.Collapsed)
            continue;
        while (i + 1 < items.Count() && items.At(i + 1).Level > item.Level)
            ++i;
    }
    return rows;
}

// Walks back from the item; each earlier item shallower than the last one found is the next
// ancestor out.
int32_t OutermostCollapsedAncestor(const TDocMapItems& items, int32_t item)
{
    if (!items.IsValid(item))
        return item;
    int32_t result = item;
    int32_t level = items.At(item).Level;
    for (int32_t i = item - 1; i >= 0 && level > 0; --i) {
        const TDocMapItem& earlier = items.At(i);
        if (earlier.Level >= level)
            continue;
        level = earlier.Level;
        // Later matches are further out, so the result is the outermost collapsed ancestor.
        // Example: levels 0 and 1 both collapsed, then item 2 at level 2: the walk meets 1, then
        // 0, and gives 0. With none collapsed, the item itself comes back.
        if (earlier.Collapsed)
            result = i;
    }
    return result;
}

// Looks only inside the heading's block, which ends at the first later item not deeper than it.
bool HasShownChildren(const TDocMapItems& items, int32_t item, int32_t shownLevels)
{
    if (!items.IsValid(item))
        return false;
    const int32_t level = items.At(item).Level;
    for (int32_t i = item + 1; i < items.Count(); ++i) {
        const int32_t next = items.At(i).Level;
        if (next <= level)
            return false;
        // A child counts only when the map shows its level. Example: a level 1 heading followed by
        // one at level 3, with two levels shown, keeps looking past it.
        if (next <= shownLevels)
            return true;
    }
    return false;
}

// The selected items plus every hidden descendant of a selected collapsed one, ascending; the
// inner loop advances i, so a descendant that is itself selected is not added twice.
std::vector<int32_t> DocMapWorkingSet(const TDocMapItems& items)
{
    std::vector<int32_t> set;
    for (int32_t i = 0; i < items.Count(); ++i) {
        const TDocMapItem& item = items.At(i);
        if (!item.Selected)
            continue;
        set.push_back(i);
        if (!item.Collapsed)
            continue;
        while (i + 1 < items.Count() && items.At(i + 1).Level > item.Level)
            set.push_back(++i);
    }
    return set;
}

// One line per row, tabs by level, CRLF between lines and none after the last; negative levels get
// no tabs.
std::u16string DocMapOutlineText(const TDocMapItems& items, const std::vector<int32_t>& rows)
{
    if (rows.empty())
        return std::u16string(NoHeadingText);
    std::u16string text;
    for (size_t r = 0; r < rows.size(); ++r) {
        const TDocMapItem& item = items.At(rows[r]);
        if (r > 0)
            text += u"\r\n";
        text.append(static_cast<size_t>(std::max(item.Level, 0)), u'\t');
        text += item.Text;
    }
    return text;
}

// --- Drag arithmetic ---------------------------------------------------------------------

int32_t LevelRoom(int32_t level, int32_t shownLevels)
{
    // The levels a heading may go down: to the shown depth while it is shown, to DeepestLevel when
    // it is already deeper.
    return level > shownLevels ? TDocMapItems::DeepestLevel - level : shownLevels - level;
}

TLevelDragStrip LevelDragStrip(const TDocMapItems& items, const std::vector<int32_t>& dragged,
                               int32_t shownLevels)
{
    if (dragged.empty())
        return {};
    int32_t smallestLevel = TDocMapItems::DeepestLevel;
    int32_t smallestRoom = TDocMapItems::DeepestLevel;
    for (int32_t index : dragged) {
        const int32_t level = items.At(index).Level;
        smallestLevel = std::min(smallestLevel, level);
        smallestRoom = std::min(smallestRoom, LevelRoom(level, shownLevels));
    }
    // The strip is pixel travel from the press. Left lets the shallowest heading reach level 0;
    // right is the smallest room of any dragged heading, plus one pixel. Example: levels 1 and 2
    // with three levels shown have room 2 and 1, so the strip runs from minus one indent to one
    // indent plus one.
    return { -smallestLevel * G::LevelIndent, std::max(smallestRoom, 0) * G::LevelIndent + 1 };
}

int32_t LevelDragOffset(int32_t travel, const TLevelDragStrip& strip)
{
    // The travel is held in the strip, then rounded to the nearest whole indent, half away from
    // zero, the same on both sides.
    const int32_t kept = std::clamp(travel, strip.Left, strip.Right);
    const int32_t levels = (std::abs(kept) + G::LevelIndent / 2) / G::LevelIndent;
    return (kept < 0 ? -levels : levels) * G::LevelIndent;
}

// Gives the row boundary nearest y, where boundary n is the gap above row n and rowCount is the
// gap after the last row.
int32_t VerticalDropRow(int32_t y, int32_t rowHeight, int32_t firstVisibleRow, int32_t rowCount)
{
    // Guards the division before any row height has been measured.
    rowHeight = std::max(rowHeight, 1);
    const int32_t offset = y - G::TopMargin;
    int32_t row = FloorDivide(offset, rowHeight);
    const int32_t twiceRest = 2 * (offset - row * rowHeight);
    // An exact half goes to the even boundary. Example: rowHeight 18 and offset 45 give row 2 with
    // twiceRest 18, kept at 2; offset 63 gives row 3, odd, moved to 4.
    if (twiceRest > rowHeight || (twiceRest == rowHeight && (row & 1) != 0))
        ++row;
    return std::clamp(row + firstVisibleRow, 0, std::max(rowCount, 0));
}

// --- Scroll bars -------------------------------------------------------------------------

TDocMapScrollLayout LayoutDocMapScrollBars(int32_t contentWidth, int32_t rowCount,
                                           int32_t rowHeight, int32_t controlWidth,
                                           int32_t controlHeight, int32_t barThickness)
{
    TDocMapScrollLayout layout;
    layout.ContentWidth = contentWidth;
    rowHeight = std::max(rowHeight, 1);
    const int32_t innerWidth = std::max(controlWidth - 2 * G::BorderWidth, 0);
    const int32_t innerHeight = std::max(controlHeight - 2 * G::BorderWidth, 0);
    // At least one row always counts as fitting, so the page-size arithmetic never works with zero
    // rows.
    const auto rowsFitting = [&](int32_t height) {
        return std::max((height - G::TopMargin) / rowHeight, 1);
    };
    // Each bar takes room from the other's direction: two rounds settle both.
    for (int round = 0; round < 2; ++round) {
        layout.VisibleWidth = std::max(innerWidth - (layout.VerticalShown ? barThickness : 0), 0);
        layout.VisibleHeight =
            std::max(innerHeight - (layout.HorizontalShown ? barThickness : 0), 0);
        layout.HorizontalShown = contentWidth > layout.VisibleWidth;
        layout.VerticalShown =
            rowCount >
            rowsFitting(std::max(innerHeight - (layout.HorizontalShown ? barThickness : 0), 0));
    }
    // Visible sizes are worked out once more from the settled flags, since the loop's last widths
    // used the previous round's vertical flag.
    layout.VisibleWidth = std::max(innerWidth - (layout.VerticalShown ? barThickness : 0), 0);
    layout.VisibleHeight = std::max(innerHeight - (layout.HorizontalShown ? barThickness : 0), 0);
    layout.VisibleRows = rowsFitting(layout.VisibleHeight);
    return layout;
}

// --- The map -----------------------------------------------------------------------------

TDocMapCore::TDocMapCore(TDocMapHost& host) : m_host(host) {}

TDocMapCore::~TDocMapCore()
{
    // Ends any hover preview so the document gets its own selection back before the core goes.
    EndPreview();
}

TDoc* TDocMapCore::ShownDocument() const
{
    if (!m_items)
        return nullptr;
    TDoc* doc = GetActiveDoc();
    return doc && ShowsListOf(*doc) ? doc : nullptr;
}

bool TDocMapCore::ShowsListOf(const TDoc& doc) const
{
    // Both the serial number and the list pointer must match: another document, or a rebuilt list
    // of the same one, fails either way.
    return m_items && doc.SerialNumber == m_docSerial && doc.Panels.Headings.get() == m_items;
}

TDocMapItems* TDocMapCore::Items() const
{
    return ShownDocument() ? m_items : nullptr;
}

void TDocMapCore::TakeList(TDoc& doc)
{
    // Borrowed only; the document keeps ownership of the list.
    m_items = doc.Panels.Headings.get();
    m_docSerial = doc.SerialNumber;
}

void TDocMapCore::RefreshPage()
{
    TDoc* doc = GetActiveDoc();
    if (!doc) {
        // With no document, the list is let go and the map cleared once; later refreshes with no
        // document do nothing.
        if (m_items) {
            DropItems();
            m_rows.clear();
            m_host.Repaint();
        }
        return;
    }
    // While a preview has moved the caret to a hovered heading, a refresh would make that heading
    // current, so none runs.
    if (doc->SelectionPreviewState != 0)
        return;
    // Tells ApplySelectionRule the refresh follows the caret; the scope guard clears the flag on
    // every exit from the block.
    m_refreshUnderWay = true;
    {
        const TScopeGuard over([this] { m_refreshUnderWay = false; });
        const int32_t reference = HeadingsReferenceParagraph(*doc);
        const bool changed = BuildHeadingList(*doc);
        TDocMapItems& items = *doc->Panels.Headings;
        const int32_t governing = items.IndexOfGoverningHeading(reference, ShownLevels());
        // A rebuilt or not yet taken list is taken and laid out; otherwise only a change of
        // governing heading refreshes, so caret moves within one section cost nothing.
        if (changed || !ShowsListOf(*doc)) {
            TakeList(*doc);
            Refresh(governing);
        } else if (governing != m_refreshedWith) {
            Refresh(governing);
        }
    }
    // A resize with no active document left a refresh pending; it runs once, when a list is shown.
    if (std::exchange(m_refreshPending, false) && m_items)
        Refresh(CurrentItem());
}

void TDocMapCore::Refresh(int32_t currentItem)
{
    // Recorded before clamping, so RefreshPage compares the same kind of value it passes in.
    m_refreshedWith = currentItem;
    TDocMapItems* items = Items();
    if (!items) {
        m_rows.clear();
        m_host.Repaint();
        return;
    }
    const int32_t fontSize = DocMapFontPointSize(GetOptions().View.DocMapFontSize);
    m_host.SetFontPointSize(fontSize);
    m_textHeight = m_host.TextHeight();
    m_rowHeight = DocMapRowHeight(m_textHeight);

    // An index past the end goes to the last item; an empty list gives -1 here.
    currentItem = std::min(currentItem, items->Count() - 1);
    // A current heading hidden in a collapsed section is stood for by the outermost collapsed
    // ancestor, the one row that shows it.
    items->CurrentItem = OutermostCollapsedAncestor(*items, currentItem);
    m_rows = BuildDocMapRows(*items, ShownLevels());
    MeasureRows(*items, fontSize);
    LayOut(*items);
    ApplySelectionRule(*items);
    m_host.Repaint();
}

void TDocMapCore::MeasureRows(TDocMapItems& items, int32_t fontSize)
{
    // Widths are cached on the items for MeasuredFontSize only, so a font change clears them all.
    if (items.MeasuredFontSize != fontSize) {
        for (TDocMapItem& item : items.Items)
            item.TextWidth = 0;
        items.MeasuredFontSize = fontSize;
    }
    for (int32_t index : m_rows) {
        TDocMapItem& item = items.At(index);
        item.TextLeft = DocMapTextLeft(item.Level);
        // Zero means unmeasured: only rows shown are measured, and each once per font size.
        if (item.TextWidth == 0)
            item.TextWidth = m_host.TextWidth(item.Text) + G::TextMargin;
    }
}

void TDocMapCore::LayOut(TDocMapItems& items)
{
    int32_t contentWidth = 0;
    for (int32_t index : m_rows) {
        const TDocMapItem& item = items.At(index);
        contentWidth = std::max(contentWidth, item.TextLeft + item.TextWidth);
    }
    // With no rows the content is the NoHeadingText line.
    if (m_rows.empty())
        contentWidth = G::LeftMargin + m_host.TextWidth(NoHeadingText);
    contentWidth += G::RightRoom;
    m_layout = LayoutDocMapScrollBars(contentWidth, static_cast<int32_t>(m_rows.size()),
                                      m_rowHeight, m_host.ControlWidth(), m_host.ControlHeight(),
                                      m_host.ScrollBarThickness());

    const int32_t rowCount = static_cast<int32_t>(m_rows.size());
    const int32_t lastFirstRow = std::max(rowCount - m_layout.VisibleRows, 0);
    int32_t first = std::clamp(items.FirstVisibleRow, 0, lastFirstRow);
    // Starting from the kept first row, the view moves to keep the current heading's row visible.
    if (const int32_t currentRow = RowOfItem(items.CurrentItem); currentRow >= 0)
        first = FirstRowShowing(currentRow, first, m_layout.VisibleRows);
    // Clamped again so the first row never leaves empty space below the last row.
    items.FirstVisibleRow = std::clamp(first, 0, lastFirstRow);
    items.HorizontalScroll = std::clamp(items.HorizontalScroll, 0,
                                        std::max(m_layout.ContentWidth - m_layout.VisibleWidth, 0));
    m_host.ApplyScrollBars(m_layout, rowCount, items.FirstVisibleRow, items.HorizontalScroll);
}

void TDocMapCore::ApplySelectionRule(TDocMapItems& items)
{
    if (!items.IsValid(items.CurrentItem))
        return;
    const int32_t selected = items.SelectedCount();
    // With nothing selected the current heading is selected. During a caret-driven refresh a
    // single selection moves to the current heading, so it follows the caret, while two or more
    // selected stay as they are.
    if (selected == 0 || (selected == 1 && m_refreshUnderWay)) {
        items.UnselectAll();
        items.At(items.CurrentItem).Selected = true;
    }
}

void TDocMapCore::DropItems()
{
    // Ended while ShownDocument can still find the document, so the previewed selection is
    // restored there.
    EndPreview();
    m_items = nullptr;
    // Serial 0 and NoItem make the next RefreshPage take the document's list and refresh.
    m_docSerial = 0;
    m_refreshedWith = TDocMapItems::NoItem;
}

void TDocMapCore::Resized()
{
    // With no document the resize waits as a pending refresh for RefreshPage.
    if (!GetActiveDoc()) {
        m_refreshPending = true;
        return;
    }
    if (Items())
        Refresh(CurrentItem());
}

// --- What is shown -----------------------------------------------------------------------

int32_t TDocMapCore::FirstVisibleRow() const
{
    const TDocMapItems* items = Items();
    return items ? std::max(items->FirstVisibleRow, 0) : 0;
}

int32_t TDocMapCore::HorizontalScroll() const
{
    const TDocMapItems* items = Items();
    return items ? items->HorizontalScroll : 0;
}

int32_t TDocMapCore::CurrentItem() const
{
    const TDocMapItems* items = Items();
    return items ? items->CurrentItem : TDocMapItems::NoItem;
}

int32_t TDocMapCore::RowOfItem(int32_t item) const
{
    // Binary search on the ascending rows; -1 when the item has no row.
    const auto found = std::lower_bound(m_rows.begin(), m_rows.end(), item);
    return found != m_rows.end() && *found == item ? static_cast<int32_t>(found - m_rows.begin())
                                                   : -1;
}

int32_t TDocMapCore::RowTop(int32_t row) const
{
    // Negative or past the control's height for rows scrolled out of view.
    return (row - FirstVisibleRow()) * m_rowHeight + G::TopMargin;
}

int32_t TDocMapCore::DrawnLevel(int32_t item) const
{
    const TDocMapItems* items = Items();
    if (!items || !items->IsValid(item))
        return 0;
    const TDocMapItem& entry = items->At(item);
    // In a level drag items are drawn at PendingLevel, so dragged rows move by whole levels before
    // the drop.
    return m_dragging && m_dragKind == TDragKind::Levels ? entry.PendingLevel : entry.Level;
}

int32_t TDocMapCore::DrawnTextLeft(int32_t item) const
{
    return DocMapTextLeft(DrawnLevel(item)) - HorizontalScroll();
}

bool TDocMapCore::HasExpandBox(int32_t item) const
{
    const TDocMapItems* items = Items();
    return items && HasShownChildren(*items, item, ShownLevels());
}

bool TDocMapCore::IsHighlighted(int32_t item) const
{
    const TDocMapItems* items = Items();
    if (!items || !items->IsValid(item))
        return false;
    if (items->At(item).Selected)
        return true;
    // The current heading is highlighted on its own only when nothing is selected.
    return item == items->CurrentItem && items->SelectedCount() == 0;
}

int32_t TDocMapCore::DropMarkRow() const
{
    return m_dragging && m_dragKind == TDragKind::Move ? m_targetRow : NoRow;
}

// Row and Item are filled for any point on a row even when Part stays Nothing, beside the text or
// box.
TDocMapHit TDocMapCore::HitTest(int32_t x, int32_t y) const
{
    TDocMapHit hit;
    const TDocMapItems* items = Items();
    if (!items || y < G::TopMargin)
        return hit;
    const int32_t row = FloorDivide(y - G::TopMargin, m_rowHeight) + FirstVisibleRow();
    if (row < 0 || row >= static_cast<int32_t>(m_rows.size()))
        return hit;
    hit.Row = row;
    hit.Item = m_rows[static_cast<size_t>(row)];
    const int32_t left = DrawnTextLeft(hit.Item);
    const int32_t width = items->At(hit.Item).TextWidth;
    if (x >= left && x < left + width) {
        hit.Part = TDocMapPart::Text;
    } else if (x >= left - G::ExpandBoxGap - G::ExpandBoxSize && x < left - G::ExpandBoxGap &&
               HasExpandBox(hit.Item)) {
        hit.Part = TDocMapPart::ExpandBox;
    }
    return hit;
}

bool TDocMapCore::HintAt(int32_t x, int32_t y, TDocMapHint& hint) const
{
    const int32_t innerRight = G::BorderWidth + m_layout.VisibleWidth;
    const int32_t innerBottom = G::BorderWidth + m_layout.VisibleHeight;
    // Only points inside the border, and not over a scroll bar, can show a hint.
    if (x < G::BorderWidth || y < G::BorderWidth || x >= innerRight || y >= innerBottom)
        return false;
    const TDocMapItems* items = Items();
    // A text cut at the bottom by up to a third of its height still fits. Example: textHeight 15
    // allows 5 pixels below the inner bottom; 6 needs a hint.
    const int32_t cutAllowance = m_textHeight / HintCutAllowanceDivisor;
    if (items && !m_rows.empty()) {
        const TDocMapHit hit = HitTest(x, y);
        if (hit.Part != TDocMapPart::Text)
            return false;
        const TDocMapItem& item = items->At(hit.Item);
        const int32_t left = DrawnTextLeft(hit.Item);
        const int32_t top = RowTop(hit.Row);
        if (left + item.TextWidth <= innerRight && top + m_rowHeight <= innerBottom + cutAllowance)
            return false;
        // The hint's frame starts one pixel left of and above the text.
        hint = { item.Text, left - 1, top - 1, item.TextWidth - G::TextMargin + 6,
                 m_rowHeight + 2 };
        return true;
    }
    // The NoHeadingText line gets a hint when a document is active, whether its list is empty or
    // not yet shown.
    if (!items && !GetActiveDoc())
        return false;
    const int32_t width = m_host.TextWidth(NoHeadingText) + G::TextMargin;
    if (x < G::LeftMargin || x >= G::LeftMargin + width || y < G::TopMargin ||
        y >= G::TopMargin + m_rowHeight)
        return false;
    if (G::LeftMargin + width <= innerRight)
        return false;
    hint = { std::u16string(NoHeadingText), G::LeftMargin - 1, G::TopMargin - 1,
             width - G::TextMargin + 6, m_rowHeight + 2 };
    return true;
}

// --- Pointer -----------------------------------------------------------------------------

void TDocMapCore::LeftButtonDown(int32_t x, int32_t y)
{
    // A new press first clears any press or drag left behind.
    EndDrag();
    const TDocMapHit hit = HitTest(x, y);
    if (hit.Part == TDocMapPart::Nothing)
        return;
    m_pressed = true;
    m_pressedPart = hit.Part;
    m_pressedItem = hit.Item;
    m_pressedRow = hit.Row;
    m_pressX = x;
    m_pressY = y;
}

void TDocMapCore::MouseMove(int32_t x, int32_t y, bool leftButtonDown)
{
    // The release went elsewhere, or the list went: the press is over without a click.
    if (m_pressed && (!leftButtonDown || !Items()))
        CancelDrag();
    if (!m_pressed) {
        Hover(x, y, leftButtonDown);
        return;
    }
    // A press on the expand box never drags; it waits for the release.
    if (m_pressedPart != TDocMapPart::Text)
        return;
    if (!m_dragging) {
        // Moves within DragThreshold in both directions stay a press.
        if (std::abs(x - m_pressX) <= DragThreshold && std::abs(y - m_pressY) <= DragThreshold)
            return;
        BeginDrag();
        // BeginDrag fails with no list or an empty working set; the press then stays a press.
        if (!m_dragging)
            return;
    }
    // Kept for AutoscrollTick, which has no pointer position of its own.
    m_lastY = y;
    // Decided once. Example: dx 6, dy 2 is a level drag; dx 3, dy 7 a move; dx 3, dy 2 stays
    // undecided. With fewer than two rows there is nothing to reorder, so any wide enough sideways
    // travel is a level drag. No level drag while no levels are shown.
    if (m_dragKind == TDragKind::Undecided) {
        const int32_t rise = std::abs(y - m_pressY);
        const bool fewRows = m_rows.size() < 2;
        if ((rise < LevelDragMaxRise || fewRows) && std::abs(x - m_pressX) > LevelDragMinTravel &&
            ShownLevels() > 0) {
            m_dragKind = TDragKind::Levels;
            m_strip = LevelDragStrip(*m_items, m_dragged, ShownLevels());
            // The pointer is held to the strip on the press row.
            m_host.ConfinePointer(m_pressX + m_strip.Left, m_pressX + m_strip.Right, m_pressY);
        } else if (rise >= LevelDragMaxRise && !fewRows) {
            m_dragKind = TDragKind::Move;
        } else {
            return;
        }
    }
    if (m_dragKind == TDragKind::Levels)
        DragLevels(x);
    else
        DragRows(y);
}

void TDocMapCore::Hover(int32_t x, int32_t y, bool buttonDown)
{
    // A button held while crossing the map, from a press elsewhere, hovers nothing.
    const TDocMapHit hit = buttonDown ? TDocMapHit {} : HitTest(x, y);
    const bool onText = hit.Part == TDocMapPart::Text;
    m_host.SetCursorShape(onText ? TDocMapCursor::Hand : TDocMapCursor::Arrow);
    if (onText)
        PreviewHeading(hit.Item);
    else
        EndPreview();
}

void TDocMapCore::BeginDrag()
{
    // Ended first so the drag acts on the user's real selection.
    EndPreview();
    TDocMapItems* items = Items();
    if (!items || !items->IsValid(m_pressedItem))
        return;
    // A drag takes the pressed heading along: one not selected is clicked first.
    if (!items->At(m_pressedItem).Selected)
        ClickText(m_pressedItem, {});
    // Read again, since ClickText refreshes the map and moves the caret.
    items = Items();
    if (!items)
        return;
    m_dragged = DocMapWorkingSet(*items);
    if (m_dragged.empty())
        return;
    m_dragging = true;
    m_dragKind = TDragKind::Undecided;
    m_levelOffset = 0;
    m_targetRow = NoRow;
}

void TDocMapCore::DragLevels(int32_t x)
{
    TDocMapItems& items = *m_items;
    // The offset is whole indents; each dragged item's pending level moves by that many levels.
    const int32_t offset = LevelDragOffset(x - m_pressX, m_strip);
    const bool changed = offset != m_levelOffset;
    m_levelOffset = offset;
    for (int32_t index : m_dragged) {
        TDocMapItem& item = items.At(index);
        item.PendingLevel = item.Level + offset / G::LevelIndent;
    }
    // The hint names the level only while every dragged row shows the same one.
    int32_t sharedLevel = -1;
    bool allSame = true;
    for (int32_t index : m_dragged) {
        // Dragged items with no row, hidden under a collapsed one, do not count toward the shared
        // level.
        if (RowOfItem(index) < 0)
            continue;
        const int32_t level = items.At(index).Level;
        allSame = allSame && (sharedLevel < 0 || sharedLevel == level);
        sharedLevel = level;
    }
    if (allSame) {
        const TDocMapItem& first = items.At(m_dragged.front());
        std::u16string text = u"Level ";
        // One digit from '1', so level 0 reads as Level 1.
        text += static_cast<char16_t>(u'1' + first.PendingLevel);
        m_host.ShowLevelHint(text, DocMapTextLeft(first.PendingLevel) - HorizontalScroll(),
                             RowTop(m_pressedRow) + m_rowHeight + LevelHintGap);
    } else {
        m_host.HideLevelHint();
    }
    // Repainted only when the offset crosses a whole level.
    if (changed)
        m_host.Repaint();
}

void TDocMapCore::DragRows(int32_t y)
{
    const int32_t rowCount = static_cast<int32_t>(m_rows.size());
    const int32_t target = VerticalDropRow(y, m_rowHeight, FirstVisibleRow(), rowCount);
    const bool outside = y < 0 || y >= m_host.ControlHeight();
    // Autoscroll runs only while the pointer is above or below the map and a vertical bar exists;
    // it is started once per stay outside.
    if (outside && m_layout.VerticalShown) {
        if (!m_autoscrolling)
            m_host.StartAutoscroll();
        m_autoscrolling = true;
    } else if (m_autoscrolling) {
        m_host.StopAutoscroll();
        m_autoscrolling = false;
    }
    // Repainted only when the drop boundary changes.
    if (target != m_targetRow) {
        m_targetRow = target;
        m_host.Repaint();
    }
}

void TDocMapCore::AutoscrollTick()
{
    TDocMapItems* items = Items();
    // Stops itself once the move drag or the list is gone.
    if (!m_dragging || m_dragKind != TDragKind::Move || !items) {
        m_host.StopAutoscroll();
        m_autoscrolling = false;
        return;
    }
    const int32_t step = m_lastY < 0 ? -1 : 1;
    // One row toward the pointer per tick, then the target is found again because rows moved under
    // it.
    ScrollVertically(FirstVisibleRow() + step);
    DragRows(m_lastY);
}

void TDocMapCore::LeftButtonUp(int32_t x, int32_t y, TDocMapKeys keys)
{
    if (!m_pressed)
        return;
    if (m_dragging) {
        Drop();
        return;
    }
    // Copied before EndDrag clears them.
    const TDocMapPart part = m_pressedPart;
    const int32_t item = m_pressedItem;
    EndDrag();
    // A release away from the pressed heading clicks nothing.
    if (HitTest(x, y).Item != item)
        return;
    if (part == TDocMapPart::Text)
        ClickText(item, keys);
    else if (part == TDocMapPart::ExpandBox)
        ClickExpandBox(item);
}

void TDocMapCore::DoubleClick(int32_t x, int32_t y)
{
    EndDrag();
    TDoc* doc = ShownDocument();
    if (!doc)
        return;
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateUI();
    // The preview is accepted, not restored, before the double click acts.
    doc->AcceptPreviewedSelection(TDoc::TCollapse::No);
    m_previewedItem = TDocMapItems::NoItem;
    const TDocMapHit hit = HitTest(x, y);
    TDocMapItems* items = Items();
    if (!items || hit.Part == TDocMapPart::Nothing)
        return;
    if (hit.Part == TDocMapPart::ExpandBox) {
        ClickExpandBox(hit.Item);
        return;
    }
    TDocMapItem& item = items->At(hit.Item);
    // A double click on the text toggles the heading's collapse.
    item.Collapsed = !item.Collapsed;
    Refresh(CurrentItem());
}

void TDocMapCore::MouseLeft()
{
    // During a press the preview is left alone; BeginDrag ends it if a drag starts.
    if (!m_pressed)
        EndPreview();
}

void TDocMapCore::CancelDrag()
{
    // Pending levels go back first so the next paint draws rows at their real levels.
    ResetPendingLevels();
    const bool repaint = m_dragging;
    EndDrag();
    if (repaint)
        m_host.Repaint();
}

void TDocMapCore::EndDrag()
{
    if (m_autoscrolling)
        m_host.StopAutoscroll();
    // Only a level drag confined the pointer and showed the level hint.
    if (m_dragging && m_dragKind == TDragKind::Levels) {
        m_host.ReleasePointer();
        m_host.HideLevelHint();
    }
    m_autoscrolling = false;
    // PendingLevel is not reset here; callers that need it do it themselves.
    m_pressed = false;
    m_pressedPart = TDocMapPart::Nothing;
    m_dragging = false;
    m_dragKind = TDragKind::Undecided;
    m_dragged.clear();
    m_levelOffset = 0;
    m_targetRow = NoRow;
}

void TDocMapCore::ResetPendingLevels()
{
    if (TDocMapItems* items = Items()) {
        for (TDocMapItem& item : items->Items)
            item.PendingLevel = item.Level;
    }
}

void TDocMapCore::Drop()
{
    TDoc* doc = ShownDocument();
    const TDragKind kind = m_dragKind;
    // Copied because EndDrag clears them; the pointer is released and the hint hidden before the
    // document changes.
    const std::vector<int32_t> dragged = m_dragged;
    const int32_t offset = m_levelOffset;
    const int32_t targetRow = m_targetRow;
    EndDrag();
    if (!doc) {
        m_host.Repaint();
        return;
    }
    TDocMapItems& items = *m_items;
    // A level drop that rounds to no offset changes nothing.
    if (kind == TDragKind::Levels && offset != 0) {
        DropHeadingLevels(*doc, items, dragged);
    } else if (kind == TDragKind::Move && targetRow != NoRow) {
        const int32_t rowCount = static_cast<int32_t>(m_rows.size());
        const TDocMapItem* onto =
            targetRow < rowCount ? &items.At(m_rows[static_cast<size_t>(targetRow)]) : nullptr;
        // A target past the last row puts the blocks at the end of the main text.
        const int32_t target = onto ? onto->Paragraph : doc->StoryCounts[siMainText];
        // A move onto a heading happens only when that heading heads its paragraph.
        if (!onto || HeadsItsParagraph(*doc, *onto))
            MoveHeadingBlocks(*doc, items, dragged, target, ShownLevels());
    }
    ResetPendingLevels();
    m_host.Repaint();
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

// --- Clicks ------------------------------------------------------------------------------

void TDocMapCore::ClickText(int32_t item, TDocMapKeys keys)
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateUI();
    TDoc* doc = ShownDocument();
    if (!doc)
        return;
    doc->AcceptPreviewedSelection(TDoc::TCollapse::No);
    m_previewedItem = TDocMapItems::NoItem;
    TDocMapItems& items = *m_items;
    if (!items.IsValid(item))
        return;
    // Ctrl toggles one heading; Shift adds every row from the current heading to the clicked one,
    // keeping earlier selections; a plain click clears the selection, and Refresh's selection rule
    // then selects the clicked heading as current.
    if (keys.Ctrl) {
        items.At(item).Selected = !items.At(item).Selected;
    } else if (keys.Shift) {
        const int32_t from = RowOfItem(items.CurrentItem);
        const int32_t to = RowOfItem(item);
        if (from >= 0 && to >= 0) {
            for (int32_t row = std::min(from, to); row <= std::max(from, to); ++row)
                items.At(m_rows[static_cast<size_t>(row)]).Selected = true;
        }
    } else {
        items.UnselectAll();
    }
    Refresh(item);
    GoToHeading(*doc, items.At(item));
}

void TDocMapCore::GoToHeading(TDoc& doc, const TDocMapItem& item)
{
    // A header or footer being edited is left by command before the caret moves into the body.
    if (doc.EditedHeaderFooter) {
        if (TCommandManager* manager = GetCommandManager())
            manager->ExecuteCommand(cmHeaderFooter);
    }
    if (!HeadsItsParagraph(doc, item))
        return;
    {
        // Caret scrolling is held off for the move so the one centred scroll that follows is the
        // only one.
        TPushedFlags noScroll(doc, { dfNoCaretScroll });
        doc.SetCursorPos(item.Paragraph, 0, 0, TDoc::scRemoveSelection);
    }
    doc.ScrollCaretIntoView(TDoc::svCentre);
}

void TDocMapCore::ClickExpandBox(int32_t item)
{
    TDocMapItems* items = Items();
    if (!items || !HasShownChildren(*items, item, ShownLevels()))
        return;
    TDocMapItem& box = items->At(item);
    box.Collapsed = !box.Collapsed;
    // Refreshed first so m_rows reflects the collapse before the check below.
    Refresh(CurrentItem());
    // A single selected heading that the collapse hid gives way to the current one.
    if (box.Collapsed && items->SelectedCount() == 1) {
        const bool selectedShown = std::any_of(
            m_rows.begin(), m_rows.end(), [&](int32_t row) { return items->At(row).Selected; });
        if (!selectedShown) {
            items->UnselectAll();
            Refresh(CurrentItem());
        }
    }
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

// --- Hover preview -----------------------------------------------------------------------

void TDocMapCore::PreviewHeading(int32_t item)
{
    // Hovering the same heading again does nothing.
    if (item == m_previewedItem)
        return;
    TDoc* doc = ShownDocument();
    if (!doc || !m_host.MayPreviewOnHover()) {
        EndPreview();
        return;
    }
    const TDocMapItem& heading = m_items->At(item);
    // While a preview shows, the caret stands in it: the user's own caret is the saved one.
    const int32_t caretParagraph =
        doc->SelectionPreviewState != 0 ? doc->PreviewSavedCaret.Paragraph : doc->Caret.Paragraph;
    // No preview when the caret already stands in the heading's paragraph, or when the heading
    // lies past the main text.
    if (caretParagraph == heading.Paragraph || heading.Paragraph > doc->StoryLast(siMainText)) {
        EndPreview();
        return;
    }
    m_previewedItem = item;
    TTextRange range;
    // The range covers the paragraph without its last character, or is empty for a paragraph of
    // length one or less.
    MakeRange(heading.Paragraph, 0, heading.Paragraph,
              std::max(doc->Par(heading.Paragraph)->Length() - 1, 0), range);
    doc->PreviewSelection(range, TDoc::TNeedsSymbols::No);
}

void TDocMapCore::EndPreview()
{
    if (m_previewedItem == TDocMapItems::NoItem)
        return;
    m_previewedItem = TDocMapItems::NoItem;
    // Restored only when the document still shows a preview.
    if (TDoc* doc = ShownDocument(); doc && doc->SelectionPreviewState != 0)
        doc->RestorePreviewedSelection();
}

// --- Scrolling ---------------------------------------------------------------------------

void TDocMapCore::ScrollVertically(int32_t firstVisibleRow)
{
    TDocMapItems* items = Items();
    if (!items)
        return;
    const int32_t rowCount = static_cast<int32_t>(m_rows.size());
    // Held between the first row and the last first row that fills the view; an unchanged position
    // costs no repaint.
    const int32_t first =
        std::clamp(firstVisibleRow, 0, std::max(rowCount - m_layout.VisibleRows, 0));
    if (first == items->FirstVisibleRow)
        return;
    items->FirstVisibleRow = first;
    m_host.ApplyScrollBars(m_layout, rowCount, first, items->HorizontalScroll);
    m_host.Repaint();
}

void TDocMapCore::ScrollHorizontally(int32_t position)
{
    TDocMapItems* items = Items();
    if (!items)
        return;
    // Held between zero and the width by which the content passes the visible width.
    const int32_t scroll =
        std::clamp(position, 0, std::max(m_layout.ContentWidth - m_layout.VisibleWidth, 0));
    if (scroll == items->HorizontalScroll)
        return;
    items->HorizontalScroll = scroll;
    m_host.ApplyScrollBars(m_layout, static_cast<int32_t>(m_rows.size()), items->FirstVisibleRow,
                           scroll);
    m_host.Repaint();
}

// --- Commands ----------------------------------------------------------------------------

void TDocMapCore::ExpandAll(bool expand)
{
    TDocMapItems* items = Items();
    if (!items)
        return;
    for (TDocMapItem& item : items->Items) {
        item.Collapsed = !expand;
        // Collapsing clears the selection, since selected headings may now be hidden; Refresh then
        // selects the current one.
        if (!expand)
            item.Selected = false;
    }
    Refresh(items->CurrentItem);
}

bool TDocMapCore::CanShiftLevels(int32_t delta)
{
    TDocMapItems* items = Items();
    // PrepareLevelShift is given the working set, so collapsed selected headings shift with their
    // hidden descendants.
    return items && PrepareLevelShift(*items, DocMapWorkingSet(*items), delta, ShownLevels());
}

void TDocMapCore::ShiftLevels(int32_t delta)
{
    TDoc* doc = ShownDocument();
    if (!doc || !CanShiftLevels(delta))
        return;
    // CanShiftLevels has just prepared this same working set; the pending levels are reset after
    // they are applied.
    const std::vector<int32_t> set = DocMapWorkingSet(*m_items);
    ApplyPendingLevels(*doc, *m_items, set);
    ResetPendingLevels();
}

void TDocMapCore::DeleteHeadings(bool withText)
{
    // Acts on the working set, so hidden descendants of collapsed selected headings go too.
    if (TDoc* doc = ShownDocument())
        DeleteHeadingRanges(*doc, *HeadingRanges(*doc, *m_items, DocMapWorkingSet(*m_items),
                                                 withText, ShownLevels()));
}

void TDocMapCore::ConvertToBodyText()
{
    if (TDoc* doc = ShownDocument())
        ConvertHeadingsToBodyText(*doc, *m_items, DocMapWorkingSet(*m_items));
}

void TDocMapCore::SelectHeadings(bool withText)
{
    if (TDoc* doc = ShownDocument())
        SelectHeadingRanges(*doc, *HeadingRanges(*doc, *m_items, DocMapWorkingSet(*m_items),
                                                 withText, ShownLevels()));
}

std::u16string TDocMapCore::OutlineText() const
{
    const TDocMapItems* items = Items();
    // Only shown rows are copied: descendants of collapsed headings and levels not shown are left
    // out.
    return items ? DocMapOutlineText(*items, m_rows) : std::u16string(NoHeadingText);
}

void TDocMapCore::CopyOutline()
{
    CopyOutlineToClipboard(OutlineText());
}
