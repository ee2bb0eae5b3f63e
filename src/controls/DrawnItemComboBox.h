#pragma once

#include <functional>

#include <QComboBox>

class QPainter;

// A combo box whose items are drawn by their owner, in the open list and in the closed box
// alike (a width as a bar, a line kind as its sample).
class TDrawnItemComboBox : public QComboBox
{
public:
    // Draws item row (-1: the closed box without a choice) into the rectangle in the ink.
    using TItemPainter = std::function<void(QPainter& painter, const QRect& rect, int row, const QColor& ink)>;

    // itemHeight: the open list's rows in pixels; 0 keeps the style's height.
    TDrawnItemComboBox(TItemPainter painter, QWidget* parent, int itemHeight = 0);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TItemPainter m_painter;
};
