#include "controls/ScrollBar95.h"

#include <algorithm>
#include <cstdlib>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// One notch of a mouse wheel, in eighths of a degree.
constexpr int32_t WheelNotch = 120;

} // namespace

TScrollBar95::TScrollBar95(Qt::Orientation orientation, QWidget* owner)
    : QScrollBar(orientation, owner)
{
    connect(this, &QAbstractSlider::actionTriggered, this, &TScrollBar95::OnAction);
    SyncSlider();
}

void TScrollBar95::SetPosition(int32_t position)
{
    StorePosition(std::clamp(position, m_range.Min, m_range.Max));
}

void TScrollBar95::SetParams(int32_t position, int32_t min, int32_t max)
{
    m_range.Min = min;
    m_range.Max = std::max(min, max);
    SyncSlider();
    SetPosition(position);
}

void TScrollBar95::SetPageSize(int32_t pageSize)
{
    m_range.PageSize = pageSize;
    SyncSlider();
}

void TScrollBar95::SetSmallChange(int32_t change)
{
    m_range.SmallChange = change;
    SyncSlider();
}

void TScrollBar95::SetLargeChange(int32_t change)
{
    m_range.LargeChange = change;
}

void TScrollBar95::Scroll(TScrollRequest request, int32_t trackPosition)
{
    if (request == TScrollRequest::ThumbTrack && OnThumbTrack)
        OnThumbTrack(this, trackPosition);
    StorePosition(ScrollRequestPosition(m_range, m_position, request, trackPosition));
}

void TScrollBar95::OnAction(int action)
{
    if (m_syncing)
        return;
    switch (action) {
    case SliderSingleStepSub:
        Scroll(TScrollRequest::LineUp);
        break;
    case SliderSingleStepAdd:
        Scroll(TScrollRequest::LineDown);
        break;
    case SliderPageStepSub:
        Scroll(TScrollRequest::PageUp);
        break;
    case SliderPageStepAdd:
        Scroll(TScrollRequest::PageDown);
        break;
    case SliderToMinimum:
        Scroll(TScrollRequest::Top);
        break;
    case SliderToMaximum:
        Scroll(TScrollRequest::Bottom);
        break;
    case SliderMove:
        Scroll(isSliderDown() ? TScrollRequest::ThumbTrack : TScrollRequest::ThumbPosition,
               sliderPosition());
        break;
    default:
        break;
    }
    // Qt moves its slider by its own step once this returns; it is told where ours went.
    setSliderPosition(std::min(m_position, ThumbMaximum(m_range)));
}

void TScrollBar95::StorePosition(int32_t position)
{
    const bool changed = position != m_position;
    m_position = position;
    SyncSlider();
    if (changed && OnChange)
        OnChange(this);
}

void TScrollBar95::SyncSlider()
{
    // Qt's own range is where the thumb can go; its steps stay those of the bar so that
    // the actions it triggers are the requests of the table.
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    setRange(m_range.Min, ThumbMaximum(m_range));
    setPageStep(std::max(m_range.PageSize, 0));
    setSingleStep(std::max(m_range.SmallChange, 0));
    if (!isSliderDown())
        setValue(std::min(m_position, ThumbMaximum(m_range)));
    m_syncing = wasSyncing;
}

void TScrollBar95::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    QScrollBar::mousePressEvent(event);
}

void TScrollBar95::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasDragging = isSliderDown();
    QScrollBar::mouseReleaseEvent(event);
    // Qt drops the thumb without an action of its own when the value did not change
    // on release; the final position is the one the thumb was dropped at.
    if (wasDragging && !isSliderDown())
        Scroll(TScrollRequest::ThumbPosition, sliderPosition());
    EndTracking();
}

void TScrollBar95::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    // Touchpads send small deltas; they are gathered into whole notches.
    m_wheelRemainder += delta.y() != 0 ? delta.y() : delta.x();
    const int32_t notches = m_wheelRemainder / WheelNotch;
    m_wheelRemainder %= WheelNotch;
    event->accept();
    if (notches == 0)
        return;
    const int32_t lines = std::clamp(QApplication::wheelScrollLines(), 0, 100);
    StorePosition(WheelScrollPosition(m_range, m_position, notches, lines));
}

void TScrollBar95::hideEvent(QHideEvent* event)
{
    QScrollBar::hideEvent(event);
    EndTracking();
}

bool TScrollBar95::event(QEvent* event)
{
    const bool handled = QScrollBar::event(event);
    if (event->type() == QEvent::UngrabMouse)
        EndTracking();
    return handled;
}

void TScrollBar95::EndTracking()
{
    if (!m_pressed)
        return;
    m_pressed = false;
    if (isSliderDown())
        setSliderDown(false);
    if (OnTrackEnd)
        OnTrackEnd(this);
}
