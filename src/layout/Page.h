#pragma once

#include "layout/Box.h"

#include <cstdint>
#include <memory>
#include <vector>

class TCompoundFragment;
class TField;
class TSection;

// What a checkpoint keeps of one box: enough to cut away what was placed after it.
struct TBoxCheckpointEntry
{
    TBox* Box { nullptr };
    int32_t LineCount { 0 };
    int32_t Bottom { 0 };
    int32_t UsedHeight { 0 };
};

// The state of a page tree before a tentative placement: every box, depth first with
// the children in reverse order, then the note state of the page.
struct TPageCheckpoint
{
    std::vector<TBoxCheckpointEntry> Boxes;
    int32_t NextFootnoteNumber { 0 };
    int32_t NextEndnoteNumber { 0 };
    // Pooled copies of the page's note fragments.
    TCompoundFragment* FootnoteFragment { nullptr };
    TCompoundFragment* EndnoteFragment { nullptr };
};

// What the pixel rectangles of a page's boxes were computed for: the document's
// resolutions at its zoom, and whether the page top is hidden (it moves the table
// handles). All zero until they are computed.
struct TPagePixelScale
{
    int32_t Horz { 0 };
    int32_t Vert { 0 };
    bool TopHidden { false };
    bool operator==(const TPagePixelScale&) const = default;
};

// The root of a page's box tree; it has no parent.
class TPage : public TBox
{
public:
    explicit TPage(TDoc* document);
    ~TPage() override;

    // Releases the children of the header or footer box when the document's header or
    // footer being edited is the one this page shows.
    void ClearEditedHeaderFooterBox();
    // Flows the field's text into the header box (stacked down) or the footer box
    // (stacked up), with the page fields updated for this page.
    void LayoutHeaderFooter(TField* field);

    int32_t PageIndex { 0 };
    TSection* Section { nullptr }; // the section that governs the page
    TField* HeaderField { nullptr };
    TField* FooterField { nullptr };
    TBox* HeaderBox { nullptr };
    TBox* FooterBox { nullptr };
    // The automatic numbers the next note references on this page get.
    int32_t NextFootnoteNumber { 0 };
    int32_t NextEndnoteNumber { 0 };
    // Note text still to be placed, carried from page to page; owned, pooled.
    TCompoundFragment* FootnoteFragment { nullptr };
    TCompoundFragment* EndnoteFragment { nullptr };
    std::vector<std::unique_ptr<TPageCheckpoint>> Checkpoints;
    // Pagination builds boxes in twips; their pixels come when the view arranges them.
    TPagePixelScale PixelScale {};
};

// A page of the document, from the page pool (the one released last) or new, reset.
TPage* NewPage(TDoc* document);
// Number of pages waiting in the page pool.
int32_t PagePoolCount();

// Placement code brackets every attempt that may have to be undone with a push and
// then either a restore and a drop (undo) or a drop (keep).
void PushPageCheckpoint(TPage* page);
// Puts the page back as the last checkpoint found it: lines placed since lose their
// box, boxes made since are released, bottoms, used heights and the note state come
// back. The checkpoint stays.
void RestoreLastCheckpoint(TPage* page);
void DropCheckpoint(TPage* page, TPageCheckpoint* checkpoint);
void DropLastCheckpoint(TPage* page);
