/*
 * Backs the Bookmarks page's actions: each acts on the highlighted row of the list that
 * TBookmarkPageModel keeps, reading its name from the model's rows at the highlighted index, and
 * hands the work to the document operations in BookmarkPanelCore. HighlightedField gives the
 * bookmark's field and fills in the document it belongs to, and every action stops when that field
 * is missing or is no bookmark. The actions that change a name or add a link refresh the page
 * afterwards, so that the list shows the change.
 */
#include "panels/BookmarkPanel.h"

#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/StringPrompt.h"
#include "model/Bookmarks.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/MainFormServices.h"

#include <string>
#include <vector>

TBookmarkPanel::TBookmarkPanel(QWidget* board)
    : TBoardListPanel(board, m_model, NoBookmarkText, cmDeleteBookmark)
{}

TBookmarkPanel::~TBookmarkPanel() = default;

void TBookmarkPanel::RefreshPage()
{
    // The listing order comes from the options at each refresh, so a change of the sort choice
    // shows on the next refresh.
    m_model.ListByName(BookmarksListedByName());
    RefreshList();
}

QWidget* TBookmarkPanel::WheelTarget()
{
    return TBoardListPanel::WheelTarget();
}

int32_t TBookmarkPanel::SelectedCount() const
{
    return TBoardListPanel::SelectedCount();
}

void TBookmarkPanel::ForceRebuild()
{
    m_model.ForceRebuild();
}

void TBookmarkPanel::GoToSelected()
{
    TDoc* doc = nullptr;
    // HighlightedField leaves doc alone when it finds no field; the check below stops before doc
    // is used.
    const TField* bookmark = HighlightedField(doc);
    if (!bookmark || bookmark->Kind != fkBookmark)
        return;
    // The name is taken from the model's row rather than the field, since the row holds the 8-bit
    // name the document goes to.
    GoToBookmarkOfPage(*doc, m_model.Rows()[static_cast<size_t>(HighlightRow())].Name);
    FocusDocumentWindow(*doc);
}

void TBookmarkPanel::RenameSelected()
{
    // The list must show the document as it is before a row is renamed.
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateUI();
    TDoc* doc = nullptr;
    const TField* bookmark = HighlightedField(doc);
    if (!bookmark || bookmark->Kind != fkBookmark)
        return;
    const int32_t row = HighlightRow();
    // Only the id is kept: the field itself may be gone once the prompt returns.
    const int32_t fieldId = bookmark->Id;
    // The prompt's check reads the rows as they were when it opened.
    const std::vector<TBookmarkRow> rows = m_model.Rows();
    const std::string oldName = rows[static_cast<size_t>(row)].Name;
    std::string text = WideToUtf8(rows[static_cast<size_t>(row)].Text);
    const TStringValidator check = [rows, row](const std::string& typed) {
        return CheckRenamedBookmarkName(typed, rows, row);
    };
    if (!PromptForString(text, RenameBookmarkCaption, check,
                         static_cast<int32_t>(MaxBookmarkNameLength)))
        return;
    // The prompt let the program run: the bookmark is looked up again.
    TField* renamed = doc == ListedActiveDocument() ? doc->FieldById(fieldId) : nullptr;
    // The typed UTF-8 text is turned into the stored 8-bit form, so an unchanged name compares
    // equal to oldName and is skipped.
    const std::string newName = StoredBookmarkName(Utf8ToWide(text));
    if (!renamed || renamed->Kind != fkBookmark || newName == oldName)
        return;
    RenameBookmark(*doc, *renamed, newName);
    RefreshPage();
}

void TBookmarkPanel::DeleteSelected()
{
    // The base class collects the selected rows' field ids and the row to keep, then calls
    // DeleteBookmarks with them.
    DeleteSelectedRows(DeleteBookmarks);
}

void TBookmarkPanel::LinkSelectionToBookmark()
{
    TDoc* doc = nullptr;
    const TField* bookmark = HighlightedField(doc);
    if (!bookmark || bookmark->Kind != fkBookmark)
        return;
    ::LinkSelectionToBookmark(*doc, m_model.Rows()[static_cast<size_t>(HighlightRow())].Name);
    RefreshPage();
}
