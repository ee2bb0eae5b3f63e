#pragma once

#include "panels/BoardPage.h"
#include "panels/StylesPage.h"

#include <map>
#include <string>

#include <QImage>
#include <QListWidget>
#include <QTreeWidget>
#include <QWidget>

class QCheckBox;
class QLabel;
class QRadioButton;
class TDoc;
class TStyle;
class TStylePanel;

// The list view of the Styles page: every style drawn in its own formatting.
class TStylePanelListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TStylePanelListBox(TStylePanel& panel);

protected:
    bool viewportEvent(QEvent* event) override;

private:
    TStylePanel& m_panel;
};

// The tree view of the Styles page: the styles under their based-on styles. Dragging a
// style onto another makes that one its based-on style.
class TStylePanelTreeView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TStylePanelTreeView(TStylePanel& panel);

    // The style of a node; -1 for none.
    static int32_t StyleOf(const QTreeWidgetItem* item);

protected:
    bool viewportEvent(QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TStylePanel& m_panel;
};

// The Styles page of the Control Board: the active document's styles as samples or as
// a based-on tree, with pop-up descriptions, and the page's style commands.
class TStylePanel : public QWidget, public TBoardPage, public TStylesPageCommands
{
    Q_OBJECT

public:
    explicit TStylePanel(QWidget* board);
    ~TStylePanel() override;

    void RefreshPage() override;
    QWidget* WheelTarget() override;
    void RepaintPage() override;

    // The highlighted style of the active document (-1 for none) and its display name.
    int32_t HighlightedStyle() const;
    std::string HighlightedStyleName() const;

    void ExecuteCommand(int32_t commandId) override;
    void DeleteSelectedStyle() override;
    int32_t SelectStyleParagraphs(bool countOnly) override;

    TStylePanelListBox* ListBox() const { return m_list; }
    TStylePanelTreeView* TreeView() const { return m_tree; }
    QRadioButton* TreeRadio() const { return m_treeRadio; }
    QRadioButton* ListRadio() const { return m_listRadio; }
    QCheckBox* DescriptionsChk() const { return m_descriptionsChk; }
    const TStylesPageModel& Model() const { return m_model; }

    // The height of a sample row.
    int RowHeight() const;
    // Draws the row's sample, framed, blue when selected.
    void PaintRow(QPainter& painter, const QRect& rect, int32_t row, bool selected);
    // The pop-up description of a style (empty when descriptions are off).
    QString StyleHint(int32_t style) const;

    // A drag of the tree: the dragged style, whether a style accepts it, and the drop.
    void StartDrag(int32_t style) { m_dragged = style; }
    void EndDrag() { m_dragged = -1; }
    bool MayDropOn(int32_t target) const;
    void DropOn(int32_t target);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();
    void ShowPlan(const TStylesRefreshPlan& plan);
    void FillTree(const std::vector<TStyleTreeNode>& nodes, QTreeWidgetItem* parent);
    void SelectTreeStyle(int32_t style);
    void ShowSettings();
    void SetFlag(uint32_t bit, bool on);
    // The active document when the page shows it.
    TDoc* ShownDocument() const;
    // The user chose a style in either view.
    void ChooseStyle(int32_t style);
    TStylesView ShownView() const;
    QImage Sample(TDoc& doc, int32_t style, QSize size);

    TStylesPageModel m_model;
    QLabel* m_caption { nullptr };
    QRadioButton* m_treeRadio { nullptr };
    QRadioButton* m_listRadio { nullptr };
    TStylePanelListBox* m_list { nullptr };
    TStylePanelTreeView* m_tree { nullptr };
    QCheckBox* m_descriptionsChk { nullptr };
    // The samples drawn for the styles shown, by style, all of one size.
    std::map<int32_t, QImage> m_samples;
    int32_t m_dragged { -1 };
    // The list view's first visible row as the page set it or the user scrolled it: a
    // hidden list may not scroll yet, and must not look changed on every refresh.
    int32_t m_firstRow { 0 };
    // Set while the page changes its views, so that the changes are not the user's.
    bool m_updating { false };
};

// The text of a style's sample: its display name, with its hot key as "%s (%s)".
std::u16string StyleSampleText(const TStyle& style);
// A style's sample: its display name (with its hot key in parentheses) typeset in the
// style's character format, the size kept within 4 to 14 points, with the style's
// indents and list, the first line centred vertically 10 pixels in from the left.
QImage RenderStyleSample(TDoc& doc, int32_t style, QSize size);
