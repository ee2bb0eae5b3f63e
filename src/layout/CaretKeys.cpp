#include "layout/CaretKeys.h"

#include "foundation/CommandState.h"
#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "layout/Box.h"
#include "layout/BoxQueries.h"
#include "layout/Line.h"
#include "layout/LineGeometry.h"
#include "layout/LineQueries.h"
#include "layout/Page.h"
#include "model/CaretGeometry.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/TableCache.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// The browse object "page" of TInternalOptions::NavigationObjectType.
constexpr uint8_t BrowseByPage = 4;

// Selects from the anchor to the target. A target at the start of a later paragraph
// selects up to the end of the paragraph before it: moving down from the end of a
// paragraph's last line selects that paragraph, not the start of the next.
void ExtendSelectionTo(TDoc& doc, const TTextPosition& target)
{
    const TTextPosition& anchor = doc.Anchor;
    int32_t paragraph = target.Paragraph;
    int32_t offset = target.Offset;
    if (offset == 0 && paragraph > anchor.Paragraph && paragraph > 0) {
        --paragraph;
        offset = doc.Par(paragraph)->Length();
    }
    doc.SetSelection(anchor.Paragraph, anchor.Offset, paragraph, offset,
                     TDoc::ssNoInterfaceRefresh);
}

} // namespace

void TDoc::MoveCursorByKey(TTextPosition position, int32_t mode, int32_t key)
{
    if (ParCount() == 0)
        return;
    const bool spotlight = IsSpotlightOn();
    const TTextRange oldFocus = spotlight ? GetFocusRange() : TTextRange {};
    {
        TPushedFlags userPlaced(*this, { dfUserPlacedCaret });
        TScopeGuard gradualOff([this] { SetFlag(dfGradualScroll, false); });

        position.Paragraph = std::clamp(position.Paragraph, 0, ParCount() - 1);
        while (position.Paragraph + 1 < ParCount() && IsCellMergedAway(position.Paragraph)) {
            ++position.Paragraph;
            position.Offset = 0;
        }
        if (GetOptions().Keyboard.Has(TKeyboardOptions::kfGradualScroll) && key >= vkEnd &&
            key <= vkDown)
            SetFlag(dfGradualScroll, true);
        LocatePosition(position);

        if (mode == mkMove || mode == mkKeep) {
            SetCursor(position,
                      mode == mkMove ? scRemoveSelection | scLimitedRefresh : scLimitedRefresh);
        } else {
            const bool hadSelection = HasSelection();
            if (!hadSelection)
                Anchor = Caret;
            ExtendSelectionTo(*this, position);
            const bool vanished = ComparePositions(position, Anchor) == 0;
            if (vanished) {
                position = Anchor;
                LocatePosition(position);
            }
            SetCursor(position, vanished ? 0 : scLimitedRefresh);
            if (HasSelection() != hadSelection) {
                if (TMainFormServices* mainForm = GetMainForm())
                    mainForm->RequestUpdate();
            }
        }
    }
    if (spotlight && (!RangesEqual(GetFocusRange(), oldFocus) || Flag(dfSpotlightCut)))
        Repaint();
    else
        SetFlag(dfSpotlightRepaint, false);
}

// --- The movement table of the navigation keys ------------------------------------------

namespace {

constexpr int32_t PagesLaidOutAhead = 5;

struct TStoryBounds
{
    int32_t First { 0 };
    int32_t Last { 0 };
};

TStoryBounds StoryBounds(const TDoc& doc)
{
    const TTextRange range = doc.GetStoryRange();
    return { range.Start.Paragraph, range.End.Paragraph };
}

// The neighbouring paragraph within the story; cells that merging covers show nothing
// to stand in and are passed over. -1 at the story's end.
int32_t NextParagraph(TDoc& doc, int32_t paragraph, int32_t last)
{
    for (int32_t p = paragraph + 1; p <= last; ++p) {
        if (!doc.IsCellMergedAway(p))
            return p;
    }
    return -1;
}

int32_t PreviousParagraph(TDoc& doc, int32_t paragraph, int32_t first)
{
    for (int32_t p = paragraph - 1; p >= first; --p) {
        if (!doc.IsCellMergedAway(p))
            return p;
    }
    return -1;
}

TTextPosition At(int32_t paragraph, int32_t offset, int32_t lineHint)
{
    TTextPosition position;
    MakePosition(paragraph, offset, position);
    position.Line = lineHint;
    return position;
}

bool IsCollapseToStartKey(int32_t key)
{
    return key == vkPageUp || key == vkHome || key == vkLeft || key == vkUp;
}

TLine* CaretLine(TDoc& doc)
{
    doc.LocatePosition(doc.Caret);
    return PlacedLineOfPosition(doc, doc.Caret);
}

// How far x lies beside the box that holds the line: lines of one column or one table
// cell all count as under a column inside it, however short they are.
int32_t DistanceFromBox(const TLine& line, int32_t x)
{
    const TPoint origin = BoxToViewOrigin(line.Box, {});
    const int32_t left = origin.X;
    const int32_t right = origin.X + line.Box->PixelRect.Width();
    return x < left ? left - x : x > right ? x - right : 0;
}

// The position of the line whose left edge is nearest to the goal column, the later one
// on a tie. The line's end counts only where it is not also the start of what follows
// on the next line: when extending, or on a wrapped line.
int32_t PositionAtGoalColumn(TLine& line, int32_t goal, bool extending)
{
    const bool lastLine =
        line.IndexInParagraph + 1 >= static_cast<int32_t>(line.Paragraph->Lines.size());
    const bool endAllowed = extending || (!lastLine && !LineEndsWithBreak(line));
    const int32_t lastCandidate = endAllowed ? line.Count : std::max(0, line.Count - 1);
    for (int32_t i = 0; i <= lastCandidate; ++i) {
        const int32_t x = LineViewX(line, i);
        if (x < goal)
            continue;
        if (i > 0 && goal - LineViewX(line, i - 1) < x - goal)
            return line.FirstPosition + i - 1;
        return line.FirstPosition + i;
    }
    return line.FirstPosition + lastCandidate;
}

// The line before (after) the line in the story's order: the paragraph's own, else the
// last (first) line of the neighbouring paragraph.
TLine* LineInOrder(TDoc& doc, const TLine& line, bool down)
{
    const TPar& par = *line.Paragraph;
    const int32_t index = line.IndexInParagraph + (down ? 1 : -1);
    if (index >= 0 && index < static_cast<int32_t>(par.Lines.size()))
        return par.Lines[static_cast<size_t>(index)];
    const TStoryBounds story = StoryBounds(doc);
    const int32_t p = par.ParagraphIndex;
    const int32_t next =
        down ? NextParagraph(doc, p, story.Last) : PreviousParagraph(doc, p, story.First);
    if (next < 0)
        return nullptr;
    doc.EnsureParagraphLaidOut(next);
    const TPar& target = *doc.Par(next);
    if (target.Lines.empty())
        return nullptr;
    return down ? target.Lines.front() : target.Lines.back();
}

struct TLineScore
{
    bool Beside { true }; // the goal column lies outside the line's box
    int64_t Gap { INT64_MAX };
    int64_t Distance { INT64_MAX };

    bool operator<(const TLineScore& other) const
    {
        if (Beside != other.Beside)
            return !Beside;
        if (Gap != other.Gap)
            return Gap < other.Gap;
        return Distance < other.Distance;
    }
};

// The nearest line above (below) the line on its page, among the lines of the story:
// lines under the goal column before those beside it, then the smallest gap, then the
// smallest distance from the goal column. From a table cell the table's own lines are
// tried first, so that the caret moves from row to row.
TLine* NearestLineOnPage(const TDoc& doc, const TLine& line, bool down, int32_t goal)
{
    const int32_t story = doc.StoryOfParagraph(line.Paragraph->ParagraphIndex);
    const int32_t top = LineViewTop(line);
    const int32_t bottom = top + LineHeightPixels(line);
    const TTableBox* table = FindBoxAncestorTable(line.Box);
    const std::vector<TLine*> lines = CollectBoxLines(line.Box->Page, AreaKindBit(story));
    for (const bool inTable : { table != nullptr, false }) {
        TLine* best = nullptr;
        TLineScore bestScore;
        for (TLine* candidate : lines) {
            if (candidate == &line || !candidate->Paragraph || !candidate->Box)
                continue;
            if (inTable && !BoxHasAncestor(candidate->Box, table))
                continue;
            const int32_t candidateTop = LineViewTop(*candidate);
            const int32_t candidateBottom = candidateTop + LineHeightPixels(*candidate);
            if (down ? candidateTop < bottom : candidateBottom > top)
                continue;
            const int32_t distance = DistanceFromBox(*candidate, goal);
            const TLineScore score { distance > 0,
                                     down ? candidateTop - bottom : top - candidateBottom,
                                     distance };
            if (!best || score < bestScore) {
                best = candidate;
                bestScore = score;
            }
        }
        if (best)
            return best;
    }
    return nullptr;
}

// The line at a point of the view (document view pixels) among the story's lines: the
// one whose height takes in the point, nearest to it sideways; else the nearest above or
// below.
TLine* LineAtPoint(TDoc& doc, TPixelPoint point, int32_t story)
{
    TLine* best = nullptr;
    TLineScore bestScore;
    for (int32_t page = 0; page < doc.PageCount(); ++page) {
        const TPixelRect rect = doc.GetPageRect(page);
        if (rect.Bottom < point.Y - doc.ViewRect.Height() ||
            rect.Top > point.Y + doc.ViewRect.Height())
            continue;
        for (TLine* line :
             CollectBoxLines(doc.Pages[static_cast<size_t>(page)], AreaKindBit(story))) {
            if (!line->Paragraph || !line->Box)
                continue;
            const int32_t top = LineViewTop(*line);
            const int32_t bottom = top + LineHeightPixels(*line);
            const int32_t gap = point.Y < top       ? top - point.Y
                                : point.Y >= bottom ? point.Y - bottom + 1
                                                    : 0;
            const TLineScore score { false, gap, DistanceFromBox(*line, point.X) };
            if (!best || score < bestScore) {
                best = line;
                bestScore = score;
            }
        }
    }
    return best;
}

// Lays out pages until the one that reaches down to y exists.
void PaginateDownTo(TDoc& doc, int32_t y)
{
    while (!doc.Flag(dfPaginated) &&
           (doc.PageCount() == 0 || doc.GetPageRect(doc.PageCount() - 1).Bottom < y)) {
        const int32_t count = doc.PageCount();
        doc.Paginate(count, count);
        if (doc.PageCount() == count)
            break;
    }
}

TTextPosition PositionOnLine(TLine& line, int32_t goal, bool extending)
{
    return At(line.Paragraph->ParagraphIndex, PositionAtGoalColumn(line, goal, extending),
              line.IndexInParagraph);
}

} // namespace

void TKeyMovement::ForgetGoalColumn()
{
    m_goalX = NotSet;
    m_pageRect = {};
}

void TKeyMovement::RememberGoalColumn()
{
    if (m_goalX != NotSet)
        return;
    TLine* line = CaretLine(m_doc);
    m_goalX = line ? LineViewX(*line, m_doc.Caret.Offset - line->FirstPosition)
                   : m_doc.CaretPos.X + m_doc.CaretXOffset;
}

bool TKeyMovement::KeyDown(int32_t key, uint8_t shift)
{
    if (key < vkPageUp || key > vkDown || m_doc.ParCount() == 0)
        return false;
    const bool ctrl = (shift & skCtrl) != 0;
    const bool alt = (shift & skAlt) != 0;
    const bool vertical = key == vkUp || key == vkDown || key == vkPageUp || key == vkPageDown;
    // Ctrl with the page keys browses by object, Alt with an arrow is a command's.
    if ((ctrl && (key == vkPageUp || key == vkPageDown)) || (alt && key >= vkLeft))
        return false;
    const bool extending = (shift & skShift) != 0;
    if (vertical && !alt)
        RememberGoalColumn();
    else
        ForgetGoalColumn();
    if (key != vkPageUp && key != vkPageDown)
        m_pageRect = {};

    if (extending && !ctrl && !alt && key >= vkLeft && CellBlockKey(key))
        return true;

    const bool hadSelection = m_doc.HasSelection();
    CollapseOrAnchor(key, extending);
    const int32_t mode = extending ? TDoc::mkExtend : TDoc::mkMove;
    if ((key == vkPageUp || key == vkPageDown) && !ctrl) {
        ScreenUpOrDown(key == vkPageDown, extending);
    } else if (hadSelection && !extending && (key == vkLeft || key == vkRight)) {
        // The first step only ends the selection at its start or end.
        m_doc.MoveCursorByKey(m_doc.Caret, mode, key);
    } else {
        const TTextPosition target = Target(key, shift, extending);
        const bool byCharacter = (key == vkLeft || key == vkRight);
        const bool jumped =
            ctrl && (key == vkHome || key == vkEnd) && JumpToStoryEnd(key == vkEnd, target);
        if (byCharacter) {
            TPushedFlags byKey(m_doc, { dfCaretByKey });
            m_doc.MoveCursorByKey(target, mode, key);
        } else {
            m_doc.MoveCursorByKey(target, mode, key);
        }
        if (jumped) {
            m_doc.ScrollCaretIntoView(TDoc::svPlain);
            m_doc.Repaint();
        }
    }
    SnapCaretToSelectionEnd();
    return true;
}

void TKeyMovement::CollapseOrAnchor(int32_t key, bool extending)
{
    TDoc& doc = m_doc;
    if (!doc.HasSelection()) {
        doc.Anchor = doc.Caret;
        return;
    }
    const TCompoundFragment& selection = *doc.Selection;
    TTextRange range = selection.Item(0);
    for (int32_t i = 0; i < selection.Count(); ++i) {
        if (PositionInRangeInclusive(doc.Anchor, selection.Item(i))) {
            range = selection.Item(i);
            break;
        }
    }
    TTextPosition caret;
    if (!extending) {
        caret = IsCollapseToStartKey(key) ? range.Start : range.End;
        ForgetGoalColumn();
    } else {
        const TTextPosition& end = range.End;
        const bool pastEnd = doc.Caret.Paragraph == end.Paragraph + 1 && doc.Caret.Offset == 0 &&
                             end.Paragraph >= 0 && end.Offset >= doc.Par(end.Paragraph)->Length();
        if (pastEnd)
            return; // a selection of whole paragraphs shows its caret on the next one
        caret = ComparePositions(range.Start, doc.Anchor) == 0 ? range.End : range.Start;
        // Already there: the caret keeps its line, which a range end does not know (the
        // start of a wrapped line is also the end of the line before).
        if (doc.Caret.Paragraph == caret.Paragraph && doc.Caret.Offset == caret.Offset)
            return;
    }
    doc.Caret = caret;
    doc.LocatePosition(doc.Caret);
    doc.UpdateCaretCoordinates();
}

TTextPosition TKeyMovement::Target(int32_t key, uint8_t shift, bool extending)
{
    const bool ctrl = (shift & skCtrl) != 0;
    switch (key) {
    case vkHome:
        return ctrl ? StoryStartOrEnd(false, extending) : LineStartOrEnd(false);
    case vkEnd:
        return ctrl ? StoryStartOrEnd(true, extending) : LineStartOrEnd(true);
    case vkLeft:
        return ctrl ? m_doc.WordLeft(m_doc.Caret) : CharacterLeft(extending);
    case vkRight:
        return ctrl ? m_doc.WordRight(m_doc.Caret) : CharacterRight(extending);
    case vkUp:
        return ctrl ? ParagraphUp(extending) : LineUpOrDown(false, extending);
    default:
        return ctrl ? ParagraphDown() : LineUpOrDown(true, extending);
    }
}

TTextPosition TKeyMovement::LineStartOrEnd(bool end) const
{
    const TTextPosition& caret = m_doc.Caret;
    const TLine* line = CaretLine(m_doc);
    if (!line)
        return caret;
    const int32_t p = caret.Paragraph;
    if (!end)
        return At(p, line->FirstPosition, line->IndexInParagraph);
    int32_t offset = line->FirstPosition + line->Count;
    // Before the line's break or mark: text typed at End goes on this line.
    if (line->Count > 0) {
        const uint8_t last = m_doc.Par(p)->CodeAt(offset - 1);
        if (last >= ccParagraphMark && last <= ccPageBreak)
            --offset;
    }
    return At(p, offset, line->IndexInParagraph);
}

TTextPosition TKeyMovement::StoryStartOrEnd(bool end, bool extending) const
{
    const TStoryBounds story = StoryBounds(m_doc);
    if (!end)
        return At(story.First, 0, 0);
    const int32_t length = m_doc.Par(story.Last)->Length();
    // Extending takes in the last mark; the caret alone stands before it.
    return At(story.Last, extending ? length : std::max(0, length - 1), INT32_MAX);
}

TTextPosition TKeyMovement::CharacterLeft(bool extending) const
{
    TDoc& doc = m_doc;
    const TTextPosition& caret = doc.Caret;
    const TStoryBounds story = StoryBounds(doc);
    TTextRange table;
    if (extending && caret.Offset > 0 && doc.GetTableRange(caret.Paragraph, table) &&
        !PositionInRangeInclusive(doc.Anchor, table) && table.Start.Paragraph > story.First) {
        // A selection from outside a table leaves it whole, not cell by cell. (From the
        // table's very start the ordinary step leaves it.)
        const int32_t before = table.Start.Paragraph - 1;
        return At(before, doc.Par(before)->Length(), INT32_MAX);
    }
    TTextPosition target = caret;
    if (caret.Offset > 0) {
        target.Offset = std::min(caret.Offset, doc.Par(caret.Paragraph)->Length()) - 1;
    } else if (const int32_t p = PreviousParagraph(doc, caret.Paragraph, story.First); p >= 0) {
        target = At(p, std::max(0, doc.Par(p)->Length() - 1), 0);
    }
    target.Line = extending && ComparePositions(target, doc.Anchor) > 0 ? 0 : INT32_MAX;
    return target;
}

TTextPosition TKeyMovement::CharacterRight(bool extending) const
{
    TDoc& doc = m_doc;
    const TTextPosition& caret = doc.Caret;
    const TStoryBounds story = StoryBounds(doc);
    const int32_t length = doc.Par(caret.Paragraph)->Length();
    TTextRange table;
    if (extending && caret.Offset < length && doc.GetTableRange(caret.Paragraph, table) &&
        !PositionInRangeInclusive(doc.Anchor, table) && table.End.Paragraph < story.Last)
        return At(table.End.Paragraph + 1, 0, 0);

    if (caret.Offset < length - 1)
        return At(caret.Paragraph, caret.Offset + 1, 0);
    // A selection may end after a paragraph's mark before it goes on into the next one.
    if (extending && caret.Offset == length - 1)
        return At(caret.Paragraph, length, 0);
    const int32_t next = NextParagraph(doc, caret.Paragraph, story.Last);
    if (next < 0)
        return caret;
    const int32_t offset = extending ? std::min(1, doc.Par(next)->Length()) : 0;
    return At(next, offset, 0);
}

TTextPosition TKeyMovement::ParagraphUp(bool extending) const
{
    TDoc& doc = m_doc;
    const TTextPosition& caret = doc.Caret;
    int32_t p = caret.Paragraph;
    if (caret.Offset == 0) {
        const int32_t previous = PreviousParagraph(doc, p, StoryBounds(doc).First);
        if (previous < 0)
            return caret;
        p = previous;
    }
    TTextPosition target = At(p, 0, 0);
    // Shrinking a selection upwards: it ends with the paragraph before, mark and all.
    if (extending && ComparePositions(target, doc.Anchor) > 0 && p > 0) {
        const int32_t before = p - 1;
        target = At(before, doc.Par(before)->Length(), INT32_MAX);
    }
    return target;
}

TTextPosition TKeyMovement::ParagraphDown() const
{
    TDoc& doc = m_doc;
    const TStoryBounds story = StoryBounds(doc);
    const int32_t next = NextParagraph(doc, doc.Caret.Paragraph, story.Last);
    if (next >= 0)
        return At(next, 0, 0);
    return At(story.Last, doc.Par(story.Last)->Length(), INT32_MAX);
}

TTextPosition TKeyMovement::LineUpOrDown(bool down, bool extending)
{
    RememberGoalColumn();
    TLine* line = CaretLine(m_doc);
    if (!line)
        return m_doc.Caret;
    // Down from the last laid-out page: a few pages more are laid out at once, so that
    // the next presses find their lines ready.
    const int32_t page = m_doc.Caret.Page;
    if (down && !m_doc.Flag(dfPaginated) && page >= m_doc.PageCount() - 1) {
        m_doc.Paginate(m_doc.PageCount(), page + PagesLaidOutAhead);
        line = CaretLine(m_doc);
        if (!line)
            return m_doc.Caret;
    }
    TLine* target = nullptr;
    if (m_doc.EditedHeaderFooter) {
        // A header or footer is left only for the one of the page before or after.
        target = LineInOrder(m_doc, *line, down);
        const TTextRange edited = m_doc.GetHeaderFooterRange();
        if (target && (target->Paragraph->ParagraphIndex < edited.Start.Paragraph ||
                       target->Paragraph->ParagraphIndex > edited.End.Paragraph))
            target = nullptr;
        if (!target) {
            if (!extending)
                CrossHeaderFooter(down);
            return m_doc.Caret;
        }
    } else if (extending) {
        // Extending goes line by line through the text, whatever stands beside it.
        target = LineInOrder(m_doc, *line, down);
    } else {
        const std::vector<TLine*>& boxLines = line->Box->Lines;
        const int32_t index = line->IndexInBox + (down ? 1 : -1);
        if (index >= 0 && index < static_cast<int32_t>(boxLines.size()))
            target = boxLines[static_cast<size_t>(index)];
        if (!target)
            target = NearestLineOnPage(m_doc, *line, down, m_goalX);
        if (!target)
            target = LineInOrder(m_doc, *line, down);
    }
    if (!target || !target->Box)
        return m_doc.Caret;
    return PositionOnLine(*target, m_goalX, extending);
}

void TKeyMovement::ScreenUpOrDown(bool down, bool extending)
{
    TDoc& doc = m_doc;
    RememberGoalColumn();
    const int32_t mode = extending ? TDoc::mkExtend : TDoc::mkMove;
    const int32_t key = down ? vkPageDown : vkPageUp;
    const int32_t height = doc.ViewRect.Height();
    const int32_t bottom = doc.DocHeight - height;
    // A centring Spotlight keeps half a screen of room above the text's top and below
    // its bottom, and scrolls the view itself.
    const bool spotlightScrolls =
        doc.IsSpotlightOn() && GetOptions().View.SpotlightHas(TViewOptions::soCentred);
    const int32_t room = spotlightScrolls ? height / 2 : 0;
    const bool canScroll = down ? doc.ScrollOrigin.Y < bottom - room : doc.ScrollOrigin.Y > room;
    if (!canScroll) {
        // The view cannot move: the caret goes to the story's first or last line.
        const TStoryBounds story = StoryBounds(doc);
        TTextPosition target = At(story.First, 0, 0);
        if (down) {
            doc.EnsureParagraphLaidOut(story.Last);
            const TPar& last = *doc.Par(story.Last);
            if (!last.Lines.empty() && last.Lines.back()->Box)
                target = PositionOnLine(*last.Lines.back(), m_goalX, extending);
        }
        TPushedFlags noScroll(doc, { dfNoCaretScroll });
        doc.MoveCursorByKey(target, mode, key);
        return;
    }

    if (!doc.IsDraftView() && (doc.ZoomMode == 3 || doc.ZoomMode == 4)) {
        // Whole pages are shown: the keys go a page (two pages) on, by browsing by page
        // whatever object the browse buttons are set to, which stays set.
        TCommandState& commands = GetCommandState();
        const int32_t command = down ? 4226 : 4225;
        uint8_t& browseKind = GetOptions().Internal.NavigationObjectType;
        const TScopeGuard restoreKind([&browseKind, kind = browseKind] { browseKind = kind; });
        browseKind = BrowseByPage;
        if (!commands.IsCommandEnabled(command))
            return;
        const int32_t page = doc.Caret.Page;
        commands.ExecuteCommand(command);
        if (doc.ZoomMode == 4 && std::abs(doc.Caret.Page - page) == 1 &&
            commands.IsCommandEnabled(command))
            commands.ExecuteCommand(command);
        return;
    }

    if (m_pageRect.IsEmpty()) {
        const int32_t left = doc.CaretPos.X - doc.ScrollOrigin.X;
        int32_t top = doc.CaretPos.Y - doc.ScrollOrigin.Y;
        if (top < 0 || top + doc.CaretHeight > height)
            top = down ? height - 10 - doc.CaretHeight : 10;
        m_pageRect = { left, top, left + doc.CaretWidth, top + doc.CaretHeight };
    }
    int32_t distance = MulDiv(height, 9, 10);
    distance = down ? std::min(distance, bottom - doc.ScrollOrigin.Y)
                    : std::min(distance, doc.ScrollOrigin.Y);
    const TPixelPoint point { doc.ScrollOrigin.X + (m_pageRect.Left + m_pageRect.Right) / 2,
                              doc.ScrollOrigin.Y + (m_pageRect.Top + m_pageRect.Bottom) / 2 +
                                  (down ? distance : -distance) };
    PaginateDownTo(doc, point.Y);
    const int32_t newScrollY = doc.ScrollOrigin.Y + (down ? distance : -distance);
    if (doc.EditedHeaderFooter) {
        ScreenToHeaderFooter(point, newScrollY);
    } else if (TLine* line = LineAtPoint(doc, point, doc.StoryOfParagraph(doc.Caret.Paragraph))) {
        TPushedFlags quiet(doc, { dfWindowFeedback }, TPushedFlags::TValue::Off);
        TPushedFlags steady(doc, { dfNoPiecewiseSelectionRepaint, dfNoCaretScroll });
        doc.MoveCursorByKey(PositionOnLine(*line, point.X, extending), mode, key);
    }
    if (!spotlightScrolls) {
        // The view moves by as much as the caret, which keeps its place in the window.
        TPushedFlags noPaint(doc, { dfScrollWithoutPaint });
        doc.SetScrollPos({ doc.ScrollOrigin.X, newScrollY });
    }
    doc.UpdateCaretCoordinates();
    doc.Repaint();
}

void TKeyMovement::SnapCaretToSelectionEnd()
{
    TDoc& doc = m_doc;
    if (!doc.HasSelection() || doc.Selection->Count() != 1)
        return;
    const TTextRange range = doc.Selection->Item(0);
    if (ComparePositions(doc.Caret, range.Start) == 0 ||
        ComparePositions(doc.Caret, range.End) == 0)
        return;
    TTextPosition caret = ComparePositions(doc.Caret, doc.Anchor) <= 0 ? range.Start : range.End;
    doc.LocatePosition(caret);
    doc.SetCursor(caret, TDoc::scLimitedRefresh | TDoc::scKeepAfterBreak);
}

bool TKeyMovement::JumpToStoryEnd(bool end, const TTextPosition& target)
{
    TDoc& doc = m_doc;
    if (doc.StoryOfParagraph(target.Paragraph) != 0 || doc.ViewRect.Height() <= 0)
        return false;
    TTextPosition start = target;
    doc.LocatePosition(start);
    TTextPosition after = start;
    after.Offset = std::min(start.Offset + 1, doc.Par(start.Paragraph)->Length());
    doc.LocatePosition(after);
    if (doc.IsRangeVisible({ start, after }))
        return false;
    if (!end) {
        if (doc.ScrollOrigin.Y <= 0)
            return false;
        doc.SetScrollY(0);
        return true;
    }
    TPushedFlags quiet(doc, { dfScrollWithoutPaint, dfNoPiecewiseSelectionRepaint });
    doc.SetScrollY(std::max(0, doc.DocHeight - doc.ViewRect.Height()));
    return true;
}

bool TKeyMovement::CrossHeaderFooter(bool down)
{
    TDoc& doc = m_doc;
    const int32_t page = doc.EditedPage;
    if (page < 0 || page >= doc.PageCount())
        return false;
    const bool header = doc.Pages[static_cast<size_t>(page)]->HeaderField == doc.EditedHeaderFooter;
    const int32_t next = page + (down ? 1 : -1);
    if (next >= doc.PageCount() && !doc.Flag(dfPaginated))
        doc.PaginateAll();
    if (next < 0 || next >= doc.PageCount())
        return false;
    const TPage& target = *doc.Pages[static_cast<size_t>(next)];
    TField* container = header ? target.HeaderField : target.FooterField;
    if (!container)
        return false;
    doc.BeginHeaderFooterEdit(container, next);
    return true;
}

void TKeyMovement::ScreenToHeaderFooter(TPixelPoint point, int32_t newScrollY)
{
    TDoc& doc = m_doc;
    int32_t page = -1;
    for (int32_t i = 0; i < doc.PageCount(); ++i) {
        const TPixelRect rect = doc.GetPageRect(i);
        if (point.Y < rect.Top)
            break;
        page = i;
    }
    if (page < 0)
        return;
    const TPixelRect rect = doc.GetPageRect(page);
    // A page whose middle is in the view's lower half shows its top: its header.
    const bool header = (rect.Top + rect.Bottom) / 2 - newScrollY >= doc.ViewRect.Height() / 2;
    const TPage& target = *doc.Pages[static_cast<size_t>(page)];
    TField* container = header ? target.HeaderField : target.FooterField;
    if (!container)
        container = header ? target.FooterField : target.HeaderField;
    if (!container || (container == doc.EditedHeaderFooter && page == doc.EditedPage))
        return;
    TPushedFlags quiet(doc, { dfWindowFeedback }, TPushedFlags::TValue::Off);
    TPushedFlags steady(doc, { dfNoPiecewiseSelectionRepaint, dfNoCaretScroll });
    doc.BeginHeaderFooterEdit(container, page);
}

namespace {

// Where a paragraph of a table stands: its row and its cell in the row.
struct TCellPlace
{
    int32_t Row { -1 };
    int32_t Cell { -1 };
};

TCellPlace CellPlaceOf(const TTableInfo& table, int32_t paragraph)
{
    TCellPlace place;
    place.Row = table.RowOf(paragraph);
    if (place.Row < 0)
        return place;
    const std::vector<int32_t>& starts = table.Rows[static_cast<size_t>(place.Row)].CellStarts;
    const auto after = std::upper_bound(starts.begin(), starts.end(), paragraph);
    place.Cell = static_cast<int32_t>(after - starts.begin()) - 1;
    return place;
}

// The cell of the row whose left edge is nearest to the edge given (twips).
int32_t CellNearest(TDoc& doc, const TTableRowSpan& row, int32_t left)
{
    int32_t best = -1;
    int32_t bestDistance = INT32_MAX;
    for (int32_t i = 0; i < row.CellCount(); ++i) {
        int32_t cellLeft = 0;
        int32_t cellRight = 0;
        doc.GetCellBounds(row.CellStarts[static_cast<size_t>(i)], cellLeft, cellRight);
        const int32_t distance = std::abs(cellLeft - left);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

bool TKeyMovement::CellBlockKey(int32_t key)
{
    TDoc& doc = m_doc;
    if (!doc.HasSelection() || !doc.IsWholeCellsSelection(*doc.Selection))
        return false;
    const std::shared_ptr<const TTableInfo> table = doc.GetTableInfo(doc.Anchor.Paragraph);
    if (!table)
        return false;
    const TCompoundFragment& selection = *doc.Selection;
    for (int32_t i = 0; i < selection.Count(); ++i) {
        if (!PositionInRangeInclusive(selection.Item(i).Start, table->Range) ||
            !PositionInRangeInclusive(selection.Item(i).End, table->Range))
            return false;
    }
    // The caret marks the block's moving corner; outside the block it is taken to be
    // at the block's end.
    int32_t corner = doc.Caret.Paragraph;
    if (!FragmentContainsPositionInclusive(doc.Caret, selection))
        corner = selection.Item(selection.Count() - 1).End.Paragraph;
    const TCellPlace anchor = CellPlaceOf(*table, doc.Anchor.Paragraph);
    TCellPlace place = CellPlaceOf(*table, corner);
    if (anchor.Cell < 0 || place.Cell < 0)
        return false;
    const auto rowCount = static_cast<int32_t>(table->Rows.size());
    switch (key) {
    case vkLeft:
        if (place.Cell == 0)
            return true;
        --place.Cell;
        break;
    case vkRight:
        if (place.Cell + 1 >= table->Rows[static_cast<size_t>(place.Row)].CellCount())
            return true;
        ++place.Cell;
        break;
    default: {
        const int32_t row = place.Row + (key == vkDown ? 1 : -1);
        // Up from the first row leaves the table: the ordinary extension takes over.
        if (row < 0)
            return false;
        if (row >= rowCount)
            return true;
        int32_t left = 0;
        int32_t right = 0;
        const TTableRowSpan& from = table->Rows[static_cast<size_t>(place.Row)];
        doc.GetCellBounds(from.CellStarts[static_cast<size_t>(place.Cell)], left, right);
        const int32_t cell = CellNearest(doc, table->Rows[static_cast<size_t>(row)], left);
        if (cell < 0)
            return true;
        place = { row, cell };
        break;
    }
    }
    const TTableRowSpan& anchorRow = table->Rows[static_cast<size_t>(anchor.Row)];
    const TTableRowSpan& cornerRow = table->Rows[static_cast<size_t>(place.Row)];
    const int32_t anchorCell = anchorRow.CellStarts[static_cast<size_t>(anchor.Cell)];
    const int32_t cornerFirst = cornerRow.CellStarts[static_cast<size_t>(place.Cell)];
    const int32_t cornerLast = cornerRow.CellLast(place.Cell);
    const int32_t cornerEnd = doc.Par(cornerLast)->Length();
    const TTextPosition anchorPosition = doc.Anchor;
    // SetSelection fits a range between two cells of a table to the block between them.
    if (cornerFirst >= anchorCell)
        doc.SetSelection(anchorCell, 0, cornerLast, cornerEnd, TDoc::ssNoInterfaceRefresh);
    else
        doc.SetSelection(cornerFirst, 0, anchorRow.CellLast(anchor.Cell),
                         doc.Par(anchorRow.CellLast(anchor.Cell))->Length(),
                         TDoc::ssNoInterfaceRefresh);
    doc.Anchor = anchorPosition;
    TTextPosition caret;
    MakePosition(cornerFirst, 0, caret);
    doc.LocatePosition(caret);
    doc.SetCursor(caret, TDoc::scLimitedRefresh);
    return true;
}
