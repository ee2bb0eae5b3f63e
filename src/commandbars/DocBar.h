#pragma once

#include "commandbars/CommandBarButton.h"
#include "commandbars/DocBarLayout.h"
#include "controls/SizingEdge.h"
#include "foundation/CommandNumbers.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class TDoc;
class TDocBar;

// One document's button on the Document Bar: the file's icon and name (red while the
// document has unsaved changes). A click brings the document's window to the front; a
// drag moves the button to another place or, dropped well away from the bar, closes the
// document. Without a document it is the overflow bar's "More..." button.
class TDocBarButton : public TCommandBarButton
{
    Q_OBJECT

public:
    explicit TDocBarButton(TDocBar& bar);

    TDocBar& DocBar() const { return m_bar; }
    TDoc* Document { nullptr };
    // The caption before fitting, and the path the icon is looked up by.
    std::string FullCaption;
    std::string IconPath;
    QIcon Icon;
    // Drawn instead of the icon (the Duvave Zidu's pictures).
    QImage Glyph;
    // The caption as it fits the button now.
    QString ShownCaption;
    bool Dragging() const { return m_dragging; }

    // Looks the icon up again (the Duvave Zidu's collecting state changed) and repaints.
    void RefreshIcon();
    // Cuts the caption to the button's width.
    void FitCaption();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Ends a running drag without dropping: Escape, a lost mouse grab, or the button
    // going away (the bar rebuilt meanwhile) must not leave the drag cursor and the bar
    // pictures behind.
    void CancelDrag();

    TDocBar& m_bar;
    QPoint m_pressPoint;
    bool m_pressed { false };
    bool m_dragging { false };
};

// The Document Bar: one button per open document in the dispatcher's order, as a bar of
// its own along an edge of the main window or embedded in the toolbar band's bar 29 (with
// an overflow bar for the documents that do not fit there). The main window decides when
// it shows and where (Align); the bar reads the View options for everything else.
class TDocBar : public QWidget
{
    Q_OBJECT

public:
    explicit TDocBar(QWidget* owner = nullptr, bool isOverflow = false);
    ~TDocBar() override;

    // The pixel sizes, scaled to the screen once.
    static const TDocBarMetrics& Metrics();
    // The command the bar stands for: a double click on its edge runs it.
    static constexpr int32_t BarCommand = cmDocumentBar;

    // Where the bar stands (a TDocBarAlign); the main window sets it before Rebuild.
    uint8_t Align { daBottom };
    // Embedded: the band's bar it stands in, the toolbar button metrics and the rows.
    QWidget* Host { nullptr };
    int32_t HostRows { 1 };
    bool BandVertical { false };

    // Makes the buttons again from the dispatcher's list (sorted first when the sort switch
    // is on) and lays them out.
    void Rebuild();
    // Places the buttons; with scrollToActive the active button is scrolled into view.
    void Relayout(bool scrollToActive);
    void SetActiveDocument(const TDoc* doc, bool scrollToActive);
    int32_t IndexOfDocument(const TDoc* doc) const;
    // The document's button here or, embedded, in the overflow bar; nullptr for none.
    TDocBarButton* FindButton(const TDoc* doc) const;
    void DeleteButton(int32_t index);
    TDocBarButton* AddButton(const std::string& name, const std::string& hint, TDoc* doc,
                             const std::string& path);
    // Forgets the hovered button when the cursor has left it (idle check).
    void CheckHover();

    bool IsOverflow() const { return m_isOverflow; }
    TDocBar* LinkedBar() const { return m_linked.data(); }
    const std::vector<TDocBarButton*>& Buttons() const { return m_buttons; }
    int32_t ActiveIndex() const { return m_activeIndex; }
    int32_t FirstVisible() const { return m_firstVisible; }
    // The last layout: page, columns, scroll buttons.
    const TDocBarLayoutResult& Layout() const { return m_layout; }
    TCommandBarButton& ScrollButton(size_t index) const { return *m_scrollButtons[index]; }
    TCommandBarButton& CloseButton() const { return *m_closeButton; }
    TDocBarButton* HoveredButton() const { return m_hovered; }
    TDocBarButton* MoreButton() const { return m_more; }
    // The document an outside drag rests over, waiting for the activation timer.
    TDoc* DragHoverDocument() const { return m_dragHoverDoc; }
    QTimer& ActivationTimer() const { return *m_activationTimer; }
    // The icon for a path: the file type's theme icon, or the bar's own drawing.
    QIcon IconForPath(const std::string& path);

    // The bar's pop-up menu; the main window shows its "DOCBAR" menu.
    std::function<void(const QPoint& globalPos)> OnContextMenu;
    // Tells the main window that a drop of something other than files needs the message.
    std::function<void()> OnRefusedDrop;

    // --- Used by the buttons -------------------------------------------------------------
    void ButtonClicked(TDocBarButton& button);
    void ButtonHovered(TDocBarButton& button);
    void ButtonLeft(TDocBarButton& button);
    void BeginButtonDrag(TDocBarButton& button);
    void MoveButtonDrag(TDocBarButton& button, const QPoint& globalPos);
    void EndButtonDrag(TDocBarButton& button, const QPoint& globalPos, bool cancelled);
    bool Customizing() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ClearButtons();
    // No button is hovered any more: the close button goes.
    void ForgetHover();
    void FillButtons(size_t first, size_t count);
    void RebuildEmbedded(size_t documents);
    TDocBar& EnsureOverflowBar();
    void PlaceOverflowWindow();
    void ShowOverflowWindow();
    void ApplyLayout();
    void Scroll(int32_t direction);
    void CloseDocumentOf(TDocBarButton& button);
    // The drag's areas in this bar's coordinates: this bar and the shown overflow bar.
    std::vector<TDocBarDragArea> DragAreas() const;
    void TakeSnapshots();
    void ShowDragImages(const TDocBarDropTarget& target, const TDocBarButton& source);
    void EndDragImages();
    // The side bar's inner edge, set up for where the bar stands now.
    TSizingEdge& WidthEdge();
    TDocBarButton* VisibleButtonAt(const QPoint& globalPos) const;
    void RestOver(TDoc* doc);

    bool m_isOverflow { false };
    // The other bar of the pair; either may go first when the main window goes.
    QPointer<TDocBar> m_linked;
    // The overflow window (embedded main bar only); the overflow bar is its child.
    QPointer<QWidget> m_overflowWindow;
    std::map<std::string, QIcon> m_iconCache; // by lower-case extension
    int32_t m_activeIndex { -1 };
    bool m_rowSizing { false };
    TSizingEdge m_widthEdge;
    // The bar's image while a button is dragged, and the copy the mark is drawn on.
    QImage m_snapshot;
    // Shows the work copy over the buttons while the drag lasts; a child.
    QWidget* m_dragImage { nullptr };
    std::vector<TDocBarButton*> m_buttons;
    int32_t m_firstVisible { 0 };
    std::array<TCommandBarButton*, 2> m_scrollButtons {};
    TDocBarButton* m_more { nullptr };
    TDocBarLayoutResult m_layout;
    TDoc* m_dragHoverDoc { nullptr };
    Qt::DropActions m_allowedActions {};
    TCommandBarButton* m_closeButton { nullptr };
    QPointer<TDocBarButton> m_hovered;
    QTimer* m_activationTimer { nullptr }; // a child
};
