#pragma once

#include "docwindow/TableMarker.h"
#include "layout/Box.h"
#include "model/TextPosition.h"
#include "platform/Region.h"

#include <cstdint>

class TDoc;
class TDocObject;
class TField;

// What lies under a point of the document view. The references point into the
// document's layout and model and are valid only until the next layout change: a
// handler that ran an operation hit-tests again.
struct TDocHitInfo
{
    TBox* HitBox { nullptr };
    TBox* TextBox { nullptr };
    TTextPosition CaretPos { NoParagraph, 0, 0, 0 }; // Page -1: over no page
    bool InSelectionBar { false };
    int32_t LineX { 0 };
    TTextPosition WordCharPos; // Offset NoParagraph when that character is a space
    bool OverSelection { false };
    bool OverUrl { false };
    TTextSpan UrlSpan;
    bool OverObject { false };
    bool InLineVertically { false };
    bool InLineHorizontally { false };
    TDocObject* Object { nullptr };
    TTextPosition CharPos;
    TPixelRect ObjectRect;
    uint8_t ResizeHandle { 0 }; // 0 none, 1 to 8 clockwise rows: top, middle, bottom
    bool OverListLabel { false };
    bool InPageGap { false };
    TTableBox* TableBox { nullptr };
    bool InTableMoveHandle { false };
    bool InTableResizeHandle { false };
    bool InCellSelectZone { false };
    bool InColumnSelectZone { false };
    bool InRowSelectZone { false };
    uint8_t CellBorder { 0 }; // 0 none, 4 left, 5 right, 7 bottom border of BorderCell
    int32_t GrabDX { 0 };
    int32_t GrabDY { 0 };
    TCellBox* Cell { nullptr };
    TCellBox* BorderCell { nullptr };
    TTableMarker Marker;
    TField* NoteRefField { nullptr };
    TField* NoteNumberField { nullptr };
    TField* NoteTextField { nullptr };
    TField* Field { nullptr };
    TField* HyperlinkField { nullptr };
    bool OutsideSpotlight { false };
};

// The window's own state that a hit test reads.
struct THitWindowState
{
    // The caret stands for the point (a context menu raised from the keyboard).
    bool CaretHitMode { false };
    // A mouse selection drag is under way: hits keep to the story of its anchor.
    bool SelectionDrag { false };
    // Pixel sizes after the user-interface scaling: object handle half-size and
    // insertion marker size.
    int32_t HandleHalfSize { 6 };
    int32_t MarkerSize { 20 };
    // The insertion marker the window shows now: a point anywhere in it keeps it.
    TTableMarker ShownMarker;
};

// What lies under the client point (x, y) of the document window; stories limits the
// story areas that can be hit (empty: any). Returns OutsideSpotlight. Moves to the
// document window's core class as TDocForm.HitTest once that class exists.
bool HitTest(TDoc& doc, int32_t x, int32_t y, TDocHitInfo& info, TAreaKinds stories = 0,
             const THitWindowState& state = {});

// Whether the box lies in a page's header or footer area.
bool InHeaderFooterArea(const TBox* box);

// The hit lies on a table's handle, an insertion marker, a cell border or a cell, column
// or row selection zone.
bool InTableZone(const TDocHitInfo& hit);

// The link under the hit: a HYPERLINK field, or a page or note reference that links to
// its target (\h); nullptr for none.
TField* LinkFieldAt(const TDocHitInfo& hit);

// Document view pixels: the table's cells (or its box when it has none yet), and a box.
TPixelRect TableViewRect(const TTableBox* table);
TPixelRect BoxViewRect(const TBox* box);

// The resize handle (1 to 8) of an object rectangle under the point, 0 for none: of
// the handles holding it the one whose centre is nearest by city-block distance, the
// higher number on a tie.
uint8_t ObjectResizeHandleAt(const TPixelRect& rect, TPixelPoint point, int32_t halfSize);
