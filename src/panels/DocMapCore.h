#pragma once

#include "model/CompoundFragment.h"
#include "model/HeadingList.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TDoc;

// The document map's pixel layout: the fixed sizes it is drawn with, in the control's
// logical pixels.
namespace DocMapGeometry {
inline constexpr int32_t LevelIndent = 22;
inline constexpr int32_t LeftMargin = 7;
inline constexpr int32_t TopMargin = 5;
inline constexpr int32_t ExpandBoxSize = 9;
// Between the expand box and the text it belongs to.
inline constexpr int32_t ExpandBoxGap = 2;
// A text's rectangle is this much wider than the text; the text stands half of it in.
inline constexpr int32_t TextMargin = 4;
inline constexpr int32_t BorderWidth = 2;
// The content's right edge keeps this much room after the widest text.
inline constexpr int32_t RightRoom = TextMargin + LeftMargin + BorderWidth;
inline constexpr int32_t FontSizeCount = 5;
} // namespace DocMapGeometry

// What the map shows without a heading, and copies for an empty outline.
inline constexpr std::u16string_view NoHeadingText = u"<No heading in document>";
// The text of a heading paragraph without any.
inline constexpr std::u16string_view TextlessHeadingText = u"_textless heading_";

// The point size of the map's font for a "DocMap_FntSize" setting (0 largest, 4 smallest;
// others are taken as the nearest).
int32_t DocMapFontPointSize(int32_t sizeSetting);
// A row is as high as the map's text, and never lower than an expand box with room.
int32_t DocMapRowHeight(int32_t textHeight);
// Where the text of a heading of the level starts, in content pixels (before scrolling).
int32_t DocMapTextLeft(int32_t level);

// --- The heading list --------------------------------------------------------------------

// Builds the document's heading list again when its headings may have changed (the
// document's outline flag is set, which this clears) or when it has none yet. A list that
// comes out the same (the same headings of the same paragraphs at the same levels, with
// the same texts) is kept as it was. A changed list replaces the old one: a heading of
// the same paragraph object with the same character codes keeps its collapsed and selected
// marks, and the list keeps the old one's view. Returns whether the list changed.
bool BuildHeadingList(TDoc& doc);

// Whether the item still names its paragraph: the list is built again only at the next
// refresh, and an edit since may have moved the paragraph.
bool HeadsItsParagraph(const TDoc& doc, const TDocMapItem& item);

// The paragraph whose heading the map shows as current: the caret's; while a header or
// footer is edited, the first paragraph of the caret's page; in a footnote or endnote,
// that of the note's reference mark (the caret's own when the note's container is not
// found).
int32_t HeadingsReferenceParagraph(TDoc& doc);

// --- Rows and the working set ------------------------------------------------------------

// The items shown in the list's expand state, in order: those of a shown level that no
// collapsed heading hides.
std::vector<int32_t> BuildDocMapRows(const TDocMapItems& items, int32_t shownLevels);
// The item itself, or the outermost collapsed heading that hides it.
int32_t OutermostCollapsedAncestor(const TDocMapItems& items, int32_t item);
// A deeper heading of a shown level follows the item before the next one of its level or
// higher: the item has an expand box.
bool HasShownChildren(const TDocMapItems& items, int32_t item, int32_t shownLevels);
// What the page's commands and drags act on, in item order: the selected items and the
// hidden descendants of the selected collapsed ones.
std::vector<int32_t> DocMapWorkingSet(const TDocMapItems& items);
// The outline as text: a line per row, indented by a tab per level, lines separated by
// CR LF; the placeholder without rows.
std::u16string DocMapOutlineText(const TDocMapItems& items, const std::vector<int32_t>& rows);

// --- Drag arithmetic ---------------------------------------------------------------------

// The levels a heading of the level may move by in a level drag, with the levels shown
// (a heading beyond them may go as deep as level 8).
int32_t LevelRoom(int32_t level, int32_t shownLevels);
// The pointer's horizontal travel in a level drag: leftwards until the shallowest dragged
// heading would reach level 0, rightwards until the one with the least room has none.
struct TLevelDragStrip
{
    int32_t Left { 0 };  // the least travel, <= 0
    int32_t Right { 0 }; // the most travel, >= 0
};
TLevelDragStrip LevelDragStrip(const TDocMapItems& items, const std::vector<int32_t>& dragged,
                               int32_t shownLevels);
// The level offset in pixels of a horizontal travel kept within the strip: a multiple of
// the level indent, halves rounded away from zero.
int32_t LevelDragOffset(int32_t travel, const TLevelDragStrip& strip);
// The row a vertical drag drops before, for a pointer at y (control pixels): the nearest
// row boundary (halves to even), clamped to 0 .. rowCount.
int32_t VerticalDropRow(int32_t y, int32_t rowHeight, int32_t firstVisibleRow, int32_t rowCount);

// --- Scroll bars -------------------------------------------------------------------------

// Which scroll bars a map of the content needs in a control of the size, and what is
// left visible.
struct TDocMapScrollLayout
{
    bool HorizontalShown { false };
    bool VerticalShown { false };
    int32_t VisibleWidth { 0 };  // inside the border, left of the vertical bar
    int32_t VisibleHeight { 0 }; // inside the border, above the horizontal bar
    int32_t VisibleRows { 1 };   // whole rows below the top margin, at least one
    int32_t ContentWidth { 0 };
};
TDocMapScrollLayout LayoutDocMapScrollBars(int32_t contentWidth, int32_t rowCount,
                                           int32_t rowHeight, int32_t controlWidth,
                                           int32_t controlHeight, int32_t barThickness);

// --- Operations on the document ----------------------------------------------------------

// One step "Drag & Drop" that gives each item of the working set its pending level;
// nothing is recorded when no level changes.
void DropHeadingLevels(TDoc& doc, const TDocMapItems& items, const std::vector<int32_t>& dragged);
// One step "Drag & Drop" that moves each dragged heading with its text (up to the next
// heading) before the target paragraph (the end of the main text: the main text's
// paragraph count). A heading dropped into its own text stays, and nothing is recorded
// when nothing moved.
void MoveHeadingBlocks(TDoc& doc, const TDocMapItems& items, const std::vector<int32_t>& dragged,
                       int32_t targetParagraph, int32_t shownLevels);
// The working set's heading paragraphs, and with text the paragraphs that belong to
// them, as whole paragraphs (not normalised); a caret-only set without any.
TPooledFragment HeadingRanges(TDoc& doc, const TDocMapItems& items,
                              const std::vector<int32_t>& workingSet, bool withText,
                              int32_t shownLevels);
// The set becomes the document's selection, the caret at its start.
void SelectHeadingRanges(TDoc& doc, TCompoundFragment& set);
// Deletes the set as one step "delete text".
void DeleteHeadingRanges(TDoc& doc, TCompoundFragment& set);
// One step "format paragraph" that makes the working set's headings body text.
void ConvertHeadingsToBodyText(TDoc& doc, const TDocMapItems& items,
                               const std::vector<int32_t>& workingSet);
// Sets the working set's pending levels to their levels moved by delta; false when one
// would leave 0 .. shownLevels, or when there is nothing to move.
bool PrepareLevelShift(TDocMapItems& items, const std::vector<int32_t>& workingSet, int32_t delta,
                       int32_t shownLevels);
// One step "format paragraph" that gives the working set's headings their pending levels.
void ApplyPendingLevels(TDoc& doc, const TDocMapItems& items,
                        const std::vector<int32_t>& workingSet);
// Puts the outline on the clipboard as text and sounds the copy.
void CopyOutlineToClipboard(const std::u16string& text);

// --- The map -----------------------------------------------------------------------------

// The pointer shape over the map.
enum class TDocMapCursor : uint8_t
{
    Arrow,
    Hand,
};

// What the map's state asks of the control that shows it (the widget implements it, tests
// fake it). Coordinates are the control's own pixels.
class TDocMapHost
{
public:
    virtual ~TDocMapHost() = default;

    // The map's font takes the point size; the height of its text and the width of a text.
    virtual void SetFontPointSize(int32_t points) = 0;
    virtual int32_t TextHeight() const = 0;
    virtual int32_t TextWidth(std::u16string_view text) const = 0;
    // The control's size and a scroll bar's thickness.
    virtual int32_t ControlWidth() const = 0;
    virtual int32_t ControlHeight() const = 0;
    virtual int32_t ScrollBarThickness() const = 0;
    // The scroll bars take the layout, the first visible row and the horizontal position.
    virtual void ApplyScrollBars(const TDocMapScrollLayout& layout, int32_t rowCount,
                                 int32_t firstVisibleRow, int32_t horizontalScroll) = 0;
    virtual void Repaint() = 0;
    virtual void SetCursorShape(TDocMapCursor cursor) = 0;
    // The level hint of a level drag, its top left at the point; hidden again.
    virtual void ShowLevelHint(const std::u16string& text, int32_t x, int32_t y) = 0;
    virtual void HideLevelHint() = 0;
    // The pointer is held within the columns left..right of the row y during a level
    // drag, and let go.
    virtual void ConfinePointer(int32_t left, int32_t right, int32_t y) = 0;
    virtual void ReleasePointer() = 0;
    // The autoscroll timer of a vertical drag runs while the pointer is above or below.
    virtual void StartAutoscroll() = 0;
    virtual void StopAutoscroll() = 0;
    // Hovering may preview a heading in the document now.
    virtual bool MayPreviewOnHover() const = 0;
};

// Keys held with a click.
struct TDocMapKeys
{
    bool Ctrl { false };
    bool Shift { false };
};

// Where a point of the control lies on the map.
enum class TDocMapPart : uint8_t
{
    Nothing,
    Text,
    ExpandBox,
};
struct TDocMapHit
{
    int32_t Row { -1 };
    int32_t Item { TDocMapItems::NoItem };
    TDocMapPart Part { TDocMapPart::Nothing };
};

// A hint for a heading whose text does not fit: the text and where it goes (its top left
// and size, control pixels).
struct TDocMapHint
{
    std::u16string Text;
    int32_t Left { 0 };
    int32_t Top { 0 };
    int32_t Width { 0 };
    int32_t Height { 0 };
};

// The document map's state and behaviour: the list it shows (the active document's, held
// by the document), the rows, the geometry, clicks, drags and commands.
class TDocMapCore
{
public:
    static constexpr int32_t NoRow = static_cast<int32_t>(0x80000000);

    explicit TDocMapCore(TDocMapHost& host);
    TDocMapCore(const TDocMapCore&) = delete;
    TDocMapCore& operator=(const TDocMapCore&) = delete;
    ~TDocMapCore();

    // --- Refreshing ----------------------------------------------------------------------
    // Follows the active document: its heading list built again when its headings may have
    // changed, and the heading that governs the caret made current. Without a change it
    // costs a flag test and the search for the governing heading.
    void RefreshPage();
    // Rows and geometry made again with the item as current, and a repaint.
    void Refresh(int32_t currentItem);
    // The next refresh takes the active document's list again.
    void DropItems();
    // The control's size changed.
    void Resized();

    // --- What is shown -------------------------------------------------------------------
    // The list shown; nullptr without one (or when its document is no longer active).
    TDocMapItems* Items() const;
    const std::vector<int32_t>& Rows() const { return m_rows; }
    int32_t RowHeight() const { return m_rowHeight; }
    int32_t TextHeight() const { return m_textHeight; }
    int32_t FirstVisibleRow() const;
    int32_t HorizontalScroll() const;
    const TDocMapScrollLayout& ScrollLayout() const { return m_layout; }
    int32_t CurrentItem() const;
    // The row of the item, -1 when it is not one.
    int32_t RowOfItem(int32_t item) const;
    int32_t RowTop(int32_t row) const;
    // The level the item is drawn at (its pending one during a level drag).
    int32_t DrawnLevel(int32_t item) const;
    // The item's text rectangle's left edge in control pixels, as drawn.
    int32_t DrawnTextLeft(int32_t item) const;
    bool HasExpandBox(int32_t item) const;
    // Drawn in the highlight colours: selected, or current when none is.
    bool IsHighlighted(int32_t item) const;
    // The row whose top a vertical drag marks; NoRow without one.
    int32_t DropMarkRow() const;
    bool IsDragging() const { return m_dragging; }

    TDocMapHit HitTest(int32_t x, int32_t y) const;
    // The hint for the point, when it lies on a text that does not fit.
    bool HintAt(int32_t x, int32_t y, TDocMapHint& hint) const;

    // --- Pointer -------------------------------------------------------------------------
    void LeftButtonDown(int32_t x, int32_t y);
    void MouseMove(int32_t x, int32_t y, bool leftButtonDown);
    void LeftButtonUp(int32_t x, int32_t y, TDocMapKeys keys);
    void DoubleClick(int32_t x, int32_t y);
    // The pointer left the control.
    void MouseLeft();
    // A right press, the loss of the focus or of the mouse end a drag without changes.
    void CancelDrag();
    // One tick of the autoscroll timer.
    void AutoscrollTick();
    // The scroll bars moved.
    void ScrollVertically(int32_t firstVisibleRow);
    void ScrollHorizontally(int32_t position);

    // --- Commands ------------------------------------------------------------------------
    void ExpandAll(bool expand);
    bool CanShiftLevels(int32_t delta);
    void ShiftLevels(int32_t delta);
    void DeleteHeadings(bool withText);
    void ConvertToBodyText();
    void SelectHeadings(bool withText);
    // The outline of the shown rows, as CopyOutline puts it on the clipboard.
    std::u16string OutlineText() const;
    void CopyOutline();

private:
    enum class TDragKind : uint8_t
    {
        Undecided,
        Levels,
        Move,
    };

    TDoc* ShownDocument() const;
    bool ShowsListOf(const TDoc& doc) const;
    void TakeList(TDoc& doc);
    void MeasureRows(TDocMapItems& items, int32_t fontSize);
    void LayOut(TDocMapItems& items);
    void ApplySelectionRule(TDocMapItems& items);
    void ClickText(int32_t item, TDocMapKeys keys);
    void ClickExpandBox(int32_t item);
    void GoToHeading(TDoc& doc, const TDocMapItem& item);
    // The pointer passes over the map without a press of its own (a press that began
    // elsewhere neither shows the hand nor previews).
    void Hover(int32_t x, int32_t y, bool buttonDown);
    void BeginDrag();
    void DragLevels(int32_t x);
    void DragRows(int32_t y);
    void Drop();
    void EndDrag();
    void ResetPendingLevels();
    void PreviewHeading(int32_t item);
    void EndPreview();

    TDocMapHost& m_host;
    // The list shown and its document, named by the document's serial number: the list
    // is only used while that document is active and still holds it.
    TDocMapItems* m_items { nullptr };
    int32_t m_docSerial { 0 };
    // The item the last refresh was asked to make current.
    int32_t m_refreshedWith { TDocMapItems::NoItem };
    std::vector<int32_t> m_rows;
    int32_t m_textHeight { 0 };
    int32_t m_rowHeight { DocMapGeometry::ExpandBoxSize + 2 };
    TDocMapScrollLayout m_layout;
    bool m_refreshUnderWay { false };
    bool m_refreshPending { false };

    // The left button went down on a heading's text or expand box.
    bool m_pressed { false };
    TDocMapPart m_pressedPart { TDocMapPart::Nothing };
    int32_t m_pressedItem { TDocMapItems::NoItem };
    int32_t m_pressedRow { -1 };
    int32_t m_pressX { 0 };
    int32_t m_pressY { 0 };
    bool m_dragging { false };
    TDragKind m_dragKind { TDragKind::Undecided };
    std::vector<int32_t> m_dragged;
    TLevelDragStrip m_strip;
    int32_t m_levelOffset { 0 };
    int32_t m_targetRow { NoRow };
    int32_t m_lastY { 0 };
    bool m_autoscrolling { false };
    // The item whose paragraph a hover preview shows.
    int32_t m_previewedItem { TDocMapItems::NoItem };
};
