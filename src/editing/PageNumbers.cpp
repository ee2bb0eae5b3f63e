/*
 * Inserts PAGE fields into a document's headers or footers and changes the numbering format of
 * sections. InsertPageNumbers gets options from a registered dialog, which edits the options kept
 * in the global settings. It refuses when any header or footer of the chosen kind holds more than
 * a lone PAGE field, and opens header/footer editing if none is open. It then runs two owned
 * operations: one sets the first section's facing-pages and title-page flags, and the other
 * empties every container of the kind and puts an aligned PAGE field in each slot.
 * FormatPageNumbers records one sub-operation over the sections of a chosen range.
 */
#include "editing/HeaderFooterSubOperations.h"
#include "editing/OwnedOperation.h"
#include "foundation/CommandNumbers.h"
#include "foundation/CommandState.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "layout/Page.h"
#include "model/Doc.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"
#include "model/HeaderFooters.h"
#include "model/PageNumbersDialog.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/UndoNames.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>
#include <vector>

namespace {

// The dialog lives in a function-local static that SetPageNumbersDialog replaces. While it
// converts to false, HasPageNumbersDialog and ShowPageNumbersDialog both report false.
TPageNumbersDialog& RegisteredDialog()
{
    static TPageNumbersDialog dialog;
    return dialog;
}

// The slots that Insert Page Numbers fills, in the order it fills them: default, even
// page, first page.
constexpr std::array<int, 3> HeaderSlots { hfHeader, hfEvenHeader, hfFirstHeader };
// FillContainers pairs index i of these arrays with index i of SlotAlignments, so both must keep
// the order default, even, first.
constexpr std::array<int, 3> FooterSlots { hfFooter, hfEvenFooter, hfFirstFooter };

const std::array<int, 3>& SlotsOfKind(bool headers)
{
    return headers ? HeaderSlots : FooterSlots;
}

// The paragraphs of a container: its range may end at offset 0 of the paragraph after
// its last one.
std::pair<int32_t, int32_t> ContainerParagraphs(const TField& container)
{
    return { container.Range.Start.Paragraph, LastCoveredParagraph(container.Range) };
}

// Every distinct container that the sections hold themselves in the slots of the kind,
// the last section's first. A container two sections share is listed once.
std::vector<TField*> OwnContainers(TDoc& doc, bool headers)
{
    // Section bounds and the field list are brought up to date before the sections' containers are
    // read.
    doc.UpdateSectionBounds();
    doc.UpdateFieldList();
    std::vector<TField*> containers;
    for (auto section = doc.SortedSections.rbegin(); section != doc.SortedSections.rend();
         ++section) {
        for (const int slot : SlotsOfKind(headers)) {
            TField* container = (*section)->HeadersFooters[static_cast<size_t>(slot)];
            if (container &&
                std::find(containers.begin(), containers.end(), container) == containers.end())
                containers.push_back(container);
        }
    }
    return containers;
}

// A PAGE field from the paragraph's start to its mark.
bool HoldsOnlyPageField(const TDoc& doc, int32_t paragraph)
{
    // The mark is the offset of the paragraph's last code. For a paragraph of length 5 the mark is
    // 4, and a PAGE field covering offsets 0 to 4 or beyond qualifies.
    const int32_t mark = doc.Par(paragraph)->Length() - 1;
    return std::any_of(doc.FieldList.begin(), doc.FieldList.end(), [&](const TField* field) {
        const TTextRange& range = field->Range;
        return field->Kind == fkField && field->TypeCode == ftPage &&
               range.Start.Paragraph == paragraph && range.Start.Offset == 0 &&
               range.End.Paragraph == paragraph && range.End.Offset >= mark;
    });
}

// Page numbers may only replace headers or footers that are empty or hold a page
// number and nothing else.
bool HoldNothingButPageNumbers(TDoc& doc, bool headers)
{
    for (const TField* container : OwnContainers(doc, headers)) {
        const auto [first, last] = ContainerParagraphs(*container);
        // A paragraph of length 1 holds only its mark and passes. The bound on ParCount stops a
        // container range that reaches past the document.
        for (int32_t p = first; p <= last && p < doc.ParCount(); ++p) {
            if (doc.Par(p)->Length() > 1 && !HoldsOnlyPageField(doc, p))
                return false;
        }
    }
    return true;
}

void SetFlagByte(TPageParams& params, TPageParams::PageFlag mask, bool on)
{
    // The flag is the lowest bit of its byte.
    const int32_t bit = mask & -mask;
    // For mask 0b1100, mask & -mask is 0b0100. Every bit of the mask is cleared, and only that
    // lowest bit is set when on.
    params[TPageParams::ppFlags] = (params[TPageParams::ppFlags] & ~mask) | (on ? bit : 0);
}

TTextRange SectionRange(TDoc& doc, const TSection& section)
{
    TTextRange range;
    // The last paragraph is clamped so that Par(last) exists. The range ends after that
    // paragraph's full length, mark included.
    const int32_t last = std::clamp(section.LastParagraph, 0, doc.ParCount() - 1);
    MakeRange(section.FirstParagraph, 0, last, doc.Par(last)->Length(), range);
    return range;
}

// Facing pages for inside and outside numbers; the first page without a number has a
// first-page header and footer of its own (title page).
void ChangeFirstSectionPages(TDoc& doc, const TPageNumbersOptions& options, bool joined)
{
    // The snapshot is taken before the operation opens, so Push restores the caret and selection
    // from before any change. Join ties this step to the one recorded when header/footer editing
    // was entered.
    const TSelectionSnapshot saved(doc);
    TOwnedOperation operation(doc, unPageNumbers);
    operation.Step().Join = joined ? 1 : 0;
    TSection& first = *doc.SectionOfParagraph(0);
    TPageParams params = first.PageParams;
    if (options.Alignment == TPageNumbersOptions::paInside ||
        options.Alignment == TPageNumbersOptions::paOutside)
        SetFlagByte(params, TPageParams::pfFacingPages, true);
    // Facing pages is only ever turned on here. The title-page flag follows ShowOnFirstPage both
    // ways.
    SetFlagByte(params, TPageParams::pfTitlePage, !options.ShowOnFirstPage);
    doc.ChangePageSettings(params, SectionRange(doc, first));
    operation.Push(saved.Caret, *saved.Selection);
}

// Editing moves to the header or footer of the edited page that the numbers go into.
void EditKind(TDoc& doc, bool headers)
{
    if (!doc.EditedHeaderFooter || doc.EditedPage < 0 || doc.EditedPage >= doc.PageCount())
        return;
    const TPage& page = *doc.Pages[static_cast<size_t>(doc.EditedPage)];
    const bool editingHeader = doc.EditedHeaderFooter == page.HeaderField;
    if (editingHeader == headers)
        return;
    // With a command runner, the switch goes through the command. Otherwise editing begins on the
    // page's other field, if the page has one.
    if (TCommandState& commands = GetCommandState(); commands.RunsCommands()) {
        commands.ExecuteCommand(cmSwitchHeaderFooter);
        return;
    }
    if (TField* other = headers ? page.HeaderField : page.FooterField)
        doc.BeginHeaderFooterEdit(other, doc.EditedPage);
}

// Everything before each paragraph's mark goes.
void EmptyContainer(TDoc& doc, TField& container)
{
    // The paragraphs go from last to first, so deleting in one does not shift those still to
    // visit. A paragraph whose mark is at offset 0 is already empty. The field list is refreshed
    // after each deletion because ranges move.
    const auto [first, last] = ContainerParagraphs(*doc.FieldById(container.Id));
    for (int32_t p = last; p >= first; --p) {
        const int32_t mark = doc.Par(p)->Length() - 1;
        if (mark <= 0)
            continue;
        TTextPosition start;
        TTextPosition end;
        MakePosition(p, 0, start);
        MakePosition(p, mark, end);
        doc.DeleteRange(nullptr, start, end, 0);
        doc.UpdateFieldList();
    }
}

void InsertPageField(TDoc& doc, TField& container, int32_t alignment)
{
    doc.UpdateFieldList();
    // After EmptyContainer the container starts at its first paragraph's mark. The typing format
    // is forced there so that the field takes the format found at that spot.
    const TTextPosition start = container.Range.Start;
    doc.SetCursorPos(start.Paragraph, start.Offset, 0, TDoc::scRemoveSelection);
    doc.PrepareTypingFormat(doc.Caret, TDoc::TForceTyping::Yes);
    doc.InsertFieldOfType(ftPage, u"");
    doc.UpdateFieldList();
    TParFormat format = UnsetParFormat();
    format[TParAttr::Alignment] = alignment;
    // The container's range is read after the field list update, so the alignment covers the field
    // just inserted.
    TTextRange range = container.Range;
    doc.FormatParagraphs(nullptr, &range, format);
}

// The paragraph alignment of each slot of a section (default, even, first page); -1
// leaves the slot alone.
std::array<int32_t, 3> SlotAlignments(const TPageNumbersOptions& options)
{
    // The codes are 0 for left and 2 for right. paInside gives {0, 2, -1} and paOutside gives {2,
    // 0, -1}, so the first-page slot keeps the default slot's field. Any other alignment goes to
    // all three slots, except that the first-page slot is skipped when ShowOnFirstPage is off.
    constexpr int32_t left = 0;
    constexpr int32_t right = 2;
    switch (options.Alignment) {
    case TPageNumbersOptions::paInside:
        return { left, right, -1 };
    case TPageNumbersOptions::paOutside:
        return { right, left, -1 };
    default: {
        const int32_t alignment = options.Alignment;
        return { alignment, alignment, options.ShowOnFirstPage ? alignment : -1 };
    }
    }
}

void FillContainers(TDoc& doc, const TPageNumbersOptions& options, bool joined)
{
    const bool headers = options.Position == TPageNumbersOptions::ppTop;
    const TSelectionSnapshot saved(doc);
    TOwnedOperation operation(doc, unPageNumbers);
    operation.Step().Join = joined ? 1 : 0;
    // Every own container of the kind is emptied before any is filled, including first-page
    // containers that the alignments then skip.
    for (TField* container : OwnContainers(doc, headers))
        EmptyContainer(doc, *container);

    const std::array<int32_t, 3> alignments = SlotAlignments(options);
    std::set<const TField*> filled;
    for (TSection* section : std::vector<TSection*>(doc.SortedSections)) {
        for (size_t i = 0; i < alignments.size(); ++i) {
            TField* container =
                section->HeadersFooters[static_cast<size_t>(SlotsOfKind(headers)[i])];
            // The -1 test comes before the insert into filled. A container reached first through a
            // skipped slot can therefore still be filled by a later slot. Otherwise the first slot
            // to reach a shared container sets its alignment.
            if (alignments[i] < 0 || !container || !filled.insert(container).second)
                continue;
            InsertPageField(doc, *container, alignments[i]);
        }
    }
    operation.Push(saved.Caret, *saved.Selection);
}

} // namespace

void SetPageNumbersDialog(TPageNumbersDialog dialog)
{
    RegisteredDialog() = std::move(dialog);
}

bool HasPageNumbersDialog()
{
    return static_cast<bool>(RegisteredDialog());
}

bool ShowPageNumbersDialog(TPageNumbersOptions& options)
{
    const TPageNumbersDialog& dialog = RegisteredDialog();
    return dialog && dialog(options);
}

TPageNumbersOptions& RememberedPageNumbersOptions()
{
    return GetOptions().PageNumbers;
}

void TDoc::InsertPageNumbers()
{
    TPageNumbersOptions& options = RememberedPageNumbersOptions();
    if (!ShowPageNumbersDialog(options))
        return;
    const bool headers = options.Position == TPageNumbersOptions::ppTop;
    if (!HoldNothingButPageNumbers(*this, headers)) {
        ShowInformation(
            "This document contains one or more nonempty headers or footers. Page numbers "
            "cannot be inserted automatically in the existing headers/footers because this "
            "might affect the current contents of these headers or footers badly.\r\rTo insert "
            "a page number, please\r\r a) activate the \"View | Header and Footer\" mode,\r b) "
            "place the caret within the target header or footer,\r c) use the \"Insert Page "
            "Number\" button from the \"Header/Footer\" toolbar.");
        return;
    }

    // If entering header/footer editing changes the undo stamp, that entry recorded a step. The
    // step is renamed and both later operations join it, so they undo as one.
    const int32_t stamp = GetUndoStamp();
    if (!EditedHeaderFooter) {
        if (TCommandState& commands = GetCommandState(); commands.RunsCommands()) {
            commands.ExecuteCommand(cmHeaderFooter);
        } else {
            TTextPosition keep;
            // Editing is entered through cmHeaderFooter when commands run. Otherwise it toggles on
            // the caret's page, with a keep position of NoParagraph.
            keep.Paragraph = NoParagraph;
            ToggleHeaderFooterEdit(nullptr, Caret.Page, keep);
        }
    }
    const bool joined = GetUndoStamp() != stamp;
    if (joined && LastStep())
        LastStep()->UndoName = unPageNumbers;

    // The title-page flag is set first, then editing moves to the header or footer kind, and the
    // fields go in last.
    ChangeFirstSectionPages(*this, options, joined);
    EditKind(*this, headers);
    FillContainers(*this, options, joined);
}

void TDoc::FormatPageNumbers(const TPageNumbering& numbering)
{
    TTextRange range;
    // The range is the edited page's section while a header or footer is edited, the first range
    // of a real selection, or else the caret's section. The step gets one copy of the numbering
    // for each section the range covers.
    if (EditedHeaderFooter && EditedPage >= 0) {
        range = SectionRange(*this, *SectionOfPage(EditedPage));
    } else if (!IsCaretOnly(*Selection)) {
        range = Selection->Item(0);
    } else {
        range = SectionRange(*this, *SectionOfParagraph(Caret.Paragraph));
    }
    const std::vector<TSection*> sections = SectionsOfRange(range);
    auto step = std::make_unique<TFormatPageNumberOperation>(
        *this, std::vector<TPageNumbering>(sections.size(), numbering), range);
    // Redo applies the change at once, and the step then joins the current operation as a
    // sub-operation.
    step->Redo();
    AddSubOperation(std::move(step));

    KeepCaretAndSelection(*this, true);
}
