#pragma once

#include "panels/BoardListCore.h"
#include "panels/BoardPage.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include <QListWidget>
#include <QString>

class TPanelHintWindow;
class TDoc;
class TField;

// The list of a Control Board page that lists fields of the active document (Bookmarks,
// Index): owner-drawn rows of one line, several selectable, type-ahead, a hint for rows
// too long to show, a hover preview of the row's field in the document, and the page's
// Delete command on the Delete key. A page says what its rows are and applies its
// refresh plans through ApplyRefreshPlan.
class TBoardListPanel : public QListWidget, public TBoardPage
{
    Q_OBJECT

public:
    // The model is the page's own, kept for the panel's life. The placeholder stands in the
    // list while the document has no items; the Delete key runs the delete command.
    TBoardListPanel(QWidget* board, TFieldListModel& model, const char* placeholder,
                    int32_t deleteCommand);
    ~TBoardListPanel() override;

    QWidget* WheelTarget() override;
    void RepaintPage() override;

    // The selected rows; none while the placeholder shows.
    int32_t SelectedCount() const;
    // Whether the list shows the document's items rather than the placeholder.
    bool ShowsItems() const { return m_showsItems; }
    // The highlighted row, -1 for none.
    int32_t HighlightRow() const;
    const TTypeAhead& TypeAhead() const { return m_typeAhead; }
    // The height of a row in pixels.
    int RowHeight() const;
    // The page's go-to command, also run by a double click on a row.
    virtual void GoToSelected() = 0;

protected:
    // --- For the pages ---------------------------------------------------------------------
    // The page's refresh: the model's plan for the active document, applied; the
    // placeholder without a document.
    void RefreshList();
    // The field of the highlighted row in the active document, with that document;
    // nullptr (and no document) when there is none.
    TField* HighlightedField(TDoc*& doc) const;
    // The page's deletion of fields (field ids) that leaves the kept one (0: none)
    // highlighted.
    using TDeleteFields = void (*)(TDoc& doc, const std::vector<int32_t>& fieldIds,
                                   int32_t keptFieldId);
    // Deletes the fields of the selected rows, keeping the row the deletion leaves
    // highlighted, and refreshes the page.
    void DeleteSelectedRows(TDeleteFields deleteFields);
    // The active document when it is the one the rows came from, else nullptr: the rows'
    // field ids name fields of that document only.
    TDoc* ListedActiveDocument() const;
    // A running hover preview of this list is taken back.
    void EndPreview();
    // The document window of the document gets the focus.
    static void FocusDocumentWindow(TDoc& doc);

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class TBoardListDelegate;

    // What the list shows, for a refresh to compare.
    TListView ShownView() const;
    // Makes the list show the plan; the rows are read when the items changed.
    void ApplyRefreshPlan(const TListRefreshPlan& plan);
    void ShowPlaceholder();
    std::vector<bool> SelectedRows() const;

    void FillRows();
    void MoveHighlight(int32_t row, bool selectionFollows);
    void TakePanelColours();
    void Disable();
    int32_t VisibleRows() const;
    void TypeCharacter(const QString& text);
    void ClearTypeAhead();
    void UpdateHoverPreview(int32_t row);
    void UpdateHint(int32_t row);
    void HideHint();

    QString RowLine(int32_t row) const;

    TFieldListModel& m_model;
    const QString m_placeholder;
    const int32_t m_deleteCommand;
    TTypeAhead m_typeAhead;
    TPanelHintWindow* m_hint { nullptr };
    // The row the hint shows, -1 for none.
    int32_t m_hintRow { -1 };
    bool m_showsItems { false };
    // Set while a refresh sets the list, so that its own changes are not taken for the
    // user's.
    bool m_applying { false };
    // This list started the running selection preview.
    bool m_previewing { false };
};
