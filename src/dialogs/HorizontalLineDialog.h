#pragma once

#include "dialogs/ValidatedDlgForm.h"
#include "dialogs/PictureFormatCore.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class TColorPalComboBox;
class TUpDownEdit;

// "Horizontal Line": width in percent of the text width or as a length, height, colour,
// alignment, whether new lines are made without this dialog, and "&Default..." that
// keeps the formatting for new lines. It edits the parameters it is given.
class THRForm : public TValidatedDlgForm
{
    Q_OBJECT

public:
    THRForm(TDocObjFormatParams& params, int32_t availableWidth, QWidget* owner = nullptr);

    TUpDownEdit* WEdt() const { return m_wEdt; }
    QComboBox* WCmbBx() const { return m_wCmbBx; }
    TUpDownEdit* HEdt() const { return m_hEdt; }
    TColorPalComboBox* ColorBox() const { return m_colorBox; }
    QRadioButton* AlignBtn(int32_t alignment) const;
    QCheckBox* OmitBox() const { return m_omitBox; }
    QPushButton* DefBtn() const { return m_defBtn; }

private:
    void SetDataToControls();
    void GetDataFromControls(QObject* sender);
    void OmitBoxClick();
    void DefBtnClick();

    THorizontalLineState m_state;
    TUpDownEdit* m_wEdt { nullptr };
    QComboBox* m_wCmbBx { nullptr };
    TUpDownEdit* m_hEdt { nullptr };
    TColorPalComboBox* m_colorBox { nullptr };
    QRadioButton* m_lBtn { nullptr };
    QRadioButton* m_cBtn { nullptr };
    QRadioButton* m_rBtn { nullptr };
    QCheckBox* m_omitBox { nullptr };
    QPushButton* m_defBtn { nullptr };
};

// The "Horizontal Line" dialog on a line's parameters for the width available to it
// (twips); true on OK with the edited parameters.
bool EditHorizontalLine(TDocObjFormatParams& params, int32_t availableWidth);
