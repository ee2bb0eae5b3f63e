/*
 * Picks the named cursor for a pointer move from the hit-test result and a snapshot of the
 * window's state. MouseMoveCursor checks cases in a fixed order: toolbar customising, a drag to
 * other programs, middle-button autoscroll, the hand and magnifier tools, table zones, text
 * positions and drags, tracking states, header and footer areas, page gaps, and finally the arrow.
 * Tool-dependent cursors come from four-entry flavour arrays indexed by the current mouse tool.
 * UpdateHoverTable stores the table box and marker under the pointer and repaints only when either
 * changes.
 */
#include "docwindow/DocFormMouseCursor.h"

#include "docwindow/DocFormCore.h"
#include "docwindow/DocFormDrags.h"
#include "docwindow/DocFormFlags.h"
#include "docwindow/HitTest.h"
#include "model/Doc.h"

#include <algorithm>
#include <array>

namespace {

// The empty view is the "no change" answer: callers leave the shown cursor as it is.
constexpr std::string_view Unchanged {};
constexpr std::string_view Arrow = "arrow";

// A cursor in the flavours of the text, Format Brush, Highlight and Font color tools.
using TFlavours = std::array<std::string_view, 4>;
constexpr TFlavours NormCar { "NormCar", "FBrNormCar", "HltNormCar", "FntClrNormCar" };
constexpr TFlavours ItCar { "ItCar", "FBrItCar", "HltItCar", "FntClrItCar" };
constexpr TFlavours NormArr { "arrow", "FBrNormArr", "HltNormArr", "FntClrNormArr" };
constexpr TFlavours SelLine { "SelLine", "FBrSelLine", "HltSelLine", "FntClrSelLine" };
constexpr TFlavours SelCell { "SelectTableCell", "FBrSelCell", "HltSelCell", "FntClrSelCell" };
constexpr TFlavours SelCol { "SelectTableCol", "FBrSelCol", "HltSelCol", "FntClrSelCol" };

// Row then column of the middle button's direction.
constexpr std::array<std::string_view, 9> WheelCursors {
    "WhlScl00", "WhlScl01", "WhlScl02", "WhlScl10", "WhlScl11",
    "WhlScl12", "WhlScl20", "WhlScl21", "WhlScl22",
};

// Any tool other than the three listed, mtNormal included, gets entry 0. For example, mtHighlight
// with SelLine gives "HltSelLine".
std::string_view Flavour(const TFlavours& cursor, uint8_t tool)
{
    switch (tool) {
    case mtFormatBrush:
        return cursor[1];
    case mtHighlight:
        return cursor[2];
    case mtFontColor:
        return cursor[3];
    default:
        return cursor[0];
    }
}

std::string_view TextCaret(const TMouseCursorState& state)
{
    return Flavour(state.Italic ? ItCar : NormCar, state.Tool);
}

bool Has(const TMouseCursorState& state, uint32_t flags)
{
    return (state.Flags & flags) != 0;
}

// The order sets priority: handles come before markers, and markers before cell borders.
// HorizontalBorder gives "HSplit", and any other nonzero border gives "VSplit".
std::string_view TableZoneCursor(const TDocHitInfo& hit, uint8_t tool)
{
    if (hit.InTableMoveHandle)
        return "MoveTable";
    if (hit.InTableResizeHandle)
        return "SIZENWSE";
    if (hit.Marker.Kind != 0)
        return Arrow;
    if (hit.CellBorder == TTableDrag::HorizontalBorder)
        return "HSplit";
    if (hit.CellBorder != 0)
        return "VSplit";
    if (hit.InColumnSelectZone)
        return Flavour(SelCol, tool);
    if (hit.InCellSelectZone)
        return Flavour(SelCell, tool);
    return Flavour(SelLine, tool);
}

// Opposite handles share a cursor. Any unlisted value, including no handle at all, falls back to
// the arrow.
std::string_view ResizeHandleCursor(uint8_t handle)
{
    switch (handle) {
    case TObjectResize::TopLeft:
    case TObjectResize::BottomRight:
        return "SIZENWSE";
    case TObjectResize::Top:
    case TObjectResize::Bottom:
        return "SIZENS";
    case TObjectResize::TopRight:
    case TObjectResize::BottomLeft:
        return "SIZENESW";
    case TObjectResize::Left:
    case TObjectResize::Right:
        return "SIZEWE";
    default:
        return Arrow;
    }
}

// A point of the text that no drag is busy with.
std::string_view IdleTextCursor(const TDocHitInfo& hit, const TMouseCursorState& state)
{
    if (hit.InSelectionBar) {
        if (state.Tool == mtFormatPicker)
            return "FmtPick";
        return hit.OverListLabel ? std::string_view("SelBul") : Flavour(SelLine, state.Tool);
    }
    const bool nothingSelected = !state.HasSelection;
    // The finger needs the Ctrl state to match the option. With Ctrl-click following links, Ctrl
    // must be down; without it, Ctrl must be up.
    if (hit.HyperlinkField && nothingSelected && state.CtrlDown == state.CtrlClickFollowsLinks)
        return "Finger";
    if (hit.NoteRefField || hit.NoteNumberField)
        return "Footnote";
    // Over the selection, a resize handle shows its sizing cursor; a point away from any handle
    // falls to the arrow.
    if (hit.OverSelection)
        return state.Tool == mtFormatPicker ? std::string_view("FmtPick")
                                            : ResizeHandleCursor(hit.ResizeHandle);
    if (hit.OverObject)
        return Arrow;
    if (hit.OverUrl && state.CtrlDown && nothingSelected)
        return "Finger";
    switch (state.Tool) {
    case mtFormatBrush:
    case mtHighlight:
    case mtFontColor:
        return TextCaret(state);
    case mtFormatPicker:
        return "FmtPick";
    default:
        return hit.OutsideSpotlight ? std::string_view("SpotlightCaret") : TextCaret(state);
    }
}

// A text position, or a drag that follows the pointer anywhere.
std::string_view TextCursor(const TDocHitInfo& hit, const TMouseCursorState& state)
{
    // While a held button selects by characters, words or sentences the caret shows; any other
    // unit returns Unchanged and keeps the current cursor.
    if (Has(state, dwSelecting)) {
        const bool caretUnit = state.SelectionUnit == suCharacters ||
                               state.SelectionUnit == suSentences || state.SelectionUnit == suWords;
        return caretUnit ? TextCaret(state) : Unchanged;
    }
    if (Has(state, dwPendingDrag))
        return Has(state, dwDragCopies) ? "DupText" : "DragText";
    if (Has(state, dwResizingObject | dwDraggingTable))
        return Unchanged;
    if (Has(state, dwBlockSelecting))
        return Flavour(NormArr, state.Tool);
    return IdleTextCursor(hit, state);
}

} // namespace

std::string_view MouseMoveCursor(const TDocHitInfo& hit, const TMouseCursorState& state)
{
    if (state.CustomisingToolbars)
        return state.MouseCaptured ? Unchanged : Arrow;
    // A drag to other programs runs its own loop and cursors.
    if (Has(state, dwSourceDragRuns))
        return Unchanged;
    if (Has(state, dwMiddleAutoscroll)) {
        // Clamping keeps the index within 0..8. Row 0, column 2 gives index 2, "WhlScl02"; row 5,
        // column -1 clamps to row 2, column 0, which gives index 6.
        const size_t row = static_cast<size_t>(std::clamp(state.Wheel.Row, 0, 2));
        const size_t column = static_cast<size_t>(std::clamp(state.Wheel.Column, 0, 2));
        return WheelCursors[row * 3 + column];
    }
    if (state.Tool == mtEasyHand)
        return Has(state, dwHandPanning) ? "Fist" : "Hand";
    if (state.Tool == mtMagnifier)
        return "MagnGlass";
    // A table zone wins over text unless one of the blocking states is set, so a drag under way
    // keeps its own cursor.
    if (InTableZone(hit) && !Has(state, DocFormTableZoneBlockers))
        return TableZoneCursor(hit, state.Tool);
    // A text position needs a page of at least zero, a real paragraph and the edited story. The
    // listed drags reach TextCursor even off text, so their cursors follow the pointer anywhere.
    const bool textPosition =
        hit.CaretPos.Page >= 0 && hit.CaretPos.Paragraph != NoParagraph && state.InEditedStory;
    if (textPosition || Has(state, dwPendingDrag | dwResizingObject | dwDraggingTable))
        return TextCursor(hit, state);
    if (Has(state, DocFormTrackingStates))
        return Unchanged;
    if (state.InHeaderFooterArea && state.EditingHeaderFooter)
        return state.SpotlightView ? "SpotlightCaret" : "NormCar";
    if (hit.InPageGap)
        return state.WhiteSpaceHidden ? "ShowWhiteSpace" : "HideWhiteSpace";
    return Arrow;
}

namespace {

// Every field that identifies the shown marker must match, so a marker that moves or changes kind
// counts as new.
bool SameMarker(const TTableMarker& a, const TTableMarker& b)
{
    return a.Kind == b.Kind && a.Rect == b.Rect && a.TableParagraph == b.TableParagraph &&
           a.RowId == b.RowId && a.ColumnBoundary == b.ColumnBoundary;
}

} // namespace

bool TDocFormCore::UpdateHoverTable(const TDocHitInfo& hit)
{
    // The hover state stays frozen while the window tracks a mode, so the marker does not jump
    // during it.
    if (m_doc.IsWindowTracking())
        return false;
    // Returning false when neither the table box nor the marker changed avoids a repaint on every
    // mouse move.
    if (hit.TableBox == m_doc.CurrentTableBox && SameMarker(hit.Marker, m_shownMarker))
        return false;
    m_doc.CurrentTableBox = hit.TableBox;
    m_shownMarker = hit.Marker;
    m_doc.Repaint();
    return true;
}
