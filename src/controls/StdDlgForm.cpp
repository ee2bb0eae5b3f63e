/*
 * Builds the dialog's button row, routes its clicks to DlgButtonClick, and re-arranges the row on
 * every resize. Esc goes through the Cancel button, so it acts exactly as a click on it would.
 */
#include "controls/StdDlgForm.h"

#include "controls/DlgButtons.h"

TStdDlgForm::TStdDlgForm(QWidget* owner) : TFormEx(owner), m_dlgButtons(new TDlgButtons(*this))
{
    m_dlgButtons->OnClick = [this](QObject* sender) { DlgButtonClick(sender); };
    m_dlgButtons->ScaleMetrics();
    m_dlgButtons->Rebuild();
}

void TStdDlgForm::reject()
{
    // RowButtons is indexed by button kind; a null Cancel entry means the row has none, and Esc
    // then rejects plainly.
    TDlgButton* cancel = m_dlgButtons->RowButtons()[bkCancel];
    if (!cancel) {
        TFormEx::reject();
        return;
    }
    // A disabled Cancel button keeps the dialog open, as it does for the mouse.
    cancel->click();
}

void TStdDlgForm::DlgButtonClick(QObject* sender)
{
    const bool rowButton = qobject_cast<TDlgButton*>(sender) != nullptr;
    // Row buttons other than OK are left to subclasses.
    if (rowButton && m_dlgButtons->LastClicked() != bkOk)
        return;
    if (!ValidateOnOk()) {
        // A modal result of 0 keeps the dialog open after a refused OK.
        SetModalResult(0);
        return;
    }
    // Only senders outside the row are closed here, through accept.
    if (!rowButton)
        accept();
}

void TStdDlgForm::resizeEvent(QResizeEvent* event)
{
    TFormEx::resizeEvent(event);
    m_dlgButtons->Arrange();
}
