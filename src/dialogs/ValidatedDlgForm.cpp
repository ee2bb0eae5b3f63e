#include "dialogs/ValidatedDlgForm.h"

#include "controls/DlgButtons.h"

void TValidatedDlgForm::DlgButtonClick(QObject* sender)
{
    const bool rowButton = qobject_cast<TDlgButton*>(sender) != nullptr;
    if (rowButton && DlgButtons().LastClicked() != bkOk)
        return;
    if (!m_manager.ValidateAll()) {
        SetModalResult(0);
        return;
    }
    if (!rowButton)
        TStdDlgForm::DlgButtonClick(sender);
}
