#pragma once

#include "docwindow/ClipNameQuery.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

class QLabel;
class QListWidget;
class TCommandBarButton;
class TDoc;
class TDocView;

// The list of clips that match the stars and name typed in a document: a small window
// under the caret that never takes the focus, so that typing goes on in the document. The
// document window's keys work it (Enter, Esc, the arrows; docwindow/DocFormClipNames.cpp);
// a double click takes the highlighted entry as Enter does, and the Preview button shows
// the highlighted clip.
class TReplaceClipFileNameForm : public QWidget
{
    Q_OBJECT

public:
    explicit TReplaceClipFileNameForm(QWidget* owner = nullptr);

    // Fills the list for the document (folder nullptr: from what was typed before its caret)
    // and shows it under the caret, or hides it when there is nothing to offer.
    void ShowFor(TDoc& doc, const TClipLibFolder* folder);
    // Hides the list unless a preview runs.
    void HideUnlessPreviewing();
    // The list shown now; nullptr while hidden.
    TClipNameList* ShownList();
    // The list's highlight follows the entry the keys chose.
    void HighlightMoved();

    QLabel* MainLabel() const { return m_mainLbl; }
    QListWidget* List() const { return m_lstBx; }
    TCommandBarButton* PreviewButton() const { return m_preview; }
    bool IsPreviewing() const { return m_previewing; }

    // Takes the highlighted entry as Enter does.
    void LstBxDblClick();
    // Shows the highlighted clip: a picture in the sizeable preview window, a document's
    // first page at 100 % in the fixed one.
    void PreviewClick();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FillList();
    void ArrangeAndPlace();

    TClipNameList m_list;
    QPointer<TDocView> m_view; // the window the list was shown for
    QLabel* m_mainLbl { nullptr };
    QListWidget* m_lstBx { nullptr };
    TCommandBarButton* m_preview { nullptr };
    bool m_previewing { false };
};

// Draws one entry: a picture clip's thumbnail and name, a folder's glyph and name, or a
// clip's name.
class TClipNameItemDelegate : public QStyledItemDelegate
{
public:
    TClipNameItemDelegate(const TClipNameList& list, QObject* parent)
        : QStyledItemDelegate(parent), m_list(list)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Logical pixels; the window sets it with the list's layout.
    int ItemHeight { 16 };

private:
    void PaintPicture(QPainter& painter, const QStyleOptionViewItem& option,
                      const TClipMatch& entry) const;
    // A folder's glyph and name, or a clip's name.
    void PaintEntry(QPainter& painter, const QStyleOptionViewItem& option,
                    const TClipMatch& entry) const;

    const TClipNameList& m_list;
};

// Makes the pop-up the one the document windows use; it is created, owned by the owner
// window, on first use. Uninstall frees it.
void InstallClipNamePopup(QWidget* owner);
void UninstallClipNamePopup();
// The pop-up once made, else nullptr.
TReplaceClipFileNameForm* ClipNamePopupForm();
