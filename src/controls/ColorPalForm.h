#pragma once

#include <QPointer>
#include <QWidget>

class TColorPal;

// The borderless pop-up window that holds a colour grid under a combo box or a toolbar's
// colour button. It fits itself to the grid, closes on Esc or a click elsewhere, and gives
// the focus back to its opener when the grid is done.
class TColorPalForm : public QWidget
{
    Q_OBJECT

public:
    explicit TColorPalForm(QWidget* opener = nullptr);

    TColorPal* ColorPal() const { return m_colorPal; }
    QWidget* OpenerControl() const { return m_opener; }
    void SetOpenerControl(QWidget* opener) { m_opener = opener; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Hides the palette and gives the focus back to the control that opened it; without
    // an opener the focus is left alone.
    void ReturnFocus();

    TColorPal* m_colorPal { nullptr };
    QPointer<QWidget> m_opener;
};
