#pragma once

#include "panels/BoardPage.h"
#include "panels/SelectionPage.h"

#include <vector>

#include <QListWidget>
#include <QWidget>

class QLabel;
class QPainter;
class QStyleOptionViewItem;
class TField;
class TSelPanel;

// The list of the Selection page: its rows are drawn by the page; hovering over a row
// previews its fragment in the document.
class TSelListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TSelListBox(TSelPanel& panel);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TSelPanel& m_panel;
};

// The Selection page: the fragments of the selection, or of the locked selection.
class TSelPanel : public QWidget, public TBoardPage
{
    Q_OBJECT

public:
    explicit TSelPanel(QWidget* board);
    ~TSelPanel() override;

    void RefreshPage() override;
    QWidget* WheelTarget() override;

    // Whether a locked fragment is highlighted in the list, and those highlighted, in
    // document order.
    bool HasSelectedLockedFragment() const;
    std::vector<TField*> ChosenLockedFragments() const;

    QLabel* CaptionLbl() const { return m_caption; }
    TSelListBox* ListBox() const { return m_list; }
    const TSelectionRows& Rows() const { return m_model.Rows(); }
    // Twice the height of the page's text.
    int RowHeight() const;
    // "1. " in the regular weight, then the row's text in bold, cut to fit.
    void PaintRow(QPainter& painter, const QStyleOptionViewItem& option, int row) const;
    // Moves the caret to the start of the row's fragment and gives the document the focus.
    void GoToFragment(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowRows();
    void LayOut();
    std::vector<int32_t> HighlightedRows() const;

    TSelectionPageModel m_model;
    QLabel* m_caption { nullptr };
    TSelListBox* m_list { nullptr };
    // Set while the page changes its list, so that the change asks for no update.
    bool m_updating { false };
};
