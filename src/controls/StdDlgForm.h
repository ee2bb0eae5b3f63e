#pragma once

#include "controls/FormEx.h"

class TDlgButtons;

// The base of the standard dialogs: a form with the OK and Cancel button row at its
// bottom right, whose clicks all go to DlgButtonClick.
class TStdDlgForm : public TFormEx
{
    Q_OBJECT

public:
    explicit TStdDlgForm(QWidget* owner = nullptr);

    TDlgButtons& DlgButtons() const { return *m_dlgButtons; }

public slots:
    // Esc presses the Cancel button when the row has one.
    void reject() override;

protected:
    // Runs for every press of a row button (the row's LastClicked tells which);
    // dialogs override it to act on OK, Cancel and Apply. Other senders, such as a
    // list whose double-click is bound here too, close the dialog as OK. OK (by either)
    // first asks ValidateOnOk: a refusal keeps the dialog open.
    virtual void DlgButtonClick(QObject* sender);
    // The checks of OK; each reports what it refuses. True lets the dialog close.
    virtual bool ValidateOnOk() { return true; }

    void resizeEvent(QResizeEvent* event) override;

private:
    TDlgButtons* m_dlgButtons { nullptr }; // a child of the form
};
