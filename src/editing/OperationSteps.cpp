#include "editing/OperationSteps.h"

#include "editing/CallState.h"
#include "editing/Operation.h"
#include "editing/OperationMethods.h"
#include "editing/OperationRequests.h"
#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/MainFormServices.h"
#include "model/Section.h"
#include "model/UndoNames.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// A rebuilt index moves the text after it, so its entries can land on other pages
// than the ones it lists; each re-run fixes that, but a page boundary can make the
// entries flip back and forth between two layouts for ever. A few re-runs settle every
// ordinary case; past them the index stands as built.
constexpr int32_t MaxIndexReruns = 3;

using TStepHook = void (*)(TDoc&, TCallState&);

// Marks a code of Operations.def without a follow-up or after-step.
constexpr TStepHook none = nullptr;

// Runs a nested operation as a part of the step just recorded: one undo takes both
// back.
template <class TRequest>
void PerformJoined(TDoc& doc, TUndoName undoName, const TRequest& request)
{
    doc.UndoNameOverride = undoName;
    {
        TScopeGuard resetName([&doc] { doc.UndoNameOverride = NoUndoNameOverride; });
        doc.Perform(request);
    }
    if (doc.Flag(dfStepRecorded)) {
        if (TOperation* last = doc.LastStep())
            last->Join = 1;
    } else {
        doc.SetFlag(dfStepRecorded, true);
    }
}

void UpdateFieldsJoined(TDoc& doc, TTextRange range, TFieldTypeSet types, TUndoName undoName)
{
    // Without a fragment the method works on the range.
    PerformJoined(doc, undoName, TUpdateFieldResultsRequest { .Range = range, .Types = types });
}

void RestartSpellCheck(TDoc& doc, TCallState&)
{
    doc.InvalidateSpellState();
}

// The page references of a new table of contents point at bookmarks laid out by now.
void UpdateTocPageRefs(TDoc& doc, TCallState& state)
{
    if (state.Count <= 0)
        return;
    TTextPosition before = doc.Caret;
    before.Offset = std::max(0, before.Offset - 1);
    TTextRange tocRange;
    if (!doc.FindFieldAt(before, &tocRange, ftToc, fkField))
        return;
    std::vector<TField*> fields;
    TPooledFragment set(NewFragment());
    set->SetRange(tocRange.Start.Paragraph, tocRange.Start.Offset, tocRange.End.Paragraph,
                  tocRange.End.Offset);
    doc.CollectFieldsInFragment(*set, fkField, fields, ftPageRef);
    if (fields.empty())
        return;
    const std::u16string lastBookmark = AnsiToWide(
        ParsePageRefInstruction(fields.back()->Instruction).Bookmark, GetDefaultCodePage());
    if (TField* bookmark = doc.FindBookmark(lastBookmark))
        doc.EnsureParagraphLaidOut(bookmark->Range.Start.Paragraph);
    TFieldTypeSet types;
    types.set(ftPageRef);
    UpdateFieldsJoined(doc, tocRange, types, unTableOfContents);
}

// A new field shows its result at once, and the caret goes after it.
void UpdateNewField(TDoc& doc, TCallState& state)
{
    if (!state.NewField)
        return;
    TTextRange range = state.NewField->Range;
    TFieldTypeSet types;
    types.set(state.NewField->TypeCode);
    UpdateFieldsJoined(doc, range, types, unInsertField);
    range = state.NewField->Range;
    if (TOperation* last = doc.LastStep())
        last->CaretAfter = range.End;
    doc.SetCursorPos(range.End.Paragraph, range.End.Offset, 0, 0);
}

// The text typed after a symbol goes on in the format from before the symbol.
void RestoreFormatAfterSymbol(TDoc& doc, TCallState& state)
{
    TEditOptions& options = GetOptions().Edit;
    const uint16_t saved = options.Flags;
    options.Flags &= static_cast<uint16_t>(~TEditOptions::efFmtWithoutSel);
    TScopeGuard restore([&options, saved] { options.Flags = saved; });
    PerformJoined(doc, unInsertSymbol,
                  TFormatFontRequest {
                      .Fragment = doc.Selection.get(), .Format = state.FormatBefore, .Flags = 0 });
}

// The page numbers of the sections that follow a change of the page-number format.
void UpdatePageNumberFields(TDoc& doc, TCallState&)
{
    TSection* first = nullptr;
    TSection* last = nullptr;
    if (doc.EditedHeaderFooter && doc.EditedPage >= 0) {
        first = last = doc.SectionOfPage(doc.EditedPage);
    } else if (doc.HasSelection()) {
        first = doc.SectionOfParagraph(doc.Selection->Item(0).Start.Paragraph);
        last = doc.SectionOfParagraph(doc.Selection->Item(0).End.Paragraph);
    } else {
        first = last = doc.SectionOfParagraph(doc.Caret.Paragraph);
    }
    if (!first || !last)
        return;
    doc.UpdateSectionBounds();
    TTextRange range;
    const int32_t lastParagraph = std::min(last->LastParagraph, doc.ParCount() - 1);
    MakeRange(first->FirstParagraph, 0, lastParagraph,
              std::max(0, doc.Par(lastParagraph)->Length() - 1), range);
    TFieldTypeSet types;
    types.set(ftPage);
    types.set(ftPageRef);
    UpdateFieldsJoined(doc, range, types, unPageNumbers);
}

void RecreateFontCaret(TDoc& doc, TCallState&)
{
    if (!doc.Flag(dfCaretFollowsFont))
        return;
    if (doc.DocForm)
        doc.DocForm->RecreateCaret();
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateUI();
}

void ReportUnshrinkablePages(TDoc& doc, TCallState& state)
{
    if (state.Result != 0)
        return;
    doc.Repaint();
    ShowInformation("Cannot shrink page count.");
}

void ClearStatusText(TDoc& doc, TCallState&)
{
    if (doc.Flag(dfKeepStatusText))
        return;
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->ClearStatusText();
}

void ReportMissingHeadings(TDoc&, TCallState& state)
{
    if (state.Count > 0)
        return;
    ShowInformation("Pelorind found no paragraph associated with \"Heading\" styles in this "
                    "document.\rThe Table Of Contents for this document could not be created.\r\r"
                    "Note: Pelorind scans for \"Heading\" styles starting from current cursor "
                    "position\rdown to end of documents, or till another Table Of Contents is "
                    "encountered.\rYou might need to re-position the cursor to a proper location,\r"
                    "or create \"Heading\" style associations for this document.");
}

void OfferBookmarkRemoval(TDoc& doc, TCallState& state)
{
    if (state.Bookmarks.empty())
        return;
    const int32_t answer = MessageDialogOptional(
        "Pelorind is removing a Table of Contents.\r\rWould you like the corresponding "
        "bookmarks to be removed too?",
        mtConfirm, 16);
    if (answer != mrYes)
        return;
    for (const std::u16string& name : state.Bookmarks)
        PerformJoined(doc, unRemoveFields, TDeleteBookmarkRequest { .Name = name });
}

// The paragraphs of the sorted run, from the second on, whose text repeats the one
// before them.
std::vector<int32_t> CollectDuplicateParagraphs(const TDoc& doc, int32_t first, int32_t last)
{
    std::vector<int32_t> duplicates;
    first = std::max(first, 0);
    last = std::min(last, doc.ParCount() - 1);
    for (int32_t p = first + 1; p <= last; ++p) {
        if (SameCharacterCodes(*doc.Par(p - 1), *doc.Par(p)))
            duplicates.push_back(p);
    }
    return duplicates;
}

void OfferDuplicateSelection(TDoc& doc, TCallState& state)
{
    if (state.Result != 1)
        return;
    const std::vector<int32_t> duplicates =
        CollectDuplicateParagraphs(doc, state.First, state.Last);
    if (duplicates.empty())
        return;
    const int32_t answer = MessageDialogOptional(
        "The current selection includes several paragraphs with identical text. Would you "
        "like Pelorind to select all the duplicate items?",
        mtConfirm, 43);
    if (answer != mrYes)
        return;
    doc.SetCursorPos(duplicates.front(), 0, 0, TDoc::scRemoveSelection);
    TCompoundFragment& selection = *doc.Selection;
    for (size_t i = 0; i < duplicates.size(); ++i) {
        const int32_t p = duplicates[i];
        TTextRange range;
        MakeRange(p, 0, p, doc.Par(p)->Length(), range);
        if (i == 0)
            selection.SetRange(p, 0, p, doc.Par(p)->Length());
        else
            selection.Insert(selection.Count(), range);
    }
    doc.NormalizeSelection(selection);
    doc.UpdateCurrentFormat();
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
    doc.Repaint();
}

// Split cells share their rows' height evenly.
void DistributeSplitRows(TDoc& doc, TCallState&)
{
    PerformJoined(doc, unFormatTable, TDistributeRowsRequest {});
}

// Nested re-runs of the index build: each runs inside the after-step of the one before.
int32_t g_indexRerunDepth = 0;

void RebuildMovedIndex(TDoc& doc, TCallState& state)
{
    const bool moved = SnapshotIndexEntries(doc) != state.IndexEntries;
    state.IndexEntries.clear();
    state.PageView.reset();
    doc.ArrangePages();
    doc.Repaint();
    if (!moved || g_indexRerunDepth >= MaxIndexReruns || !state.IndexInstruction)
        return;
    // The caret stands after the index: the re-run finds the index there and
    // replaces it.
    const int32_t before = std::max(0, doc.Caret.Paragraph - 1);
    doc.SetCursorPos(before, std::max(0, doc.Par(before)->Length() - 1), 0,
                     TDoc::scRemoveSelection);
    ++g_indexRerunDepth;
    TScopeGuard depth([] { --g_indexRerunDepth; });
    // The re-run's own re-run comes back before this one could mark its step as
    // joined, so the step is found by its place, not as the last of the history.
    const auto place = static_cast<size_t>(doc.UndoPosition + 1);
    doc.UndoNameOverride = unIndex;
    {
        TScopeGuard resetName([&doc] { doc.UndoNameOverride = NoUndoNameOverride; });
        doc.Perform(TGenerateIndexRequest { .Instruction = *state.IndexInstruction });
    }
    if (place < doc.History.size() && doc.Flag(dfStepRecorded))
        doc.History[place]->Join = 1;
    doc.SetFlag(dfStepRecorded, true);
}

// What the list says of each code besides its method, indexed by the code.
struct TCodeEntry
{
    uint8_t Code { 0 };
    TUndoName UndoName { unOperation };
    TStepHook FollowUp { nullptr };
    TStepHook AfterStep { nullptr };
};

constexpr std::array<TCodeEntry, OperationCodeCount> Entries = { {
#define OPERATION(code, name, undoName, followUp, afterStep)                                       \
    { code, undoName, followUp, afterStep },
#include "editing/Operations.def"
#undef OPERATION
} };

constexpr bool CodesAreDenseAndInOrder()
{
    for (size_t i = 0; i < Entries.size(); ++i) {
        if (Entries[i].Code != i)
            return false;
    }
    return true;
}
static_assert(CodesAreDenseAndInOrder());

// Nullptr for a code outside the list.
const TCodeEntry* EntryOf(TOperationCode code)
{
    const auto index = static_cast<size_t>(code);
    return index < Entries.size() ? &Entries[index] : nullptr;
}

} // namespace

TUndoName DefaultUndoName(TOperationCode code)
{
    const TCodeEntry* entry = EntryOf(code);
    return entry ? entry->UndoName : unOperation;
}

void RunFollowUp(TDoc& doc, TOperationCode code, TCallState& state)
{
    const TCodeEntry* entry = EntryOf(code);
    if (entry && entry->FollowUp)
        entry->FollowUp(doc, state);
}

void RunAfterStep(TDoc& doc, TOperationCode code, TCallState& state)
{
    const TCodeEntry* entry = EntryOf(code);
    if (entry && entry->AfterStep)
        entry->AfterStep(doc, state);
}
