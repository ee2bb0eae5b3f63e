#pragma once

#include <QTimer>
#include <QWidget>

// Two stacked arrow buttons beside a numeric box. Holding an arrow down repeats its click,
// first after a pause, then steadily, until the button is released.
class TSpinButton : public QWidget
{
    Q_OBJECT

public:
    static constexpr int DefaultWidth = 17;
    static constexpr int RepeatDelayMs = 400;
    static constexpr int RepeatIntervalMs = 50;

    explicit TSpinButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

signals:
    void upClicked();
    void downClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class TArrow : uint8_t
    {
        None,
        Up,
        Down,
    };

    QRect ArrowRect(TArrow arrow) const;
    void Fire();
    void Stop();

    QTimer m_repeat;
    TArrow m_pressed { TArrow::None };
};
