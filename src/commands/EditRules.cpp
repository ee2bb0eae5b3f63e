/*
 * Decides whether each command of the edit and insert group may run now and, when one may not,
 * records why. EditAndInsertRule first offers the identifier to NoDocumentRule for commands that
 * need no document. It then requires a document and dispatches by identifier, either to chains of
 * the condition helpers or to the shared rules for joining paragraphs, bookmarks, index entries,
 * locked fragments and pasting. Each helper stops a chain by calling Fail, which stores the reason
 * in the manager and yields false. The paste rule caches the clipboard's state in the command
 * manager, and GetPasteVariant reads that cached table kind to choose which paste command a plain
 * paste becomes.
 */
#include "commands/CommandManager.h"
#include "commands/EnablingRules.h"
#include "commands/FormattingDialogServices.h"
#include "commands/PanelServices.h"
#include "documents/ClipboardManager.h"
#include "documents/CommandTarget.h"
#include "documents/DuvaveZidu.h"
#include "editing/Hyperlinks.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FormatDescriptions.h"
#include "model/LinkNavigation.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/TableRow.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The browse object kind that steps by pages.
constexpr uint8_t BrowseByPage = 4;
// Table selection kinds of the clipboard's "Table Selection Type".
constexpr uint8_t TableKindColumns = 1;
constexpr uint8_t TableKindRows = 2;
constexpr uint8_t TableKindWholeTable = 3;

// --- Conditions: each answers true when the command may go on, false after recording its
// code. They need the document.

bool NotInNotes(const TEnableTest& test)
{
    // The || short-circuits, so Fail records its code and supplies false only when the condition
    // on the left is false; the other conditions below follow the same pattern.
    return !test.Doc->IsInNotes() || test.Fail(drNotesSelected);
}

bool HasSelection(const TEnableTest& test)
{
    return test.Doc->HasSelection() || test.Fail(drNothingSelected);
}

bool NotDuvaveZidu(const TEnableTest& test)
{
    return !test.Doc->Flag(dfIsDuvaveZidu) || test.Fail(drIsDuvaveZidu);
}

bool SingleRange(const TEnableTest& test)
{
    return test.Doc->IsSingleRangeSelection() || test.Fail(drMultipleSelection);
}

bool HasBookmarks(const TEnableTest& test)
{
    // BookmarkNames is read only after UpdateFieldList, so the answer follows the document's
    // current fields and not an earlier listing.
    test.Doc->UpdateFieldList();
    return !test.Doc->BookmarkNames.empty() || test.Fail(drNoBookmarks);
}

// Records no reason: LockedFragmentRule turns a false answer into drNoLockedSelection, while the
// rule for 5350 uses it only as an alternative to a selection.
bool HasLockedFragments(TDoc& doc)
{
    doc.UpdateFieldList();
    return !doc.LockedFields.empty();
}

// --- Queries ------------------------------------------------------------------------

bool IsNoteStory(int32_t story)
{
    return story == siFootnotes || story == siEndnotes;
}

// From the earliest start to the latest end of the selected ranges.
TTextRange SelectionBounds(const TDoc& doc)
{
    // Item(0) is read unconditionally, so the selection must hold at least one range; callers
    // reach this only after HasSelection and SingleRange pass. Example: the ranges (2,5)-(2,9) and
    // (1,3)-(1,4) give the bounds (1,3)-(2,9).
    const TCompoundFragment& set = *doc.Selection;
    TTextRange bounds = set.Item(0);
    for (int32_t i = 1; i < set.Count(); ++i) {
        if (ComparePositions(set.Item(i).Start, bounds.Start) < 0)
            bounds.Start = set.Item(i).Start;
        if (ComparePositions(set.Item(i).End, bounds.End) > 0)
            bounds.End = set.Item(i).End;
    }
    return bounds;
}

// Both paragraphs must lie in table cells, and those cells must start at the same paragraph,
// meaning they are one cell. A paragraph outside any cell gives false.
bool InOneCell(TDoc& doc, int32_t first, int32_t last)
{
    TTextRange firstCell;
    TTextRange lastCell;
    return doc.GetCellRange(first, firstCell) && doc.GetCellRange(last, lastCell) &&
           firstCell.Start.Paragraph == lastCell.Start.Paragraph;
}

// Two positions inside the same note yield the same field pointer, and JoinParagraphsRule compares
// these pointers for identity.
TField* NoteTextAt(TDoc& doc, const TTextPosition& position)
{
    constexpr int32_t anyType = 255;
    return doc.FindFieldAt(position, nullptr, anyType, fkNoteText);
}

bool HoldsPageOrSectionBreak(const TDoc& doc, int32_t first, int32_t last)
{
    // The first index is clamped to 0 and the loop stops at ParCount, so bounds outside the
    // document read nothing. Column breaks count here as well as page and section breaks.
    for (int32_t p = std::max(first, 0); p <= last && p < doc.ParCount(); ++p) {
        const TPar& par = *doc.Par(p);
        for (int32_t at = 0; at < par.Length(); ++at) {
            const uint8_t code = par.CodeAt(at);
            if (code == ccSectionBreak || code == ccColumnBreak || code == ccPageBreak)
                return true;
        }
    }
    return false;
}

// The whole paragraphs from the first to the last of the range.
TTextRange WholeParagraphs(const TDoc& doc, const TTextRange& range)
{
    TTextRange whole;
    // The end offset is the last paragraph's Length, so the range covers all of that paragraph.
    // Example: (3,4)-(5,2), where paragraph 5 has length 10, becomes (3,0)-(5,10).
    MakeRange(range.Start.Paragraph, 0, range.End.Paragraph,
              doc.Par(range.End.Paragraph)->Length(), whole);
    return whole;
}

// Whether an entry of the hyperlink history from..to (inclusive) is still a field of
// the document.
bool HistoryHoldsLiveField(const TDoc& doc, int32_t from, int32_t to)
{
    const auto size = static_cast<int32_t>(doc.NavigationHistory.size());
    // The start is clamped to 0 and the loop is bounded by the history size, so the caller may
    // pass INT32_MAX as the end. An empty history, or a start past the end, gives false.
    for (int32_t i = std::max(from, 0); i <= to && i < size; ++i) {
        if (FieldStillExists(doc, doc.NavigationHistory[static_cast<size_t>(i)]))
            return true;
    }
    return false;
}

bool SomeHyperlinkHidesItsAddress(TDoc& doc)
{
    return std::ranges::any_of(doc.SelectedHyperlinks, [&doc](TField* link) {
        // A link counts when the full text of its field range differs from its address. With no
        // selected hyperlinks, any_of answers false.
        return doc.GetRangeFullTextW(doc.GetFieldRange(link), 0) != HyperlinkAddress(*link);
    });
}

bool TocHoldsPageReferences(TDoc& doc, TField& toc)
{
    const TTextRange tocRange = doc.GetFieldRange(&toc);
    std::vector<TField*> fields;
    doc.GetFieldsInRange(tocRange, fields);
    // Only page-reference fields that lie wholly inside the table of contents' own range count.
    return std::ranges::any_of(fields, [&tocRange](const TField* field) {
        return field->Kind == fkField && field->TypeCode == ftPageRef &&
               ComparePositions(field->Range.Start, tocRange.Start) >= 0 &&
               ComparePositions(field->Range.End, tocRange.End) <= 0;
    });
}

// Some selected range is not already inside a locked fragment.
bool SelectionHasUnlockedRange(const TDoc& doc)
{
    const TCompoundFragment& set = *doc.Selection;
    for (int32_t i = 0; i < set.Count(); ++i) {
        const TTextRange& range = set.Item(i);
        // A range counts as locked when some locked field contains it entirely. The function
        // returns true at the first range no field covers, and false for an empty selection.
        const bool locked = std::ranges::any_of(doc.LockedFields, [&range](const TField* field) {
            return ComparePositions(field->Range.Start, range.Start) <= 0 &&
                   ComparePositions(range.End, field->Range.End) <= 0;
        });
        if (!locked)
            return true;
    }
    return false;
}

bool RowHasVerticalMerges(const TTableRow& row)
{
    // Only the first CellsInUse cells are examined. Either merge flag on any of them is enough to
    // disqualify the row.
    for (int32_t i = 0; i < row.CellsInUse(); ++i) {
        const TTableCell& cell = row.Cells[static_cast<size_t>(i)];
        if (cell.MergeStart || cell.MergeContinuation)
            return true;
    }
    return false;
}

// --- Rules of several commands ---------------------------------------------------------

// One range over several paragraphs is selected; bounds receives it.
bool SeveralParagraphsSelected(const TEnableTest& test, TTextRange& bounds)
{
    // HasSelection is checked before SingleRange, so with no selection the reason recorded is
    // drNothingSelected. On a false return, bounds is left unassigned; when both start and end lie
    // in one paragraph, the reason is drSingleParagraph.
    if (!HasSelection(test) || !SingleRange(test))
        return false;
    bounds = SelectionBounds(*test.Doc);
    return bounds.Start.Paragraph != bounds.End.Paragraph || test.Fail(drSingleParagraph);
}

// Converting the selected paragraphs into one: several paragraphs of one range, within
// one cell, within one note.
bool JoinParagraphsRule(const TEnableTest& test)
{
    TDoc& doc = *test.Doc;
    TTextRange bounds;
    if (!SeveralParagraphsSelected(test, bounds))
        return false;
    const int32_t inTable = doc.CurrentParFormat[TParAttr::InTable];
    // A NotSet table attribute fails with drHasTables, and so does a positive value unless the
    // first and last paragraphs share one cell. A value of 0 passes.
    if (inTable == NotSet ||
        (inTable > 0 && !InOneCell(doc, bounds.Start.Paragraph, bounds.End.Paragraph)))
        return test.Fail(drHasTables);
    // Inside footnotes or endnotes, both ends of the range must fall within the same note's text
    // field, or the reason is drMultipleNotes.
    if (IsNoteStory(doc.StoryOfParagraph(bounds.Start.Paragraph)) &&
        NoteTextAt(doc, bounds.Start) != NoteTextAt(doc, bounds.End))
        return test.Fail(drMultipleNotes);
    return true;
}

// Working on whole paragraphs of the main text that no table, field or break cuts.
bool WholeParagraphsRule(const TEnableTest& test)
{
    TDoc& doc = *test.Doc;
    TTextRange bounds;
    if (!SeveralParagraphsSelected(test, bounds))
        return false;
    // Any value other than 0, NotSet included, disables these commands.
    if (doc.CurrentParFormat[TParAttr::InTable] != 0)
        return test.Fail(drHasTables);
    if (IsNoteStory(doc.StoryOfParagraph(bounds.Start.Paragraph)))
        return test.Fail(drHasNotes);
    // The test is made on the whole paragraphs rather than on the selected bounds, so a field that
    // crosses the edge of the first or last paragraph outside the selection still disables.
    if (doc.RangeCutsField(WholeParagraphs(doc, bounds)))
        return test.Fail(drComplexFields);
    if (HoldsPageOrSectionBreak(doc, bounds.Start.Paragraph, bounds.End.Paragraph))
        return test.Fail(drHasBreaks);
    return true;
}

// Commands that work on the bookmarks highlighted on the Control Board's Bookmarks page.
bool BookmarkRule(const TEnableTest& test)
{
    if (!HasBookmarks(test))
        return false;
    // Only 4536 additionally needs a text selection; its failure records drNothingSelected.
    if (test.Id == 4536 && !HasSelection(test))
        return false;
    const int32_t selected = GetPanelServices().SelectedBookmarkCount();
    // 4530, 4532 and 4536 need exactly one bookmark highlighted on the panel: two or more give
    // drMultipleBookmarksSelected, none gives drNoBookmarkSelected. 4533 needs at least one. 4534,
    // 4535 and 4538 need only that the document has bookmarks.
    switch (test.Id) {
    case 4530:
    case 4532:
    case 4536:
        if (selected >= 2)
            return test.Fail(drMultipleBookmarksSelected);
        return selected == 1 || test.Fail(drNoBookmarkSelected);
    case 4533:
        return selected >= 1 || test.Fail(drNoBookmarkSelected);
    default:
        return true;
    }
}

bool IndexEntryRule(const TEnableTest& test)
{
    TDoc& doc = *test.Doc;
    // The list of index entries is refreshed before its emptiness is tested.
    doc.UpdateIndexEntryList();
    if (doc.IndexEntries.empty())
        return test.Fail(drNoIndexEntries);
    // Only 5305 and 5320 refuse when two or more entries are highlighted on the panel; the other
    // identifiers accept any count, zero included.
    if ((test.Id == 5305 || test.Id == 5320) && GetPanelServices().SelectedIndexEntryCount() >= 2)
        return test.Fail(drMultipleIndexEntriesSelected);
    return true;
}

bool LockedFragmentRule(const TEnableTest& test)
{
    TDoc& doc = *test.Doc;
    const int32_t id = test.Id;
    // Three identifier thresholds apply: up to 5353 the command cannot run while a header or
    // footer is edited; from 5352 on, a locked fragment must be highlighted on the panel. For
    // example, 5352 and 5353 meet both checks, while 5354 skips the header check.
    if (id <= 5353 && !test.NotEditingHeaderFooter())
        return false;
    if (!HasLockedFragments(doc))
        return test.Fail(drNoLockedSelection);
    if (id >= 5352 && !GetPanelServices().HasSelectedLockedFragment())
        return test.Fail(drNoFragmentSelected);
    // For 5351, a missing selection records drNothingSelected. A selection whose ranges all lie
    // inside locked fields records drAlreadyLocked.
    if (id == 5351)
        return HasSelection(test) && (SelectionHasUnlockedRange(doc) || test.Fail(drAlreadyLocked));
    return true;
}

// Reads the clipboard after a change notice only: opening it is costly, and the rules
// run on every refresh of the menus and bars.
void RefreshPasteState(TCommandManager& manager)
{
    // When the flag is clear, the PasteAvailable and ClipboardTableKind values cached in the
    // manager are used unchanged.
    if (!(manager.Flags & TCommandManager::cfClipboardChanged))
        return;
    TClipboardManager& clipboard = GetClipboardManager();
    if (!clipboard.Open(0)) {
        // Busy: keep what the last reading found and try again at the next refresh.
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->RequestUpdate();
        return;
    }
    // The guard closes the clipboard on every way out of this function once it has been opened.
    const TScopeGuard close([&clipboard] { clipboard.Close(); });
    manager.Flags &= ~static_cast<uint32_t>(TCommandManager::cfClipboardChanged);
    manager.PasteAvailable = clipboard.CanPaste();
    manager.ClipboardTableKind = clipboard.TableSelectionKind();
}

bool PasteRule(const TEnableTest& test)
{
    TDoc& doc = *test.Doc;
    // This check comes before the clipboard is read, so the row-mark reason is reported even when
    // the clipboard is empty.
    if (doc.SelectionHasOnlyRowMarks())
        return test.Fail(drOnlyRowMarks);
    TCommandManager& manager = test.Manager;
    RefreshPasteState(manager);
    // An internal copy lets pasting go on even when the clipboard offers nothing to paste.
    if (!manager.PasteAvailable && !GetClipboardManager().HasInternalCopy())
        return test.Fail(drNothingToPaste);
    // When the dialog is absent, 3400 answers false without recording a reason, so no reason is
    // shown.
    if (test.Id == 3400)
        return GetFormattingDialogServices().HasPasteSpecialDialog();
    if (test.Id == 3360 || test.Id == 3380)
        return true;
    // Pasting table parts goes to the caret in a table.
    const uint8_t kind = manager.ClipboardTableKind;
    // Table-part pastes need a table selection on the clipboard, only a caret (no selection) and
    // the caret within one table. A false answer here records no reason.
    if (kind == TCommandManager::NoTableSelection || doc.HasSelection() || !doc.IsWithinOneTable())
        return false;
    // Other table-paste identifiers pass at this point. Pasting as new columns further needs a
    // columns or whole-table kind, plus a caret row that exists and has no vertical merges.
    if (test.Id != cmPasteAsNewColumns)
        return true;
    if (kind != TableKindColumns && kind != TableKindWholeTable)
        return false;
    const TTableRow* row = doc.GetTableRow(doc.Caret.Paragraph);
    return row && !RowHasVerticalMerges(*row);
}

// Commands that need no document; false when the identifier is not one of them.
bool NoDocumentRule(const TEnableTest& test, bool& enabled)
{
    // Set to true first, so the identifiers that need nothing (3370, 3485 and so on) answer
    // enabled. The return value only tells whether this function handled the identifier.
    enabled = true;
    switch (test.Id) {
    case 3370:
    case 3485:
    case 3486:
    case 4548:
    case 5105:
    case 5215:
        return true;
    case 3460: {
        // GetDuvaveZidu is reached only after HasDuvaveZidu answers true.
        enabled = (HasDuvaveZidu() && GetDuvaveZidu().HasContent()) ||
                  test.Fail(drDuvaveZiduEmpty);
        return true;
    }
    case 5200:
        // 5200 still needs a document, recording drNoDocument first, and then a non-empty
        // RecentClip.
        enabled = test.NeedsDocument() &&
                  (!GetOptions().ClipLibrary.RecentClip.empty() || test.Fail(drNoClipSelected));
        return true;
    case 5205:
    case 5210:
    case 5212:
    case 5213:
        enabled = GetPanelServices().ClipFolderHasClips() || test.Fail(drNoClipSelected);
        return true;
    default:
        return false;
    }
}

} // namespace

bool EditAndInsertRule(TEnableTest& test)
{
    // When NoDocumentRule handles the identifier, its answer stands even without a document.
    if (bool enabled = true; NoDocumentRule(test, enabled))
        return enabled;
    // Every identifier from here on needs a document; without one, drNoDocument is recorded.
    if (!test.NeedsDocument())
        return false;
    TDoc& doc = *test.Doc;
    switch (test.Id) {
    case 3002:
    case 3022:
    case 3080:
    case 3081:
    case 3082:
    case 3083:
    case 3805:
    case 3810:
        // 3805 additionally needs ViewMode 0, and that failure records no reason.
        return test.NotEditingHeaderFooter() && NotInNotes(test) &&
               (test.Id != 3805 || doc.ViewMode == 0);
    case 3340:
    case 3420:
    case 3680:
    case 5250:
        return HasSelection(test) && test.NotOnRowMarks();
    case 3360:
    case 3380:
    case 3381:
    case 3382:
    case 3383:
    case 3384:
    case 3400:
        return PasteRule(test);
    case 3440:
    case 3445:
        return NotDuvaveZidu(test) && HasSelection(test) && test.NotOnRowMarks();
    case 3480: {
        // Unlike 3460, which asks HasContent, this rule asks IsEmpty of the same object and also
        // refuses the command while the document's own DuvaveZidu flag is set.
        return NotDuvaveZidu(test) &&
               ((HasDuvaveZidu() && !GetDuvaveZidu().IsEmpty()) ||
                test.Fail(drDuvaveZiduEmpty)) &&
               test.NotOnRowMarks();
    }
    case 3500:
        return HasSelection(test) &&
               (!doc.SelectionHasNoteEndMark() || test.Fail(drNoteEndMark)) &&
               test.NotOnRowMarks();
    case 3510:
        return test.NotBrush();
    case 3511:
        return test.NotBrush() &&
               (ParFormatClipboard().Present || FontFormatClipboard().Present ||
                test.Fail(drNoFormatCopied));
    case 3700: {
        std::vector<TDocObject*> objects;
        TPooledFragment set(NewFragment());
        // Enabled when the selection holds at least one picture. The vector and the pooled
        // fragment are only scratch space filled by the collector, and no reason is recorded.
        return doc.CollectSelectionObjects(objects, *set, TDoc::coPictures) > 0;
    }
    case 3840:
    case 3880:
        return doc.CanUndo() || test.Fail(drNothingToUndo);
    case 3860:
    case 3900:
        return doc.CanRedo() || test.Fail(drNothingToRedo);
    case 3920:
        return JoinParagraphsRule(test);
    case 3925:
        return SingleRange(test);
    case 3930:
    case 3931:
        return WholeParagraphsRule(test);
    case 3980:
    case 4000:
    case 4020:
    case 4025:
    case 4030:
    case 4040:
        return HasSelection(test);
    case 4225:
    case 4226:
        // In ViewMode 0 these are always enabled; in other views they are enabled unless the
        // browse object steps by pages. No reason is recorded.
        return doc.ViewMode == 0 || GetOptions().Internal.NavigationObjectType != BrowseByPage;
    case 4510:
    case 4511:
        // While a header or footer is edited, this answers false without recording a reason.
        return !doc.EditedHeaderFooter && HasBookmarks(test);
    case 4530:
    case 4532:
    case 4533:
    case 4534:
    case 4535:
    case 4536:
    case 4538:
        return BookmarkRule(test);
    case 4531:
    case 4537:
    case 4600:
    case 5295:
    case 5300:
    case 5301:
    case 5303:
        return test.NotOnRowMarks() && test.NotEditingHeaderFooter();
    case 4541:
        return doc.SelectedHyperlinks.size() == 1 || test.Fail(drMultipleHyperlinks);
    case 4545:
    case 4550:
    case 4555:
    case 4560:
    case 4565:
        return !doc.SelectedHyperlinks.empty();
    case 4546:
        // 4546 scans the history from entry 0 up to NavigationIndex, and 4547 scans the entries
        // after it. Example: with NavigationIndex 2 and five entries, 4546 looks at entries 0-2
        // and 4547 at 3-4. Only entries whose field still exists count.
        return HistoryHoldsLiveField(doc, 0, doc.NavigationIndex) ||
               test.Fail(drNoHyperlinkHistory);
    case 4547:
        return HistoryHoldsLiveField(doc, doc.NavigationIndex + 1, INT32_MAX) ||
               test.Fail(drNoHyperlinkHistory);
    case 4561:
        return SomeHyperlinkHidesItsAddress(doc) || test.Fail(drHyperlinksShowUrls);
    case 4601:
    case 4620:
    case 4630:
    case 4640:
    case 4645:
    case 4650:
    case 4655:
        if (doc.SelectedTocFields.empty())
            return test.Fail(drNoTableOfContents);
        // Only 4630 further needs the first selected table of contents to hold page references.
        return test.Id != 4630 || TocHoldsPageReferences(doc, *doc.SelectedTocFields.front()) ||
               test.Fail(drNoPageReferences);
    case 5050:
    case 5051:
    case 5052:
    case 5074:
        return test.NotEditingHeaderFooter();
    case 5057:
    case 5064:
    case 5081:
    case 5086:
        // Endnotes must be selected with no footnotes; a selection mixing both also fails with
        // drNoEndnote.
        return (!doc.SelectedEndnotes.empty() && doc.SelectedFootnotes.empty()) ||
               test.Fail(drNoEndnote);
    case 5058:
    case 5063:
    case 5080:
    case 5085:
        return (!doc.SelectedFootnotes.empty() && doc.SelectedEndnotes.empty()) ||
               test.Fail(drNoFootnote);
    case 5059:
    case 5062:
        return !doc.SelectedFootnotes.empty() || !doc.SelectedEndnotes.empty() ||
               test.Fail(drNoNote);
    case 5075:
        if (doc.SelectedFootnotes.empty())
            return test.Fail(drNoFootnote);
        // Exactly one footnote must be selected; two or more give drMultipleNotesSelected.
        return doc.SelectedFootnotes.size() == 1 || test.Fail(drMultipleNotesSelected);
    case 5076:
        if (doc.SelectedEndnotes.empty())
            return test.Fail(drNoEndnote);
        return doc.SelectedEndnotes.size() == 1 || test.Fail(drMultipleNotesSelected);
    case 5305:
    case 5310:
    case 5315:
    case 5316:
    case 5320:
        return IndexEntryRule(test);
    case 5330:
    case 5331:
    case 5332:
    case 5333:
    case 5334:
    case 5335:
        return !doc.SelectedIndexFields.empty() || test.Fail(drNoIndex);
    case 5350:
        // After the header and footer check, either a selection or any locked fragment in the
        // document is enough.
        return test.NotEditingHeaderFooter() &&
               (doc.HasSelection() || HasLockedFragments(doc) || test.Fail(drNothingSelected));
    case 5351:
    case 5352:
    case 5353:
    case 5354:
    case 5355:
        return LockedFragmentRule(test);
    default:
        // Any identifier not listed is enabled.
        return true;
    }
}

// Chooses the command a plain paste becomes. Example: a clipboard holding rows with the caret off
// a row mark gives cmPasteTableInto; the same clipboard with the caret on a row mark gives
// cmPasteTableRows.
int32_t TCommandManager::GetPasteVariant()
{
    // The ClipboardTableKind read below is the value RefreshPasteState last cached in the manager.
    if (!IsCommandEnabled(cmPasteTableRows))
        return cmEditPaste;
    if (ClipboardTableKind == TableKindColumns && IsCommandEnabled(cmPasteAsNewColumns))
        return cmPasteAsNewColumns;
    // With no target document, only the columns case can still apply; otherwise the result falls
    // through to cmPasteTableRows.
    const TDoc* doc = GetCommandTargetDocument();
    if (doc && (ClipboardTableKind == TableKindRows || ClipboardTableKind == TableKindWholeTable) &&
        (doc->HasSelection() || !doc->IsRowMarkPar(doc->Caret.Paragraph)))
        return cmPasteTableInto;
    return cmPasteTableRows;
}
