#pragma once

#include "dialogs/PasswordDlgForm.h"

#include <string>

// "Specify Password": the password, typed twice, that a document about to be saved
// encrypted will open with. It may keep the password to suggest it for the next
// encrypted document (bit 1 of "ReuseEncPass").
class TEncPswdForSavingForm : public TPasswordDlgForm
{
    Q_OBJECT

public:
    explicit TEncPswdForSavingForm(QWidget* owner = nullptr);

    // Shorter passwords are refused.
    static constexpr int MinPasswordLength = 8;

    QLineEdit* RetypePasswordEdt() const { return m_retypePasswordEdt; }

protected:
    bool ValidatePassword() override;

private:
    QLineEdit* m_retypePasswordEdt { nullptr };
};

// Shows the dialog modally; true on OK with the typed password (plain, UTF-8). What the
// program registers as the saving password source.
bool ShowEncPswdForSaving(std::string& password);
