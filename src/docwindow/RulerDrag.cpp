/*
 * Handles a ruler's button press and the mouse moves of a drag. The press hit-tests the point and
 * keeps the grab offset. It then either adds a tab stop at once or starts a margin, indent, tab or
 * column drag: the start values go into ModeInfo, the mode is set and the mouse is captured. Each
 * later move takes off the grab offset, works out the new value (snapped and limited), writes it
 * into State or ModeInfo, renders again and moves the value hint. LeftButtonUp then compares
 * ModeInfo's start and current values to decide whether to commit. While a drag is on, each move
 * also asks the window to autoscroll.
 */
#include "docwindow/Ruler.h"

#include "docwindow/DocFormCore.h"
#include "docwindow/RulerTabs.h"
#include "foundation/MessageDialog.h"
#include "foundation/Units.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <cstdio>

// Pressing a ruler's button and dragging its markers: the snapshot (State) changes in
// place while the mouse moves, and the release commits it (RulerCommit.cpp).

namespace {

// Event sound identifiers for PlayEventSound. The margin sound also serves column drags. Each drag
// plays its sound only when the dragged value actually changes, not on every move.
constexpr int32_t MarginSound = 11020;
constexpr int32_t IndentSound = 11040;
constexpr int32_t TabMoveSound = 11080;

// A text area never gets narrower or lower than this by a margin drag.
constexpr int32_t MinTextExtent = 180;
// Header and footer distances stay within this share of the page height.
constexpr int32_t MaxHeaderFooterPercent = 40;
// A column gap move leaves each of the two columns at least this wide.
constexpr int32_t MinColumnWidth = 720;
// A column's spacing takes at most 4/5 of the width it is taken from.
constexpr int32_t MaxSpacingShareNum = 4;
constexpr int32_t MaxSpacingShareDen = 5;

// The hover cursor when no drag is on: horizontal sizing over the left and right margin borders
// and the column edges and grip, vertical sizing over the top and bottom borders, and the arrow
// elsewhere, indent markers and tab stops included.
TRulerCursor CursorOfHit(TRulerHitCode code)
{
    switch (code) {
    case rhLeftMarginBorder:
    case rhRightMarginBorder:
    case rhColumnRightEdge:
    case rhColumnGapGrip:
    case rhNextColumnLeftEdge:
        return TRulerCursor::SizeHorizontal;
    case rhTopMarginBorder:
    case rhBottomMarginBorder:
        return TRulerCursor::SizeVertical;
    default:
        return TRulerCursor::Arrow;
    }
}

// The equal column spacing is searched on half a subdivision of the unit's number step.
int32_t EqualSpacingGrid(uint8_t unit)
{
    // Grid = base step in twips / (2 × subdivisions), at least 1. The inner max guards against
    // zero subdivisions and the outer one against a result rounded down to zero. Example: a step
    // of 1440 twips with 8 subdivisions gives a grid of 90.
    const TRulerUnitScale& scale = RulerUnitScale(unit);
    return std::max(1, UnitsToTwips(scale.BaseStep, unit) / (2 * std::max(1, scale.Subdivisions)));
}

// Clamps value to [low, high]. The max is applied last, so if low > high the result is low:
// Between(5, 10, 3) gives 10.
int32_t Between(int32_t value, int32_t low, int32_t high)
{
    return std::max(low, std::min(value, high));
}

} // namespace

// --- Button down --------------------------------------------------------------------

void TRuler::LeftButtonDown(const TMouseInput& input)
{
    // No drag and no tab stop can start while the window is not usable.
    if (!Window().IsUsable())
        return;
    TDoc& doc = Document();
    // Brings the window up to date and hides the caret before State starts changing. A release
    // with no drag brings the caret back through UpdateCaretAllowed.
    if (doc.DocForm) {
        doc.DocForm->UpdateWindow();
        doc.DocForm->HideCaret();
    }
    // Takes the add-tab preview away so that it does not stay drawn under a new stop or a drag.
    ClearAddTabPreview();
    const TRulerHit hit = HitTest(input.Point);
    // The grab offset is taken off every later move, so the marker keeps its place relative to the
    // pointer. Only margin drags set a pixel offset, so it is reset here. Clearing the last hint
    // text lets the first hint show.
    ModeInfo.GrabOffset = hit.GrabOffset;
    ModeInfo.MarginPixelOffset = 0;
    ModeInfo.LastHintText.clear();
    switch (hit.Code) {
    case rhTabSelector:
        CycleTabSelector();
        break;
    case rhLeftMarginBorder:
    case rhRightMarginBorder:
    case rhTopMarginBorder:
    case rhBottomMarginBorder:
        StartMarginDrag(hit.Code);
        break;
    case rhTextArea:
        // The vertical ruler and rulers that show only row marks never add tab stops.
        if (!Vertical && !State.RowMarksOnly)
            AddTabStopAt(input.Point.X);
        break;
    case rhFirstLineIndent:
        StartIndentDrag(ikFirstLine);
        break;
    case rhLeftIndent:
        StartIndentDrag(ikLeft);
        break;
    case rhLeftAndFirstIndent:
        StartIndentDrag(ikLeftAndFirst);
        break;
    case rhRightIndent:
        StartIndentDrag(ikRight);
        break;
    case rhTabStop:
        StartTabDrag(hit.Tab);
        break;
    case rhColumnRightEdge:
    case rhNextColumnLeftEdge:
    case rhColumnGapGrip:
        StartColumnDrag(hit.Code, hit.Column);
        break;
    default:
        break;
    }
}

void TRuler::AddTabStopAt(int32_t x)
{
    std::vector<TRulerTabStop> stops = RulerTabStops(State.ParFormat[TParAttr::TabTable]);
    // At the table's limit nothing is added. The ruler is repainted and a warning is shown
    // instead.
    if (static_cast<int32_t>(stops.size()) >= MaxTabStops) {
        Host().Invalidate();
        char text[96];
        std::snprintf(text, sizeof text,
                      "The Number of Tab Positions in a Tab Table cannot exceed %d.",
                      static_cast<int>(MaxTabStops));
        ShowWarning(text);
        return;
    }
    // Snaps to the grid with no preferred candidate and with no keys, so Alt cannot turn snapping
    // off here. Positions at or before the column's start, past its width, or already taken by a
    // stop are dropped.
    const int32_t position = Snap(ColumnPosition(x), RulerNoValue, 0);
    if (position <= 0 || position > ColumnWidthTwips())
        return;
    if (HasTabStopAt(stops, position))
        return;
    // The new stop gets the selector's alignment and leader 0. It is committed at once, with no
    // drag.
    stops.push_back({ position, static_cast<int32_t>(TabSelector()), 0 });
    ApplyTabStops(stops);
}

void TRuler::BeginDrag(TRulerMode mode)
{
    // The mode is set first, which makes IsDragging true so that MouseMove routes moves to the
    // drag functions. Capturing the mouse keeps moves coming when the pointer leaves the widget.
    ModeInfo.Mode = mode;
    Host().CaptureMouse();
}

void TRuler::StartMarginDrag(TRulerHitCode code)
{
    switch (code) {
    case rhLeftMarginBorder:
        ModeInfo.MarginKind = rkLeftMargin;
        break;
    case rhRightMarginBorder:
        ModeInfo.MarginKind = rkRightMargin;
        break;
    case rhTopMarginBorder:
        ModeInfo.MarginKind = rkTopMargin;
        break;
    default:
        ModeInfo.MarginKind = rkBottomMargin;
        break;
    }
    const TRulerMarginKind kind = ModeInfo.MarginKind;
    // The start value comes from State. MarginPixelOffset records where the marker is actually
    // drawn, so DragMargin measures pointer motion from that drawn position.
    ModeInfo.MarginStart = MarginValue(kind);
    ModeInfo.MarginPixelOffset = MarginMarkerPixels(kind);
    ModeInfo.MarginCurrent = ModeInfo.MarginStart;
    BeginDrag(rmMargin);
    ShowDragHint(MarginMarkerCoordinate(kind));
}

void TRuler::StartIndentDrag(TRulerIndentKind kind)
{
    ModeInfo.IndentKind = kind;
    // Both marker groups are drawn while one drags: each starts from the format it shows,
    // so a mixed value of the other group never stands in as a position.
    TParFormat format = LeftIndentFormat();
    // The right-indent marker's value is taken from its own format and merged into the left
    // group's format.
    format[TParAttr::RightIndent] = RightIndentFormat()[TParAttr::RightIndent];
    ModeInfo.IndentStart = format;
    ModeInfo.IndentDragged = format;
    BeginDrag(rmIndent);
    const int32_t left = format[TParAttr::LeftIndent];
    switch (kind) {
    case ikFirstLine:
        // The first-line marker stands at left + first. Taking off 1 matches the hint position
        // that DragIndent uses on later moves.
        ShowDragHint(MarkerX(left + format[TParAttr::FirstIndent]) - 1);
        break;
    case ikRight:
        ShowDragHint(RightMarkerX(format[TParAttr::RightIndent]));
        break;
    default:
        ShowDragHint(MarkerX(left) - 1);
        break;
    }
}

void TRuler::StartTabDrag(int32_t tab)
{
    const std::vector<TRulerTabStop> stops = RulerTabStops(State.ParFormat[TParAttr::TabTable]);
    // A tab index that is not in the table starts no drag.
    if (tab < 0 || static_cast<size_t>(tab) >= stops.size())
        return;
    ModeInfo.TabIndex = tab;
    ModeInfo.TabStart = ModeInfo.TabCurrent = stops[static_cast<size_t>(tab)].Position;
    ModeInfo.TabRemoved = false;
    BeginDrag(rmTabStop);
    ShowDragHint(MarkerX(ModeInfo.TabStart));
}

void TRuler::StartColumnDrag(TRulerHitCode code, int32_t column)
{
    const TSectionFormat& format = State.SectionFormat;
    const TColumnInfo left = ColumnGeometry(format, column);
    const TColumnInfo next = ColumnGeometry(format, column + 1);
    ModeInfo.ColumnIndex = column;
    // Side 1 means the next column's left edge; side 0 means this column's right edge or the grip.
    // The start and new values begin equal, so a release without a move commits nothing.
    ModeInfo.ColumnEdgeSide = code == rhNextColumnLeftEdge ? 1 : 0;
    ModeInfo.ColumnWidth = ModeInfo.NewWidth = left.Width;
    ModeInfo.ColumnSpacing = ModeInfo.NewSpacing = left.Spacing;
    ModeInfo.NextColumnWidth = ModeInfo.NewNextWidth = next.Width;
    const TPixelRect gap = ColumnGapRect(column);
    // The grip moves the whole gap, which changes how the two columns split their width. Its hint
    // sits at the gap's centre. The edges change the spacing instead.
    if (code == rhColumnGapGrip) {
        BeginDrag(rmColumnGap);
        ShowDragHint((gap.Left + gap.Right) / 2);
        return;
    }
    BeginDrag(rmColumnEdge);
    ShowDragHint(ModeInfo.ColumnEdgeSide ? gap.Right - 1 : gap.Left - 1);
}

// --- Margins ------------------------------------------------------------------------

namespace {

// Whether the marker's value is measured from the page's start edge (left or top) rather
// than from its end edge; an edited header or footer measures from its own edge.
bool MeasuredFromStart(TRulerMarginKind kind, uint8_t headerFooter)
{
    // When a footer is edited, the top marker edits the bottom margin, which counts from the
    // page's bottom. When a header is edited, the bottom marker edits the top margin, which counts
    // from the top. This mirrors MarginSlot.
    switch (kind) {
    case rkLeftMargin:
        return true;
    case rkRightMargin:
        return false;
    case rkTopMargin:
        return headerFooter != 2;
    default:
        return headerFooter == 1;
    }
}

} // namespace

TPageParams::Slot TRuler::MarginSlot(TRulerMarginKind kind) const
{
    const uint8_t headerFooter = EditedHeaderFooterKind();
    switch (kind) {
    case rkLeftMargin:
        return TPageParams::ppLeftMargin;
    case rkRightMargin:
        return TPageParams::ppRightMargin;
    case rkTopMargin:
        // Header edited: the top marker edits the header distance and the bottom marker the top
        // margin. Footer edited: the top marker edits the bottom margin and the bottom marker the
        // footer distance.
        return headerFooter == 1   ? TPageParams::ppHeaderDistance
               : headerFooter == 2 ? TPageParams::ppBottomMargin
                                   : TPageParams::ppTopMargin;
    default:
        return headerFooter == 1   ? TPageParams::ppTopMargin
               : headerFooter == 2 ? TPageParams::ppFooterDistance
                                   : TPageParams::ppBottomMargin;
    }
}

int32_t& TRuler::MarginValue(TRulerMarginKind kind)
{
    return State.PageParams[MarginSlot(kind)];
}

int32_t TRuler::MarginValue(TRulerMarginKind kind) const
{
    return State.PageParams[MarginSlot(kind)];
}

int32_t TRuler::MarginMarkerPixels(TRulerMarginKind kind) const
{
    // When a header or footer is edited, the marker's offset is the value in pixels. Otherwise the
    // offset comes from the laid-out rectangles, which may round differently.
    if (EditedHeaderFooterKind() != 0)
        return RulerPixels(MarginValue(kind));
    switch (kind) {
    case rkLeftMargin:
        return TextArea.Left - PageBand.Left;
    case rkRightMargin:
        return PageBand.Right - TextArea.Right;
    case rkTopMargin:
        return TextArea.Top - PageBand.Top;
    default:
        return PageBand.Bottom - TextArea.Bottom;
    }
}

int32_t TRuler::MarginMarkerCoordinate(TRulerMarginKind kind) const
{
    const int32_t start = Vertical ? PageBand.Top : PageBand.Left;
    const int32_t end = Vertical ? PageBand.Bottom : PageBand.Right;
    const int32_t pixels = RulerPixels(MarginValue(kind));
    // Start-edge markers sit on the last pixel inside the margin. Example: a band left of 20 and a
    // margin of 60 pixels give 79. End-edge markers sit at end − pixels.
    return MeasuredFromStart(kind, EditedHeaderFooterKind()) ? start + pixels - 1 : end - pixels;
}

void TRuler::DragMargin(TPixelPoint point, uint8_t keys)
{
    const TRulerMarginKind kind = ModeInfo.MarginKind;
    const uint8_t headerFooter = EditedHeaderFooterKind();
    const int32_t coordinate = Vertical ? point.Y : point.X;
    const int32_t start = Vertical ? PageBand.Top : PageBand.Left;
    const int32_t end = Vertical ? PageBand.Bottom : PageBand.Right;
    // The pointer's distance from the edge the value counts from.
    const int32_t distance =
        MeasuredFromStart(kind, headerFooter) ? coordinate - start : end - coordinate;
    int32_t value = 0;
    // A pointer beyond that edge gives 0. With a pixel offset, only the motion relative to the
    // drawn marker is converted. Example: an offset of 96 with a distance of 100 gives MarginStart
    // + RulerTwips(4), so the value does not jump on the first move.
    if (distance >= 0) {
        value = ModeInfo.MarginPixelOffset != 0
                    ? ModeInfo.MarginStart + RulerTwips(distance - ModeInfo.MarginPixelOffset)
                    : RulerTwips(distance);
    }
    // Snaps with the start value as the preferred candidate.
    value = Snap(value, ModeInfo.MarginStart, keys);

    TPageParams& page = State.PageParams;
    const int32_t width = page[TPageParams::ppWidth];
    const int32_t height = page[TPageParams::ppHeight];
    const TPageParams::Slot slot = MarginSlot(kind);
    int32_t limited = value;
    switch (slot) {
    case TPageParams::ppLeftMargin:
        // Opposite margins leave the text at least MinTextExtent wide or high. Example: a width of
        // 12240 and a right margin of 1440 allow a left margin of at most 10620.
        limited = std::min(value, width - page[TPageParams::ppRightMargin] - MinTextExtent);
        break;
    case TPageParams::ppRightMargin:
        limited = std::min(value, width - page[TPageParams::ppLeftMargin] - MinTextExtent);
        break;
    case TPageParams::ppTopMargin:
        limited = std::min(value, height - page[TPageParams::ppBottomMargin] - MinTextExtent);
        break;
    case TPageParams::ppBottomMargin:
        limited = std::min(value, height - page[TPageParams::ppTopMargin] - MinTextExtent);
        // The top marker of an edited footer never takes the margin below the footer.
        if (headerFooter == 2 && limited < page[TPageParams::ppFooterDistance])
            limited = page[slot];
        break;
    default: // header and footer distances
        // Example: a page height of 15840 caps the header or footer distance at 6336.
        limited = std::min(value, height * MaxHeaderFooterPercent / 100);
        break;
    }
    limited = std::max(limited, 0);
    if (page[slot] != limited) {
        page[slot] = limited;
        PlayEventSound(MarginSound);
    }
    // The text width and the column widths are refitted, so the render shows the columns in the
    // new text area.
    page[TPageParams::ppTextWidth] = TextWidth();
    FitColumnWidths(State.SectionFormat, page);
    // What the release commits is what the ruler shows, never a value past the limits.
    ModeInfo.MarginCurrent = limited;
    Render(State);
    ShowDragHint(MarginMarkerCoordinate(kind));
}

// --- Indents -------------------------------------------------------------------------

void TRuler::DragIndent(int32_t x, uint8_t keys)
{
    const TRulerIndentKind kind = ModeInfo.IndentKind;
    const TParFormat& start = ModeInfo.IndentStart;
    TParFormat& dragged = ModeInfo.IndentDragged;
    const int32_t left0 = start[TParAttr::LeftIndent];
    const int32_t first0 = start[TParAttr::FirstIndent];
    const int32_t columnWidth = ColumnWidthTwips();
    const TPageParams& page = State.PageParams;
    const int32_t margin = page[kind == ikRight ? TPageParams::ppRightMargin : TPageParams::ppLeftMargin];
    const int32_t oldLeft = dragged[TParAttr::LeftIndent];
    const int32_t oldFirst = dragged[TParAttr::FirstIndent];
    const int32_t oldRight = dragged[TParAttr::RightIndent];

    if (kind == ikRight) {
        // The right indent counts from the column's right edge. It is the column width minus the
        // pointer's twips from the marker origin, minus the cell's right offset.
        const int32_t q = columnWidth - RulerTwips(x - MarkerOrigin()) - State.CellRightOffset;
        const int32_t right =
            Between(Snap(q, start[TParAttr::RightIndent], keys), -margin, columnWidth);
        dragged[TParAttr::RightIndent] = right;
        if (right != oldRight)
            PlayEventSound(IndentSound);
        Render(State);
        ShowDragHint(RightMarkerX(right));
        return;
    }

    const int32_t q = ColumnPosition(x);
    if (kind == ikFirstLine) {
        // The first indent is stored relative to the left indent. Its absolute position left0 +
        // first is held between −margin and the column width.
        int32_t first = Snap(q, left0 + first0, keys) - left0;
        if (left0 + first > columnWidth)
            first = columnWidth - left0;
        else if (left0 + margin + first < 0)
            first = -(left0 + margin);
        dragged[TParAttr::FirstIndent] = first;
        if (first != oldFirst)
            PlayEventSound(IndentSound);
    } else {
        const int32_t left = Between(Snap(q, left0, keys), -margin, columnWidth);
        dragged[TParAttr::LeftIndent] = left;
        // The triangle alone keeps the first line where it stands on the page.
        if (kind == ikLeft)
            dragged[TParAttr::FirstIndent] = oldLeft + oldFirst - left;
        if (left != oldLeft)
            PlayEventSound(IndentSound);
    }
    Render(State);
    // The hint follows the first-line marker in a first-line drag and the left indent in the other
    // left drags.
    const int32_t shown = dragged[TParAttr::LeftIndent] +
                          (kind == ikFirstLine ? dragged[TParAttr::FirstIndent] : 0);
    ShowDragHint(MarkerX(shown) - 1);
}

// --- Tab stops -------------------------------------------------------------------------

void TRuler::DragTab(TPixelPoint point, uint8_t keys)
{
    int32_t leftPx = 0, rightPx = 0, width = 0;
    // TabDragArea is moved right by the caret column's left offset in pixels.
    GetColumnOffsets(leftPx, rightPx, width);
    const TPixelRect area = TabDragArea.Offset(leftPx, 0);
    const bool inside = point.X >= area.Left && point.X < area.Right && point.Y >= area.Top &&
                        point.Y < area.Bottom;
    const int32_t position = Snap(ColumnPosition(point.X), ModeInfo.TabStart, keys);
    // The removal is marked only once. The hint and guide are taken away, and the render shows the
    // stop gone. Later moves outside return early.
    if (!inside || position <= 0) {
        // Off the ruler: the stop goes at the release.
        if (!ModeInfo.TabRemoved) {
            ModeInfo.TabRemoved = true;
            EraseGuideLines();
            HideDragHint();
            ModeInfo.LastHintText.clear();
            Render(State);
        }
        return;
    }
    const std::vector<TRulerTabStop> stops = RulerTabStops(State.ParFormat[TParAttr::TabTable]);
    // On a tie TabCurrent is not updated, so the commit uses the last position that was free.
    for (size_t i = 0; i < stops.size(); ++i) {
        // Onto another stop's position: it stays where it last was valid.
        if (stops[i].Position == position && static_cast<int32_t>(i) != ModeInfo.TabIndex)
            return;
    }
    if (ModeInfo.TabCurrent != position) {
        ModeInfo.TabCurrent = position;
        PlayEventSound(TabMoveSound);
    }
    // Coming back inside the area restores a stop that was marked for removal.
    ModeInfo.TabRemoved = false;
    Render(State);
    ShowDragHint(MarkerX(position));
}

// --- Text columns ------------------------------------------------------------------------

void TRuler::FitEqualColumnSpacing(int32_t t)
{
    // Candidate spacings are tried on a copy, so State changes only once the best one is known.
    TSectionFormat trial = State.SectionFormat;
    const int32_t i = ModeInfo.ColumnIndex;
    const bool nextLeft = ModeInfo.ColumnEdgeSide != 0;
    // The dragged edge's twip position for a spacing: the column's right edge, or the next
    // column's left edge.
    auto edgeWith = [&](int32_t spacing) {
        trial.Spacing = spacing;
        const TColumnInfo column = ColumnGeometry(trial, i);
        return column.Left + column.Width + (nextLeft ? column.Spacing : 0);
    };
    // The column count is clamped to [2, MaxTextColumns].
    const int32_t count = std::max(2, std::min(trial.ColumnCount, MaxTextColumns));
    const int32_t textWidth = TextWidth();
    // Wider spacings are cut to this by the column geometry anyway.
    const int32_t widest = std::max(0, MaxEqualColumnSpacing(textWidth, count));
    const int32_t grid = EqualSpacingGrid(State.OptionByte);
    int32_t best = ModeInfo.ColumnSpacing;
    // The current spacing is the first best. The loop runs from the widest spacing down and only a
    // strictly nearer candidate replaces the best, so among candidates the wider spacing wins a
    // tie.
    int64_t bestDistance = std::abs(int64_t { edgeWith(best) } - t);
    // Example: widest 700 and grid 90 try 630, 540, … and 0.
    for (int32_t n = widest / grid; n >= 0; --n) {
        const int32_t spacing = n * grid;
        const int64_t distance = std::abs(int64_t { edgeWith(spacing) } - t);
        if (distance < bestDistance) {
            best = spacing;
            bestDistance = distance;
        }
    }
    State.SectionFormat.Spacing = best;
}

void TRuler::DragColumnEdge(int32_t x, uint8_t keys)
{
    TSectionFormat& format = State.SectionFormat;
    const int32_t i = ModeInfo.ColumnIndex;
    const int32_t t = RulerTwips(x - TextArea.Left);
    const TColumnInfo before = ColumnGeometry(format, i);
    // The spacing dragged to raw, out of room that it shares with a column's width.
    const auto spacingIn = [&](int32_t room, int32_t raw) {
        // Example: a spacing of 720 and a width of 2880 give a room of 3600, of which the spacing
        // may take at most 2880.
        const int32_t most = room * MaxSpacingShareNum / MaxSpacingShareDen;
        return Between(Snap(Between(raw, 0, most), ModeInfo.ColumnSpacing, keys), 0, most);
    };
    if (format.EqualWidths) {
        FitEqualColumnSpacing(t);
    } else {
        TColumnInfo& column = format.Columns[static_cast<size_t>(i)];
        const int32_t width0 = ModeInfo.ColumnWidth;
        // The next column's left edge takes from that column, the right edge from this one.
        const int32_t room = ModeInfo.ColumnSpacing +
                             (ModeInfo.ColumnEdgeSide ? ModeInfo.NextColumnWidth : width0);
        // Next column's left edge: the spacing is the pointer minus this column's right edge. This
        // column's right edge: the spacing runs from the pointer to the next column's fixed start,
        // before.Left + room. The width is set to room − spacing, so their sum stays the same and
        // later columns keep their place.
        const int32_t spacing = ModeInfo.ColumnEdgeSide
                                    ? spacingIn(room, t - before.Left - width0)
                                    : spacingIn(room, before.Left + room - t);
        if (spacing != column.Spacing) {
            if (ModeInfo.ColumnEdgeSide)
                format.Columns[static_cast<size_t>(i + 1)].Width = room - spacing;
            else
                column.Width = room - spacing;
            column.Spacing = spacing;
        }
    }
    // NewSpacing is read back from the geometry, and LeftButtonUp compares it with ColumnSpacing.
    // An unchanged spacing skips the sound and the render.
    const TColumnInfo now = ColumnGeometry(format, i);
    ModeInfo.NewSpacing = now.Spacing;
    if (now.Spacing == before.Spacing)
        return;
    PlayEventSound(MarginSound);
    Render(State);
    const TPixelRect gap = ColumnGapRect(i);
    ShowDragHint(ModeInfo.ColumnEdgeSide ? gap.Right : gap.Left - 1);
}

void TRuler::DragColumnGap(int32_t x, uint8_t keys)
{
    TSectionFormat& format = State.SectionFormat;
    const int32_t i = ModeInfo.ColumnIndex;
    const int32_t t = RulerTwips(x - TextArea.Left);
    const int32_t leftOfColumn = ColumnGeometry(format, i).Left;
    const int32_t width0 = ModeInfo.ColumnWidth;
    const int32_t spacing0 = ModeInfo.ColumnSpacing;
    // The two columns always share their combined width.
    const int32_t both = width0 + ModeInfo.NextColumnWidth;
    // The grip sits at the gap's centre, so the width runs from the column's left edge to the
    // pointer minus half the spacing.
    int32_t width = std::max(std::min(MinColumnWidth, width0), t - spacing0 / 2 - leftOfColumn);
    width = Snap(width, width0, keys);
    // Each column keeps its minimum unless it was narrower to begin with.
    width = std::min(std::max(both - MinColumnWidth, width0), width);
    width = std::max(width, std::min(MinColumnWidth, width0));
    // The new widths are stored before the early return, so the release sees the latest values.
    ModeInfo.NewWidth = width;
    ModeInfo.NewNextWidth = both - width;
    TColumnInfo& column = format.Columns[static_cast<size_t>(i)];
    if (column.Width == width)
        return;
    column.Width = width;
    format.Columns[static_cast<size_t>(i + 1)].Width = ModeInfo.NewNextWidth;
    PlayEventSound(MarginSound);
    Render(State);
    const TPixelRect gap = ColumnGapRect(i);
    ShowDragHint((gap.Left + gap.Right) / 2);
}

// --- Moves -------------------------------------------------------------------------------

void TRuler::MouseMove(const TMouseInput& input)
{
    // With no drag, the pointer only updates the hover cursor.
    if (ModeInfo.Mode == rmNone) {
        Host().SetCursor(CursorOfHit(HitTest(input.Point).Code));
        return;
    }
    TPixelPoint point = input.Point;
    (Vertical ? point.Y : point.X) -= ModeInfo.GrabOffset;
    switch (ModeInfo.Mode) {
    case rmMargin:
        DragMargin(point, input.Keys);
        break;
    case rmIndent:
        DragIndent(point.X, input.Keys);
        break;
    case rmTabStop:
        DragTab(point, input.Keys);
        break;
    case rmColumnEdge:
        DragColumnEdge(point.X, input.Keys);
        break;
    case rmColumnGap:
        DragColumnGap(point.X, input.Keys);
        break;
    default:
        break;
    }
    // Held beyond the ruler's ends, the pointer scrolls the view; the window's timer then
    // sends its moves back here.
    if (!IsDragging())
        return;
    // The point is converted to window coordinates and Ctrl is passed on. The ruler passes itself
    // so that the window can send moves back to it; CancelMode clears that link.
    const TPixelPoint origin = Host().OriginInWindow();
    Window().CheckDragAutoscroll({ input.Point.X + origin.X, input.Point.Y + origin.Y },
                                 (input.Keys & skCtrl) != 0, this);
}
