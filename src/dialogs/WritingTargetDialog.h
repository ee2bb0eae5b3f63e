#pragma once

#include "controls/StdDlgForm.h"

class QCheckBox;
class QComboBox;
class TDoc;
class TUpDownEdit;

// "Writing Target": the amount of text the user means to add to a document, counted in
// characters without or with spaces or in words; the status bar shows the progress. OK
// sets the document's target, or removes it when the box is unchecked.
class TTargetForm : public TStdDlgForm
{
    Q_OBJECT

public:
    // Shows the document's target, or the amount and kind last chosen when it has none.
    explicit TTargetForm(TDoc* doc, QWidget* owner = nullptr);

    QCheckBox* ChkBx() const { return m_chkBx; }
    TUpDownEdit* Edt() const { return m_edt; }
    QComboBox* CmbBx() const { return m_cmbBx; }

    // The number and the list are there to edit only while the box is checked.
    void ChkBxClick();

protected:
    void DlgButtonClick(QObject* sender) override;

private:
    TDoc* m_doc { nullptr };
    QCheckBox* m_chkBx { nullptr };
    TUpDownEdit* m_edt { nullptr };
    QComboBox* m_cmbBx { nullptr };
};

// Runs the dialog for the active document; nothing without one.
void RunWritingTargetDialog();
