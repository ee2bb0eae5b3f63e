/*
 * Builds row text for index entries, finds the entry at the caret, and supplies TIndexPageModel,
 * which lists a document's index entries and decides when the listed rows must be rebuilt. The
 * operations below change a document through its request objects. Each then records the entry in
 * the document's panel state and asks the main window to update its UI.
 */
#include "panels/IndexPanelCore.h"

#include "editing/OperationRequests.h"
#include "foundation/CodePages.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/LinkNavigation.h"
#include "model/MainFormServices.h"
#include "model/PushedFlags.h"

#include <algorithm>

namespace {

std::u16string PageNumberFormat(const TXEOptions& options)
{
    // Bold and italic together give one combined phrase rather than two.
    if (options.Bold && options.Italic)
        return u"bold & italic";
    if (options.Bold)
        return u"bold";
    if (options.Italic)
        return u"italic";
    return {};
}

void RememberEntry(TDoc& doc, int32_t fieldId)
{
    doc.Panels.CurrentIndexEntry = fieldId;
    // Along with the current entry, the stored first row is passed through AskToScroll.
    doc.Panels.IndexFirstRow = TPanelViewState::AskToScroll(doc.Panels.IndexFirstRow);
}

void RefreshMainWindow()
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateUI();
}

} // namespace

std::u16string IndexEntryDisplayText(std::u16string_view instruction)
{
    TXEOptions options;
    ParseIndexEntryInstruction(instruction, options);
    std::u16string remark;
    // A cross-reference takes precedence, so a bookmark is shown only when there is none; the
    // bookmark name is converted from the default code page.
    if (!options.CrossReference.empty())
        remark = u"cross-reference: \"" + options.CrossReference + u"\"";
    else if (!options.Bookmark.empty())
        remark = u"page range - bookmark \"" + AnsiToWide(options.Bookmark, GetDefaultCodePage()) +
                 u"\"";
    if (const std::u16string format = PageNumberFormat(options); !format.empty()) {
        if (!remark.empty())
            remark += u", ";
        remark += format;
    }
    if (remark.empty())
        return options.EntryText;
    // For example, "Apple" marked bold with cross-reference "Fruit" gives "Apple", a line break,
    // then (cross-reference: "Fruit", bold).
    return options.EntryText + u"\n(" + remark + u")";
}

std::u16string IndexEntryRowText(std::u16string_view displayText)
{
    std::u16string text(displayText);
    // Line breaks become spaces so that each row shows on one line.
    std::replace(text.begin(), text.end(), u'\n', u' ');
    return text;
}

TField* IndexEntryAtCaret(const TDoc& doc)
{
    TField* before = nullptr;
    TField* after = nullptr;
    for (TField* entry : doc.IndexEntries) {
        const TTextPosition& start = entry->Range.Start;
        // Keeps the last entry starting at or before the caret; with equal starts, the later one
        // in the list wins because the test is >=.
        if (ComparePositions(start, doc.Caret) <= 0) {
            if (!before || ComparePositions(start, before->Range.Start) >= 0)
                before = entry;
        } else if (!after || ComparePositions(start, after->Range.Start) < 0) {
            after = entry;
        }
    }
    // When no entry starts at or before the caret, the nearest one after it is used; with no
    // entries, the result is nullptr.
    return before ? before : after;
}

// --- The model ----------------------------------------------------------------------

TIndexPageModel::TIndexPageModel()
    : TRowListModel(&TPanelViewState::CurrentIndexEntry, &TPanelViewState::IndexFirstRow)
{}

std::u16string TIndexPageModel::RowLine(int32_t row) const
{
    return IndexEntryRowText(Row(row).DisplayText);
}

TIndexPageModel::TEditState TIndexPageModel::EditStateOf(const TDoc& doc)
{
    return { doc.FieldGeneration, doc.UndoPosition, doc.History.size(), doc.GetUndoStamp(),
             doc.IndexEntriesByText };
}

void TIndexPageModel::BringListUpToDate(TDoc& doc)
{
    doc.UpdateIndexEntryList();
    // Every refresh ends with the rows following the document.
    const TEditState now = EditStateOf(doc);
    // The shortcut holds only when the same document is refreshed again with no field, undo or
    // history change between the two refreshes.
    m_noEditsSince = Document() == &doc && now == m_followedState;
    m_followedState = now;
}

size_t TIndexPageModel::ListedCount(const TDoc& doc) const
{
    return doc.IndexEntries.size();
}

bool TIndexPageModel::RowShowsListed(const TDoc& doc, size_t index) const
{
    const TField* entry = doc.IndexEntries[index];
    const TIndexRow& row = m_rows[index];
    // A different field pointer always means the row is stale.
    if (entry != row.Field)
        return false;
    // Without edits, the pointer alone is enough; otherwise the ID and the instruction must also
    // still match what the row stored.
    return m_noEditsSince || (entry->Id == row.FieldId && entry->Instruction == row.Instruction);
}

void TIndexPageModel::TakeListed(const TDoc& doc)
{
    m_rows.clear();
    m_rows.reserve(doc.IndexEntries.size());
    // Each row keeps the instruction, its display text, the field ID and the pointer that
    // RowShowsListed later compares.
    for (const TField* entry : doc.IndexEntries)
        m_rows.push_back(
            { entry->Instruction, IndexEntryDisplayText(entry->Instruction), entry->Id, entry });
}

int32_t TIndexPageModel::FieldAtCaret(const TDoc& doc) const
{
    const TField* entry = IndexEntryAtCaret(doc);
    // Returns 0 when the document has no index entry.
    return entry ? entry->Id : 0;
}

// --- Operations ---------------------------------------------------------------------

void ChangeIndexEntry(TDoc& doc, TField& entry, const std::u16string& instruction)
{
    doc.Perform(TEditFieldCodeRequest { .Field = entry, .Instruction = instruction });
    RememberEntry(doc, entry.Id);
    RefreshMainWindow();
}

void DeleteIndexEntries(TDoc& doc, const std::vector<int32_t>& fieldIds, int32_t keptFieldId)
{
    std::vector<TField*> entries;
    for (const int32_t id : fieldIds) {
        TField* entry = doc.FieldById(id);
        // IDs that no longer exist, or that name another kind of field, are skipped.
        if (entry && entry->Kind == fkField && entry->TypeCode == ftIndexEntry)
            entries.push_back(entry);
    }
    // Nothing is performed when no ID survived, but the kept entry is still recorded and the UI
    // updated.
    if (!entries.empty())
        doc.Perform(TDeleteFieldsRequest { .Fields = entries });
    RememberEntry(doc, keptFieldId);
    RefreshMainWindow();
}

void GoToIndexEntry(TDoc& doc, TField& entry)
{
    // The previewed selection is accepted and header or footer editing is ended before moving, so
    // the caret goes into the main text.
    doc.AcceptPreviewedSelection(TDoc::TCollapse::No);
    EndHeaderFooterEditing(doc);
    const TTextRange range = doc.GetFieldRange(&entry);
    {
        // The flag holds only inside this block, so placing the caret does not scroll, and the
        // single centred scroll after it does.
        TPushedFlags noScroll(doc, { dfNoCaretScroll });
        doc.SetCursorPos(range.Start.Paragraph, range.Start.Offset, 0, TDoc::scRemoveSelection);
    }
    doc.ScrollCaretIntoView(TDoc::svCentre);
    doc.Panels.CurrentIndexEntry = entry.Id;
}
