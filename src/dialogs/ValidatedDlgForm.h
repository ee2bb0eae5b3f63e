#pragma once

#include "controls/StdDlgForm.h"
#include "dialogs/DlgFormManager.h"

// A dialog whose form manager checks the number boxes when OK is pressed: the first
// invalid one is reported and the dialog stays open.
class TValidatedDlgForm : public TStdDlgForm
{
    Q_OBJECT

public:
    using TStdDlgForm::TStdDlgForm;

protected:
    void DlgButtonClick(QObject* sender) override;

    TDlgFormManager& Manager() { return m_manager; }
    const TDlgFormManager& Manager() const { return m_manager; }

private:
    TDlgFormManager m_manager;
};
