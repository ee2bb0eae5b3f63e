#pragma once

#include "dialogs/ValidatedDlgForm.h"
#include "dialogs/PictureFormatCore.h"

#include <vector>

class QCheckBox;
class QLabel;
class TDocObject;
class TUpDownEdit;

// "Picture": the size or scale of one or more pictures, the aspect-ratio lock, zooming
// to fit the page, and what kind of pictures they are.
class TObjectFormatForm : public TValidatedDlgForm
{
    Q_OBJECT

public:
    TObjectFormatForm(const std::vector<TDocObject*>& objects,
                      const std::vector<TDocObjFormatParams>& formats, QWidget* owner = nullptr);

    const TPictureFormatState& State() const { return m_state; }

    TUpDownEdit* WidthEdt() const { return m_widthEdt; }
    TUpDownEdit* HeightEdt() const { return m_heightEdt; }
    TUpDownEdit* ZoomWidthEdt() const { return m_zoomWidthEdt; }
    TUpDownEdit* ZoomHeightEdt() const { return m_zoomHeightEdt; }
    QCheckBox* LockAspectChkBx() const { return m_lockAspectChkBx; }
    QCheckBox* FitPageChkBx() const { return m_fitPageChkBx; }
    QLabel* GraphFormatLbl() const { return m_graphFormatLbl; }
    QLabel* FileSizeLbl() const { return m_fileSizeLbl; }
    QLabel* OrigSizeLbl() const { return m_origSizeLbl; }

private:
    void SetDataToControls();
    void GetDataFromControls(QObject* sender);

    TPictureFormatState m_state;
    TUpDownEdit* m_widthEdt { nullptr };
    TUpDownEdit* m_heightEdt { nullptr };
    TUpDownEdit* m_zoomWidthEdt { nullptr };
    TUpDownEdit* m_zoomHeightEdt { nullptr };
    QCheckBox* m_lockAspectChkBx { nullptr };
    QCheckBox* m_fitPageChkBx { nullptr };
    QLabel* m_graphFormatLbl { nullptr };
    QLabel* m_fileSizeLbl { nullptr };
    QLabel* m_origSizeLbl { nullptr };
};

// The "Picture" dialog on the selected pictures and copies of their formats, one per
// picture; true on OK with the edited copies.
bool EditPictureFormat(const std::vector<TDocObject*>& objects,
                       std::vector<TDocObjFormatParams>& formats);
