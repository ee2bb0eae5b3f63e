#pragma once

#include "docwindow/Ruler.h"

#include <QImage>
#include <QWidget>

class QTimer;
class TDocFormCore;
class TDocView;
class THintWindow;

// The widget of a ruler: it copies the picture the ruler renders and hands the mouse to
// it. Painting and the widget's look are in RulerWidget.cpp, the mouse, tooltips, the
// drag hint and the pop-up menu in RulerWidgetInput.cpp.
class TRulerWidget : public QWidget, public TRulerHost
{
public:
    TRulerWidget(TDocFormCore& window, bool vertical, QWidget* parent);
    ~TRulerWidget() override;

    TRuler& Ruler() { return m_ruler; }
    const TRuler& Ruler() const { return m_ruler; }

    // --- TRulerHost: painting (RulerWidget.cpp)
    int32_t Width() const override;
    int32_t Height() const override;
    void Present(const TServiceBitmap& bitmap) override;
    void Invalidate() override;
    TPixelPoint OriginInWindow() const override;

    // --- TRulerHost: dragging, hints and the mouse (RulerWidgetInput.cpp)
    void CaptureMouse() override;
    void ReleaseMouse() override;
    bool HasMouseCapture() const override;
    void SetCursor(TRulerCursor cursor) override;
    TPixelPoint ScreenOrigin() const override;
    void ShowDragHint(const std::u16string& text, TPixelPoint screenPoint, bool centred) override;
    void HideDragHint() override;
    void InvertGuideLine(int32_t coordinate, bool thin) override;

protected:
    // --- RulerWidget.cpp
    void paintEvent(QPaintEvent* event) override;

    // --- RulerWidgetInput.cpp
    bool event(QEvent* event) override; // tooltips
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override; // deactivation ends a drag

private:
    TRuler m_ruler;
    // The last picture the ruler presented, drawn by the paint events.
    QImage m_picture;
    // A paint event runs: what the ruler presents meanwhile needs no further update.
    bool m_painting { false };
    // The ruler presented a picture since the last paint: that paint need not draw again.
    bool m_presented { false };
    // --- RulerWidgetInput.cpp
    // The document's window that the guide lines cross and the menus belong to.
    TDocView* View() const;
    THintWindow* m_dragHint { nullptr };

    // --- Tooltips (RulerWidgetInput.cpp)
    // Shows the tooltip of the point or hides the shown one; whether one shows.
    bool ShowTooltip(QPoint point, QPoint globalPoint);
    void RequeryTooltip();
    // Asks for the shown tooltip again after its reshow time, as the pointer moves on.
    QTimer* m_tooltipRequery { nullptr };
    std::u16string m_tooltipText;
};
