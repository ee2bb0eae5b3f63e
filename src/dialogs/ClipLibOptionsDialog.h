#pragma once

#include "controls/StdDlgForm.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class TDlgButton;

// "Clip Library Options": where the clip library lives, a way to open it in the file
// manager, and whether typed clip names are offered for replacement. Every change takes
// effect at once, so the dialog only has a Close button.
class TOrganizeClipLibForm : public TStdDlgForm
{
    Q_OBJECT

public:
    explicit TOrganizeClipLibForm(QWidget* owner = nullptr);

    QLineEdit* FldrEdt() const { return m_fldrEdt; }
    QPushButton* ViewFldrBtn() const { return m_viewFldrBtn; }
    QCheckBox* RplcChkBx() const { return m_rplcChkBx; }
    TDlgButton* CloseBtn() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Creates the folder with its parents when missing and opens it in the file manager.
    void ViewFldrBtnClick();
    void RplcChkBxClick();

    QLineEdit* m_fldrEdt { nullptr };
    QPushButton* m_viewFldrBtn { nullptr };
    QCheckBox* m_rplcChkBx { nullptr };
};

// Runs the dialog modally; what the windows register as the clip library's options runner.
void RunClipLibOptionsDialog();
