#pragma once

#include <cstdint>
#include <functional>

#include <QAbstractScrollArea>
#include <QColor>
#include <QWidget>

// A box that its owner paints: the list format dialog's preview and bullet boxes. The
// inside is handed to OnPaint within a one-pixel frame of the frame colour.
class TListPaintBox : public QWidget
{
    Q_OBJECT

public:
    TListPaintBox(QColor frame, QWidget* parent = nullptr);

    std::function<void(QPainter& painter, const QRect& inside)> OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_frame;
};

// The list format dialog's gallery box: one row of entries, four of them across, that
// scrolls sideways. Each entry is painted by its owner; the selected one gets a frame.
class TListGalleryBox : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int32_t Columns = 4;
    static constexpr int32_t SelectionFrame = 2;

    TListGalleryBox(int32_t itemHeight, QWidget* parent = nullptr);

    void SetCount(int32_t count);
    int32_t Count() const { return m_count; }
    int32_t Selected() const { return m_selected; }
    void SetSelected(int32_t index);
    // The entry's rectangle in the viewport.
    QRect ItemRect(int32_t index) const;
    // The entry under a viewport point; -1 for none.
    int32_t ItemAt(const QPoint& point) const;
    int32_t ItemWidth() const;
    void ScrollIntoView(int32_t index);
    QSize sizeHint() const override;

    // Draws an entry into its rectangle; the box adds the selection frame.
    std::function<void(QPainter& painter, const QRect& rect, int32_t index)> OnDrawItem;

signals:
    void itemClicked(int index);
    void itemDoubleClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateScrollBar();

    int32_t m_itemHeight;
    int32_t m_count { 0 };
    int32_t m_selected { -1 };
};
