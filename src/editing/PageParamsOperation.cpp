/*
 * Records a page-setup change for the sections of a range as an undoable sub-operation. For margin
 * kinds and whole records, Exchange swaps values between the sections and m_saved, so Undo and
 * Redo each put back what the other took out. For orientation, Redo stores the section's record in
 * m_saved before turning the page, and Undo copies that record back. The wanted orientations are
 * copied at construction, because Redo overwrites m_saved. Each exchange resets pagination and
 * relays out from the start.
 */
#include "editing/PageParamsOperation.h"

#include "model/Doc.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"

#include <utility>

namespace {

using P = TPageParams;

bool IsLandscape(const TPageParams& params)
{
    return (params[P::ppOrientation] & 0xFF) != 0;
}

void UpdateTextWidth(TPageParams& params)
{
    // For example, a width of 12240 with margins of 1800 and 1800 gives a text width of 8640.
    params[P::ppTextWidth] =
        params[P::ppWidth] - params[P::ppLeftMargin] - params[P::ppRightMargin];
}

} // namespace

TPageParams::Slot PageParamsSlotOfKind(int32_t kind)
{
    // Kind 3 maps to the slot three places after ppLeftMargin.
    return static_cast<P::Slot>(P::ppLeftMargin + kind);
}

TChangePageParamsOperation::TChangePageParamsOperation(TDoc& doc, const TTextRange& range,
                                                       int32_t kind, std::vector<TPageParams> saved)
    : TSubOperation(doc), m_saved(std::move(saved)), m_range(range), m_kind(kind)
{
    // These copies keep the requested orientation, because Exchange replaces the records on redo.
    for (const TPageParams& params : m_saved)
        m_wantedOrientation.push_back(params[P::ppOrientation]);
}

void TChangePageParamsOperation::Undo()
{
    Exchange(true);
}

void TChangePageParamsOperation::Redo()
{
    Exchange(false);
}

// Turns the page: the orientation byte changes and width and height follow it. The
// request's orientation, when it names one, is the one to turn to, so that a section
// already in it stays as it is.
void TChangePageParamsOperation::Turn(TPageParams& params, int32_t wanted)
{
    // NotSet flips each section's orientation. Otherwise the low byte of the wanted value decides.
    // Width and height are swapped only when they disagree with the new orientation: a landscape
    // turn swaps 12240 by 15840, and a square page never swaps.
    const bool landscape = wanted == NotSet ? !IsLandscape(params) : (wanted & 0xFF) != 0;
    params[P::ppOrientation] = (params[P::ppOrientation] & ~0xFF) | (landscape ? 1 : 0);
    const bool wider = params[P::ppWidth] > params[P::ppHeight];
    const bool higher = params[P::ppHeight] > params[P::ppWidth];
    if ((landscape && higher) || (!landscape && wider))
        std::swap(params[P::ppWidth], params[P::ppHeight]);
    ClampPageParams(params);
}

void TChangePageParamsOperation::Exchange(bool undo)
{
    {
        // Feedback and view updates are held off only for this block. The flags come back before
        // the dirty flags and post actions are set.
        TPushedFlags quiet(Doc, { dfWindowFeedback }, TPushedFlags::TValue::Off);
        TPushedFlags noView(Doc, { dfNoRepaintAfterZoom, dfNoViewUpdate });
        std::vector<TSection*> sections = Doc.SectionsOfRange(m_range);
        // Records pair with sections by index, and any extra sections or records are left out.
        const size_t count = std::min(sections.size(), m_saved.size());
        for (size_t i = count; i-- > 0;) {
            TPageParams& params = sections[i]->PageParams;
            TPageParams& saved = m_saved[i];
            if (m_kind >= pkLeftMargin && m_kind <= pkFooterDistance) {
                std::swap(params[PageParamsSlotOfKind(m_kind)],
                          saved[PageParamsSlotOfKind(m_kind)]);
                UpdateTextWidth(params);
            } else if (m_kind == pkOrientation) {
                if (undo) {
                    params = saved;
                } else {
                    saved = params;
                    Turn(params, m_wantedOrientation[i]);
                }
            } else {
                std::swap(params, saved);
            }
        }
        // Mirrored margins and facing pages hold for the whole document.
        if (m_kind == pkWhole && count > 0) {
            const int32_t shared =
                sections[0]->PageParams[P::ppFlags] & (P::pfMirrorMargins | P::pfFacingPages);
            for (const auto& section : Doc.Sections) {
                int32_t& flags = section->PageParams[P::ppFlags];
                flags = (flags & ~(P::pfMirrorMargins | P::pfFacingPages)) | shared;
            }
        }
        Doc.ResetPagination();
        Doc.SetZoomMode(Doc.ZoomMode);
    }
    Doc.SetFlag(dfSectionBoundsDirty, true);
    Doc.SetFlag(dfColumnWidthsDirty, true);
    TPostActions& post = Doc.GetPostActions();
    post.PageMark = 0;
    post.RelayoutFrom = 0;
    post.Selection->CopyRanges(*Doc.Selection);
}
