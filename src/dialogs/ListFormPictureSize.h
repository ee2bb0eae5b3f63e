#pragma once

#include "controls/StdDlgForm.h"
#include "model/AutoList.h"

class QRadioButton;
class TDoc;
class TListPaintBox;
class TUpDownEdit;

// "Bullet Picture Size": a picture bullet either follows the font size of its paragraph's
// end mark or has a fixed size in points. The size is kept in the level's character size.
class TBulPicSizeFrm : public TStdDlgForm
{
    Q_OBJECT

public:
    TBulPicSizeFrm(const TListLevel& level, TDoc& doc, QWidget* owner = nullptr);

    QRadioButton* VariableRadBtn() const { return m_variable; }
    QRadioButton* FixedRadBtn() const { return m_fixed; }
    TUpDownEdit* SizeUpDnEdt() const { return m_size; }
    // The character size the choice stands for (half points, or variable).
    int32_t ChosenSize() const;

protected:
    bool ValidateOnOk() override;

private:
    void Refresh();

    TAutoList m_list;
    TDoc& m_doc;
    QRadioButton* m_variable {};
    QRadioButton* m_fixed {};
    TUpDownEdit* m_size {};
    TListPaintBox* m_preview {};
};

// Edits the picture size of the level; true on OK.
bool ShowBulletPictureSize(TListLevel& level, TDoc& doc, QWidget* owner);
