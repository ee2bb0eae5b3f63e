/*
 * Pooled page objects, plus the checkpoints that let placement try content on a page and undo it.
 * Pages and checkpoint records are recycled through free lists, and each page keeps its two note
 * fragments for its whole life. A push records every box of the tree with its line count, bottom
 * and used height, along with the page's note numbers and copies of its note fragments. A restore
 * cuts lines back, gives every recorded box a fresh stamp, and releases each child box that lacks
 * the stamp. Checkpoints form a stack on the page: a restore works on the last one and leaves it
 * in place, so the caller drops it afterwards.
 */
#include "layout/Page.h"

#include "foundation/FreeList.h"
#include "layout/BoxPainter.h"
#include "layout/Flow.h"
#include "layout/Line.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Field.h"

#include <algorithm>

namespace {

TFreeList<TPage>& Pool()
{
    // The pool is allocated once and never deleted.
    static auto* pool = new TFreeList<TPage>(512);
    return *pool;
}

// Checkpoints are taken for nearly every paragraph placed: recycle their records.
TFreeList<TPageCheckpoint>& CheckpointPool()
{
    static auto* pool = new TFreeList<TPageCheckpoint>(64);
    return *pool;
}

void RecordBoxes(TBox* box, std::vector<TBoxCheckpointEntry>& entries)
{
    // An entry is pushed per box, so a record must start empty or it would also restore stale
    // boxes.
    entries.push_back(
        { box, static_cast<int32_t>(box->Lines.size()), box->Rect.Bottom, box->UsedHeight });
    for (auto it = box->Children.rbegin(); it != box->Children.rend(); ++it)
        RecordBoxes(*it, entries);
}

// Releases every box below box that the restore did not find recorded.
void ReleaseUnrecorded(TBox* box, uint32_t stamp)
{
    auto& children = box->Children;
    // Walking backwards keeps the indices of the children not yet visited valid while others are
    // erased.
    for (size_t i = children.size(); i-- > 0;) {
        TBox* child = children[i];
        // A child without the current stamp was made after the checkpoint. Recorded children are
        // searched further, because unrecorded boxes can sit below them.
        if (child->CheckpointStamp != stamp) {
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
            ReleaseBox(child);
        } else {
            ReleaseUnrecorded(child, stamp);
        }
    }
}

void FreeCheckpoint(TPageCheckpoint* checkpoint)
{
    ReleaseFragment(checkpoint->FootnoteFragment);
    ReleaseFragment(checkpoint->EndnoteFragment);
    // The pointers are nulled so that a recycled record never releases the same fragments again.
    checkpoint->FootnoteFragment = nullptr;
    checkpoint->EndnoteFragment = nullptr;
    // The record goes back to the pool with an empty list, ready for the next RecordBoxes.
    checkpoint->Boxes.clear();
}

} // namespace

TPage::TPage(TDoc* document) : TBox(nullptr)
{
    Document = document;
    Kind = bkPage;
    FootnoteFragment = NewFragment();
    EndnoteFragment = NewFragment();
}

TPage::~TPage()
{
    // In the destructor the records are freed and then deleted with the vector rather than
    // returned to the checkpoint pool.
    for (auto& checkpoint : Checkpoints)
        FreeCheckpoint(checkpoint.get());
    Checkpoints.clear();
    ReleaseFragment(FootnoteFragment);
    ReleaseFragment(EndnoteFragment);
}

TPage* NewPage(TDoc* document)
{
    TPage* page = Pool().Take();
    if (!page)
        return new TPage(document);
    // A recycled page keeps its two fragments, which were cleared on release, and its checkpoint
    // list, which is empty by then; every other field is reset here.
    page->Document = document;
    page->Parent = nullptr;
    page->Page = nullptr;
    page->Flags = 0;
    page->AreaKind = NoArea;
    page->Rect = {};
    page->PixelRect = {};
    page->MaxHeight = UnlimitedHeight;
    page->Insets = {};
    page->PixelInsets = {};
    page->PixelScale = {};
    page->ExtraBottom = 0;
    page->UsedHeight = 0;
    page->PageIndex = 0;
    page->Section = nullptr;
    page->HeaderField = nullptr;
    page->FooterField = nullptr;
    page->HeaderBox = nullptr;
    page->FooterBox = nullptr;
    page->NextFootnoteNumber = 0;
    page->NextEndnoteNumber = 0;
    return page;
}

int32_t PagePoolCount()
{
    return Pool().Count();
}

// Called by ReleaseBox once the page's lines and children are gone.
void ReleasePageBox(TPage* page)
{
    // Each drop returns its record to the checkpoint pool.
    while (!page->Checkpoints.empty())
        DropLastCheckpoint(page);
    page->FootnoteFragment->Clear();
    page->EndnoteFragment->Clear();
    page->HeaderBox = nullptr;
    page->FooterBox = nullptr;
    Pool().Release(page);
}

void PushPageCheckpoint(TPage* page)
{
    TPageCheckpoint* checkpoint = CheckpointPool().Take();
    if (!checkpoint)
        checkpoint = new TPageCheckpoint;
    RecordBoxes(page, checkpoint->Boxes);
    checkpoint->NextFootnoteNumber = page->NextFootnoteNumber;
    checkpoint->NextEndnoteNumber = page->NextEndnoteNumber;
    // Copies are used so that later placement on the page cannot change the saved note state.
    checkpoint->FootnoteFragment = NewFragment();
    checkpoint->FootnoteFragment->Assign(*page->FootnoteFragment);
    checkpoint->EndnoteFragment = NewFragment();
    checkpoint->EndnoteFragment->Assign(*page->EndnoteFragment);
    page->Checkpoints.emplace_back(checkpoint);
}

void RestoreLastCheckpoint(TPage* page)
{
    if (page->Checkpoints.empty())
        return;
    // A new stamp for every restore, shared by all pages, so stamps left from an earlier restore
    // never match.
    static uint32_t lastStamp = 0;
    const uint32_t stamp = ++lastStamp;
    TPageCheckpoint& checkpoint = *page->Checkpoints.back();
    page->NextFootnoteNumber = checkpoint.NextFootnoteNumber;
    page->NextEndnoteNumber = checkpoint.NextEndnoteNumber;
    page->FootnoteFragment->Assign(*checkpoint.FootnoteFragment);
    page->EndnoteFragment->Assign(*checkpoint.EndnoteFragment);
    for (const TBoxCheckpointEntry& entry : checkpoint.Boxes) {
        TBox* box = entry.Box;
        box->CheckpointStamp = stamp;
        // A negative count keeps no lines.
        const auto keep = static_cast<size_t>(std::max(0, entry.LineCount));
        for (size_t i = keep; i < box->Lines.size(); ++i) {
            // Only lines that still name this box are detached; a line that has already moved to
            // another box keeps it.
            if (box->Lines[i]->Box == box)
                box->Lines[i]->Box = nullptr;
        }
        if (box->Lines.size() > keep)
            box->Lines.resize(keep);
        box->Rect.Bottom = entry.Bottom;
        box->UsedHeight = entry.UsedHeight;
    }
    // This runs after every recorded box is stamped, so each stamped box survives.
    ReleaseUnrecorded(page, stamp);
}

void DropCheckpoint(TPage* page, TPageCheckpoint* checkpoint)
{
    auto& list = page->Checkpoints;
    const auto it = std::find_if(list.begin(), list.end(), [checkpoint](const auto& held) {
        return held.get() == checkpoint;
    });
    if (it == list.end())
        return;
    FreeCheckpoint(checkpoint);
    // release() hands the record to the pool before erase, so the unique_ptr does not delete it.
    CheckpointPool().Release(it->release());
    list.erase(it);
}

void DropLastCheckpoint(TPage* page)
{
    if (!page->Checkpoints.empty())
        DropCheckpoint(page, page->Checkpoints.back().get());
}

void TPage::ClearEditedHeaderFooterBox()
{
    const TField* edited = Document ? Document->EditedHeaderFooter : nullptr;
    if (!edited)
        return;
    if (edited == HeaderField && HeaderBox)
        ClearChildBoxes(HeaderBox);
    if (edited == FooterField && FooterBox)
        ClearChildBoxes(FooterBox);
}

void TPage::LayoutHeaderFooter(TField* field)
{
    ClearEditedHeaderFooterBox();
    if (!field)
        return;
    // A field that is neither the page's header nor its footer is ignored.
    TBox* box = field == HeaderField ? HeaderBox : field == FooterField ? FooterBox : nullptr;
    if (!box)
        return;
    ClearChildBoxes(box);
    // The field's page-dependent results join here when field results are built.
    TTextRange range = field->Range;
    FlowIntoBox(box, range);
    if (box == HeaderBox)
        StackChildrenDown(box);
    else
        StackChildrenUp(box);
    // The new lines' boxes are painted, and the caret placed in them, by their pixels.
    UpdateBoxPixelRects(box);
}
