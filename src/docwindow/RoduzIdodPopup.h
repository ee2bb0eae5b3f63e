#pragma once

#include "controls/PopupForms.h"
#include "docwindow/RoduzIdodPopupLayout.h"

#include <cstdint>
#include <optional>

#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>

class QListWidget;
class TDoc;
class TDocView;

// The word-completion pop-up: the candidates for the text before the caret in a small
// frameless list under the caret's line (above it near the screen's bottom, the best
// candidate then at its bottom, next to the text). It never takes the focus, so typing
// goes on in the document, whose keys work it; a double click takes a candidate as Enter
// does.
class TRoduzIdodForm : public TShadowedForm
{
    Q_OBJECT

public:
    explicit TRoduzIdodForm(QWidget* owner = nullptr);

    // Fills the list from the spellcheck manager's candidates and places it for the
    // document's caret; hides it when there are none.
    void ShowFor(TDoc& doc);
    // Hides it and forgets the highlighted candidate.
    void HideAndForget();
    bool ShownFor(const TDoc& doc) const;
    int32_t Highlighted() const;
    bool MoveHighlight(int32_t virtualKey);

    QListWidget* LstBx() const { return m_lstBx; }
    // Takes the highlighted candidate as Enter in the document does.
    void LstBxDblClick();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FillList(TDoc& doc);
    // Places the form for the caret; true when it goes above the caret's line.
    bool ArrangeAndPlace(TDoc& doc);

    QListWidget* m_lstBx { nullptr };
    QPointer<TDocView> m_view;
    const TDoc* m_doc { nullptr };
    // The candidate highlighted last, kept while the pop-up follows the typing.
    std::optional<QString> m_highlightedText;
};

// Draws a candidate's text 2 pixels right of the item's left edge, as high as the list's
// item height.
class TRoduzIdodItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    int ItemHeight { 1 };
};

// Makes the pop-up the one the document windows use; the form is made on first use, owned
// by the owner window. Uninstall frees it.
void InstallRoduzIdodPopup(QWidget* owner);
void UninstallRoduzIdodPopup();
// The form once made, else nullptr.
TRoduzIdodForm* RoduzIdodPopupForm();
