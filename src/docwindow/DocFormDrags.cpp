/*
 * Handles the document window's pointer interactions: panning with the Easy Hand, status text and
 * sounds during drags, the frame of a picture being resized, the guide of a table drag, and the
 * zoom tool. Each interaction keeps its state in a TDocFormCore member (HandPan, ObjectResize,
 * TableDrag) that the move calls read. Pointer positions arrive in client pixels and go through
 * ClientToDoc, while table values are snapped in twips. The frame and guide are toggled by the Xor
 * methods through their Drawn flags, so an update first removes what is shown, and
 * CancelDragFeedback removes everything before a scroll.
 */
#include "commands/CommandManager.h"
#include "docwindow/DocFormCore.h"
#include "docwindow/HitTest.h"
#include "foundation/CommandNumbers.h"
#include "foundation/MulDiv.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/EngineUtils.h"
#include "model/MainFormServices.h"
#include "model/TableRow.h"
#include "model/VarCommandParam.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// "Easy Hand capture"
constexpr int32_t HandCaptureSound = 10040;
// "Start of a dragging operation"
constexpr int32_t DragStartSound = 10000;
// "Magnifying Glass - Enlarge" and "- Shrink"
constexpr int32_t ZoomInSound = 10120;
constexpr int32_t ZoomOutSound = 10100;
// The value command that zooms by a step around a point.

// Key flags of the zoom tool, as a mouse message carries them.
constexpr int32_t ShiftKeyFlag = 4;
constexpr int32_t CtrlKeyFlag = 8;
// Ctrl is tested before Shift, so with both keys held the Ctrl step wins; the step goes to the
// zoom command as its value.
constexpr int32_t CtrlZoomStep = 10;
constexpr int32_t ShiftZoomStep = 100;
constexpr int32_t PlainZoomStep = 25;

// How far the frame of a moved or resized table stands outside it, pixels.
constexpr int32_t FrameMargin = 2;

// Column boundaries this close are one boundary.
constexpr int32_t BoundaryTolerance = 4;

// A clamp that tolerates limits in the wrong order: the upper one gives way.
int32_t Limit(int32_t value, int32_t low, int32_t high)
{
    // When high is below low the result is low: Limit(5, 10, 3) gives min(10, max(10, 3)) = 10.
    return std::min(std::max(value, low), std::max(low, high));
}

// std::round sends halves away from zero, and clamping before the cast keeps values outside the
// int32 range from overflowing it.
int32_t RoundToInt32(double value)
{
    return static_cast<int32_t>(
        std::clamp(std::round(value), double { INT32_MIN }, double { INT32_MAX }));
}

// The width-to-height ratio the aspect lock keeps: of the picture's scaled size. 0 when
// a size or scale is not positive, which leaves the frame unlocked.
double LockedAspectRatio(const TDocObject& object)
{
    // Example: Width 2000, Height 1000, HorzScale 50, VertScale 100 gives 2000*50 / (1000*100) =
    // 1.0, so the frame stays square.
    const TDocObjFormatParams& format = object.Format;
    if (format.GetProp(spLockAspectRatio) == 0)
        return 0;
    if (format.Width <= 0 || format.Height <= 0 || format.HorzScale <= 0 || format.VertScale <= 0)
        return 0;
    return (static_cast<double>(format.Width) * format.HorzScale) /
           (static_cast<double>(format.Height) * format.VertScale);
}

// Only corner handles keep the aspect lock; a side handle changes one dimension freely.
bool IsCornerHandle(uint8_t handle)
{
    return handle == TObjectResize::TopLeft || handle == TObjectResize::TopRight ||
           handle == TObjectResize::BottomLeft || handle == TObjectResize::BottomRight;
}

} // namespace

bool MovesLeft(uint8_t h)
{
    return h == TObjectResize::TopLeft || h == TObjectResize::Left ||
           h == TObjectResize::BottomLeft;
}

bool MovesRight(uint8_t h)
{
    return h == TObjectResize::TopRight || h == TObjectResize::Right ||
           h == TObjectResize::BottomRight;
}

bool MovesTop(uint8_t h)
{
    // Relies on the top handles having consecutive values from TopLeft to TopRight; MovesBottom
    // relies on the same for the bottom row.
    return h >= TObjectResize::TopLeft && h <= TObjectResize::TopRight;
}

bool MovesBottom(uint8_t h)
{
    return h >= TObjectResize::BottomLeft && h <= TObjectResize::BottomRight;
}

namespace {

// Keeps the frame's ratio by moving the edge that follows the pointer in the
// dimension that fell short of it.
void KeepAspectRatio(TPixelRect& frame, uint8_t handle, double ratio)
{
    const int32_t width = frame.Width();
    const int32_t height = frame.Height();
    // ratio is positive here, since the caller passes only positive ratios; a zero or negative
    // height leaves the frame as it is.
    if (height <= 0)
        return;
    const double current = static_cast<double>(width) / height;
    // Too narrow for the ratio, so the width grows to ratio * height and the edge on the handle's
    // side moves. Example: ratio 2 and a 100 x 80 frame give 1.25 < 2, so the width becomes 160.
    if (current < ratio) {
        const int32_t newWidth = RoundToInt32(ratio * height);
        if (MovesLeft(handle))
            frame.Left = frame.Right - newWidth;
        else
            frame.Right = frame.Left + newWidth;
    } else if (current > ratio) {
        const int32_t newHeight = RoundToInt32(width / ratio);
        if (MovesTop(handle))
            frame.Top = frame.Bottom - newHeight;
        else
            frame.Bottom = frame.Top + newHeight;
    }
}

void SetStatusText(const std::string& text)
{
    // Without a main form the text is dropped.
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->SetStatusText(text);
}

} // namespace

// Expects a positive divisor. The quotient is first made a floor, so a negative remainder is moved
// into [0, b). Example: -15 / 9 gives -1 remainder -6, which becomes -2 remainder 3. Since 6 is
// not above 9 the result stays -2.
int64_t DivideRoundHalfEven(int64_t a, int64_t b)
{
    int64_t quotient = a / b;
    int64_t remainder = a % b;
    if (remainder < 0) {
        --quotient;
        remainder += b;
    }
    // Round to nearest; a remainder of exactly half goes to the even quotient.
    if (2 * remainder > b || (2 * remainder == b && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

int32_t AutoscrollStep(int32_t distance)
{
    constexpr int64_t numerator = 5;
    constexpr int64_t divisor = 9;
    // The product is taken in 64 bits so large distances don't overflow. Example: 18 pixels give
    // 90 / 9 = 10, and 1 pixel gives 5 / 9, whose remainder 5 rounds up to 1.
    return static_cast<int32_t>(DivideRoundHalfEven(int64_t { distance } * numerator, divisor));
}

TBoundaryCells FindBoundaryCells(const TTableRow& row, int32_t boundary)
{
    const int32_t cells = row.CellsInUse();
    // Edge 0 is the row's left edge and edge i is the right edge of cell i-1. The first edge
    // within BoundaryTolerance wins and yields the cells before and after it, -1 where none
    // exists. Example: Left 0 and cells ending at 1000 and 2000 give {0, 1} for boundary 1002 and
    // {1, -1} for 2000. No match gives the default value.
    for (int32_t i = 0; i <= cells; ++i) {
        const int32_t edge = i == 0 ? row.Left : row.Cells[static_cast<size_t>(i - 1)].Right;
        if (std::abs(int64_t { edge } - boundary) < BoundaryTolerance)
            return { i - 1, i < cells ? i : -1 };
    }
    return {};
}

TBoundaryCells TDocFormCore::FindBoundaryCells(const TTableRow& row) const
{
    // Uses the boundary's position before the drag, TableDrag.BeforeX.
    return ::FindBoundaryCells(row, TableDrag.BeforeX);
}

// --- Easy Hand ----------------------------------------------------------------------------

void TDocFormCore::StartHandPan(int32_t x, int32_t y)
{
    SetFlag(dwHandPanning, true);
    // Later moves are measured from this origin and start point, so the offset is absolute and
    // errors don't accumulate.
    HandPan.Origin = m_doc.ScrollOrigin;
    HandPan.Start = { x, y };
    PlayEventSound(HandCaptureSound);
}

void TDocFormCore::HandPanMove(int32_t x, int32_t y)
{
    if (!Flag(dwHandPanning))
        return;
    // The page follows the pointer only as far as the document reaches: the origin
    // stays within the extent, as if the pointer were held inside that rectangle.
    const int32_t maxX = std::max(0, m_doc.DocWidth - m_doc.ViewRect.Width());
    // A document smaller than the view gives a maximum of 0, which pins the origin at 0.
    const int32_t maxY = std::max(0, m_doc.DocHeight - m_doc.ViewRect.Height());
    // The origin moves against the pointer. Example: origin X 100, start X 50 and pointer X 80
    // give 100 + 50 - 80 = 70.
    const TPixelPoint origin {
        Limit(HandPan.Origin.X + HandPan.Start.X - x, 0, maxX),
        Limit(HandPan.Origin.Y + HandPan.Start.Y - y, 0, maxY),
    };
    if (origin == m_doc.ScrollOrigin)
        return;
    m_doc.SetScrollPos(origin);
}

// --- Drag status ----------------------------------------------------------------------------

void TDocFormCore::ShowDragStatus(const TOleDragFacts& ole)
{
    const bool fromOutside = Flag(dwOleDragIn);
    // dwDragFeedback makes the sound play once per drag, and never for a drag coming in from
    // outside.
    if (!Flag(dwDragFeedback)) {
        if (!fromOutside)
            PlayEventSound(DragStartSound);
        SetFlag(dwDragFeedback, true);
    }
    if (fromOutside && ole.FromClipLibrary) {
        SetStatusText("Insert to where?");
        return;
    }
    // A drag from outside copies only when it carries its own data and offers the copy effect; an
    // inner drag follows dwDragCopies.
    const bool copies = fromOutside ? ole.OwnData && ole.CopyEffect : Flag(dwDragCopies);
    SetStatusText(copies ? "Copy to where?" : "Move to where?   Hold the Ctrl key down to copy.");
}

// --- Object resizing ------------------------------------------------------------------------

void TDocFormCore::UpdateObjectResize(int32_t x, int32_t y)
{
    TObjectResize& resize = ObjectResize;
    // The shown frame is removed first, because XorObjectFrame only toggles and a second toggle
    // would leave it shown.
    if (resize.Drawn)
        XorObjectFrame();
    // The grab offsets keep the edge where it was grabbed instead of snapping it to the pointer.
    const TPixelPoint point = ClientToDoc({ x + resize.GrabDX, y + resize.GrabDY });
    const TPixelRect& start = resize.StartRect;
    TPixelRect frame = start;
    const uint8_t handle = resize.Handle;
    if (MovesLeft(handle))
        frame.Left = Limit(point.X, start.Right - resize.MaxWidth, start.Right - resize.MinWidth);
    if (MovesRight(handle))
        frame.Right = Limit(point.X, start.Left + resize.MinWidth, start.Left + resize.MaxWidth);
    if (MovesTop(handle))
        frame.Top =
            Limit(point.Y, start.Bottom - resize.MaxHeight, start.Bottom - resize.MinHeight);
    if (MovesBottom(handle))
        frame.Bottom = Limit(point.Y, start.Top + resize.MinHeight, start.Top + resize.MaxHeight);
    // The aspect ratio is applied after the limits and can move an edge again.
    if (resize.Object && IsCornerHandle(handle)) {
        const double ratio = LockedAspectRatio(*resize.Object);
        if (ratio > 0)
            KeepAspectRatio(frame, handle, ratio);
    }
    resize.Frame = frame;
    XorObjectFrame();

    // A picture without a size of its own has no percentage to show.
    if (!resize.Object || resize.Object->Format.Width <= 0 || resize.Object->Format.Height <= 0)
        return;
    // Example: a frame 1440 twips wide on a picture 2880 twips wide shows 50%.
    const int32_t widthPercent =
        MulDiv(m_doc.PixelsToTwipsHorz(frame.Width()), 100, resize.Object->Format.Width);
    const int32_t heightPercent =
        MulDiv(m_doc.PixelsToTwipsVert(frame.Height()), 100, resize.Object->Format.Height);
    char text[96];
    // snprintf cuts the text to the buffer and always ends it with a terminator.
    std::snprintf(text, sizeof text, "Picture size: %d%% on width, %d%% on height", widthPercent,
                  heightPercent);
    SetStatusText(text);
}

void TDocFormCore::XorObjectFrame()
{
    // Only flips the flag, so the callers check Drawn before calling it to remove the frame.
    ObjectResize.Drawn = !ObjectResize.Drawn;
}

TPixelRect TDocFormCore::ObjectFrameInClient() const
{
    const TPixelRect& frame = ObjectResize.Frame;
    const TPixelPoint topLeft = DocToClient({ frame.Left, frame.Top });
    // The rectangle is shifted so its top-left corner lands at the client position, and its size
    // stays the same.
    return frame.Offset(topLeft.X - frame.Left, topLeft.Y - frame.Top);
}

// --- Table drags ---------------------------------------------------------------------------

void TDocFormCore::UpdateTableDragGuide(int32_t x, int32_t y)
{
    TTableDrag& drag = TableDrag;
    TPixelPoint point = ClientToDoc({ x + drag.GrabDX, y + drag.GrabDY });
    // The pointer is held within the drag's limits before anything is measured, so dx and dy, in
    // twips, never pass them.
    point.X = Limit(point.X, drag.MinX, drag.MaxX);
    point.Y = Limit(point.Y, drag.MinY, drag.MaxY);
    const int32_t dx = m_doc.PixelsToTwipsHorz(point.X - drag.Start.X);
    const int32_t dy = m_doc.PixelsToTwipsVert(point.Y - drag.Start.Y);
    // The guide stands where the snapped value puts the grabbed edge.
    const auto guideX = [&] {
        // Example: BeforeX 1440 and a snapped ValueX 1800 put the guide 360 twips, in pixels,
        // right of where the drag started.
        return drag.Start.X + m_doc.TwipsToPixelsHorz(drag.ValueX - drag.BeforeX);
    };
    const auto guideY = [&] {
        return drag.Start.Y + m_doc.TwipsToPixelsVert(drag.ValueY - drag.BeforeY);
    };
    TPixelPoint guide = point;
    switch (drag.Kind) {
    case TTableDrag::TKind::Move:
        // A moved table snaps only X, and its guide stays on the starting Y.
        drag.ValueX = SnapToGrid(drag.BeforeX + dx, drag.BeforeX, {}, TCheckAltKey::Yes);
        guide = { guideX(), drag.Start.Y };
        break;
    case TTableDrag::TKind::Resize:
        drag.ValueX = SnapToGrid(drag.BeforeX + dx, drag.BeforeX, {}, TCheckAltKey::Yes);
        drag.ValueY = SnapToGrid(drag.BeforeY + dy, drag.BeforeY, {}, TCheckAltKey::Yes);
        guide = { guideX(), guideY() };
        break;
    case TTableDrag::TKind::Border:
        if (drag.BorderKind == TTableDrag::HorizontalBorder) {
            // A row border's value is the height from Reference.Y down to the pointer, not a
            // change.
            const int32_t height = m_doc.PixelsToTwipsVert(point.Y - drag.Reference.Y);
            drag.ValueY = SnapToGrid(height, drag.BeforeY, {}, TCheckAltKey::Yes);
            // An unchanged height leaves the guide on the border where it is.
            guide.Y = drag.ValueY == drag.BeforeY
                          ? drag.Start.Y
                          : drag.Reference.Y + m_doc.TwipsToPixelsVert(drag.ValueY);
        } else {
            // The columns of the rows not being dragged become snap targets, so the boundary can
            // line up with them.
            const std::vector<int32_t> columns = OtherRowsColumnPositions();
            drag.ValueX = SnapToGrid(drag.BeforeX + dx, NotSet, columns, TCheckAltKey::Yes);
            guide.X = guideX();
        }
        break;
    }
    // An unchanged guide is not redrawn.
    if (guide == drag.Guide)
        return;
    if (drag.Drawn)
        XorTableDragGuide();
    drag.Guide = guide;
    XorTableDragGuide();
}

std::vector<int32_t> TDocFormCore::OtherRowsColumnPositions() const
{
    std::vector<TTableRow*> rows;
    m_doc.GetTableRowsOf(TableDrag.TableParagraph, rows);
    const std::vector<TTableRow*>& dragged = TableDrag.Rows;
    // Removes every dragged row from the table's rows; with none left there is nothing to snap to
    // and GetColumnPositions isn't called.
    std::erase_if(rows, [&](const TTableRow* row) {
        return std::find(dragged.begin(), dragged.end(), row) != dragged.end();
    });
    if (rows.empty())
        return {};
    return m_doc.GetColumnPositions(TableDrag.TableParagraph, &rows, true);
}

void TDocFormCore::XorTableDragGuide()
{
    TableDrag.Drawn = !TableDrag.Drawn;
}

TTableGuideShape TDocFormCore::TableGuideInClient() const
{
    const TTableDrag& drag = TableDrag;
    const TPixelRect& view = m_doc.ViewRect;
    const TPixelPoint guide = DocToClient(drag.Guide);
    // A border guide is a one-pixel line across the whole view, horizontal or vertical by the
    // border kind.
    if (drag.Kind == TTableDrag::TKind::Border) {
        if (drag.BorderKind == TTableDrag::HorizontalBorder)
            return { TTableGuideShape::TKind::HorizontalLine,
                     { view.Left, guide.Y, view.Right, guide.Y + 1 } };
        return { TTableGuideShape::TKind::VerticalLine,
                 { guide.X, view.Top, guide.X + 1, view.Bottom } };
    }
    // The table moved along with the guide, or its far corner at the guide.
    const int32_t dx = drag.Guide.X - drag.Start.X;
    const int32_t dy = drag.Guide.Y - drag.Start.Y;
    TPixelRect rect = drag.TableRect;
    // A move shifts the table's rectangle sideways only; a resize moves just its right and bottom
    // edges.
    if (drag.Kind == TTableDrag::TKind::Move) {
        rect = rect.Offset(dx, 0);
    } else {
        rect.Right += dx;
        rect.Bottom += dy;
    }
    const TPixelPoint topLeft = DocToClient({ rect.Left, rect.Top });
    rect = rect.Offset(topLeft.X - rect.Left, topLeft.Y - rect.Top);
    return { TTableGuideShape::TKind::Frame,
             { rect.Left - FrameMargin, rect.Top - FrameMargin, rect.Right + FrameMargin,
               rect.Bottom + FrameMargin } };
}

// --- Zoom tool --------------------------------------------------------------------------------

TZoomToolRequest TDocFormCore::ZoomToolRequest(int32_t x, int32_t y, bool zoomIn,
                                               int32_t keyFlags) const
{
    const TPixelRect& view = m_doc.ViewRect;
    // With no point given, half the view's width and height are used.
    if (x == NotSet) {
        x = view.Width() / 2;
        y = view.Height() / 2;
    }
    TZoomToolRequest request;
    request.ZoomIn = zoomIn;
    request.Step = (keyFlags & CtrlKeyFlag)    ? CtrlZoomStep
                   : (keyFlags & ShiftKeyFlag) ? ShiftZoomStep
                                               : PlainZoomStep;
    // ViewPoint is relative to the view's own corner, while the hit test and ClientToDoc use the
    // client point.
    request.Anchor.ViewPoint = { x - view.Left, y - view.Top };
    TDocHitInfo info;
    HitTest(m_doc, x, y, info);
    const TPixelPoint point = ClientToDoc({ x, y });
    // Outside any page the anchor is the document point; on a page it is relative to that page's
    // rectangle.
    if (info.CaretPos.Page < 0) {
        request.Anchor.Page = TZoomAnchor::NoPage;
        request.Anchor.Point = point;
        return request;
    }
    const TPixelRect page = m_doc.GetPageRect(info.CaretPos.Page);
    request.Anchor.Page = info.CaretPos.Page;
    request.Anchor.Point = { point.X - page.Left, point.Y - page.Top };
    return request;
}

void TDocFormCore::ZoomAtPoint(int32_t x, int32_t y, bool zoomIn, int32_t keyFlags)
{
    const TZoomToolRequest request = ZoomToolRequest(x, y, zoomIn, keyFlags);
    // Without a command manager nothing zooms, but the sound still plays.
    if (TCommandManager* commands = GetCommandManager()) {
        TVarCommand_Param param;
        param.Value = request.Step;
        param.ZoomIn = request.ZoomIn;
        param.ZoomAnchor = request.Anchor;
        commands->ExecuteVarCommand(vcZoomStep, param);
    }
    PlayEventSound(zoomIn ? ZoomInSound : ZoomOutSound);
}

// --- Removing feedback ---------------------------------------------------------------------

void TDocFormCore::CancelDragFeedback()
{
    // Each shown frame or guide is removed, so its Drawn flag ends false and RedrawDragFeedback
    // can draw it again after a scroll.
    SetFlag(dwDropCaretShown, false);
    if (ObjectResize.Drawn)
        XorObjectFrame();
    if (TableDrag.Drawn)
        XorTableDragGuide();
    EraseAutoscrollOrigin();
}
