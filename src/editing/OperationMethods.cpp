/*
 * Maps each request record to the document method that carries it out, one RunMethod overload per
 * operation code, called by the dispatcher inside the step it has opened. Most overloads only
 * forward the record's fields. Some first change the step's undo name from the arguments, push a
 * document flag for the length of the call, or leave data in the call state, which the dispatcher
 * hands on to the code's follow-up and after-step. The helpers in the anonymous namespace serve
 * the undo names and the removal of a table of contents. SnapshotIndexEntries gives index
 * generation the pages of its entries.
 */
#include "editing/OperationMethods.h"

#include "editing/Operation.h"
#include "editing/SelfShowingLinks.h"
#include "foundation/CodePages.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/Formats.h"
#include "model/MainFormServices.h"
#include "model/PushedFlags.h"
#include "model/UndoNames.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

// The editing method of each operation code, from its request record. The step carries
// the list's undo name already; a method names it only where the arguments choose.

namespace {

// The text conversions by kind, in the order of their undo names; a kind past the last
// is named as the last.
constexpr std::array ConversionUndoNames = {
    unConvertKeyboardLayouts, unUpperCase, unLowerCase, unInvertCase, unSentenceCase, unHeadingCase,
    unChangeFontCharacterSet,
};

// The paragraph-format steps of kinds 6 and 7 work on list levels: they are named as
// list changes.
bool StepsListLevel(uint8_t kind)
{
    return kind == 6 || kind == 7;
}

TCompoundFragment* SelectionOf(TDoc& doc)
{
    return doc.Selection.get();
}

std::u16string WideName(const std::string& name)
{
    // Narrow names from hyperlink instructions are widened with the default code page, so they can
    // be passed to FindBookmark.
    return AnsiToWide(name, GetDefaultCodePage());
}

bool AddName(std::vector<std::u16string>& names, const std::u16string& name)
{
    // Empty names and names already present are refused, so the list keeps first-seen order
    // without repeats. Adding "A" to {"A", "B"} returns false and leaves the list as it is.
    if (name.empty() || std::find(names.begin(), names.end(), name) != names.end())
        return false;
    names.push_back(name);
    return true;
}

// The bookmarks that belong to the table of contents at the selection: those its
// entries link to, and those that start exactly where it starts.
std::vector<std::u16string> CollectTocBookmarks(TDoc& doc)
{
    std::vector<std::u16string> names;
    TField* toc = doc.FieldAtSelection(fkField, ftToc);
    // With no table of contents at the selection, the list is empty.
    if (!toc)
        return names;
    const TTextRange range = toc->Range;
    // The fragment spans exactly the contents' range and is used for collecting the bookmarks
    // inside it.
    TPooledFragment set(NewFragment());
    set->SetRange(range.Start.Paragraph, range.Start.Offset, range.End.Paragraph, range.End.Offset);
    for (const TField* link : HyperlinksOverlapping(doc, range)) {
        // Links that overlap the range but start before it are not part of the contents.
        if (!PositionInRange(link->Range.Start, range))
            continue;
        const THyperlinkParts target = ParseHyperlinkInstruction(link->Instruction);
        const std::u16string bookmark = WideName(target.Bookmark);
        // Only links within this document count: those with no target whose bookmark exists.
        if (target.Target.empty() && doc.FindBookmark(bookmark))
            AddName(names, bookmark);
    }
    std::vector<TField*> bookmarks;
    doc.CollectFieldsInFragment(*set, fkBookmark, bookmarks, -1);
    for (const TField* bookmark : bookmarks) {
        // Of the bookmarks inside the range, only those starting at its very start are kept; one
        // starting a paragraph later is skipped.
        if (ComparePositions(bookmark->Range.Start, range.Start) == 0)
            AddName(names, bookmark->Instruction);
    }
    return names;
}

} // namespace

std::vector<TIndexEntryPage> SnapshotIndexEntries(TDoc& doc)
{
    // Pagination comes first so the pages located below are current, and the entry list is
    // refreshed before it is read.
    doc.PaginateAll();
    doc.UpdateIndexEntryList();
    std::vector<TIndexEntryPage> entries;
    entries.reserve(doc.IndexEntries.size());
    for (TField* entry : doc.IndexEntries) {
        // A copy is used, since LocatePosition fills in the page of the position it is given; the
        // entry's own range stays as it was.
        TTextPosition start = entry->Range.Start;
        doc.LocatePosition(start);
        // Entries keep the order of doc.IndexEntries.
        entries.push_back({ entry, start.Page });
    }
    return entries;
}

void RunMethod(TDoc& doc, const TChangePageSettingsRequest& request, TCallState& state, TOperation&)
{
    // NoScroll makes the dispatcher finish the step with dfNoCaretScroll pushed, so the caret is
    // not scrolled into view.
    state.NoScroll = true;
    doc.ChangePageSettings(request.Params, request.Range);
}

void RunMethod(TDoc& doc, const TFormatParagraphsRequest& request, TCallState&, TOperation&)
{
    doc.FormatParagraphs(request.Fragment, request.Range, request.Format);
}

void RunMethod(TDoc& doc, const TFormatFontRequest& request, TCallState&, TOperation&)
{
    doc.FormatFont(request.Fragment, request.Range, request.Format, request.Flags);
}

void RunMethod(TDoc& doc, const TStepCharAttributeRequest& request, TCallState&, TOperation&)
{
    // Works on the selection, with no range.
    doc.StepCharAttribute(SelectionOf(doc), nullptr, request.Attribute, request.Step);
}

void RunMethod(TDoc& doc, const TApplyFormatBrushRequest&, TCallState&, TOperation&)
{
    doc.ApplyFormatBrush();
}

void RunMethod(TDoc& doc, const TShrinkPageCountRequest&, TCallState& state, TOperation&)
{
    state.NoScroll = true;
    // The result is kept in the call state, which outlives the step until the after-step.
    state.Result = doc.ShrinkPageCount();
}

void RunMethod(TDoc& doc, const TFormatTabsRequest& request, TCallState&, TOperation&)
{
    doc.FormatTabs(request.Tabs.DefaultTabInterval, request.Tabs.TabTableIndex);
}

void RunMethod(TDoc& doc, const TResetToStyleRequest& request, TCallState&, TOperation& step)
{
    // Any nonzero Character names the step as a font change; zero keeps the list's name.
    if (request.Character != 0)
        step.UndoName = unFontFormat;
    doc.ResetToStyle(request.Fragment, request.Range, request.Character);
}

void RunMethod(TDoc& doc, const TStepParagraphFormatRequest& request, TCallState&, TOperation& step)
{
    // Kinds 6 and 7 rename the step; every other kind keeps the default name.
    if (StepsListLevel(request.Kind))
        step.UndoName = unLists;
    doc.StepParagraphFormat(request.Fragment, request.Range, request.Kind, request.Step);
}

void RunMethod(TDoc& doc, const TApplyStyleRequest& request, TCallState&, TOperation&)
{
    doc.ApplyStyle(SelectionOf(doc), nullptr, request.Style, request.WithFormatting, nullptr,
                   nullptr);
}

void RunMethod(TDoc& doc, const TFormatStyleListRequest& request, TCallState&, TOperation& step)
{
    // A request carrying a new style list names the step as a change of the document's styles.
    if (CarriesNewStyleList(request.Info))
        step.UndoName = unFormatDocumentStyles;
    doc.FormatStyleList(SelectionOf(doc), nullptr, request.Info);
}

void RunMethod(TDoc& doc, const TUpdateStyleFromSelectionRequest& request, TCallState& state,
               TOperation&)
{
    state.NoScroll = true;
    doc.UpdateStyleFromSelection(request.Style);
}

void RunMethod(TDoc& doc, const TInsertMemoryAtCaretRequest& request, TCallState&, TOperation&)
{
    // The typing format at the caret is prepared before the insertion, without forcing typing.
    doc.PrepareTypingFormat(doc.Caret, TDoc::TForceTyping::No);
    doc.InsertMemoryAtCaret(request.Memory, request.ParagraphEnds, request.Flags);
}

void RunMethod(TDoc& doc, const TInsertAtCaretRequest& request, TCallState&, TOperation&)
{
    doc.PrepareTypingFormat(doc.Caret, TDoc::TForceTyping::No);
    doc.InsertAtCaret(request.Text, request.Flags);
}

void RunMethod(TDoc& doc, const TPasteRequest& request, TCallState&, TOperation&)
{
    doc.Paste(request.Data);
}

void RunMethod(TDoc& doc, const TPasteDuvaveZiduRequest& request, TCallState&, TOperation&)
{
    // An empty bank returns before anything is recorded, so the step stays empty and the
    // dispatcher drops it.
    if (request.Bank.IsEmpty())
        return;
    // The flag is on only while the bank pastes and is popped when flag leaves scope.
    TPushedFlags flag(doc, { dfPastingDuvaveZidu });
    request.Bank.PasteInto(doc);
}

void RunMethod(TDoc& doc, const TDeleteRangeRequest& request, TCallState&, TOperation&)
{
    // Every deletion through this code runs with dfWholeCellsDeletion set.
    TPushedFlags flag(doc, { dfWholeCellsDeletion });
    doc.DeleteRange(request.Fragment, request.Start, request.End, request.Flags);
}

void RunMethod(TDoc& doc, const TReplaceRangeRequest& request, TCallState&, TOperation&)
{
    doc.ReplaceRange(request.Start, request.End, request.Text, request.Flags);
}

void RunMethod(TDoc& doc, const TMoveOrCopyFragmentRequest& request, TCallState&, TOperation&)
{
    doc.MoveOrCopyFragment(request.Fragment, request.SourceStart, request.SourceEnd, request.Target,
                           request.Flags);
}

void RunMethod(TDoc& doc, const TJoinParagraphsRequest& request, TCallState&, TOperation&)
{
    doc.JoinParagraphs(request.First, request.Last);
}

void RunMethod(TDoc& doc, const TSplitParagraphsAtLinesRequest& request, TCallState&, TOperation&)
{
    doc.SplitParagraphsAtLines(request.First, request.Last);
}

void RunMethod(TDoc& doc, const TSortParagraphsRequest& request, TCallState& state, TOperation&)
{
    // The range goes through the state's copies, so whatever SortParagraphs leaves in them stays
    // in the call state for the follow-up and after-step.
    state.First = request.First;
    state.Last = request.Last;
    state.Result = doc.SortParagraphs(state.First, state.Last, request.Order);
}

void RunMethod(TDoc& doc, const TMoveParagraphsRequest& request, TCallState&, TOperation&)
{
    doc.MoveParagraphs(request.Direction);
}

void RunMethod(TDoc& doc, const TFormatObjectsRequest& request, TCallState&, TOperation&)
{
    doc.FormatObjects(request.Formats, request.Objects);
}

void RunMethod(TDoc& doc, const TConvertSelectionTextRequest& request, TCallState&,
               TOperation& step)
{
    // Kind picks the undo name by index, clamped to the last entry: kind 2 gives unLowerCase, and
    // kind 9 gives unChangeFontCharacterSet.
    step.UndoName =
        ConversionUndoNames[std::min<size_t>(request.Kind, ConversionUndoNames.size() - 1)];
    // Paint deferral, which the dispatcher pushes for every call, is switched off for this
    // conversion.
    doc.SetFlag(dfPaintDeferred, false);
    doc.ConvertSelectionText(request.Source, request.Target, request.Kind, request.Flags,
                             request.Extra);
}

void RunMethod(TDoc& doc, const TChangeDefaultLanguageRequest& request, TCallState&, TOperation&)
{
    doc.ChangeDefaultLanguage(request.Language);
}

void RunMethod(TDoc& doc, const TAutocorrectTypedWordRequest& request, TCallState&, TOperation&)
{
    doc.AutocorrectTypedWord(request.Typed, request.Position);
}

void RunMethod(TDoc& doc, const TAutocorrectRangeRuleRequest& request, TCallState&, TOperation&)
{
    doc.AutocorrectRangeRule(request.Position, request.Rule);
}

void RunMethod(TDoc& doc, const TChangeSectionFormatRequest& request, TCallState&, TOperation&)
{
    doc.ChangeSectionFormat(request.Range, request.Format);
}

void RunMethod(TDoc& doc, const TInsertBookmarkRequest& request, TCallState&, TOperation&)
{
    doc.InsertBookmark(request.Name);
}

void RunMethod(TDoc& doc, const TDeleteBookmarkRequest& request, TCallState&, TOperation&)
{
    // The field list is refreshed so the lookup sees the current bookmarks. An unknown name
    // deletes nothing and leaves the step empty.
    doc.UpdateFieldList();
    if (TField* bookmark = doc.FindBookmark(request.Name))
        doc.DeleteField(bookmark);
}

void RunMethod(TDoc& doc, const TInsertIndexEntriesRequest& request, TCallState&, TOperation&)
{
    doc.InsertIndexEntries(request.Instruction);
}

void RunMethod(TDoc& doc, const TAutoMarkIndexEntriesRequest& request, TCallState&, TOperation&)
{
    doc.AutoMarkIndexEntries(request.Words, request.Entries);
}

void RunMethod(TDoc& doc, const TEditFieldCodeRequest& request, TCallState&, TOperation&)
{
    doc.EditFieldCode(request.Field, request.Instruction);
}

void RunMethod(TDoc& doc, const TRemoveHyperlinkRequest&, TCallState&, TOperation&)
{
    // Without a hyperlink at the selection, nothing is recorded.
    if (TField* link = doc.FieldAtSelection(fkField, ftHyperlink))
        doc.RemoveHyperlink(link);
}

void RunMethod(TDoc& doc, const TDeactivateHyperlinksRequest&, TCallState&, TOperation&)
{
    doc.DeactivateHyperlinks();
}

void RunMethod(TDoc& doc, const TInsertHyperlinkRequest& request, TCallState&, TOperation&)
{
    std::vector<TField*> links;
    // Requires a selection. Every hyperlink collected in it is deleted, from the last collected to
    // the first, before the new link is inserted.
    doc.CollectFieldsInFragment(*doc.Selection, fkField, links, ftHyperlink);
    for (auto link = links.rbegin(); link != links.rend(); ++link)
        doc.DeleteField(*link);
    doc.InsertHyperlink(request.Instruction, request.DisplayText);
}

void RunMethod(TDoc& doc, const TConvertHyperlinksToTextRequest&, TCallState&, TOperation&)
{
    doc.ConvertHyperlinksToText();
}

void RunMethod(TDoc& doc, const TGenerateTocRequest& request, TCallState& state, TOperation&)
{
    // Count keeps what GenerateTOC returns, for use after the step.
    state.Count = doc.GenerateTOC(request.Options);
}

void RunMethod(TDoc& doc, const TRemoveTocRequest&, TCallState& state, TOperation&)
{
    // The bookmarks are gathered before the field goes, because the removal takes away the range
    // they are found by.
    state.Bookmarks = CollectTocBookmarks(doc);
    doc.RemoveTocField();
}

void RunMethod(TDoc& doc, const TInsertFieldRequest& request, TCallState&, TOperation&)
{
    doc.InsertFieldAtCaret(request.Field);
}

void RunMethod(TDoc& doc, const TInsertFieldOfTypeRequest& request, TCallState& state, TOperation&)
{
    // The new field is kept in the call state.
    state.NewField = doc.InsertFieldOfType(request.TypeCode, request.Instruction);
}

void RunMethod(TDoc& doc, const TUpdateFieldResultsRequest& request, TCallState&, TOperation&)
{
    doc.UpdateFieldResults(request.Fragment, request.Range, request.Types);
}

void RunMethod(TDoc& doc, const TDeleteFieldsRequest& request, TCallState&, TOperation&)
{
    const std::vector<TField*>& fields = request.Fields;
    // Fields are deleted in reverse of the given order.
    for (auto field = fields.rbegin(); field != fields.rend(); ++field)
        doc.DeleteField(*field);
}

void RunMethod(TDoc& doc, const TChangeSectionBreakRequest& request, TCallState&, TOperation&)
{
    doc.ChangeSectionBreak(request.Paragraph, request.Kind);
}

void RunMethod(TDoc& doc, const THeadersFootersSameAsPreviousRequest&, TCallState&, TOperation&)
{
    doc.HeadersFootersSameAsPrevious();
}

void RunMethod(TDoc& doc, const TAssignSectionFormatRequest& request, TCallState&, TOperation&)
{
    doc.AssignSectionFormat(request.Target, request.Source);
}

void RunMethod(TDoc& doc, const TInsertSymbolRequest& request, TCallState& state, TOperation&)
{
    // The character format from before the insertion is saved in the call state.
    state.FormatBefore = doc.CurrentCharFormat;
    doc.InsertSymbol(request.Character, request.FontName, request.Charset);
}

void RunMethod(TDoc& doc, const TFormatPageNumbersRequest& request, TCallState&, TOperation&)
{
    doc.FormatPageNumbers(request.Numbering);
}

void RunMethod(TDoc& doc, const TAppendEnvelopeRequest& request, TCallState&, TOperation&)
{
    doc.AppendEnvelope(request.Address, request.ReturnAddress, request.Flags);
}

void RunMethod(TDoc& doc, const TSetHyphenationOptionsRequest& request, TCallState&, TOperation&)
{
    doc.SetHyphenationOptions(request.Options);
}

void RunMethod(TDoc& doc, const TChangeFieldFormatsRequest& request, TCallState&, TOperation&)
{
    // Fields and Switches may be nil.
    doc.ChangeFieldFormats(request.Fields, request.Kind, request.Switches);
}

void RunMethod(TDoc& doc, const TApplyListRequest& request, TCallState&, TOperation&)
{
    doc.ApplyListToSelection(request.List);
}

void RunMethod(TDoc& doc, const TRemoveListRequest&, TCallState&, TOperation&)
{
    doc.RemoveListFromSelection();
}

void RunMethod(TDoc& doc, const TDeleteListRequest& request, TCallState&, TOperation&)
{
    doc.DeleteList(request.List);
}

void RunMethod(TDoc& doc, const TApplyListCopyRequest& request, TCallState&, TOperation&)
{
    doc.ApplyListCopy(request.List);
}

void RunMethod(TDoc& doc, const TConvertToManualListRequest& request, TCallState&, TOperation&)
{
    doc.ConvertToManualList(request.List);
}

void RunMethod(TDoc& doc, const TProcessImagesRequest& request, TCallState&, TOperation&)
{
    doc.ProcessImages(request.ColorDepth);
}

void RunMethod(TDoc& doc, const TStepListNumberSizeRequest& request, TCallState&, TOperation&)
{
    doc.StepListNumberSize(request.Grow, request.Possible, true);
}

void RunMethod(TDoc& doc, const TChangeListFormatRequest& request, TCallState&, TOperation&)
{
    doc.ChangeListFormat(request.List, request.Definition);
}

void RunMethod(TDoc& doc, const TInsertNoteRequest& request, TCallState&, TOperation&)
{
    doc.InsertNote(request.Options);
}

void RunMethod(TDoc& doc, const TConvertNotesRequest& request, TCallState&, TOperation&)
{
    doc.ConvertNotes(request.Containers);
}

void RunMethod(TDoc& doc, const TInsertTableRequest& request, TCallState&, TOperation&)
{
    doc.InsertTable(request.Rows, request.Columns, request.RowContents, 0);
}

void RunMethod(TDoc& doc, const TGoToNextCellRequest&, TCallState&, TOperation&)
{
    doc.GoToNextCell();
}

void RunMethod(TDoc& doc, const TFormatRowsRequest& request, TCallState&, TOperation&)
{
    doc.FormatRows(request.Format);
}

void RunMethod(TDoc& doc, const TMergeCellsRequest&, TCallState&, TOperation&)
{
    doc.MergeCells();
}

void RunMethod(TDoc& doc, const TSplitCellsRequest&, TCallState&, TOperation&)
{
    doc.SplitCells();
}

void RunMethod(TDoc& doc, const TSplitTableRequest&, TCallState&, TOperation&)
{
    doc.SplitTable();
}

void RunMethod(TDoc& doc, const TDeleteTablePartRequest& request, TCallState&, TOperation&)
{
    doc.DeleteTablePart(request.Kind);
}

void RunMethod(TDoc& doc, const TDistributeRowsRequest&, TCallState&, TOperation&)
{
    doc.DistributeRows();
}

void RunMethod(TDoc& doc, const TDistributeColumnsRequest&, TCallState&, TOperation&)
{
    doc.DistributeColumns();
}

void RunMethod(TDoc& doc, const TInsertRowOrColumnRequest&, TCallState&, TOperation&)
{
    doc.InsertRowOrColumnAt();
}

void RunMethod(TDoc& doc, const TInsertRowsAboveRequest&, TCallState&, TOperation&)
{
    // 1 inserts above and 0 below; InsertColumns uses the same values for left and right.
    doc.InsertRows(1);
}

void RunMethod(TDoc& doc, const TInsertRowsBelowRequest&, TCallState&, TOperation&)
{
    doc.InsertRows(0);
}

void RunMethod(TDoc& doc, const TInsertColumnsLeftRequest&, TCallState&, TOperation&)
{
    doc.InsertColumns(1);
}

void RunMethod(TDoc& doc, const TInsertColumnsRightRequest&, TCallState&, TOperation&)
{
    doc.InsertColumns(0);
}

void RunMethod(TDoc& doc, const TInsertCellsRequest& request, TCallState&, TOperation&)
{
    doc.InsertCells(request.Down);
}

void RunMethod(TDoc& doc, const TJoinWithPrecedingTableRequest& request, TCallState&, TOperation&)
{
    doc.JoinWithPrecedingTable(request.Paragraph);
}

void RunMethod(TDoc& doc, const TTableToTextRequest&, TCallState&, TOperation&)
{
    doc.TableToText();
}

void RunMethod(TDoc& doc, const TTextToTableRequest& request, TCallState&, TOperation&)
{
    doc.TextToTable(request.Columns, request.Rows, request.Separator);
}

void RunMethod(TDoc& doc, const TChangeDocumentPropertiesRequest& request, TCallState&, TOperation&)
{
    doc.ChangeDocumentProperties(request.Properties);
}

void RunMethod(TDoc& doc, const TGenerateIndexRequest& request, TCallState& state, TOperation&)
{
    // The entries and their pages are taken before the index is generated, and the same list is
    // kept in the call state. For this code, the dispatcher has already begun a page view when the
    // view mode is not 0.
    state.IndexInstruction = &request.Instruction;
    state.IndexEntries = SnapshotIndexEntries(doc);
    doc.GenerateIndex(request.Instruction, state.IndexEntries);
}

void RunMethod(TDoc& doc, const TToggleSelectionLockRequest& request, TCallState&, TOperation&)
{
    // Unlock may be nil.
    doc.ToggleSelectionLock(request.Unlock);
}

void RunMethod(TDoc& doc, const TSetNoteSeparatorRequest& request, TCallState&, TOperation&)
{
    doc.SetNoteSeparator(request.Separator);
}

void RunMethod(TDoc& doc, const TOvertypeMultipleSelectionRequest&, TCallState&, TOperation&)
{
    // Takes no arguments and works on the multiple selection as it stands.
    doc.OvertypeMultipleSelection();
}
