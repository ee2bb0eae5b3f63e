#pragma once

#include "foundation/StdDlgForm.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QLineEdit;

// "Specify Password": the password, typed twice, that a document about to be saved
// encrypted will open with. It may keep the password (protected, in memory only) to
// suggest it for the next encrypted document.
class TEncPswdForSavingForm : public TStdDlgForm
{
    Q_OBJECT

public:
    explicit TEncPswdForSavingForm(QWidget* owner = nullptr);

    // Shorter passwords are refused.
    static constexpr int MinPasswordLength = 8;

    QLineEdit* PasswordEdt() const { return m_passwordEdt; }
    QLineEdit* RetypePasswordEdt() const { return m_retypePasswordEdt; }
    QCheckBox* MemChkBx() const { return m_memChkBx; }

protected:
    void DlgButtonClick(QObject* sender) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MemChkBxClick();
    // Whether the entries make a password; when not, the user has been told why and the
    // focus is where the correction goes.
    bool ValidatePassword();

    QLineEdit* m_passwordEdt { nullptr };
    QLineEdit* m_retypePasswordEdt { nullptr };
    QCheckBox* m_memChkBx { nullptr };
    // When a key was last pressed in an edit: the typing rhythm feeds the entropy pool.
    int64_t m_lastKeyTick { 0 };
};

// Shows the dialog modally; true on OK with the typed password (plain, UTF-8). What the
// program registers as the saving password source.
bool ShowEncPswdForSaving(std::string& password);
