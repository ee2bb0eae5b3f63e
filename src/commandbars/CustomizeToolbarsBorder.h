#pragma once

#include <cstdint>
#include <functional>
#include <limits>

#include <QPointer>
#include <QWidget>

// The red border by which a toolbar or a value combo is resized while the toolbars are
// customized: a strip at one edge of its target, dragged with the mouse between a minimum
// and a maximum size while a hint shows the size ("%d pixels"), with a handler for the
// size the drag ends at and one for a double click. The strip lives on its target's
// parent (or on the target itself) and follows the target as it moves and resizes.
class TCustomizeBorderGrip : public QWidget
{
    Q_OBJECT

public:
    enum class TEdge
    {
        Left,
        Right,
    };

    // parent is the target itself or the widget the target stands on.
    TCustomizeBorderGrip(QWidget& parent, QWidget& target, TEdge edge);

    int32_t Minimum { 0 };
    int32_t Maximum { std::numeric_limits<int32_t>::max() };
    // The size a drag starts from; the target's width when not set.
    std::function<int32_t()> CurrentSize;
    std::function<void(int32_t size)> OnResizeDone;
    std::function<void()> OnDoubleClick;

    // The size the drag reached so far, clamped to the limits.
    int32_t DraggedSize() const { return m_size; }
    bool IsDragging() const { return m_dragging; }
    // The text the hint shows for a size.
    static QString SizeHintText(int32_t size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    int32_t SizeAt(int globalX) const;

    QPointer<QWidget> m_target;
    TEdge m_edge { TEdge::Right };
    bool m_dragging { false };
    int m_startX { 0 };
    int32_t m_startSize { 0 };
    int32_t m_size { 0 };
};
