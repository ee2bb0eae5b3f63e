/*
 * Runs the editor's index commands: inserting or changing an INDEX field, marking entries one by
 * one or from a concordance document, sorting the entry list, and the panel and selected-index
 * actions. IsIndexCommand says which ids are handled here, and RunIndexCommand dispatches them.
 * Ids without a branch of their own act on doc.SelectedIndexFields and do nothing when no index is
 * selected. Entry counts come from clearing dfIndexEntriesValid and rebuilding the list. A new
 * index's instruction is kept in the internal options as the starting point for the next one.
 */
#include "commands/EditCommandSteps.h"
#include "commands/FieldCommandGroups.h"
#include "commands/FieldDialogServices.h"
#include "commands/PanelServices.h"
#include "documents/DocDispatcher.h"
#include "documents/DocumentDialogServices.h"
#include "documents/Templates.h"
#include "editing/OperationRequests.h"
#include "foundation/CommandNumbers.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/MainFormServices.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/TableCache.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace {

// The ids IsIndexCommand accepts unconditionally; all but cmIndexAutoMark and the two sort
// commands go through the selected-index branch of RunIndexCommand.
constexpr std::array PlainIndexCommands {
    cmIndexAutoMark, cmSortEntriesAlphabetically, cmSortEntriesByLocation, cmUpdateIndex,
    cmSelectIndex,   cmCopyIndex,                 cmDeactivateIndex,       cmDeleteIndex,
};

const char* const ExistingIndexQuestion =
    "This document already contains an index.\r\rClick \"Yes\" to modify the selected "
    "index.\r\rClick \"No\" to create a new index.";
// The %d is replaced by FillPlaceholder, not by printf formatting.
const char* const EntriesAddedMessage = "New entries added: %d";
const char* const NoConcordanceTableMessage =
    "The \"%s\" document doesn't contain a two-column table.";

// The cells of a concordance row: the word to find and its entry.
constexpr int32_t ConcordanceColumns = 2;

// Only spaces are stripped, not tabs; an empty or all-space text gives an empty string. Example:
// u"  cat " has first 2 and last 4, so substr(2, 3) gives u"cat".
std::u16string TrimBlanks(std::u16string text)
{
    const size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string::npos)
        return {};
    const size_t last = text.find_last_not_of(u' ');
    return text.substr(first, last - first + 1);
}

std::u16string EntryInstruction(const std::u16string& text)
{
    return u"XE \"" + EscapeFieldArgument(text) + u"\"";
}

// Clearing the valid flag first makes UpdateIndexEntryList rebuild the list instead of keeping a
// stale one.
int32_t CountIndexEntries(TDoc& doc)
{
    doc.SetFlag(dfIndexEntriesValid, false);
    doc.UpdateIndexEntryList();
    return static_cast<int32_t>(doc.IndexEntries.size());
}

// Marks every occurrence of each word with its entry and tells how many entries came.
void MarkAllAndReport(TDoc& doc, const std::vector<std::u16string>& words,
                      const std::vector<std::u16string>& entries)
{
    // The count is taken before and after the marking. Example: 12 before and 17 after report "New
    // entries added: 5".
    const int32_t before = CountIndexEntries(doc);
    doc.Perform(TAutoMarkIndexEntriesRequest { .Words = words, .Entries = entries });
    const int32_t added = CountIndexEntries(doc) - before;
    ShowInformation(FillPlaceholder(EntriesAddedMessage, "%d", std::to_string(added)));
}

// --- The index --------------------------------------------------------------------------

bool CaretParagraphInTable(const TDoc& doc)
{
    return doc.Par(doc.Caret.Paragraph)->IsTableParagraph();
}

// Edits the instruction (unless only updating) and builds the index from it. A new
// index's instruction is remembered for the next one.
void BuildIndex(TDoc& doc, std::u16string instruction, bool withDialog, bool isNew)
{
    // Cancelling the dialog leaves both the document and the remembered instruction unchanged; the
    // dialog edits only this call's copy of the instruction.
    if (withDialog &&
        !GetFieldDialogServices().EditIndexField(instruction, CaretParagraphInTable(doc)))
        return;
    doc.Perform(TGenerateIndexRequest { .Instruction = instruction });
    // Only a new index updates the remembered default; editing an existing one keeps it.
    if (isNew)
        GetOptions().Internal.IndexInstruction = instruction;
}

// The document's last INDEX field, or nullptr.
TField* LastIndexField(TDoc& doc)
{
    doc.UpdateFieldList();
    // The search runs from the end, so the last INDEX field in list order is found.
    const auto found = std::find_if(doc.FieldList.rbegin(), doc.FieldList.rend(), [](TField* f) {
        return f->Kind == fkField && f->TypeCode == ftIndex;
    });
    return found == doc.FieldList.rend() ? nullptr : *found;
}

void InsertOrModifyIndex(TDoc& doc)
{
    // An index at the selection start wins, then one at the caret; the document-wide search and
    // the question come only when neither exists.
    TField* index = doc.FindFieldAt(SelectionStart(doc), nullptr, ftIndex, fkField);
    if (!index)
        index = doc.FindFieldAt(doc.Caret, nullptr, ftIndex, fkField);
    if (!index) {
        if (TField* existing = LastIndexField(doc)) {
            // Yes and Cancel dismiss the guard, so the existing index stays selected; No lets the
            // guard restore the old selection before the new index is built there.
            TSavedSelection saved(doc);
            SelectFieldList(doc, { existing });
            const int32_t answer = MessageDialog(ExistingIndexQuestion, mtConfirm,
                                                 ButtonSet({ mbYes, mbNo, mbCancel }));
            // No: the caret goes back, and a new index is made there.
            if (answer != mrNo) {
                saved.Dismiss();
                // Any answer other than Yes or No ends the command here.
                if (answer != mrYes)
                    return;
                index = existing;
            }
        }
    }
    // A new index starts from the remembered instruction, and BuildIndex stores the edited result
    // back.
    if (index)
        BuildIndex(doc, index->Instruction, true, false);
    else
        BuildIndex(doc, GetOptions().Internal.IndexInstruction, true, true);
}

// --- Index entries ----------------------------------------------------------------------

// The text a new entry proposes: the first selected range within one paragraph, nothing
// for a selection over paragraphs, the word at the caret without a selection.
std::u16string ProposedEntryText(TDoc& doc)
{
    if (!doc.HasSelection())
        return doc.GetSpanTextW(doc.WordAt(doc.Caret), 0);
    // Only the first range of a multi-range selection is used.
    const TTextRange& range = doc.Selection->Item(0);
    if (range.Start.Paragraph != range.End.Paragraph)
        return {};
    return doc.GetRangeHeadTextW(range, 0);
}

void NewIndexEntry(TDoc& doc)
{
    // The trimmed text is both the proposed entry and, for Mark All, the word searched for.
    const std::u16string text = TrimBlanks(ProposedEntryText(doc));
    std::u16string instruction = EntryInstruction(text);
    const int32_t answer = GetFieldDialogServices().EditIndexEntry(instruction);
    // Mark All marks every occurrence with the edited instruction, Mark inserts one entry, and any
    // other answer cancels.
    if (answer == TFieldDialogServices::IndexEntryMarkAll) {
        MarkAllAndReport(doc, { text }, { instruction });
        return;
    }
    if (answer != TFieldDialogServices::IndexEntryMark)
        return;
    doc.Perform(TInsertIndexEntriesRequest { .Instruction = instruction });
    // Rebuilds the list so the new field can be found; it is matched by instruction text, so the
    // first entry with an equal instruction becomes current.
    CountIndexEntries(doc);
    const auto entry = std::find_if(doc.IndexEntries.begin(), doc.IndexEntries.end(),
                                    [&instruction](const TField* f) {
                                        return f->Instruction == instruction;
                                    });
    TPanelServices& panels = GetPanelServices();
    if (entry != doc.IndexEntries.end())
        panels.SetCurrentIndexEntry(*entry);
    panels.RebuildIndexEntryList();
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateUI();
}

void SortIndexEntries(TDoc& doc, bool alphabetically)
{
    // A set flag means entries are ordered by position; a cleared flag means alphabetically.
    uint32_t& flags = GetOptions().Internal.Flags;
    if (alphabetically)
        flags &= ~TInternalOptions::ifIndexEntriesByPosition;
    else
        flags |= TInternalOptions::ifIndexEntriesByPosition;
    const auto resort = [alphabetically](TDoc& open) {
        open.IndexEntriesByText = alphabetically;
        open.SetFlag(dfIndexEntriesValid, false);
    };
    // Every open document and the given one get the new order and an invalid list, so each list is
    // rebuilt when next used.
    for (const auto& open : GetDocDispatcher().Documents)
        resort(*open);
    resort(doc);
    GetPanelServices().RebuildIndexEntryList();
    RequestUpdateAfterFieldCommand();
}

// --- AutoMark ---------------------------------------------------------------------------

// A table cell's text without its end mark.
std::u16string CellText(TDoc& doc, int32_t paragraph)
{
    // A cell paragraph ends with its end mark, so the range stops before it. Example: a length of
    // 4 (three letters and the mark) gives end 3. max keeps an empty paragraph at 0.
    const int32_t end = std::max(0, doc.Par(paragraph)->Length() - 1);
    const TTextRange range { TTextPosition { paragraph, 0 }, TTextPosition { paragraph, end } };
    return TrimBlanks(doc.GetRangeHeadTextW(range, 0));
}

// The first table of the main text whose first row has two cells; nullptr when none has.
std::shared_ptr<const TTableInfo> FindConcordanceTable(TDoc& doc)
{
    // Only the main text story is searched.
    const int32_t last = doc.StoryLast(siMainText);
    for (int32_t p = 0; p <= last; ++p) {
        if (!doc.Par(p)->IsTableParagraph())
            continue;
        std::shared_ptr<const TTableInfo> table = doc.GetTableInfo(p);
        if (!table)
            continue;
        if (!table->Rows.empty() && table->Rows.front().CellCount() == ConcordanceColumns)
            return table;
        // Jumps to the table's last paragraph, so the loop goes on after a table whose first row
        // lacks two cells; max keeps the loop from moving backwards.
        p = std::max(p, table->Range.End.Paragraph);
    }
    return nullptr;
}

// The words and entries of the concordance's table: rows of two one-paragraph cells with
// text in both, each word once (its first row counts). False when there is no table.
bool ReadConcordance(TDoc& concordance, std::vector<std::u16string>& words,
                     std::vector<std::u16string>& entries)
{
    const std::shared_ptr<const TTableInfo> table = FindConcordanceTable(concordance);
    if (!table)
        return false;
    for (const TTableRowSpan& row : table->Rows) {
        // A cell holds one paragraph exactly when its last paragraph equals its first, so rows
        // with multi-paragraph cells are skipped.
        if (row.CellCount() != ConcordanceColumns || row.CellLast(0) != row.CellStarts[0] ||
            row.CellLast(1) != row.CellStarts[1])
            continue;
        const std::u16string word = CellText(concordance, row.CellStarts[0]);
        const std::u16string entry = CellText(concordance, row.CellStarts[1]);
        if (word.empty() || entry.empty() ||
            std::find(words.begin(), words.end(), word) != words.end())
            continue;
        words.push_back(word);
        // words and entries stay parallel: entries[i] is the XE instruction for words[i].
        entries.push_back(EntryInstruction(entry));
    }
    // True even when no row qualified; marking then runs with empty lists.
    return true;
}

void IndexAutoMark(TDoc& doc)
{
    TDocumentDialogServices& dialogs = GetDocumentDialogServices();
    // One concordance file is chosen; the dialog gets its multiple selection back however
    // the command ends.
    const bool multiSelect = dialogs.OpenDialogMultiSelect();
    // The previous multi-select setting was saved just before; the guard below puts it back on
    // every return path.
    dialogs.SetOpenDialogMultiSelect(false);
    const TScopeGuard restore([&dialogs, multiSelect] {
        dialogs.SetOpenDialogMultiSelect(multiSelect);
    });
    int32_t filterIndex = 0;
    bool readOnly = false;
    const std::vector<std::string> files =
        dialogs.ShowOpenDialog(filterIndex, readOnly);
    if (files.empty())
        return;
    const std::string& path = files.front();
    // An open document is read as it is now, unsaved edits included; otherwise the file is read
    // hidden and freed when opened leaves scope.
    TDoc* concordance = GetDocDispatcher().FindDoc(path);
    std::unique_ptr<TDoc> opened;
    if (!concordance) {
        opened = ReadHiddenDocument(path);
        if (!opened)
            return;
        concordance = opened.get();
    }
    std::vector<std::u16string> words;
    std::vector<std::u16string> entries;
    if (!ReadConcordance(*concordance, words, entries)) {
        // The path fills the %s of the message.
        ShowInformation(FormatMessageText(NoConcordanceTableMessage, { path }));
        return;
    }
    MarkAllAndReport(doc, words, entries);
}

void RunIndexPanelCommand(int32_t commandId)
{
    TPanelServices& panels = GetPanelServices();
    // Any other id that reaches here goes to the selected entry.
    if (commandId == cmEditIndexEntry)
        panels.EditSelectedIndexEntry();
    else if (commandId == cmDeleteIndexEntry)
        panels.DeleteSelectedIndexEntries();
    else
        panels.GoToSelectedIndexEntry();
}

} // namespace

bool IsIndexCommand(int32_t commandId)
{
    // The dialog and panel commands are claimed only when their service provides the dialog or
    // panel; otherwise they are not handled here.
    switch (commandId) {
    case cmIndexDialog:
    case cmIndexProperties:
        return GetFieldDialogServices().HasIndexFieldDialog();
    case cmNewIndexEntry:
    case cmNewIndexEntryAlias:
        return GetFieldDialogServices().HasIndexEntryDialog();
    case cmEditIndexEntry:
    case cmDeleteIndexEntry:
    case cmGoToIndexEntry:
        return GetPanelServices().HasIndexPanel();
    default:
        return std::find(PlainIndexCommands.begin(), PlainIndexCommands.end(), commandId) !=
               PlainIndexCommands.end();
    }
}

void RunIndexCommand(TCommandManager& manager, TDoc& doc, int32_t commandId)
{
    switch (commandId) {
    case cmIndexDialog:
        InsertOrModifyIndex(doc);
        return;
    case cmNewIndexEntry:
    case cmNewIndexEntryAlias:
        NewIndexEntry(doc);
        return;
    case cmIndexAutoMark:
        IndexAutoMark(doc);
        return;
    case cmSortEntriesAlphabetically:
    case cmSortEntriesByLocation:
        SortIndexEntries(doc, commandId == cmSortEntriesAlphabetically);
        return;
    case cmEditIndexEntry:
    case cmDeleteIndexEntry:
    case cmGoToIndexEntry:
        RunIndexPanelCommand(commandId);
        return;
    default:
        break;
    }
    // A copy of the selected index fields, so the commands below work on the selection as it was
    // at the start.
    const std::vector<TField*> indexes = doc.SelectedIndexFields;
    if (indexes.empty())
        return;
    switch (commandId) {
    case cmIndexProperties:
        // Properties and Update use only the first selected index; Update rebuilds it without the
        // dialog.
        BuildIndex(doc, indexes.front()->Instruction, true, false);
        break;
    case cmUpdateIndex:
        BuildIndex(doc, indexes.front()->Instruction, false, false);
        break;
    case cmSelectIndex:
        SelectFieldList(doc, indexes);
        break;
    case cmCopyIndex:
        CopyFieldList(manager, doc, indexes);
        break;
    case cmDeactivateIndex:
        doc.Perform(TDeleteFieldsRequest { .Fields = indexes });
        break;
    // cmDeleteIndex and any other id not matched above end here.
    default:
        DeleteFieldList(doc, indexes);
        break;
    }
}
