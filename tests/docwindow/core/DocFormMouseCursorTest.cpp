/*
 * Checks which pointer shape the document window picks as the mouse moves, and which table counts
 * as hovered. The first test starts each case from a hit on a text position of the edited story
 * with otherwise default state. One lambda per case changes only the hit and state fields that
 * case is about. The test then compares the name MouseMoveCursor returns, where an empty string
 * means the cursor is kept as it is. The second test lays out a document with a table and finds
 * its first table box. It then checks that UpdateHoverTable reports a change only when the current
 * table or its shown marker changes, and that it holds the table while the window is selecting.
 */
#include "docwindow/DocFormMouseCursor.h"

#include "DocFormCoreFixture.h"
#include "docwindow/HitTest.h"

#include <functional>
#include <string>

namespace {

// A hit on a text position of the edited story, nothing else under the pointer.
TDocHitInfo TextHit()
{
    TDocHitInfo hit;
    // Setting a caret position puts the hit on text; the cases that move off the text set its Page
    // to -1 instead.
    hit.CaretPos = { 0, 3, 0, 0 };
    return hit;
}

// With no tool, flags, keys or selection, a hit in the edited story is expected to give the normal
// caret, the "text" case below.
TMouseCursorState TextState()
{
    TMouseCursorState state;
    // Cleared by the "another story" cases to reach the arrow and the header/footer rule.
    state.InEditedStory = true;
    return state;
}

// Set into the hit's field members so that the hit reports a note reference or a link.
TField* const SomeField = reinterpret_cast<TField*>(0x10);

// The names show how the parts combine: a tool adds its prefix (Hlt, FntClr, FBr) to the zone's
// name, and a tracking flag in state wins over what lies under the pointer.
TEST(MouseMoveCursorTest, EachKindOfPointGetsItsCursor)
{
    // Set writes only the fields its case is about; everything else stays as TextHit and TextState
    // leave it.
    struct TCase
    {
        const char* Name;
        std::function<void(TDocHitInfo&, TMouseCursorState&)> Set;
        std::string Cursor;
    };
    const TCase cases[] = {
        { "text", [](auto&, auto&) {}, "NormCar" },
        { "italic text", [](auto&, auto& s) { s.Italic = true; }, "ItCar" },
        { "format brush over italics",
          [](auto&, auto& s) { s.Tool = mtFormatBrush, s.Italic = true; }, "FBrItCar" },
        { "highlighter", [](auto&, auto& s) { s.Tool = mtHighlight; }, "HltNormCar" },
        { "font colour", [](auto&, auto& s) { s.Tool = mtFontColor; }, "FntClrNormCar" },
        { "format picker", [](auto&, auto& s) { s.Tool = mtFormatPicker; }, "FmtPick" },
        { "outside the spotlight", [](auto& h, auto&) { h.OutsideSpotlight = true; },
          "SpotlightCaret" },
        { "easy hand", [](auto&, auto& s) { s.Tool = mtEasyHand; }, "Hand" },
        { "easy hand panning", [](auto&, auto& s) { s.Tool = mtEasyHand, s.Flags = dwHandPanning; },
          "Fist" },
        { "magnifying glass", [](auto&, auto& s) { s.Tool = mtMagnifier; }, "MagnGlass" },
        { "middle button up and right",
          [](auto&, auto& s) {
              // The two Wheel values appear as digits after the prefix: { 0, 2 } is expected as
              // WhlScl02.
              s.Flags = dwMiddleAutoscroll, s.Wheel = { 0, 2 };
          },
          "WhlScl02" },
        { "middle button still",
          [](auto&, auto& s) {
              // { 1, 1 } gives WhlScl11, the same name the mouse-move tests expect right after the
              // middle-button scroll starts at its origin.
              s.Flags = dwMiddleAutoscroll, s.Wheel = { 1, 1 };
          },
          "WhlScl11" },
        { "selection bar", [](auto& h, auto&) { h.InSelectionBar = true; }, "SelLine" },
        { "selection bar, highlighter",
          [](auto& h, auto& s) { h.InSelectionBar = true, s.Tool = mtHighlight; }, "HltSelLine" },
        { "list label", [](auto& h, auto&) { h.InSelectionBar = h.OverListLabel = true; },
          "SelBul" },
        { "note reference", [](auto& h, auto&) { h.NoteRefField = SomeField; }, "Footnote" },
        { "over the selection", [](auto& h, auto&) { h.OverSelection = true; }, "arrow" },
        { "corner handle", [](auto& h, auto&) { h.OverSelection = true, h.ResizeHandle = 3; },
          "SIZENESW" },
        { "side handle", [](auto& h, auto&) { h.OverSelection = true, h.ResizeHandle = 5; },
          "SIZEWE" },
        { "bottom handle", [](auto& h, auto&) { h.OverSelection = true, h.ResizeHandle = 7; },
          "SIZENS" },
        { "picture outside the selection", [](auto& h, auto&) { h.OverObject = true; }, "arrow" },
        { "web address with Ctrl", [](auto& h, auto& s) { h.OverUrl = s.CtrlDown = true; },
          "Finger" },
        { "web address with Ctrl over a selection",
          [](auto& h, auto& s) { h.OverUrl = s.CtrlDown = s.HasSelection = true; }, "NormCar" },
        // A link follows on a click or on Ctrl+click, as the option says.
        { "link, plain click follows", [](auto& h, auto&) { h.HyperlinkField = SomeField; },
          "Finger" },
        { "link, Ctrl+click follows",
          [](auto& h, auto& s) { h.HyperlinkField = SomeField, s.CtrlClickFollowsLinks = true; },
          "NormCar" },
        { "link, Ctrl+click follows, Ctrl down",
          [](auto& h, auto& s) {
              // With the option on, the finger shows only while Ctrl is down; the case before,
              // without Ctrl, keeps the normal caret on the same link.
              h.HyperlinkField = SomeField, s.CtrlClickFollowsLinks = s.CtrlDown = true;
          },
          "Finger" },
        { "table move handle", [](auto& h, auto&) { h.InTableMoveHandle = true; }, "MoveTable" },
        { "table resize handle", [](auto& h, auto&) { h.InTableResizeHandle = true; }, "SIZENWSE" },
        { "insertion marker", [](auto& h, auto&) { h.Marker.Kind = 1; }, "arrow" },
        { "bottom border", [](auto& h, auto&) { h.CellBorder = 7; }, "HSplit" },
        { "side border", [](auto& h, auto&) { h.CellBorder = 4; }, "VSplit" },
        { "column zone, brush",
          [](auto& h, auto& s) { h.InColumnSelectZone = true, s.Tool = mtFormatBrush; },
          "FBrSelCol" },
        { "cell zone", [](auto& h, auto&) { h.InCellSelectZone = true; }, "SelectTableCell" },
        { "row zone, font colour",
          [](auto& h, auto& s) { h.InRowSelectZone = true, s.Tool = mtFontColor; },
          "FntClrSelLine" },
        // Tracking: a selection keeps the border's zone from showing its cursor.
        { "selecting over a border",
          [](auto& h, auto& s) { h.CellBorder = 5, s.Flags = dwSelecting; }, "NormCar" },
        { "selecting by lines", [](auto&, auto& s) { s.Flags = dwSelecting, s.SelectionUnit = 2; },
          "" },
        { "dragging text", [](auto&, auto& s) { s.Flags = dwPendingDrag; }, "DragText" },
        { "copying text", [](auto&, auto& s) { s.Flags = dwPendingDrag | dwDragCopies; },
          "DupText" },
        { "dragging off the text",
          [](auto& h, auto& s) { h.CaretPos.Page = -1, s.Flags = dwPendingDrag; }, "DragText" },
        { "resizing", [](auto&, auto& s) { s.Flags = dwResizingObject; }, "" },
        { "block selecting, highlighter",
          [](auto&, auto& s) { s.Flags = dwBlockSelecting, s.Tool = mtHighlight; }, "HltNormArr" },
        { "block selecting off the text",
          [](auto& h, auto& s) { h.CaretPos.Page = -1, s.Flags = dwBlockSelecting; }, "" },
        { "another story", [](auto&, auto& s) { s.InEditedStory = false; }, "arrow" },
        { "header area while it is edited",
          [](auto&, auto& s) {
              // Outside the edited story the arrow is expected, except in the header/footer area
              // while that area is being edited.
              s.InEditedStory = false, s.InHeaderFooterArea = s.EditingHeaderFooter = true;
          },
          "NormCar" },
        { "page gap", [](auto& h, auto&) { h.CaretPos.Page = -1, h.InPageGap = true; },
          "HideWhiteSpace" },
        { "page gap, white space hidden",
          [](auto& h, auto& s) { h.CaretPos.Page = -1, h.InPageGap = s.WhiteSpaceHidden = true; },
          "ShowWhiteSpace" },
        { "customising toolbars", [](auto&, auto& s) { s.CustomisingToolbars = true; }, "arrow" },
        { "customising toolbars, captured",
          [](auto&, auto& s) { s.CustomisingToolbars = s.MouseCaptured = true; }, "" },
        { "a drag to other programs", [](auto&, auto& s) { s.Flags = dwSourceDragRuns; }, "" },
    };
    // Each case gets fresh copies of the hit and state, so no setting leaks into the next case.
    for (const TCase& c : cases) {
        TDocHitInfo hit = TextHit();
        TMouseCursorState state = TextState();
        c.Set(hit, state);
        // Wrapped in std::string so the names' text is compared; the case name is streamed so that
        // a failure says which case broke.
        EXPECT_EQ(std::string(MouseMoveCursor(hit, state)), c.Cursor) << c.Name;
    }
}

using DocFormHoverTableTest = DocFormCoreTest;

TEST_F(DocFormHoverTableTest, TheTableUnderThePointerBecomesCurrentOnce)
{
    // The table must be paginated and the pages arranged before its boxes exist on a page to be
    // found.
    AddTableBetweenParagraphs();
    PaginateAll();
    doc.ArrangePages();
    TTableBox* table = nullptr;
    // Depth-first walk over every child; the !table check keeps the first table box found, so
    // later boxes don't replace it.
    const std::function<void(TBox*)> find = [&](TBox* box) {
        if (box->Has(bfTable) && !table)
            table = static_cast<TTableBox*>(box);
        for (TBox* child : box->Children)
            find(child);
    };
    // Only page 0 is searched; at() throws if layout produced no page.
    find(doc.Pages.at(0));
    ASSERT_NE(table, nullptr);

    TDocHitInfo hit;
    hit.TableBox = table;
    // The first hit on this table is a change, and the table becomes the document's current table
    // box.
    EXPECT_TRUE(Core().UpdateHoverTable(hit));
    EXPECT_EQ(doc.CurrentTableBox, table);
    // The same hit again changes nothing, so false is returned.
    EXPECT_FALSE(Core().UpdateHoverTable(hit));
    // A new marker kind on the same table still counts as a change and becomes the shown marker.
    hit.Marker.Kind = 2;
    EXPECT_TRUE(Core().UpdateHoverTable(hit));
    EXPECT_EQ(Core().ShownTableMarker().Kind, 2);

    // While the window tracks the mouse the table stays.
    window.Bits = dwSelecting;
    // While dwSelecting is set, an empty hit is ignored and the table stays current.
    EXPECT_FALSE(Core().UpdateHoverTable(TDocHitInfo {}));
    EXPECT_EQ(doc.CurrentTableBox, table);
    window.Bits = 0;
    // With the bits cleared, the same empty hit clears the current table, which is reported as a
    // change.
    EXPECT_TRUE(Core().UpdateHoverTable(TDocHitInfo {}));
    EXPECT_EQ(doc.CurrentTableBox, nullptr);
}

} // namespace
