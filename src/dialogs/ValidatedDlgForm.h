#pragma once

#include "controls/StdDlgForm.h"
#include "dialogs/DlgFormManager.h"

#include <initializer_list>

class QAbstractButton;
class QComboBox;
class TUpDownEdit;
class TValidationEdit;

// A dialog whose form manager checks the number boxes when OK is pressed: the first
// invalid one is reported and the dialog stays open.
class TValidatedDlgForm : public TStdDlgForm
{
    Q_OBJECT

public:
    using TStdDlgForm::TStdDlgForm;

protected:
    void DlgButtonClick(QObject* sender) override;

    // Hands each change of the controls to the form manager: clicks, choices from the list,
    // values typed or spun.
    void ForwardChanges(std::initializer_list<QAbstractButton*> buttons);
    void ForwardChanges(std::initializer_list<QComboBox*> lists);
    void ForwardChanges(std::initializer_list<TValidationEdit*> edits);

    TDlgFormManager& Manager() { return m_manager; }
    const TDlgFormManager& Manager() const { return m_manager; }

private:
    TDlgFormManager m_manager;
};

// Room for the spin button an up-down edit places beside itself on its parent.
int SpinButtonRoom(const TUpDownEdit& edit);
