#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "layout/Box.h"
#include "layout/BoxQueries.h"
#include "layout/Line.h"
#include "layout/LineGeometry.h"
#include "layout/LineQueries.h"
#include "layout/LineZoom.h"
#include "layout/Page.h"
#include "model/CaretGeometry.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "platform/TickCount.h"

#include <algorithm>
#include <vector>

namespace {

// How far the command bar floating over the window reaches into it; nothing while the
// user placed the caret himself (he sees where it went).
int32_t CommandBarOverlap(const TDoc& doc)
{
    TMainFormServices* mainForm = GetMainForm();
    if (!mainForm || doc.Flag(dfUserPlacedCaret))
        return 0;
    return std::max(0, mainForm->CommandBarOverlap(doc));
}

bool SpotlightKeepsView(const TDoc& doc)
{
    return doc.IsSpotlightOn() && GetOptions().View.SpotlightHas(TViewOptions::soCentred);
}

// The caret rectangle with the room each mode keeps around it.
TPixelRect WidenForMode(const TDoc& doc, TPixelRect r, int32_t mode)
{
    const int32_t height = doc.ViewRect.Height();
    const int32_t caret = doc.CaretHeight;
    // Room is only added while the caret and it still fit the window.
    const auto room = [&](int32_t wanted) { return std::clamp(height - r.Height(), 0, wanted); };
    switch (mode) {
    case TDoc::svTwoLines:
        r.Top -= 2 * caret;
        r.Bottom += 2 * caret;
        break;
    case TDoc::svRoomAbove:
        r.Top -= room(6 * caret);
        break;
    case TDoc::svRoomBelow:
        r.Bottom += room(6 * caret);
        break;
    case TDoc::svBottom:
        r.Top = r.Bottom - height;
        break;
    default:
        r.Bottom += (doc.DocForm ? doc.DocForm->BorderPadding() : 0) + 4;
        break;
    }
    return r;
}

// Keeps a little of the line above the caret in view, and a list label left of a
// caret at its paragraph's start.
void WidenForContext(const TDoc& doc, TPixelRect& r)
{
    const TLine* line = PlacedLineOfPosition(doc, doc.Caret);
    if (!line)
        return;
    const int32_t above =
        std::min(MulDiv(LineHeightPixels(*line), 11, 10), MulDiv(doc.ViewRect.Height(), 9, 10));
    r.Top = std::min(r.Top, doc.CaretPos.Y + doc.CaretHeight - above);

    const TPar& par = *line->Paragraph;
    if (doc.Caret.Offset != 0 || line->IndexInParagraph != 0 || !LineShowsListLabel(*line) ||
        !par.ListLabel || par.ListLabel->Lines.empty())
        return;
    TLine& label = *par.ListLabel->Lines.front();
    const int32_t width = doc.ZoomScale(LineCharX(label, label.Count) - LineCharX(label, 0));
    r.Left -= std::clamp(width, 0, MulDiv(doc.ViewRect.Width(), 9, 10));
}

// The extra a gradual scroll goes beyond the caret: a third of the window less the
// caret's own room, so that repeated movement keeps some text ahead in view.
int32_t GradualStep(const TDoc& doc, const TPixelRect& r)
{
    return std::max(0, doc.ViewRect.Height() / 3 - r.Height());
}

} // namespace

void TDoc::ScrollCaretIntoView(int32_t mode)
{
    // A document without a window has no view to scroll.
    if (Flag(dfNoCaretScroll) || !DocForm)
        return;
    if (SpotlightKeepsView(*this)) {
        // The Spotlight centres its focus itself once the user pauses.
        SetFlag(dfSpotlightScrollPending, true);
        SpotlightTick = TickCount();
        return;
    }
    TPixelRect r = WidenForMode(*this, GetCaretRect(), mode);
    WidenForContext(*this, r);
    r.Top -= CommandBarOverlap(*this);
    if (mode == svCentre || mode == svNearTop || !ContainsRect(VisibleViewArea(*this), r)) {
        TPixelPoint origin;
        ComputeScrollForCaret(r, mode, origin, false);
        SetScrollPos(origin);
    }
}

void TDoc::ComputeScrollForCaret(const TPixelRect& rect, int32_t mode, TPixelPoint& result,
                                 bool keepClear)
{
    result = ScrollOrigin;
    if (SpotlightKeepsView(*this))
        return;
    TPixelRect r = rect;
    const TPixelRect view = VisibleViewArea(*this);
    const int32_t width = view.Width();
    const int32_t height = view.Height();

    // Sideways by typing, a fifth of the window goes along so the next characters show;
    // fitted to the text width, the view does not move sideways at all.
    const int32_t margin = mode == svHorzMargin && ZoomMode != 2 ? width / 5 : 0;
    if (r.Left < view.Left)
        result.X = r.Left - margin;
    else if (r.Right > view.Right)
        result.X = r.Width() <= width ? result.X + r.Right - view.Right + margin : r.Left;

    if (keepClear)
        r.Top -= CommandBarOverlap(*this);

    if (r.Top < view.Top)
        result.Y = r.Top;
    if (mode == svCentre || mode == svNearTop) {
        const int32_t share = mode == svCentre ? height / 2 : std::max(height / 20, r.Height());
        const int32_t reference = result.Y + share;
        if (r.Bottom > reference)
            result.Y += r.Bottom - reference;
    } else if (r.Bottom > view.Bottom) {
        result.Y = r.Height() <= height ? result.Y + r.Bottom - view.Bottom : r.Top;
    }

    if (Flag(dfGradualScroll)) {
        if (result.Y < view.Top && r.Height() < height)
            result.Y -= GradualStep(*this, r);
        else if (result.Y > view.Top && r.Bottom > view.Bottom)
            result.Y += GradualStep(*this, r);
    }

    result.X = std::max(0, std::min(result.X, DocWidth - width));
    result.Y = std::max(0, std::min(result.Y, DocHeight - height));
}

// --- Visibility of ranges --------------------------------------------------------------

namespace {

// The part of the line that the range covers, in view pixels, shrunk so that a sliver
// at the window's edge does not count as seen; empty when the range misses the line.
TPixelRect VisiblePartOf(TLine& line, const TTextRange& range)
{
    const int32_t p = line.Paragraph->ParagraphIndex;
    TTextRange positions;
    MakeRange(p, line.FirstPosition, p, line.FirstPosition + line.Count, positions);
    TTextRange part;
    if (!IntersectRanges(&part, positions, range))
        return {};
    const int32_t from = part.Start.Paragraph < p ? 0 : part.Start.Offset - line.FirstPosition;
    const int32_t to = part.End.Paragraph > p ? line.Count : part.End.Offset - line.FirstPosition;
    TPixelRect rect { LineViewX(line, from), LineViewTop(line), LineViewX(line, to), 0 };
    rect.Bottom = rect.Top + LineHeightPixels(line);
    const int32_t dx = std::min(10, rect.Width() / 5);
    const int32_t dy = rect.Height() / 5;
    return { rect.Left + dx, rect.Top + dy, rect.Right - dx, rect.Bottom - dy };
}

bool PageShowsRange(const TDoc& doc, const TPage* page, const TTextRange& range)
{
    const TPixelRect view = VisibleViewArea(doc);
    for (TLine* line : CollectBoxLines(page, 0xFF)) {
        const int32_t p = line->Paragraph ? line->Paragraph->ParagraphIndex : -1;
        if (p < range.Start.Paragraph || p > range.End.Paragraph)
            continue;
        const TPixelRect part = VisiblePartOf(*line, range);
        if (!part.IsEmpty() && part.Intersects(view))
            return true;
    }
    return false;
}

} // namespace

bool TDoc::IsRangeVisible(const TTextRange& range)
{
    while (PageCount() <= LastVisiblePage() + 1 && !Flag(dfPaginated)) {
        const int32_t count = PageCount();
        Paginate(count, count);
        if (PageCount() == count)
            break; // nothing more could be placed
    }
    const int32_t last = std::min(LastVisiblePage(), PageCount() - 1);
    for (int32_t page = std::max(0, FirstVisiblePage()); page <= last; ++page) {
        if (PageShowsRange(*this, Pages[static_cast<size_t>(page)], range))
            return true;
    }
    return false;
}

namespace {

// Where the caret would stand at the position, without moving it there.
bool CaretRectAt(TDoc& doc, TTextPosition position, TPixelRect& rect)
{
    doc.LocatePosition(position);
    TPixelPoint point;
    if (!CaretPointAt(doc, position, point))
        return false;
    rect = { point.X, point.Y, point.X + doc.CaretWidth, point.Y + doc.CaretHeight };
    return true;
}

bool LastCharacterVisible(TDoc& doc, const TTextRange& range)
{
    TTextRange last { range.End, range.End };
    if (!StepPositionBack(doc, last.Start))
        return true;
    return doc.IsRangeVisible(last);
}

// The range to bring into view: among those that show, the one that starts highest
// above the window; else the nearest of the hidden ones below it, or above it when
// none lies below.
int32_t PickRangeToShow(TDoc& doc, const std::vector<int32_t>& shown,
                        const std::vector<int32_t>& hidden)
{
    const TPixelRect view = VisibleViewArea(doc);
    const TCompoundFragment& selection = *doc.Selection;
    int32_t picked = -1;
    int32_t best = 0;
    if (hidden.empty()) {
        for (int32_t i : shown) {
            TPixelRect rect;
            if (CaretRectAt(doc, selection.Item(i).Start, rect) && rect.Top < view.Top &&
                (picked < 0 || rect.Top < best)) {
                picked = i;
                best = rect.Top;
            }
        }
        return picked;
    }
    int32_t above = -1;
    int32_t aboveBottom = 0;
    for (int32_t i : hidden) {
        TPixelRect rect;
        if (!CaretRectAt(doc, selection.Item(i).Start, rect))
            continue;
        if (rect.Bottom > view.Bottom && (picked < 0 || rect.Bottom < best)) {
            picked = i;
            best = rect.Bottom;
        } else if (rect.Bottom <= view.Top && (above < 0 || rect.Bottom > aboveBottom)) {
            above = i;
            aboveBottom = rect.Bottom;
        }
    }
    return picked >= 0 ? picked : above;
}

// Centres the view on a position as if the caret stood there; the caret stays put.
void CentreViewOn(TDoc& doc, const TTextPosition& position)
{
    TScopeGuard restore(
        [&doc, caret = doc.Caret, caretPos = doc.CaretPos, spotlight = doc.SpotlightOn] {
            doc.Caret = caret;
            doc.CaretPos = caretPos;
            doc.SpotlightOn = spotlight;
        });
    doc.SpotlightOn = 0;
    TPushedFlags noPaint(doc, { dfScrollWithoutPaint });
    doc.Caret = position;
    doc.LocatePosition(doc.Caret);
    doc.UpdateCaretCoordinates();
    doc.ScrollCaretIntoView(TDoc::svCentre);
}

} // namespace

void TDoc::ScrollSelectionIntoView()
{
    PaginateAll();
    std::vector<int32_t> shown;
    std::vector<int32_t> hidden;
    for (int32_t i = 0; i < Selection->Count(); ++i)
        (IsRangeVisible(Selection->Item(i)) ? shown : hidden).push_back(i);

    for (int32_t i : shown) {
        if (!LastCharacterVisible(*this, Selection->Item(i))) {
            TPixelPoint origin = ScrollOrigin;
            origin.Y += MulDiv(ViewRect.Height(), 9, 10);
            SetScrollPos(origin);
            return;
        }
    }
    const int32_t picked = PickRangeToShow(*this, shown, hidden);
    if (picked < 0)
        return;
    CentreViewOn(*this, Selection->Item(picked).Start);
    SetFlag(dfSpotlightRepaint, false);
    SetFlag(dfSpotlightScrollPending, false);
    Repaint();
}
