#pragma once

#include "foundation/ScrollArithmetic.h"

#include <cstdint>
#include <functional>

#include <QScrollBar>

// The program's scroll bar: a thumb as long as the page is, full 32-bit positions, an
// event while the thumb is dragged and one when a drag ends. It keeps a position of
// its own, which may reach Max (the bottom request goes there) while Qt's slider, and
// so the thumb, stops at Max - PageSize + 1.
class TScrollBar95 : public QScrollBar
{
    Q_OBJECT

public:
    explicit TScrollBar95(Qt::Orientation orientation = Qt::Vertical, QWidget* owner = nullptr);

    int32_t Position() const { return m_position; }
    int32_t Min() const { return m_range.Min; }
    int32_t Max() const { return m_range.Max; }
    int32_t PageSize() const { return m_range.PageSize; }
    int32_t SmallChange() const { return m_range.SmallChange; }
    int32_t LargeChange() const { return m_range.LargeChange; }

    // The position is clamped to Min..Max; OnChange runs when it really changes.
    void SetPosition(int32_t position);
    // Sets position and range together; a Max below Min is taken as Min.
    void SetParams(int32_t position, int32_t min, int32_t max);
    void SetPageSize(int32_t pageSize);
    void SetSmallChange(int32_t change);
    void SetLargeChange(int32_t change);

    // Carries out a request as the arrows, the track and the thumb make it.
    void Scroll(TScrollRequest request, int32_t trackPosition = 0);

    // Called after the position has changed.
    std::function<void(QObject* sender)> OnChange;
    // Called while the thumb is dragged, before the position follows it.
    std::function<void(QObject* sender, int32_t position)> OnThumbTrack;
    // Called when a press on the bar ends: the button is released or the press is
    // taken away (another window grabs the mouse, the bar is hidden).
    std::function<void(QObject* sender)> OnTrackEnd;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    void OnAction(int action);
    // Sets the position without asking Qt to move, then moves Qt's slider to match.
    void StorePosition(int32_t position);
    void SyncSlider();
    void EndTracking();

    TScrollRange m_range {};
    int32_t m_position { 0 };
    bool m_pressed { false };
    bool m_syncing { false };
    int32_t m_wheelRemainder { 0 };
};
