#include "foundation/MulDiv.h"
#include "foundation/ScopeGuard.h"
#include "layout/Box.h"
#include "layout/BoxQueries.h"
#include "layout/Line.h"
#include "layout/Page.h"
#include "layout/PaginatedLineInfo.h"
#include "layout/Pagination.h"
#include "layout/ParagraphLayout.h"
#include "layout/ParagraphQueries.h"
#include "layout/TableLayout.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"
#include "model/TableCache.h"
#include "platform/TickCount.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t SlicePages = 6;
// Half the ruler marker plus room for the selection bar, interface pixels.
constexpr int32_t DraftLeftPixels = 28;
// Far beyond any real page, table or picture (about 700 inches), and far from the
// overflow of the pixel extents: what a damaged file claims is cut to it.
constexpr int32_t MaxDraftTextWidth = 1 << 20;

TInputIdleSource g_inputIdleSource = nullptr;

// Puts a new line where the old one stood: same box, index and top.
void RestoreLinePlacement(TLine& line, const TPaginatedLineInfo& info)
{
    TBox* box = info.Box;
    if (!box)
        return; // the old line was not placed yet: neither is the new one
    auto& lines = box->Lines;
    const auto at = static_cast<size_t>(
        std::clamp<int64_t>(info.IndexInBox, 0, static_cast<int64_t>(lines.size())));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), &line);
    for (size_t i = at; i < lines.size(); ++i)
        lines[i]->IndexInBox = static_cast<int32_t>(i);
    line.Box = box;
    line.Top = info.Top;
}

bool HoldsFittedObject(const std::vector<TPaginatedLineInfo>& infos)
{
    return std::any_of(infos.begin(), infos.end(), [](const TPaginatedLineInfo& info) {
        return (info.Flags & lfFittedObject) != 0;
    });
}

bool LinesKeepShape(const TPar& par, const std::vector<TPaginatedLineInfo>& old)
{
    if (par.Lines.size() != old.size() || HoldsFittedObject(old))
        return false;
    for (size_t i = 0; i < old.size(); ++i) {
        const TLine& line = *par.Lines[i];
        if (line.Height != old[i].Height || (line.Flags & lfFittedObject))
            return false;
    }
    return true;
}

bool SameAvailableWidths(const TPar& par)
{
    return std::all_of(par.Lines.begin(), par.Lines.end(), [&par](const TLine* line) {
        return line->AvailableWidth == par.Lines.front()->AvailableWidth;
    });
}

// Re-lays the placed paragraph out in place; returns whether its lines kept their
// number and heights, so that the pages stay as they are.
bool RelayoutInPlace(TPar& par, int32_t p)
{
    std::vector<TPaginatedLineInfo> old;
    old.reserve(par.Lines.size());
    for (const TLine* line : par.Lines)
        old.push_back(
            { line->Box, line->IndexInBox, line->Top, line->Flags, line->Height, line->Count });
    TBox* box = par.Lines.front()->Box;
    const int32_t width = TextWidthOfBox(box, p);
    par.Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
    // Releasing the old lines takes them out of their boxes, the last first.
    ReformatParagraph(par, TRelayout::Yes, width);
    if (!LinesKeepShape(par, old))
        return false;
    for (size_t i = 0; i < old.size(); ++i)
        RestoreLinePlacement(*par.Lines[i], old[i]);
    return true;
}

int32_t WidestSectionText(TDoc& doc)
{
    doc.UpdateSectionBounds();
    int32_t widest = 0;
    for (const auto& section : doc.Sections) {
        TPageParams params = section->PageParams;
        ClampPageParams(params);
        widest = std::max(widest, params[TPageParams::ppWidth] - params[TPageParams::ppLeftMargin] -
                                      params[TPageParams::ppRightMargin]);
    }
    return widest;
}

int32_t DraftLeftTwips(const TDoc& doc)
{
    return doc.LayoutPixelsToTwips(DraftLeftPixels);
}

int32_t WidestTable(TDoc& doc)
{
    int64_t widest = 0;
    for (int32_t p = 0; p < doc.ParCount(); ++p) {
        if (!doc.Par(p)->IsTableParagraph())
            continue;
        const auto table = doc.GetTableInfo(p);
        if (!table)
            continue;
        const TTableExtent extent = TableRowExtent(*table);
        widest = std::max(widest, extent.Right - extent.Left);
        p = std::max(p, table->Range.End.Paragraph);
    }
    return ClampToInt32(widest);
}

// Objects the layout scales to fit the text area do not count, nor objects kept only
// for undo.
int32_t WidestObject(const TDoc& doc)
{
    int32_t widest = 0;
    for (int32_t id = 1; id <= doc.ObjectTable.LastId(); ++id) {
        const TDocObject* object = doc.ObjectById(id);
        if (!object || object->Format.Scaled != 0 || object->IsDeleted())
            continue;
        widest = std::max(widest, MulDiv(object->Format.Width, object->Format.HorzScale, 100));
    }
    return widest;
}

} // namespace

int32_t DraftWrapWidth(TDoc& doc)
{
    // Until a window reports its width the widest section text stands in.
    if (doc.ViewRect.Width() <= 0)
        return WidestSectionText(doc);
    return ClampToInt32(int64_t { doc.PixelsToTwipsVert(doc.ViewRect.Width()) } -
                        2 * int64_t { DraftLeftTwips(doc) });
}

void SetInputIdleSource(TInputIdleSource source)
{
    g_inputIdleSource = source;
}

int64_t MillisecondsSinceInput()
{
    return g_inputIdleSource ? g_inputIdleSource() : INT64_MAX / 2;
}

namespace {

// Locating a position in a paragraph at least this long shows progress, a round of
// pagination placing at most this many pages between two steps of it.
constexpr int32_t ProgressParagraphLength = 1 << 20;
constexpr int32_t ProgressPageStep = 64;

} // namespace

int32_t TDoc::PageOfParagraph(int32_t paragraph) const
{
    if (paragraph < 0 || paragraph >= ParCount())
        return -1;
    for (const TLine* line : Par(paragraph)->Lines) {
        if (line->Box && line->Box->Page)
            return line->Box->Page->PageIndex;
    }
    return -1;
}

void TDoc::RelayoutParagraph(int32_t paragraph)
{
    if (paragraph < 0 || paragraph >= ParCount())
        return;
    TPostActions& post = GetPostActions();
    TPar& par = *Par(paragraph);
    // Whatever is not re-laid out in place loses its lines here: the re-pagination
    // from the mark lays it out again, and no stale line may stand on a page.
    const auto dropLayout = [&] {
        if (PageOfParagraph(paragraph) >= 0)
            MarkChanged(paragraph);
        par.Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
        ReformatParagraph(par, TRelayout::No, 0);
    };
    if (post.RelayoutFrom != NoParagraph || !ParagraphIsPlaced(par)) {
        dropLayout();
        return;
    }
    const TTextRange repaint = post.RepaintRange;
    if (HasBreakCodes(par.Codes.Data(), par.Length()) || !SameAvailableWidths(par) ||
        ParagraphHasAutoNoteNumber(par) || !RangesEqual(repaint, EmptyRange)) {
        dropLayout();
        return;
    }
    MarkChanged(paragraph);
    if (RelayoutInPlace(par, paragraph)) {
        MakeRange(paragraph, 0, paragraph, par.Length(), post.RepaintRange);
        post.RelayoutFrom = NoParagraph;
        post.PageMark = TPostActions::NoPage;
    }
}

void TDoc::RepaginateFromMark()
{
    TPostActions& post = GetPostActions();
    if (post.RelayoutFrom == NoParagraph && !post.HasPageMark())
        return;
    const int32_t from = post.HasPageMark() ? post.PageMark : 0;
    post.RelayoutFrom = NoParagraph;
    post.PageMark = TPostActions::NoPage;
    // The pages around the change now; background pagination does the rest.
    Paginate(from, from + SlicePages - 1);
}

bool TDoc::PaginateInBackground()
{
    // While the user drags in the window, pages must not change under the mouse.
    if (Flag(dfPaginationSuspended) || IsWindowTracking())
        return Flag(dfPaginated);
    if (Flag(dfRepaginationPending)) {
        ClearPages();
        TTextPosition caret = Caret;
        LocatePosition(caret);
        SetFlag(dfRepaginationPending, false);
        return false;
    }
    if (Flag(dfPaginated))
        return true;
    if (MillisecondsSinceInput() < BackgroundPaginationPauseMs)
        return false;
    const int64_t started = TickCount();
    while (!Flag(dfPaginated)) {
        const int32_t n = PageCount();
        Paginate(n, n + SlicePages - 1);
        if (TickCount() - started >= BackgroundPaginationSliceMs)
            break;
    }
    return Flag(dfPaginated);
}

void TDoc::LocatePosition(TTextPosition& position)
{
    if (ParCount() == 0)
        return;
    const int32_t p = std::clamp(position.Paragraph, 0, ParCount() - 1);
    TPar& par = *Par(p);
    {
        TPushedFlags quiet(*this, { dfWindowFeedback }, TPushedFlags::TValue::Off);
        if (StoryOfParagraph(p) == siHeadersFooters) {
            // Headers and footers are laid out per page when shown; outside that the
            // paragraph only needs its lines.
            if (!(par.Flags & TPar::pfLaidOut) || par.Lines.empty()) {
                const TPageParams& params = SectionAt(p)->PageParams;
                ReformatParagraph(par, TRelayout::Yes,
                                  params[TPageParams::ppWidth] - params[TPageParams::ppLeftMargin] -
                                      params[TPageParams::ppRightMargin]);
            }
        } else {
            // Placing the pages of a paragraph of megabytes (a long text pasted without a
            // break) takes seconds: the status bar shows how much of it is placed.
            TMainFormServices* mainForm =
                par.Length() >= ProgressParagraphLength ? GetMainForm() : nullptr;
            const bool progress = mainForm && !mainForm->IsProgressShown();
            if (progress)
                mainForm->BeginProgress(par.Length(), "Laying out pages ...");
            const TScopeGuard endProgress([&] {
                if (progress)
                    mainForm->EndProgress();
            });
            int32_t step = 1;
            while (!ParagraphFullyPlaced(par) && !Flag(dfPaginated)) {
                const int32_t n = PageCount();
                Paginate(n, n + step - 1);
                step = std::min(step * 2, progress ? ProgressPageStep : 1 << 20);
                if (!progress)
                    continue;
                const TLastMainText last = FindLastMainText(*this);
                if (last.Line && last.Line->Paragraph == &par)
                    mainForm->SetProgressPosition(last.Line->FirstPosition + last.Line->Count);
            }
        }
    }
    if (par.Lines.empty()) {
        position.Line = 0;
        position.Page = 0;
        return;
    }
    position.Line = ParagraphLineOfChar(par, position.Offset, position.Line, TPreferPrevious::No);
    const TLine* line = par.Lines[static_cast<size_t>(
        std::clamp<int32_t>(position.Line, 0, static_cast<int32_t>(par.Lines.size()) - 1))];
    position.Page = line->Box && line->Box->Page ? line->Box->Page->PageIndex : 0;
}

void TDoc::EnsureParagraphLaidOut(int32_t paragraph)
{
    if (paragraph < 0 || paragraph >= ParCount())
        return;
    TTextPosition position;
    position.Paragraph = paragraph;
    position.Offset = Par(paragraph)->Length();
    LocatePosition(position);
}

void TDoc::GetDraftTextArea(int32_t& left, int32_t& width)
{
    if (Flag(dfDraftAreaValid)) {
        left = DraftLeftOffset;
        width = DraftTextWidth;
        return;
    }
    const int32_t newLeft = DraftLeftTwips(*this);
    int32_t newWidth = ViewMode == 2 ? DraftWrapWidth(*this) : WidestSectionText(*this);
    // Nothing is cut off: the widest table or object widens the area.
    newWidth = std::max({ newWidth, WidestTable(*this), WidestObject(*this) });
    newWidth = std::clamp(newWidth, 1, MaxDraftTextWidth);
    if (newLeft != DraftLeftOffset || newWidth != DraftTextWidth) {
        DraftLeftOffset = newLeft;
        DraftTextWidth = newWidth;
        SetFlag(dfRepaginationPending, true);
    }
    SetFlag(dfDraftAreaValid, true);
    left = DraftLeftOffset;
    width = DraftTextWidth;
}
