/*
 * Handles editing of header and footer containers, which are fields whose text lives in their own
 * story. ToggleHeaderFooterEdit either leaves editing by restoring SavedMainCaret, or enters it.
 * To enter, it saves the caret, switches to page view and creates any missing containers in the
 * first section. BeginHeaderFooterEdit then picks the container and page, lays out the page and
 * puts the caret in it. EditedHeaderFooter and EditedPage hold the current edit, and
 * RefreshHeaderFooterEdit drops them once the page no longer shows the container. Slot changes go
 * through ChangeSectionHeaders as undoable exchanges; containers are copied to, or deleted from,
 * the start of the story.
 */
#include "model/HeaderFooters.h"

#include "editing/BuiltinStyles.h"
#include "editing/FieldSubOperations.h"
#include "editing/HeaderFooterSubOperations.h"
#include "editing/InsDelOperation.h"
#include "editing/InsertMemoryFormat.h"
#include "editing/OwnedOperation.h"
#include "foundation/CommandNumbers.h"
#include "foundation/CommandState.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "layout/Box.h"
#include "layout/BoxQueries.h"
#include "layout/Line.h"
#include "layout/Page.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/DocumentFormat.h"
#include "model/EditingFlags.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"
#include "model/MainFormServices.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"
#include "model/UndoNames.h"

#include <algorithm>
#include <memory>

namespace {

// Style type numbers passed to EnsureBuiltinStyle for the Header and Footer styles.
constexpr int32_t HeaderStyleType = 31;
constexpr int32_t FooterStyleType = 32;
constexpr int32_t OptionalSameAsPrevious = 20;

// EditedPage can be -1 or past the current page count, for example after repagination; callers get
// null then.
TPage* EditedPageOf(TDoc& doc)
{
    if (doc.EditedPage < 0 || doc.EditedPage >= doc.PageCount())
        return nullptr;
    return doc.Pages[static_cast<size_t>(doc.EditedPage)];
}

void RequestMainFormUpdate()
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

// A caret that has to leave the header/footer story goes back to where the main-text
// editing was, kept inside the stories before it.
void RestoreMainCaret(TDoc& doc)
{
    // The last paragraph before the header/footer story. For example, with the story starting at
    // 120 and a saved paragraph of 150, the caret goes to 119; max keeps the bound at 0 when the
    // story starts at paragraph 0.
    const int32_t last = std::max(0, doc.StoryFirst(siHeadersFooters) - 1);
    const int32_t paragraph = std::clamp(doc.SavedMainCaret.Paragraph, 0, last);
    doc.SetCursorPos(paragraph, doc.SavedMainCaret.Offset, doc.SavedMainCaret.Line, 0);
}

// Header and footer editing happens on the pages of the page view, outside print
// preview and with the white space between pages shown.
void ShowPagesForEditing(TDoc& doc)
{
    if (doc.PrintPreview) {
        // When commands can run, preview is left through the print-preview command; otherwise the
        // document leaves it directly.
        if (GetCommandState().RunsCommands())
            ExecuteCommand(cmPrintPreview);
        else
            doc.SetPrintPreview(false);
    }
    if (doc.ViewMode != 0)
        doc.SwitchViewMode(0);
    // The command toggles, so it only runs when white space is hidden, and afterwards it is shown.
    if (GetOptions().View.Flags & TViewOptions::vfHideWhiteSpace)
        ExecuteCommand(cmHideShowWhiteSpace);
}

// Inserts whole paragraphs at the start of the header/footer story. The markers that
// stand there (the first container's start) move behind the new text, so that no
// existing container swallows it.
void InsertAtStoryStart(TDoc& doc, const TMemory& memory)
{
    TPushedFlags lift(doc, { dfLiftEveryStartMarker });
    TTextPosition at;
    MakePosition(doc.StoryFirst(siHeadersFooters), 0, at);
    // The paragraph-end count of the block tells InsertMemory how many paragraphs arrive. The
    // field list is rebuilt afterwards because new container markers came in.
    doc.InsertMemory(memory, at, CountParagraphEnds(memory), siHeadersFooters, imNoRestoringTags);
    doc.UpdateFieldList();
}

// A container of one empty paragraph in the Header or Footer style.
TField* CreateContainer(TDoc& doc, int slot)
{
    TField* container = NewField(doc, fkHeaderFooter);
    TMemory stream;
    // The container wraps exactly one paragraph mark: start marker, mark, end marker.
    AppendObjectItem(stream, tkFieldStart, container->Id);
    AppendObjectItem(stream, tkSpecialChar, ccParagraphMark);
    AppendObjectItem(stream, tkFieldEnd, container->Id);
    TMemory block;
    TParFormat previous = UnsetParFormat();
    AppendParagraphBlock(block, stream.Data(), stream.Size(), DefaultParFormat(), previous);
    InsertAtStoryStart(doc, block);

    // The block brings the default paragraph format; the style goes over it.
    TTextRange range = doc.GetFieldRange(container);
    // IsHeaderSlot picks the Header or Footer style. A negative result means no style was
    // available, and the default format stays.
    const int32_t style =
        EnsureBuiltinStyle(doc, IsHeaderSlot(slot) ? HeaderStyleType : FooterStyleType);
    if (style >= 0)
        doc.ApplyStyle(nullptr, &range, style, 0, nullptr, nullptr);
    return container;
}

// The first section gets a container in each empty slot, as one undoable step; the
// other sections inherit them.
void CreateMissingContainers(TDoc& doc)
{
    // Only the section of paragraph 0 gets containers.
    TSection& first = *doc.SectionOfParagraph(0);
    // Caret and selection are captured before any change, so the pushed operation records the
    // state from before.
    const TSelectionSnapshot saved(doc);
    TOwnedOperation operation(doc, unHeaderAndFooter);
    EnsureHeaderFooterStyles(doc);
    std::array<TField*, HeaderFooterSlotCount> slots = first.HeadersFooters;
    bool created = false;
    // Slots are filled from last to first, and each container goes in at the very start of the
    // story. So when all six are new, slot 0's container, inserted last, stands first in the
    // story.
    for (int slot = HeaderFooterSlotCount - 1; slot >= 0; --slot) {
        if (slots[static_cast<size_t>(slot)])
            continue;
        slots[static_cast<size_t>(slot)] = CreateContainer(doc, slot);
        created = true;
    }
    if (!created) {
        // With nothing inserted, no undo entry is left behind.
        operation.Discard();
        return;
    }
    // One exchange carries every new slot, so a single undo takes all of them back.
    doc.ChangeSectionHeaders(first, slots);
    operation.Push(saved.Caret, *saved.Selection);
}

// The edit of BeginHeaderFooterEdit; false when there is nothing to edit.
bool EnterHeaderFooter(TDoc& doc, TField* container, int32_t pageIndex)
{
    doc.ClearSelection(0);
    if (TPage* page = EditedPageOf(doc))
        page->ClearEditedHeaderFooterBox();

    // Without a given container, the caret's page is used and its header is preferred over its
    // footer. LocatePosition refreshes Caret.Page first. With no pages at all the clamp gives 0,
    // the index test fails, and container stays null.
    if (!container) {
        doc.LocatePosition(doc.Caret);
        pageIndex = std::clamp(doc.Caret.Page, 0, std::max(0, doc.PageCount() - 1));
        if (pageIndex < doc.PageCount()) {
            const TPage& page = *doc.Pages[static_cast<size_t>(pageIndex)];
            container = page.HeaderField ? page.HeaderField : page.FooterField;
        }
    }
    // These are stored even when container is null, so a failed entry leaves no edited
    // header/footer.
    doc.EditedHeaderFooter = container;
    doc.EditedPage = pageIndex;
    if (!container)
        return false;
    if (pageIndex >= doc.PageCount())
        doc.Paginate(doc.PageCount(), pageIndex);

    // Updating the page's field results and laying out the box can change the container's length,
    // so its range is read again before the caret is placed.
    TTextRange range = doc.GetFieldRange(container);
    doc.UpdateFieldResultsForPage(container, pageIndex, range);
    doc.InvalidateSpellState();
    if (TPage* page = EditedPageOf(doc))
        page->LayoutHeaderFooter(container);
    range = doc.GetFieldRange(container);
    {
        // No scrolling while the caret moves; ScrollToHeaderFooter below scrolls the whole box
        // into view instead.
        TPushedFlags noScroll(doc, { dfNoCaretScroll });
        doc.SetCursorPos(range.Start.Paragraph, range.Start.Offset, 0, 0);
    }
    doc.ScrollToHeaderFooter();
    return true;
}

} // namespace

TField* CreateHeaderFooterContainer(TDoc& doc, int slot)
{
    return CreateContainer(doc, slot);
}

void DeleteHeaderFooterContainer(TDoc& doc, TField* container)
{
    // Whole paragraphs go: from the start of the first covered paragraph to the start of the one
    // after the last. For example, a container over paragraphs 12 to 14 deletes from (12,0) to
    // (15,0).
    const TTextRange range = doc.GetFieldRange(container);
    const int32_t first = range.Start.Paragraph;
    const int32_t last = LastCoveredParagraph(range);
    TTextPosition start;
    TTextPosition end;
    MakePosition(first, 0, start);
    MakePosition(last + 1, 0, end);
    if (last < doc.StoryLast(siHeadersFooters)) {
        doc.DeleteRange(nullptr, start, end, dlKeepNotesAndHeaders);
    } else {
        // A deletion that ends at the story's last mark would keep that mark, and the
        // container's end marker with it: the paragraphs go whole.
        auto step =
            TInsDelOperation::ForDeletion(doc, start, end, doc.ParCount(), siHeadersFooters, true);
        step->Undo();
        doc.AddSubOperation(std::move(step));
        doc.ClearTableCache();
    }
    doc.UpdateFieldList();
}

// Returns the slot where the section itself holds the container, or -1 when the container is null
// or only inherited.
int FindOwnHeaderFooterSlot(const TSection& section, const TField* container)
{
    if (!container)
        return -1;
    for (int slot = 0; slot < HeaderFooterSlotCount; ++slot) {
        if (section.HeadersFooters[static_cast<size_t>(slot)] == container)
            return slot;
    }
    return -1;
}

bool ConfirmSameAsPrevious(TDoc& doc)
{
    if (!doc.EditedHeaderFooter)
        return false;
    const TSection& section = *doc.SectionOfPage(doc.EditedPage);
    // An inherited header/footer is copied, not removed, so there is nothing to confirm.
    if (FindOwnHeaderFooterSlot(section, doc.EditedHeaderFooter) < 0)
        return true;
    return MessageDialogOptional(
               "Do you want to remove this header/footer and use that of the previous section "
               "instead?",
               mtConfirm, OptionalSameAsPrevious) == mrYes;
}

bool TDoc::IsOutsideEditedStory(int32_t paragraph) const
{
    // Direct output and print preview treat every paragraph as inside.
    if (Flag(dfDirectOutput) || PrintPreview != 0)
        return false;
    const bool headerFooter = StoryOfParagraph(paragraph) == siHeadersFooters;
    // While a header/footer is edited, paragraphs of other stories are outside; otherwise
    // header/footer paragraphs are.
    return EditedHeaderFooter ? !headerFooter : headerFooter;
}

TTextRange TDoc::GetHeaderFooterRange() const
{
    return EditedHeaderFooter ? EditedHeaderFooter->Range : EmptyRange;
}

TField* TDoc::ResolveHeaderFooter(const TSection* section, int slot)
{
    // An out-of-range slot returns before the section bounds are rebuilt.
    if (slot < 0 || slot >= HeaderFooterSlotCount)
        return nullptr;
    UpdateSectionBounds();
    if (!section)
        return nullptr;
    // The section chains resolve a slot to the section's own container or to the one it inherits
    // from earlier sections.
    return m_sectionChains.HeadersFooters(*this, *section)[static_cast<size_t>(slot)];
}

void TDoc::ChangeSectionHeaders(TSection& section,
                                const std::array<TField*, HeaderFooterSlotCount>& slots)
{
    auto step = std::make_unique<TChangeSectHeadersOperation>(*this, section, slots);
    // The step is run once through Redo before it is recorded.
    step->Redo();
    AddSubOperation(std::move(step));
}

void TDoc::ToggleHeaderFooterEdit(TField* container, int32_t pageIndex, const TTextPosition& caret)
{
    if (EditedHeaderFooter) {
        {
            TPushedFlags noPiecewise(*this, { dfNoPiecewiseSelectionRepaint });
            ClearSelection(0);
        }
        if (TPage* page = EditedPageOf(*this))
            page->ClearEditedHeaderFooterBox();
        EditedHeaderFooter = nullptr;
        InvalidateSpellState();
        // A caret with no paragraph leaves the stored main caret as it was.
        if (caret.Paragraph != NoParagraph)
            SavedMainCaret = caret;
        RestoreMainCaret(*this);
        Repaint();
        RequestMainFormUpdate();
        return;
    }

    SavedMainCaret = Caret;
    // When the container is on another page than the caret, the caret first moves, without
    // scrolling, to the first main-text, footnote or endnote line of that page. The caret saved
    // above is kept.
    if (container && Caret.Page != pageIndex && pageIndex >= 0 && pageIndex < PageCount()) {
        const TAreaKinds kinds = static_cast<TAreaKinds>(
            AreaKindBit(siMainText) | AreaKindBit(siFootnotes) | AreaKindBit(siEndnotes));
        if (const TLine* line = FirstLineInBoxTree(Pages[static_cast<size_t>(pageIndex)], kinds);
            line && line->Paragraph) {
            TPushedFlags noScroll(*this, { dfNoCaretScroll });
            SetCursorPos(line->Paragraph->ParagraphIndex, line->FirstPosition,
                         line->IndexInParagraph, 0);
        }
    }
    // Order matters: pages are shown and containers created before entering, because creating
    // containers inserts paragraphs into the story.
    ShowPagesForEditing(*this);
    CreateMissingContainers(*this);
    BeginHeaderFooterEdit(container, pageIndex);
}

void TDoc::BeginHeaderFooterEdit(TField* container, int32_t pageIndex)
{
    {
        // Repaint and the form update happen only when entering succeeded.
        TPushedFlags quiet(*this, { dfNoPiecewiseSelectionRepaint, dfScrollWithoutPaint });
        if (!EnterHeaderFooter(*this, container, pageIndex))
            return;
    }
    Repaint();
    RequestMainFormUpdate();
}

void TDoc::ScrollToHeaderFooter()
{
    TPage* page = EditedPageOf(*this);
    if (!DocForm || !page || !EditedHeaderFooter)
        return;
    // The header box when the edited container is the page's header, else the footer box.
    const TBox* box = EditedHeaderFooter == page->HeaderField ? page->HeaderBox : page->FooterBox;
    if (!box)
        return;
    // Only vertical scrolling: the rectangle is collapsed sideways to a point that is
    // in view already.
    const int32_t margin = std::min(50, ViewRect.Height() / 8);
    const int32_t x = ScrollOrigin.X + 15;
    const TPixelRect rect { x, box->PixelRect.Top - margin, x, box->PixelRect.Bottom + margin };
    TPixelPoint origin;
    ComputeScrollForCaret(rect, svPlain, origin, false);
    SetScrollPos(origin);
}

void TDoc::RefreshHeaderFooterEdit()
{
    if (!EditedHeaderFooter)
        return;
    TPage* page = EditedPageOf(*this);
    // The edited container is no longer on EditedPage, so editing ends.
    if (!page ||
        (page->HeaderField != EditedHeaderFooter && page->FooterField != EditedHeaderFooter)) {
        EditedHeaderFooter = nullptr;
        // Typing must not go on into a header or footer nobody sees being edited.
        if (StoryOfParagraph(Caret.Paragraph) == siHeadersFooters) {
            GetPostActions().Selection->Clear();
            RestoreMainCaret(*this);
        }
        return;
    }
    TTextRange range = GetFieldRange(EditedHeaderFooter);
    UpdateFieldResultsForPage(EditedHeaderFooter, EditedPage, range);
    range = GetFieldRange(EditedHeaderFooter);
    // After the field update the caret may lie outside the container; it moves to the container's
    // start and the selection is dropped.
    if (!PositionInRangeInclusive(Caret, range)) {
        Caret.Paragraph = range.Start.Paragraph;
        Caret.Offset = range.Start.Offset;
        GetPostActions().Selection->Clear();
    }
    page->LayoutHeaderFooter(EditedHeaderFooter);
    InvalidateSpellState();
    RequestMainFormUpdate();
}

void TDoc::HeadersFootersSameAsPrevious()
{
    TField* edited = EditedHeaderFooter;
    if (!edited)
        return;
    TSection* section = SectionOfPage(EditedPage);
    const int own = FindOwnHeaderFooterSlot(*section, edited);
    TField* next = nullptr;
    // Own slot: link to the previous section. Otherwise: unlink by giving the section its own copy
    // of the inherited container.
    if (own >= 0) {
        // Linking: without an earlier section to take the header or footer from, the
        // page would lose it, so nothing happens.
        TSection* before = SectionBefore(*section);
        next = before ? ResolveHeaderFooter(before, own) : nullptr;
        if (!next)
            return;
        std::array<TField*, HeaderFooterSlotCount> slots = section->HeadersFooters;
        slots[static_cast<size_t>(own)] = nullptr;
        // The slot is cleared first, so the section no longer refers to the container before it is
        // deleted.
        ChangeSectionHeaders(*section, slots);
        DeleteHeaderFooterContainer(*this, edited);
    } else {
        int inherited = -1;
        // Stops at the first slot that resolves to the edited container.
        for (int slot = 0; slot < HeaderFooterSlotCount && inherited < 0; ++slot) {
            if (ResolveHeaderFooter(section, slot) == edited)
                inherited = slot;
        }
        if (inherited < 0)
            return;
        next = CopyHeaderFooterContainer(*this, *edited);
        if (!next)
            return;
        std::array<TField*, HeaderFooterSlotCount> slots = section->HeadersFooters;
        slots[static_cast<size_t>(inherited)] = next;
        ChangeSectionHeaders(*section, slots);
    }
    // Editing goes on in the container the page now shows, with the caret at its start, also
    // handed to the post actions.
    EditedHeaderFooter = next;
    const TTextRange range = GetFieldRange(next);
    Caret.Paragraph = range.Start.Paragraph;
    Caret.Offset = range.Start.Offset;
    TPostActions& post = GetPostActions();
    post.Caret = Caret;
    post.Selection->Clear();
}

TField* CopyHeaderFooterContainer(TDoc& doc, TField& container)
{
    // The copy travels in the program's own format through a hidden document, which
    // brings its fields, bookmarks and objects along under new ids; bookmarks whose
    // names are taken get new ones.
    TPooledFragment source(NewFragment());
    // The fragment's first range is set to the container, so only that text is saved.
    source->Item(0) = doc.GetFieldRange(&container);
    TMemory saved;
    if (!doc.SaveToFile(saved, source.get(), 0))
        return nullptr;
    TDoc temporary(TDocVisibility::Hidden);
    // With the document's bookmark names known, the hidden document can rename clashing bookmarks.
    temporary.SortedBookmarkNames = doc.SortedBookmarkNames;
    if (!OpenDocumentFromMemory(temporary, { saved.Data(), static_cast<size_t>(saved.Size()) }))
        return nullptr;
    TMemory memory;
    doc.ConvertDocToMemory(temporary, temporary.StoryCounts[siMainText], memory);

    // The container's start goes in front of the copy, its end before the closing
    // format record of the copy's last paragraph.
    TInsertBlock last;
    bool any = false;
    TInsertMemoryReader reader(memory);
    // Keeps the last block that ends a paragraph. If there is none, null is returned before any
    // field is created.
    for (TInsertBlock block; reader.Next(block);) {
        if (block.Ended) {
            last = block;
            any = true;
        }
    }
    if (!any)
        return nullptr;
    TField* copy = NewField(doc, fkHeaderFooter);
    TMemory marker;
    AppendObjectItem(marker, tkFieldEnd, copy->Id);
    // The end marker goes in first: inserting the start marker at offset 0 first would shift the
    // content, and last.Offset would no longer point at the right place.
    memory.Insert(marker.Data(), last.Offset + last.Size, marker.Size());
    marker.Clear();
    AppendObjectItem(marker, tkFieldStart, copy->Id);
    memory.Insert(marker.Data(), 0, marker.Size());
    InsertAtStoryStart(doc, memory);
    return copy;
}
