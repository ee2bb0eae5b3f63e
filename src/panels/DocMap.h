#pragma once

#include "panels/BoardPage.h"
#include "panels/DocMapCore.h"

#include <cstdint>
#include <memory>

#include <QFont>
#include <QTimer>
#include <QWidget>

class QMenu;
class TCommandMenu;
class TPanelHintWindow;
class TScrollBar95;

// The Headings page: the outline of the active document's headings.
class TDocMap : public QWidget, public TBoardPage, private TDocMapHost
{
    Q_OBJECT

public:
    explicit TDocMap(QWidget* board);
    ~TDocMap() override;

    // The Headings refresh: the heading list built again when the headings may have
    // changed, and the heading that governs the caret made current.
    void RefreshPage() override;
    QWidget* WheelTarget() override;
    void RepaintPage() override;

    // Rows and geometry made again with the item as current, and a repaint.
    void Refresh(int32_t currentItem);
    int32_t CurrentItem() const;
    // The map lets go of the list it shows, so that the next refresh takes the document's
    // again (the shown levels changed, or the board hid).
    void DropItems();
    // The items of the list shown; 0 without one.
    int32_t ItemCount() const;

    // The page's commands, on the selected headings with their hidden descendants.
    void ExpandAll(bool expand);
    bool CanShiftLevels(int32_t delta);
    void ShiftLevels(int32_t delta);
    void DeleteHeadings(bool withText);
    void ConvertToBodyText();
    void SelectHeadings(bool withText);
    void CopyOutline();

    // The map's state and behaviour, which the widget shows.
    TDocMapCore& Core() { return m_core; }
    // The map's font at its current size.
    const QFont& MapFont() const { return m_font; }
    // The hint of a heading that does not fit; nullptr before the first.
    QWidget* HeadingHint() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // What the map's state asks of the control.
    void SetFontPointSize(int32_t points) override;
    int32_t TextHeight() const override;
    int32_t TextWidth(std::u16string_view text) const override;
    int32_t ControlWidth() const override;
    int32_t ControlHeight() const override;
    int32_t ScrollBarThickness() const override;
    void ApplyScrollBars(const TDocMapScrollLayout& layout, int32_t rowCount,
                         int32_t firstVisibleRow, int32_t horizontalScroll) override;
    void Repaint() override;
    void SetCursorShape(TDocMapCursor cursor) override;
    void ShowLevelHint(const std::u16string& text, int32_t x, int32_t y) override;
    void HideLevelHint() override;
    void ConfinePointer(int32_t left, int32_t right, int32_t y) override;
    void ReleasePointer() override;
    void StartAutoscroll() override;
    void StopAutoscroll() override;
    bool MayPreviewOnHover() const override;

    void PaintRow(QPainter& painter, int32_t row);
    void PaintExpandBox(QPainter& painter, int32_t item, int32_t top);
    void PaintDropMark(QPainter& painter);
    void UpdateHeadingHint(const QPoint& point);
    void HideHeadingHint();
    // Where the pointer may go during a level drag; the pointer itself is only held where
    // the platform lets a program move it.
    QPoint ConfinedPoint(const QPoint& point) const;
    void ShowPopupMenu(const QPoint& globalPos);

    QFont m_font;
    TScrollBar95* m_vertical { nullptr };
    TScrollBar95* m_horizontal { nullptr };
    bool m_applyingScrollBars { false };
    // Made on first use; children of the map.
    TPanelHintWindow* m_headingHint { nullptr };
    TPanelHintWindow* m_levelHint { nullptr };
    // The autoscroll of a vertical drag; it runs only while the pointer is beyond the map.
    QTimer m_autoscrollTimer;
    // The level drag's strip: the columns the pointer may take, on the press row.
    bool m_pointerConfined { false };
    int32_t m_confinedLeft { 0 };
    int32_t m_confinedRight { 0 };
    int32_t m_confinedY { 0 };
    std::unique_ptr<TCommandMenu> m_menu;
    QMenu* m_popup { nullptr };
    TDocMapCore m_core;
};
