/*
 * Draws two bevelled arrow halves and turns a left press on one into its click signal, which a
 * timer repeats. m_pressed is the shared state: paintEvent sinks the pressed half, Fire picks the
 * signal from it, and Stop clears it together with the timer on release, disable or hide.
 */
#include "controls/SpinButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

TSpinButton::TSpinButton(QWidget* parent) : QWidget(parent)
{
    // With NoFocus, clicking the arrows leaves the keyboard focus in the numeric box beside them.
    setFocusPolicy(Qt::NoFocus);
    resize(sizeHint());
    connect(&m_repeat, &QTimer::timeout, this, [this] {
        // The first timeout comes after the longer start delay; from then on the timer runs at the
        // repeat interval until Stop.
        m_repeat.setInterval(RepeatIntervalMs);
        Fire();
    });
}

QSize TSpinButton::sizeHint() const
{
    return { DefaultWidth, 22 };
}

QRect TSpinButton::ArrowRect(TArrow arrow) const
{
    // The upper half gets height / 2 and the lower half the rest: a height of 23 gives 11 and 12.
    const int half = height() / 2;
    return arrow == TArrow::Up ? QRect(0, 0, width(), half)
                               : QRect(0, half, width(), height() - half);
}

void TSpinButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (const TArrow arrow : { TArrow::Up, TArrow::Down }) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = ArrowRect(arrow);
        option.state |= m_pressed == arrow ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
        // The arrow sits 3 pixels in from the sides and 2 from the top and bottom of its bevel.
        option.rect.adjust(3, 2, -3, -2);
        style()->drawPrimitive(arrow == TArrow::Up ? QStyle::PE_IndicatorArrowUp
                                                   : QStyle::PE_IndicatorArrowDown,
                               &option, &painter, this);
    }
}

void TSpinButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Any point outside the upper half counts as Down, so a press always picks an arrow.
    m_pressed = ArrowRect(TArrow::Up).contains(event->position().toPoint()) ? TArrow::Up
                                                                            : TArrow::Down;
    update();
    Fire();
    // start(msec) also resets the interval to the delay, so every new press waits 400 ms before
    // repeating.
    m_repeat.start(RepeatDelayMs);
}

void TSpinButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Stop();
}

void TSpinButton::changeEvent(QEvent* event)
{
    // A button disabled or hidden while held must not go on spinning.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        Stop();
    QWidget::changeEvent(event);
}

void TSpinButton::hideEvent(QHideEvent* event)
{
    Stop();
    QWidget::hideEvent(event);
}

void TSpinButton::Fire()
{
    // After Stop, m_pressed is None and nothing is emitted.
    if (m_pressed == TArrow::Up)
        emit upClicked();
    else if (m_pressed == TArrow::Down)
        emit downClicked();
}

void TSpinButton::Stop()
{
    m_repeat.stop();
    // Clearing m_pressed and repainting raises the sunken half again.
    m_pressed = TArrow::None;
    update();
}
