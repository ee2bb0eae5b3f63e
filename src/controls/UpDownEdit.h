#pragma once

#include "controls/ValidationEdit.h"

#include <QPointer>

class QHBoxLayout;
class TSpinButton;

// A numeric box with a spin button placed beside it on the same parent. The arrows, the
// Up and Down keys step by Increment, Page Up and Page Down by one whole unit; a spin
// lands on a multiple of its step.
class TUpDownEdit : public TValidationEdit
{
    Q_OBJECT

public:
    explicit TUpDownEdit(QWidget* parent = nullptr);
    ~TUpDownEdit() override;

    int32_t Increment() const { return m_increment; }
    void SetIncrement(int32_t increment) { m_increment = increment; }
    TSpinButton* SpinButton() const { return m_spinButton; }

    void Spin(int32_t delta);
    // Puts the spin button right of the box with the box's height, enabled state and
    // visibility; called again whenever any of these change.
    void PlaceSpinButton();

signals:
    void spun(); // OnSpin

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // On the parent, which may delete it first.
    QPointer<TSpinButton> m_spinButton;
    int32_t m_increment { 10 };
};

// A row for a layout: the edit, room for its spin button (which sits beside it on the same
// parent, outside the layout) and a stretch.
QHBoxLayout* SpinEditRow(TUpDownEdit* edit);
