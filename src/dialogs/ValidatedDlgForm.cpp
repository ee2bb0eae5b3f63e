/*
 * Gives a dialog a form manager that checks its controls before the dialog may close, and connects
 * the controls' change signals to that manager. DlgButtonClick validates first and passes on only
 * on success; the ForwardChanges overloads report each click, list choice or edited value as a
 * change of that control.
 */
#include "dialogs/ValidatedDlgForm.h"

#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"

#include <QAbstractButton>
#include <QComboBox>

void TValidatedDlgForm::DlgButtonClick(QObject* sender)
{
    // For a button of the row, only OK leads to validation, and the base handler is never called;
    // any other sender is validated first and then handed to the base handler.
    const bool rowButton = qobject_cast<TDlgButton*>(sender) != nullptr;
    if (rowButton && DlgButtons().LastClicked() != bkOk)
        return;
    if (!m_manager.ValidateAll()) {
        // A failed check leaves the modal result at 0, so the dialog stays open.
        SetModalResult(0);
        return;
    }
    if (!rowButton)
        TStdDlgForm::DlgButtonClick(sender);
}

void TValidatedDlgForm::ForwardChanges(std::initializer_list<QAbstractButton*> buttons)
{
    for (QAbstractButton* button : buttons)
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { m_manager.ControlChanged(button); });
}

void TValidatedDlgForm::ForwardChanges(std::initializer_list<QComboBox*> lists)
{
    for (QComboBox* list : lists)
        connect(list, &QComboBox::activated, this, [this, list] { m_manager.ControlChanged(list); });
}

void TValidatedDlgForm::ForwardChanges(std::initializer_list<TValidationEdit*> edits)
{
    for (TValidationEdit* edit : edits)
        connect(edit, &TValidationEdit::valueChanged, this,
                [this, edit] { m_manager.ControlChanged(edit); });
}

int SpinButtonRoom(const TUpDownEdit& edit)
{
    constexpr int Gap = 4;
    // The spin button's preferred width plus a 4-pixel gap, e.g. 16 gives 20; 0 when the edit has
    // no spin button.
    return edit.SpinButton() ? edit.SpinButton()->sizeHint().width() + Gap : 0;
}
