#pragma once

#include <QComboBox>

class TColorPal;
class TColorPalForm;

// A combo box whose drop-down is the colour grid. The field shows the selected colour as
// a sample (with the caption of a special value); owners read and write
// ColorPal()->SelectedColor and repaint.
class TColorPalComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TColorPalComboBox(QWidget* parent = nullptr);
    ~TColorPalComboBox() override;

    TColorPalForm* PopupForm() const { return m_popupForm; }
    TColorPal* ColorPal() const;

    void showPopup() override;
    void hidePopup() override;

signals:
    void changed(); // OnChange: a colour was picked in the grid

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColorPalForm* m_popupForm { nullptr };
};
