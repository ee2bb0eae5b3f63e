/*
 * Shows a document's index entries in a board list panel and runs go-to, edit and delete on them.
 * The list content and row tracking come from TIndexPageModel, and the document changes go through
 * the functions in IndexPanelCore.
 */
#include "panels/IndexPanel.h"

#include "commands/FieldDialogServices.h"
#include "dialogs/IndexEntryDialog.h"
#include "foundation/CommandNumbers.h"
#include "model/Doc.h"
#include "model/Field.h"

#include <string>
#include <vector>

namespace {

// Both the kind and the type code must match; a null field is not an entry.
bool IsIndexEntry(const TField* field)
{
    return field && field->Kind == fkField && field->TypeCode == ftIndexEntry;
}

} // namespace

TIndexPanel::TIndexPanel(QWidget* board)
    : TBoardListPanel(board, m_model, NoIndexEntryText, cmDeleteIndexEntry)
{}

TIndexPanel::~TIndexPanel() = default;

void TIndexPanel::RefreshPage()
{
    RefreshList();
}

QWidget* TIndexPanel::WheelTarget()
{
    return TBoardListPanel::WheelTarget();
}

int32_t TIndexPanel::SelectedCount() const
{
    return TBoardListPanel::SelectedCount();
}

void TIndexPanel::ForceRebuild()
{
    m_model.ForceRebuild();
}

void TIndexPanel::GoToSelected()
{
    TDoc* doc = nullptr;
    TField* entry = HighlightedField(doc);
    // A disabled panel does not move the caret.
    if (!IsIndexEntry(entry) || !isEnabled())
        return;
    GoToIndexEntry(*doc, *entry);
    FocusDocumentWindow(*doc);
}

void TIndexPanel::EditSelected()
{
    TDoc* doc = nullptr;
    const TField* entry = HighlightedField(doc);
    if (!IsIndexEntry(entry))
        return;
    // The ID and instruction are copied before the dialog, because the field pointer may no longer
    // be valid afterwards.
    const int32_t fieldId = entry->Id;
    std::u16string instruction = entry->Instruction;
    // Only the dialog's mark result goes on; any other result leaves the entry as it was.
    if (EditIndexEntry(instruction, IndexEntryModeModify) != TFieldDialogServices::IndexEntryMark)
        return;
    // The dialog let the program run: the entry is looked up again.
    TField* edited = doc == ListedActiveDocument() ? doc->FieldById(fieldId) : nullptr;
    if (!IsIndexEntry(edited))
        return;
    ChangeIndexEntry(*doc, *edited, instruction);
    RefreshPage();
}

void TIndexPanel::DeleteSelected()
{
    // The base class collects the selected rows and passes their IDs to DeleteIndexEntries.
    DeleteSelectedRows(DeleteIndexEntries);
}
