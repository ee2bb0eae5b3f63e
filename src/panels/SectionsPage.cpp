/*
 * Drives the Sections page. ReadSectionsPage lists the section ids, picks the highlighted section
 * and builds its report. RunSectionLink decodes the id of a clicked report link and acts on it:
 * flipping a category bit, moving the highlight, opening a dialog, toggling a page flag, or
 * creating, viewing and deleting header and footer containers. The highlighted section is stored
 * in doc.Panels by section id, not index, and document edits go through TOwnedOperation so that
 * each is recorded as an undo step. Most paths end with RequestUpdate, so the main window
 * refreshes the page and the report is rebuilt with the new state.
 */
#include "panels/SectionsPage.h"

#include "commands/FieldDialogServices.h"
#include "commands/ObjectDialogServices.h"
#include "documents/CommandTarget.h"
#include "editing/BuiltinStyles.h"
#include "editing/OperationRequests.h"
#include "editing/OwnedOperation.h"
#include "foundation/CommandNumbers.h"
#include "foundation/CommandState.h"
#include "foundation/HyperBoxLayout.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "layout/Page.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/Field.h"
#include "model/HeaderFooters.h"
#include "model/MainFormServices.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/SectionSettings.h"
#include "model/UndoNames.h"
#include "panels/SectionReport.h"

#include <algorithm>
#include <array>
#include <climits>
#include <memory>

namespace {

using enum TSectionReportLink;

// All six category bits set: (1 << 6) - 1 = 63.
constexpr int32_t AllCategories = (1 << SectionReportCategoryCount) - 1;
// Must equal the 4 that SectionReportHeaderFooterLink multiplies the slot by, or decoded slot and
// action would not match the report's links.
constexpr int32_t ActionsPerSlot = 4;
// The view mode passed to SwitchViewMode before any header/footer action.
constexpr uint8_t PageLayoutView = 0;
// Style type numbers handed to EnsureBuiltinStyle for a new or copied container, chosen by whether
// the slot is a header slot.
constexpr int32_t HeaderStyleType = 31;
constexpr int32_t FooterStyleType = 32;
// The document's note-separator flags.
constexpr uint8_t FootnoteSeparatorBit = 1;
// These must stay equal to the builder's bits in SectionReport.cpp, which show the state this page
// toggles.
constexpr uint8_t EndnoteSeparatorBit = 2;
// The optional question that offers the preview of a header or footer no page shows.
constexpr int32_t OptionalPreviewQuestion = 44;

const char* const FirstPageQuestion =
    "You need to activate \"Different header and footer on the first page of Section %s\" "
    "before a First Page %s can be created.\r\rWould you like Pelorind to activate this "
    "option for you?";
const char* const OddEvenQuestion =
    "You need to activate \"All the document sections have different headers/footers on odd "
    "and even pages\" before specific headers or footers can be created for odd or even "
    "pages.\r\rWould you like Pelorind to activate this option for you?";
// The section number fills two placeholders, so callers pass it twice.
const char* const NoPageForNew =
    "This %s cannot be created because currently no page of the required type belongs to "
    "Section %s.\rPlease create the required page type for Section %s, and try again.";
const char* const NoPageForView =
    "Currently, none of the document pages use this %s. Accordingly, it cannot be viewed or "
    "edited in the document window.\r\rTo view or edit this %s in the document window, "
    "please create the appropriate pages for Section %s, and try again. You might also need "
    "to adjust the settings at the bottom of the \"Section properties\" box.";
const char* const PreviewQuestion =
    "\r\rWould you like to preview the contents of this %s in a separate window?";

const char* ContainerWord(int32_t slot)
{
    return IsHeaderSlot(slot) ? "header" : "footer";
}

std::string Number(int32_t value)
{
    return std::to_string(value);
}

void RequestUpdate()
{
    // Without a main form, nothing is refreshed.
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

TSection* SectionAtIndex(TDoc& doc, int32_t index)
{
    // Bounds are refreshed first, so the index refers to the current sections; an index outside
    // them gives nullptr.
    doc.UpdateSectionBounds();
    if (index < 0 || index >= static_cast<int32_t>(doc.SortedSections.size()))
        return nullptr;
    return doc.SortedSections[static_cast<size_t>(index)];
}

int32_t IndexOfSection(const TDoc& doc, const TSection* section)
{
    // Gives -1 for any pointer not in the sorted list, nullptr included.
    const auto found = std::ranges::find(doc.SortedSections, section);
    return found == doc.SortedSections.end()
               ? -1
               : static_cast<int32_t>(found - doc.SortedSections.begin());
}

TTextRange SectionRange(TDoc& doc, const TSection& section)
{
    TTextRange range;
    // The range runs from the start of the first paragraph to the full length of the last one.
    MakePosition(section.FirstParagraph, 0, range.Start);
    MakePosition(section.LastParagraph, doc.Par(section.LastParagraph)->Length(), range.End);
    return range;
}

// The section commands that follow (the dialogs, page numbering) act on the caret's
// section: the caret goes to the section's start unless it is inside already.
void MakeSubjectOfSectionCommands(TDoc& doc, const TSection& section)
{
    // Header/footer editing ends first, so the caret is placed in the main text.
    if (doc.EditedHeaderFooter)
        ExecuteCommand(cmEndHeaderFooterEditing);
    if (doc.Caret.Paragraph >= section.FirstParagraph &&
        doc.Caret.Paragraph <= section.LastParagraph)
        return;
    // The pushed flag keeps the caret move from scrolling the document; it is restored when
    // noScroll goes out of scope.
    TPushedFlags noScroll(doc, { dfNoCaretScroll });
    doc.SetCursorPos(section.FirstParagraph, 0, 0, TDoc::scRemoveSelection);
}

// The dialogs a board link opens offer only "This section" and leave runs of continuous
// sections alone, for as long as they run.
class TSectionDialogFlags
{
public:
    // Scoped guard: ORs the flags into the command state for its lifetime, and the destructor puts
    // back the byte saved at construction. Copying is deleted so the restore happens once.
    explicit TSectionDialogFlags(uint8_t flags)
        : m_state(GetCommandState()), m_before(m_state.StateFlags)
    {
        m_state.StateFlags = static_cast<uint8_t>(m_state.StateFlags | flags);
    }
    ~TSectionDialogFlags() { m_state.StateFlags = m_before; }
    TSectionDialogFlags(const TSectionDialogFlags&) = delete;
    TSectionDialogFlags& operator=(const TSectionDialogFlags&) = delete;

private:
    TCommandState& m_state;
    uint8_t m_before;
};

// One undoable "format sections" step that gives the section the page record.
void ApplyPageParams(TDoc& doc, const TSection& section, const TPageParams& params)
{
    // The range and the selection snapshot are taken before the operation starts, and Push records
    // them so that undo restores the caret and selection.
    const TTextRange range = SectionRange(doc, section);
    const TSelectionSnapshot saved(doc);
    TOwnedOperation operation(doc, unFormatSections);
    doc.ChangePageSettings(params, range);
    operation.Push(saved.Caret, *saved.Selection);
}

void EditPageRecord(TDoc& doc, const TSection& section)
{
    TObjectDialogServices& dialogs = GetObjectDialogServices();
    // Without a page settings dialog the link does nothing.
    if (!dialogs.HasPageSettingsDialog())
        return;
    MakeSubjectOfSectionCommands(doc, section);
    TPageParams params = section.PageParams;
    int32_t scope = atThisSection;
    TTextRange range = SectionRange(doc, section);
    bool accepted = false;
    {
        // The inner block releases the flags before ApplyPageParams runs, so they are in force
        // only while the dialog is open.
        const TSectionDialogFlags fromPanel(TCommandState::csSectionDialogFromPanel |
                                            TCommandState::csSectionDialogNoContinuousCheck);
        accepted = dialogs.EditPageSettings(doc, params, scope, range);
    }
    // Only the edited params are applied, and only to this section, as one undo step.
    if (accepted)
        ApplyPageParams(doc, section, params);
}

void TogglePageFlag(TDoc& doc, const TSection& section, TPageParams::PageFlag flag)
{
    MakeSubjectOfSectionCommands(doc, section);
    TPageParams params = section.PageParams;
    // Flips the flag on a copy of the page record and applies it as one step. The same call both
    // sets and clears a flag.
    params.SetFlag(flag, !params.Flag(flag));
    ApplyPageParams(doc, section, params);
}

void ShowColumns(TDoc& doc, const TSection& section)
{
    TObjectDialogServices& dialogs = GetObjectDialogServices();
    if (!dialogs.HasColumnsDialog())
        return;
    MakeSubjectOfSectionCommands(doc, section);
    // The flag is held until ShowColumnsDialog returns.
    const TSectionDialogFlags fromPanel(TCommandState::csSectionDialogFromPanel);
    dialogs.ShowColumnsDialog(doc);
}

void EditNoteOptions(TDoc& doc, const TSection& section)
{
    TFieldDialogServices& dialogs = GetFieldDialogServices();
    if (!dialogs.HasNoteOptionsDialog())
        return;
    constexpr int32_t BoardMode = 2;
    TSectionSettings settings;
    settings.Footnotes = section.FootnoteSettings;
    settings.Endnotes = section.EndnoteSettings;
    settings.NoteMarkFormats = { doc.FootnoteRefFormat, doc.EndnoteRefFormat };
    TInsertNote_Options options;
    options.MarkFormats = settings.NoteMarkFormats;
    int32_t scope = atThisSection;
    // Any result other than NoteDialogApply leaves the document untouched.
    if (dialogs.EditNoteOptions(BoardMode, settings.Footnotes, settings.Endnotes, options, scope) !=
        TFieldDialogServices::NoteDialogApply)
        return;
    settings.NoteMarkFormats = options.MarkFormats;
    // The caret is moved only when there is a selection or it lies in another section, so that the
    // atThisSection scope refers to this section.
    const bool caretInSection =
        !doc.HasSelection() && doc.SectionOfParagraph(doc.Caret.Paragraph) == &section;
    if (!caretInSection) {
        TPushedFlags noScroll(doc, { dfNoCaretScroll });
        doc.SetCursorPos(section.FirstParagraph, 0, 0, TDoc::scRemoveSelection);
    }
    doc.ApplySectionSettings(atThisSection, nullptr, settings, skNotes);
}

void ShowBreakMenu(TDoc& doc, int32_t index, int32_t linkId, const TSectionLinkHost& host)
{
    TSection& section = *doc.SortedSections[static_cast<size_t>(index)];
    // Used to ignore a BreakAfter link on the last section.
    const bool last = index + 1 == static_cast<int32_t>(doc.SortedSections.size());
    // The first section has no break before it, the last none after it.
    if ((linkId == SectionLinkId(BreakBefore) && index == 0) ||
        (linkId == SectionLinkId(BreakAfter) && last))
        return;
    if (doc.EditedHeaderFooter)
        ExecuteCommand(cmEndHeaderFooterEditing);
    // The break before a section belongs to the previous one's last paragraph, FirstParagraph - 1.
    // The break after is on this section's last paragraph. The caret goes to Length() - 1, just
    // before the paragraph's final character.
    const int32_t paragraph =
        linkId == SectionLinkId(BreakBefore) ? section.FirstParagraph - 1 : section.LastParagraph;
    doc.SetCursorPos(paragraph, doc.Par(paragraph)->Length() - 1, INT_MAX, TDoc::scRemoveSelection);
    doc.ScrollCaretIntoView(TDoc::svNearTop);
    // The highlight stays on this section while the menu is shown.
    SetTargetSection(doc, index);
    // The host may leave the callback unset, in which case only the caret moves.
    if (host.PopUpBreakMenu)
        host.PopUpBreakMenu();
}

// --- Headers and footers ---------------------------------------------------------------

// The nearest section before the one at index that has a container of its own in the
// slot; nullptr when none has.
TSection* EarlierOwner(TDoc& doc, int32_t index, int32_t slot)
{
    // Example: for index 3, sections 2, 1 and 0 are checked in that order and the first owner
    // found wins.
    for (int32_t n = index - 1; n >= 0; --n) {
        TSection* section = doc.SortedSections[static_cast<size_t>(n)];
        if (section->HeadersFooters[static_cast<size_t>(slot)])
            return section;
    }
    return nullptr;
}

void ApplyContainerStyle(TDoc& doc, TField* container, int32_t slot)
{
    TTextRange range = doc.GetFieldRange(container);
    // A negative style number means none is available, and the container keeps its current
    // formatting.
    const int32_t style =
        EnsureBuiltinStyle(doc, IsHeaderSlot(slot) ? HeaderStyleType : FooterStyleType);
    if (style >= 0)
        doc.ApplyStyle(nullptr, &range, style, 0, nullptr, nullptr);
}

// Inside the open operation: a new container for the slot, empty or a copy of the one
// the section inherits; nullptr when the copy cannot be made.
TField* NewContainer(TDoc& doc, int32_t index, int32_t slot, int32_t action)
{
    // hfaCreate makes an empty container. Every other action copies the nearest earlier owner's
    // container and gives it the header or footer style. No owner, or a failed copy, gives
    // nullptr.
    if (action == hfaCreate)
        return CreateHeaderFooterContainer(doc, slot);
    TSection* owner = EarlierOwner(doc, index, slot);
    TField* source = owner ? owner->HeadersFooters[static_cast<size_t>(slot)] : nullptr;
    TField* copy = source ? CopyHeaderFooterContainer(doc, *source) : nullptr;
    if (copy)
        ApplyContainerStyle(doc, copy, slot);
    return copy;
}

// Creates the container as one undoable step; nullptr (and nothing recorded) on failure.
TField* CreateContainer(TDoc& doc, int32_t index, int32_t slot, int32_t action)
{
    // The snapshot is taken before the operation opens, for Push to record.
    const TSelectionSnapshot saved(doc);
    TOwnedOperation operation(doc, unFormatSections);
    EnsureHeaderFooterStyles(doc);
    TField* container = NewContainer(doc, index, slot, action);
    if (!container)
        return nullptr; // the operation takes back what it recorded
    TSection& section = *doc.SortedSections[static_cast<size_t>(index)];
    // ChangeSectionHeaders takes the whole slot array, so a copy with one entry replaced is
    // passed.
    std::array<TField*, HeaderFooterSlotCount> slots = section.HeadersFooters;
    slots[static_cast<size_t>(slot)] = container;
    doc.ChangeSectionHeaders(section, slots);
    // The later sections inherit from the first: it gets every slot, empty ones too.
    TSection& first = *doc.SortedSections.front();
    std::array<TField*, HeaderFooterSlotCount> firstSlots = first.HeadersFooters;
    bool missing = false;
    for (int32_t n = 0; n < HeaderFooterSlotCount; ++n) {
        if (!firstSlots[static_cast<size_t>(n)]) {
            firstSlots[static_cast<size_t>(n)] = CreateHeaderFooterContainer(doc, n);
            missing = true;
        }
    }
    if (missing)
        doc.ChangeSectionHeaders(first, firstSlots);
    // One push covers the new container and any slots added to the first section, so a single undo
    // removes both.
    operation.Push(saved.Caret, *saved.Selection);
    return container;
}

void DeleteContainer(TDoc& doc, TSection& section, int32_t slot)
{
    // Editing ends first, since the container about to be deleted may be the one open for editing.
    if (doc.EditedHeaderFooter)
        ExecuteCommand(cmEndHeaderFooterEditing);
    TField* container = section.HeadersFooters[static_cast<size_t>(slot)];
    const TSelectionSnapshot saved(doc);
    TOwnedOperation operation(doc, unFormatSections);
    std::array<TField*, HeaderFooterSlotCount> slots = section.HeadersFooters;
    slots[static_cast<size_t>(slot)] = nullptr;
    // The slot is cleared before the field is deleted.
    doc.ChangeSectionHeaders(section, slots);
    DeleteHeaderFooterContainer(doc, container);
    operation.Push(saved.Caret, *saved.Selection);
}

// The first page, in page order, that shows the container; -1 for none.
int32_t FirstPageShowing(TDoc& doc, const TField* container)
{
    // Paginates the whole document first, so page indexes match the current layout.
    doc.PaginateAll();
    for (int32_t page = 0; page < doc.PageCount(); ++page) {
        const TPage& shown = *doc.Pages[static_cast<size_t>(page)];
        if (shown.HeaderField == container || shown.FooterField == container)
            return page;
    }
    return -1;
}

void EditOnPage(TDoc& doc, TField* container, int32_t page)
{
    // Hidden white space is switched off before editing on a page.
    if (GetOptions().View.Flags & TViewOptions::vfHideWhiteSpace)
        ExecuteCommand(cmHideShowWhiteSpace);
    // A position with NoParagraph is passed as the edit position.
    TTextPosition unset;
    unset.Paragraph = NoParagraph;
    doc.ToggleHeaderFooterEdit(container, page, unset);
    FocusDocumentWindow(doc);
}

// The container shown in a separate window: a hidden copy of its text, laid out with the
// section's page settings.
void PreviewContainer(TDoc& doc, const TSection& section, TField* container,
                      const TSectionLinkHost& host)
{
    if (!host.ShowPreview)
        return;
    // Saves the container's range to memory and reopens it in a hidden document; a failed save or
    // open returns without showing anything.
    TPooledFragment source(NewFragment());
    source->Item(0) = doc.GetFieldRange(container);
    TMemory saved;
    if (!doc.SaveToFile(saved, source.get(), 0))
        return;
    auto preview = std::make_unique<TDoc>(TDocVisibility::Hidden);
    if (!OpenDocumentFromMemory(*preview, { saved.Data(), static_cast<size_t>(saved.Size()) }))
        return;
    preview->UpdateSectionBounds();
    // The preview's first section takes this section's settings, so its text is laid out with
    // them.
    if (!preview->SortedSections.empty())
        preview->SortedSections.front()->Assign(section);
    // Page fields have no page to count outside the document: they show their result again.
    TTextRange whole = preview->GetMainTextRange();
    TFieldTypeSet types = LayoutDependentFieldTypes();
    preview->Perform(TUpdateFieldResultsRequest { .Range = whole, .Types = types });
    preview->PaginateAll();
    // preview is owned here and destroyed when this function returns, so the host sees it only
    // during this call.
    host.ShowPreview(*preview);
}

void ViewUnusedContainer(TDoc& doc, int32_t index, int32_t slot, TField* container,
                         const TSectionLinkHost& host)
{
    const std::string sectionNumber = Number(index + 1);
    const std::string explanation = FormatMessageText(
        NoPageForView, { ContainerWord(slot), ContainerWord(slot), sectionNumber });
    // An empty container has nothing to preview, so only the explanation is shown.
    if (IsEmptyHeaderFooter(doc, *container)) {
        ShowInformation(explanation);
        return;
    }
    const TSection& section = *doc.SortedSections[static_cast<size_t>(index)];
    const bool followsContinuous =
        index > 0 &&
        doc.SortedSections[static_cast<size_t>(index - 1)]->Format.BreakKind == sbContinuous;
    // After a continuous break the preview opens without a question. Otherwise the explanation and
    // question go through MessageDialogOptional, and only mrYes continues.
    if (!followsContinuous &&
        MessageDialogOptional(explanation +
                                  FormatMessageText(PreviewQuestion, { ContainerWord(slot) }),
                              mtConfirm, OptionalPreviewQuestion) != mrYes)
        return;
    PreviewContainer(doc, section, container, host);
}

// The question that comes before creating a first-page or odd/even container while the
// section does not use such pages; false when the user declines.
bool ConfirmPageKind(TDoc& doc, int32_t index, int32_t slot)
{
    // First-page slots need pfTitlePage and even-page slots need pfFacingPages; the remaining
    // slots need no question.
    TSection& section = *doc.SortedSections[static_cast<size_t>(index)];
    TPageParams::PageFlag flag {};
    std::string question;
    if (slot == hfFirstHeader || slot == hfFirstFooter) {
        flag = TPageParams::pfTitlePage;
        question = FormatMessageText(FirstPageQuestion, { Number(index + 1), ContainerWord(slot) });
    } else if (slot == hfEvenHeader || slot == hfEvenFooter) {
        flag = TPageParams::pfFacingPages;
        question = OddEvenQuestion;
    } else {
        return true;
    }
    // When the section already has the flag, no question is asked.
    if (section.PageParams.Flag(flag))
        return true;
    if (MessageDialog(question, mtConfirm, ButtonSet({ mbYes, mbNo })) != mrYes)
        return false;
    // Turning the flag on is its own undo step, recorded before the container's step.
    TogglePageFlag(doc, section, flag);
    return true;
}

void RunHeaderFooterLink(TDoc& doc, int32_t index, int32_t linkId, const TSectionLinkHost& host)
{
    // Example: linkId 23 is offset 7 from HeaderFooter, giving slot 1 and action 3 (hfaDelete).
    const int32_t slot = (linkId - SectionLinkId(HeaderFooter)) / ActionsPerSlot;
    const int32_t action = (linkId - SectionLinkId(HeaderFooter)) % ActionsPerSlot;
    TSection& section = *doc.SortedSections[static_cast<size_t>(index)];
    TField* own = section.HeadersFooters[static_cast<size_t>(slot)];
    const bool create = action == hfaCreate || action == hfaCreateOwn;
    // A link laid out before an undo may ask for what is no longer so.
    if (create == (own != nullptr))
        return;
    // Creating one's own copy needs an earlier owner to copy from.
    if (action == hfaCreateOwn && !EarlierOwner(doc, index, slot))
        return;

    doc.SwitchViewMode(PageLayoutView);
    if (action == hfaDelete) {
        DeleteContainer(doc, section, slot);
        return;
    }
    if (action == hfaCreate && !ConfirmPageKind(doc, index, slot))
        return;
    // When the container is already open for editing, the view just scrolls to it.
    if (action == hfaViewEdit && own == doc.EditedHeaderFooter) {
        doc.ScrollToHeaderFooter();
        RequestUpdate();
        return;
    }
    if (doc.EditedHeaderFooter)
        ExecuteCommand(cmEndHeaderFooterEditing);
    // On failure CreateContainer has recorded nothing, so returning leaves the document as it was.
    TField* container = create ? CreateContainer(doc, index, slot, action) : own;
    if (!container)
        return;
    // A page index of -1 means no page shows the container.
    const int32_t page = FirstPageShowing(doc, container);
    if (page >= 0) {
        EditOnPage(doc, container, page);
        return;
    }
    if (action == hfaCreate) {
        // A header or footer no page shows cannot be edited: it is not kept.
        doc.Undo(true);
        doc.ClearRedo();
        // The highlight stays on the section the message refers to.
        SetTargetSection(doc, index);
        ShowInformation(FormatMessageText(
            NoPageForNew, { ContainerWord(slot), Number(index + 1), Number(index + 1) }));
        return;
    }
    // An existing container no page shows gets the explanation and perhaps a preview. A copy made
    // by hfaCreateOwn that no page shows is kept, with no message.
    if (action == hfaViewEdit)
        ViewUnusedContainer(doc, index, slot, container, host);
}

} // namespace

// Report text used when no section is highlighted.
const char* const NoSectionReport = "\016<No section selected>";

int32_t SectionLinkCursor(int32_t linkId)
{
    // Links that toggle in place get the arrow cursor: category ids 0..5, the four boxes from
    // MirrorMargins to EndnoteSeparators, and the two header/footer boxes. Every other link gets
    // the hand cursor.
    const bool toggles =
        (linkId >= 0 && linkId <= SectionReportCategoryCount - 1) ||
        (linkId >= SectionLinkId(MirrorMargins) && linkId <= SectionLinkId(EndnoteSeparators)) ||
        linkId == SectionLinkId(DifferentFirstPage) || linkId == SectionLinkId(DifferentOddEven);
    return toggles ? ArrowLinkCursor : HandLinkCursor;
}

std::string SectionLinkHint(int32_t linkId)
{
    switch (linkId) {
    case SectionLinkId(BreakBefore):
    case SectionLinkId(BreakAfter):
        return "Click to change break type";
    case SectionLinkId(Columns):
        return "Click to change column settings of highlighted section";
    case SectionLinkId(Paper):
        return "Click to change paper format of highlighted section";
    case SectionLinkId(Margins):
        return "Click to change page margins of highlighted section";
    case SectionLinkId(PageNumbering):
        return "Click to change page numbering options of highlighted section";
    case SectionLinkId(FootnoteOptions):
    case SectionLinkId(EndnoteOptions):
        return "Click to change the footnote/endnote options";
    default:
        break;
    }
    // Example: id 18 is offset 2, giving slot 0 and action 2, so the hint is the "create own" text
    // with that slot's container word.
    if (linkId >= SectionLinkId(HeaderFooter) && linkId <= LastHeaderFooterLink) {
        static constexpr std::array<const char*, ActionsPerSlot> hints {
            "Click to create %s for highlighted section",
            "Click to view %s",
            "Click to create own %s for highlighted section",
            "Click to delete %s",
        };
        const int32_t slot = (linkId - SectionLinkId(HeaderFooter)) / ActionsPerSlot;
        const int32_t action = (linkId - SectionLinkId(HeaderFooter)) % ActionsPerSlot;
        return FormatMessageText(hints[static_cast<size_t>(action)], { ContainerWord(slot) });
    }
    // Ids at or above Section are section rows: id 46 gives "Click to highlight Section 3".
    if (linkId >= SectionLinkId(Section))
        return "Click to highlight " + SectionRowText(linkId - SectionLinkId(Section));
    return {};
}

std::string SectionRowText(int32_t row)
{
    // Row 0 is "Section 1".
    return "Section " + Number(row + 1);
}

int32_t TargetSection(TDoc& doc)
{
    doc.UpdateSectionBounds();
    const int32_t id = doc.Panels.TargetSection;
    // A stored id of 0 means no target. An id whose section is no longer in the sorted list gives
    // -1.
    return id == 0 ? -1 : IndexOfSection(doc, doc.SectionById(id));
}

void SetTargetSection(TDoc& doc, int32_t section)
{
    const TSection* target = SectionAtIndex(doc, section);
    doc.Panels.TargetSection = target ? target->Id : 0;
}

TSectionsPageView ReadSectionsPage(TDoc& doc, int32_t visibleRows)
{
    doc.UpdateSectionBounds();
    // The report reads the header and footer containers.
    doc.UpdateFieldList();
    TSectionsPageView view;
    for (const TSection* section : doc.SortedSections)
        view.SectionIds.push_back(section->Id);
    const int32_t count = static_cast<int32_t>(view.SectionIds.size());
    // The stored first row is clamped to 0..count-1, or to 0 when there are no sections.
    int32_t firstRow = std::clamp(doc.Panels.SectionFirstRow, 0, std::max(0, count - 1));

    // A stored target wins; otherwise the highlight is derived from where the user is working.
    int32_t highlight = TargetSection(doc);
    if (highlight < 0) {
        std::vector<TSection*> candidates;
        // Candidates come from the edited header/footer's page, else the selection's sections,
        // else the caret's section.
        if (doc.EditedHeaderFooter)
            candidates = { doc.SectionOfPage(doc.EditedPage) };
        else if (doc.HasSelection())
            candidates = doc.SectionsOfFragment(*doc.Selection);
        else
            candidates = { doc.SectionOfParagraph(doc.Caret.Paragraph) };
        // Only a single candidate is highlighted, so a selection spanning two sections leaves
        // none.
        if (candidates.size() == 1)
            highlight = IndexOfSection(doc, candidates.front());
        if (highlight >= 0) {
            SetTargetSection(doc, highlight);
            // Scrolls just enough to show the highlight. Example: 5 visible rows, first row 0,
            // highlight 7 gives first row 3.
            const int32_t rows = std::max(1, visibleRows);
            if (highlight < firstRow)
                firstRow = highlight;
            else if (highlight >= firstRow + rows)
                firstRow = highlight - rows + 1;
        }
    }
    doc.Panels.SectionFirstRow = firstRow;
    view.Highlight = highlight;
    view.FirstRow = firstRow;
    // An index of -1 gives the fixed text rather than calling BuildSectionReport.
    view.Report = highlight < 0 ? std::string(NoSectionReport) : BuildSectionReport(doc, highlight);
    return view;
}

bool SectionRowsDiffer(const TSectionsPageView& shown, const TSectionsPageView& wanted)
{
    // The report text is not compared, only the list of rows, the highlight and the first visible
    // row.
    return shown.SectionIds != wanted.SectionIds || shown.Highlight != wanted.Highlight ||
           shown.FirstRow != wanted.FirstRow;
}

bool SectionRowPreviewRange(TDoc& doc, int32_t row, TTextRange& range)
{
    const TSection* section = SectionAtIndex(doc, row);
    if (!section)
        return false;
    range = SectionRange(doc, *section);
    // While a selection preview is active, the caret saved before it is used.
    const TTextPosition& caret = doc.SelectionPreviewState != 0 ? doc.PreviewSavedCaret : doc.Caret;
    // True only when the caret lies outside the section, inclusive of both ends.
    return !PositionInRangeInclusive(caret, range);
}

void RunSectionLink(TDoc& doc, int32_t section, int32_t linkId, const TSectionLinkHost& host)
{
    // Category links only flip their bit: linkId 2 XORs 0b000100 into the stored set.
    if (linkId >= 0 && linkId <= SectionReportCategoryCount - 1) {
        uint8_t& expanded = GetOptions().Internal.SectionManagerCategories;
        expanded = static_cast<uint8_t>(expanded ^ (1 << linkId));
        RequestUpdate();
        return;
    }
    TSection* target = SectionAtIndex(doc, section);
    if (!target)
        return;
    // A section-row link moves the highlight when the row exists, and refreshes in either case.
    if (linkId >= SectionLinkId(Section)) {
        if (SectionAtIndex(doc, linkId - SectionLinkId(Section)))
            SetTargetSection(doc, linkId - SectionLinkId(Section));
        RequestUpdate();
        return;
    }
    // Cases that break end with a refresh and focus on the document window. The break menu returns
    // without either, and header/footer links refresh without refocusing.
    switch (linkId) {
    case SectionLinkId(BreakBefore):
    case SectionLinkId(BreakAfter):
        ShowBreakMenu(doc, section, linkId, host);
        return;
    case SectionLinkId(Columns):
        ShowColumns(doc, *target);
        break;
    case SectionLinkId(Paper):
    case SectionLinkId(Margins):
        EditPageRecord(doc, *target);
        break;
    case SectionLinkId(MirrorMargins):
        TogglePageFlag(doc, *target, TPageParams::pfMirrorMargins);
        break;
    case SectionLinkId(SuppressEndnotes):
        TogglePageFlag(doc, *target, TPageParams::pfNoEndnotesHere);
        break;
    case SectionLinkId(DifferentFirstPage):
        TogglePageFlag(doc, *target, TPageParams::pfTitlePage);
        break;
    case SectionLinkId(DifferentOddEven):
        TogglePageFlag(doc, *target, TPageParams::pfFacingPages);
        break;
    case SectionLinkId(FootnoteSeparators):
    case SectionLinkId(EndnoteSeparators): {
        // The chosen bit is flipped with XOR and the whole new flag byte is sent as one request.
        const uint8_t bit = linkId == SectionLinkId(FootnoteSeparators) ? FootnoteSeparatorBit
                                                                        : EndnoteSeparatorBit;
        doc.Perform(TSetNoteSeparatorRequest {
            .Separator = static_cast<uint8_t>(doc.NoteSeparatorFlags ^ bit) });
        break;
    }
    case SectionLinkId(PageNumbering):
        MakeSubjectOfSectionCommands(doc, *target);
        ExecuteCommand(cmPageNumberingFormat);
        break;
    case SectionLinkId(FootnoteOptions):
    case SectionLinkId(EndnoteOptions):
        EditNoteOptions(doc, *target);
        break;
    default:
        // Any id outside the known ranges is ignored.
        if (linkId >= SectionLinkId(HeaderFooter) && linkId <= LastHeaderFooterLink) {
            RunHeaderFooterLink(doc, section, linkId, host);
            RequestUpdate();
            return;
        }
        return;
    }
    RequestUpdate();
    FocusDocumentWindow(doc);
}

void RunSectionReportCommand(int32_t commandId)
{
    uint8_t& expanded = GetOptions().Internal.SectionManagerCategories;
    // Only the expand-all and collapse-all commands change the set; any other command id is
    // ignored without a refresh.
    if (commandId == HyperBoxExpandAllCommand)
        expanded = AllCategories;
    else if (commandId == HyperBoxCollapseAllCommand)
        expanded = 0;
    else
        return;
    RequestUpdate();
}
