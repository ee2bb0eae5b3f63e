#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "model/PostActions.h"

namespace {

// Each temporary view pushes this many flags: two around the whole view and four for
// the quiet layout inside it.
constexpr int32_t OuterFlags = 2;
constexpr int32_t InnerFlags = 4;

void DropLayout(TDoc& doc)
{
    doc.InvalidateAllLayouts();
    doc.ClearPages();
    doc.SetFlag(dfPaginated, false);
}

} // namespace

// The window must see nothing of the temporary view: its scroll bars, rulers and caret
// stay as they were, and nothing is painted.
void TDoc::BeginTemporaryView(uint8_t mode)
{
    TemporaryViewSaves.push_back({ ViewMode, ScrollOrigin });
    PushFlagOn(dfArrangingControls);
    PushFlagOn(dfNoScrollUpdate);
    ViewMode = mode;
    PushFlagOn(dfScrollWithoutPaint);
    PushFlagOn(dfArrangingControls);
    PushFlagOn(dfNoRepaintAfterZoom);
    PushFlagOff(dfWindowFeedback);
    DropLayout(*this);
    SetFlag(dfTemporaryView, true);
}

// Temporary views may nest (an operation in one may need one of its own): each end
// takes back only its own begin, so the outermost end returns to the user's view.
void TDoc::EndTemporaryView()
{
    if (!Flag(dfTemporaryView) || TemporaryViewSaves.empty())
        return;
    const TTemporaryViewSave save = TemporaryViewSaves.back();
    TemporaryViewSaves.pop_back();
    ViewMode = save.ViewMode;
    DropLayout(*this);
    PopFlags(InnerFlags);
    // The user's view is back even when laying it out again fails.
    TScopeGuard leaveView([this] {
        PopFlags(OuterFlags);
        SetFlag(dfTemporaryView, !TemporaryViewSaves.empty());
    });
    // With a re-layout pending, the operation's own finish lays out and places the view.
    if (GetPostActions().RelayoutFrom == NoParagraph) {
        // The scroll bars never moved (dfNoScrollUpdate): the origin only needs to be taken back.
        ScrollOrigin = save.ScrollOrigin;
        PaginateAll();
        TTextPosition caret = Caret;
        LocatePosition(caret);
        Caret = caret;
    }
}
