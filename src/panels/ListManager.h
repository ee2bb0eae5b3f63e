#pragma once

#include "layout/ListPreview.h"
#include "panels/BoardPage.h"
#include "panels/ListsPage.h"
#include "panels/ListsRefresh.h"

#include <cstdint>
#include <optional>
#include <vector>

#include <QListWidget>
#include <QWidget>

class QComboBox;
class QLabel;
class TListManager;
struct TListPreviewItem;

// The list box of the Lists page: an entry per list, drawn by the page, in columns when
// the page is wide. Pointing at an entry shows its list's paragraphs as the document's
// selection preview; leaving the box ends it. A double click runs the page's command
// 9330, which selects them for good.
class TListManListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TListManListBox(TListManager& page);

    // The command a double click runs through the command manager.
    static constexpr int32_t DoubleClickCommand = 9330;

    // Places the entries now when a change left that for later, so that the scroll bars
    // have their range.
    void PlaceEntriesNow() { executeDelayedItemsLayout(); }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TListManager& m_page;
};

// The Lists page of the Control Board: a filter of the kinds of lists shown and a preview
// titled "List %d" of each list format the active document uses. The highlighted list is
// the one the page's commands act on.
class TListManager : public QWidget, public TBoardPage, public TListsPageCommands
{
    Q_OBJECT

public:
    explicit TListManager(QWidget* board);
    ~TListManager() override;

    void RefreshPage() override;
    QWidget* WheelTarget() override;
    void RepaintPage() override;

    // --- The page's commands ----------------------------------------------------------
    int32_t SelectedList() const override;
    void SelectListInDocument() override;
    void ForgetListSelection(TDoc& doc) override;

    // Lays the page out for the size; waits for the next refresh while the page is
    // hidden or no document is open.
    void SetPanelSize(int32_t width, int32_t height);

    QLabel* ShowLabel() const { return m_showLabel; }
    QComboBox* FilterBox() const { return m_filterBox; }
    TListManListBox* ListBox() const { return m_list; }
    const TListsPageModel& Model() const { return m_model; }
    const TListsPageLayout& Layout() const { return m_layout; }
    // Whether the list box shows the document's lists rather than the placeholder.
    bool ShowsLists() const { return m_showsLists; }
    // The highlighted entry, -1 for none.
    int32_t HighlightedRow() const;
    // The list box's first visible entry.
    int32_t FirstVisibleRow() const;
    // What the preview of an entry found, as last drawn.
    const TListPreviewMetrics* EntryMetrics(int32_t row) const;

    // Draws an entry (the placeholder when the page shows no lists) into the rectangle.
    void PaintEntry(QPainter& painter, const QRect& rect, int32_t row, bool selected);
    // The selection preview for the entry under the mouse (-1: none), or its end.
    void PreviewEntry(int32_t row);
    // Ends a running selection preview.
    void EndPreview();
    // The "Full preview" button for the entry under the cursor (in the list's viewport),
    // and the full preview's drawing.
    std::optional<TListPreviewItem> FullPreviewAt(const QPoint& cursor) const;
    void PaintFullPreview(QPainter& painter, const QRect& clientRect, int32_t row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ApplyPlan(const TListsRefreshPlan& plan);
    void FillEntries();
    void ShowPlaceholder();
    void ApplyLayout();
    void ShowFilter();
    void FilterChanged(int index);
    void SetFirstVisibleRow(int32_t row);
    void RememberHighlight();
    TListsView ShownView() const;
    // The active document when the page shows its lists, else nullptr.
    TDoc* ShownDocument() const;
    // The shown list of the row in the document, nullptr when the row has none or the
    // document no longer has that list.
    const TAutoList* ListOfRow(const TDoc& doc, int32_t row) const;
    int TitleHeight() const;
    // The preview's options for the list: its paragraphs and the styles that carry it.
    TGenerateListPreviewOptions PreviewOptions(const TDoc& doc, const TAutoList& list) const;
    void DrawList(TDoc& doc, const TAutoList& list, QPainter& painter, const QRect& rect,
                  TListPreviewMetrics* metrics);

    QLabel* m_showLabel { nullptr };
    QComboBox* m_filterBox { nullptr };
    TListManListBox* m_list { nullptr };
    TListsPageModel m_model;
    TListsPageLayout m_layout;
    TListRangeCache m_ranges;
    // Record i for entry i, grown on demand.
    std::vector<TListPreviewMetrics> m_metrics;
    bool m_showsLists { false };
    bool m_layoutPending { true };
    // Set while the page sets its own controls, so that their changes are not the user's.
    bool m_updating { false };
};
